// game/score_tables.h: the statistics, top-ten and hall-of-fame files.
//
// Each file holds one record at position 0 in the data directory. Statistics
// and hall-of-fame reads and writes ignore I/O errors; top-ten errors stop
// the program. Writes follow the busy-flag protocol with a waiting line.
// The daily bonus and the rebuild read players into buffers of their own:
// neither touches the caller's current record.
#pragma once

#include <functional>

#include "game/records.h"
#include "support/busy_flag.h"

namespace game {

constexpr const char* kStatsFileName = "data\\Stats.Dat";
constexpr const char* kTopTenFileName = "data\\HighScor.Dat";
constexpr const char* kHallOfFameFileName = "data\\HallFame.Dat";

extern StatsRecord Stats;
extern TopTenRecord TopTen;
extern HallOfFameRecord HallOfFame;

// Load: read the file, or create it with the record's defaults when it
// cannot be opened. Write: write the in-memory record under the busy flag;
// a writer that finds the flag raised shows "Waiting to access <file>" and
// waits, unless notice says otherwise. Init: the record's defaults (the
// month fields from today's month).
void LoadStats();
void WriteStats(support::WaitNotice notice = support::WaitNotice::Shown);
void InitStats();
void LoadTopTen();
void WriteTopTen(support::WaitNotice notice = support::WaitNotice::Shown);
void InitTopTen();
void LoadHallOfFame();
void WriteHallOfFame(support::WaitNotice notice = support::WaitNotice::Shown);
void InitHallOfFame();

// Rebuilds the top ten from the player file (equal totals: the later player
// in the file comes first), in memory, and writes "data\\HighScor.Dat" once:
// the scan and the write hold one raise of the busy flag, taken over at once
// if found raised, so other nodes see the old table or the new one.
void RebuildTopTen();
// At the first start in a new month: crowns the ended month's leader,
// starts new top-ten and player files (the caller at position 0) and sets
// VisitState.rolledOver. Of several nodes starting in the new month at once
// only the first to hold the lock does so; the others read its tables.
void MonthlyRollover();
// Pays yesterday's high scorer 5,000 points once and resets the day's record
// (nothing when VisitState.rolledOver is set or the day is still running).
void PayDailyBonus();
// A change of the statistics record that must not undo another node's:
// under one hold of the busy flag and lock, the record is read again, change
// is applied to it and it is written when change returns true.
void EditStats(const std::function<bool(StatsRecord&)>& change);

}  // namespace game
