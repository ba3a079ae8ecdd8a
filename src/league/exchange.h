// league/exchange.h: the league's files in the mailer's boxes, on both
// sides: a board's outbox and inbox, and each member's boxes at the hub.
//
// The mailer (binkd in filebox mode) sends every file of an outbox whose
// name does not start with '.', and saves a file whose name is taken in the
// inbox as "name.1" (".2", ...). So a file is written whole under a '.'
// name and then renamed, and each file's name is never used twice:
//   a board's snapshot   rq_<zone>_<net>_<node>_<sequence>.snp   ("rq_2_250_1_42.snp")
//   the hub's table      rq_league_<sequence>.tbl                 ("rq_league_7.tbl")
// An inbox file of another name is not the league's and is left alone. A
// league file that is broken, of another league or of another board is moved
// to the inbox's "bad" folder, and "<name>.why" beside it says why.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "league/league_table.h"
#include "league/snapshot.h"

namespace league {

std::string SnapshotFileName(const std::string& board, uint32_t sequence);
std::string TableFileName(uint32_t sequence);
// True for a snapshot's or a table's file name, or a mailer's "name.N" copy
// of one.
bool IsSnapshotFileName(const std::string& name);
bool IsTableFileName(const std::string& name);

// Board side. Writes the snapshot into outbox (whole, under a '.' name then
// renamed) and removes the board's older snapshots still waiting there.
// "" on success, else a one-line reason for the sysop.
std::string SendSnapshot(const std::string& outbox, const Snapshot& snapshot);

// Board side, at start-up. Takes the newest sound table of `league` with a
// sequence above heldSequence from inbox: `found` tells whether there was
// one, `table` holds it. Every league table file in the inbox is dealt with:
// the one taken and those at or below the held sequence (or older than the
// one taken) are deleted; broken or foreign ones are moved to inbox/bad/.
// The result is "" when nothing went wrong, else one line for the sysop
// (files moved aside, files that could not be removed), with `found` still
// telling about the table taken.
std::string ReceiveLeagueTable(const std::string& inbox, const std::string& league, uint32_t heldSequence,
                               LeagueTable& table, bool& found);

// Hub side: a sound snapshot found in a member's inbox.
struct Arrival {
  std::string FileName;
  Snapshot Snap;
};
// Reads every snapshot file in a member's inbox. Sound ones of `league` from
// `board` (the member whose inbox it is) go into arrivals; the others are
// moved to inbox/bad/ and noted ("<file>: <reason>") in notes. The arrivals'
// files stay until RemoveArrivals. Returns "" or why the inbox could not be read.
std::string CollectSnapshots(const std::string& inbox, const std::string& league, const std::string& board,
                             std::vector<Arrival>& arrivals, std::vector<std::string>& notes);
// Deletes the arrivals' files from inbox; "" or the first failure.
std::string RemoveArrivals(const std::string& inbox, const std::vector<Arrival>& arrivals);
// Hub side: writes a table (its sequence and its file's bytes, encoded once
// for every member) into a member's outbox (whole, '.' name then renamed)
// and removes the older tables still waiting there.
std::string SendLeagueTable(const std::string& outbox, uint32_t sequence, const std::string& bytes);

// dir and name joined by one separator.
std::string JoinPath(const std::string& dir, const std::string& name);
// Writes bytes to dir/name whole: under ".name", then renamed. "" or the reason.
std::string WriteWhole(const std::string& dir, const std::string& name, const std::string& bytes);
// Reads a file of at most maxBytes; "" or the reason (a longer file is not read).
std::string ReadBounded(const std::string& path, size_t maxBytes, std::string& bytes);

}  // namespace league
