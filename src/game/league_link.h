// game/league_link.h: the board's side of the league: league.cfg read at
// start-up, the hub's newest table taken from the inbox and kept in the data
// directory, and the board's snapshot sent at the end of a visit.
//
// Without league.cfg none of this does anything: no file is read or written
// beyond the look for league.cfg, and nothing is shown. A league that cannot
// work (a wrong league.cfg, a box that cannot be written) stops nothing: its
// reason goes to the sysop once, never to the caller, and the game plays on.
//
// Data files, each written under the busy flag and lock:
//   data\League.Tbl  the newest table taken from the inbox, in the league's
//                    table format (with its own checksum)
//   data\LeagSeq.Dat the last snapshot's sequence number, 4 bytes little-endian
// Each is written whole under a name starting with "." and renamed, so a
// node that reads it meanwhile sees the old file or the new one.
#pragma once

#include <cstdint>

#include "league/league_settings.h"
#include "league/league_table.h"

namespace game {

constexpr const char* kLeagueDataDir = "data";
constexpr const char* kLeagueTableName = "League.Tbl";
constexpr const char* kLeagueSequenceName = "LeagSeq.Dat";
constexpr const char* kLeagueTableFileName = "data\\League.Tbl";
constexpr const char* kLeagueSequenceFileName = "data\\LeagSeq.Dat";

struct LeagueLinkRecord {
  league::LeagueSettingsRecord Settings;  // Settings.Joined false: no league this visit
};
extern LeagueLinkRecord LeagueLink;

// At start-up, once the game's data is loaded: reads league.cfg, then takes
// a table newer than the stored one from the inbox and stores it.
void StartLeague();
// At the end of a visit, after the bulletin: the next sequence number, and
// the board's top ten and hall of fame as a snapshot into the outbox.
void SendLeagueSnapshot();
// The stored table, when there is a sound one for this board's league.
bool LoadLeagueTable(league::LeagueTable& table);

// The snapshot of this board's tables as they are in memory, with the
// given sequence number (the period: the month the hall of fame plays for).
league::Snapshot BoardSnapshot(uint32_t sequence);
// The sequence number after stored: one more, and never below the seconds
// since 1970 of the board's clock, so a board whose data directory was
// started afresh is not taken for one repeating old snapshots.
uint32_t NextLeagueSequence(uint32_t stored);

}  // namespace game
