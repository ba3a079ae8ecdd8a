// league/hub.h: the league's hub: takes the members' snapshots from their
// inboxes, keeps per board the newest one, merges them into the league's
// table and writes that table into every member's outbox.
//
// HUB.CFG holds "key = value" lines; '#' starts a comment:
//   league = <the league's name>
//   data   = <the hub's own directory>
//   member = <zone:net/node> <inbox> <outbox>     (one line per board)
// The hub's data directory holds:
//   hub.lck              locked while a run goes on, so two runs never interleave
//   league.tbl           the last table made: its sequence grows from it, and
//                        its months carry the league's history
//   received             "<address> <seconds since 1970, UTC>" per board: when
//                        the hub took that board's newest snapshot
//   boards/<z_n_n>.snp   the newest snapshot of each board
// Only the hub's clock counts: a board silent for 14 days (no snapshot taken
// from it) is left out of the current month; after 60 days it is off the
// member list until it sends again. The current month is the hub's month
// (UTC); a board's places count for it only when its snapshot is of that
// month, so a board whose clock is wrong cannot move the league's month.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "league/exchange.h"
#include "league/league_table.h"
#include "league/snapshot.h"

namespace league {

constexpr int64_t kSilentSeconds = 14 * 86400;
constexpr int64_t kDroppedSeconds = 60 * 86400;

struct HubMember {
  std::string Board, Inbox, Outbox;
};
struct HubSettings {
  std::string League, Data;
  std::vector<HubMember> Members;
};
// Reads HUB.CFG; "" when it is sound, else the reason (with its line).
std::string ReadHubSettings(const std::string& path, HubSettings& settings);

// A board as the hub keeps it: its newest snapshot and when the hub took it.
struct KeptBoard {
  Snapshot Snap;
  int64_t ReceivedAt = 0;  // seconds since 1970, UTC, hub's clock
};

// The table for the boards kept (only members' boards are passed), made at
// `now`, continuing `previous` (its sequence, its months; Sequence 0 and no
// months when there was none).
LeagueTable MergeLeagueTable(const std::string& league, const std::vector<KeptBoard>& boards,
                             const LeagueTable& previous, int64_t now);

struct HubRun {
  int SnapshotsTaken = 0;     // newer than what the hub held
  int SnapshotsIgnored = 0;   // at or below the held sequence (resends, copies, late ones)
  bool TableWritten = false;  // false when nothing changed since the last table
  uint32_t TableSequence = 0;
  std::vector<std::string> Notes;  // files moved aside, boxes that could not be used
};
// One run of the hub at `now`, under the hub's lock. "" when it ran (Notes
// may still hold problems of single members), else why it could not run at
// all (the data directory unusable, league.tbl broken).
std::string RunHub(const HubSettings& settings, int64_t now, HubRun& run);

// Seconds since 1970 (UTC) for a date and time, and back as text:
// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM".
int64_t UtcSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
std::string UtcText(int64_t seconds, bool withTime);

}  // namespace league
