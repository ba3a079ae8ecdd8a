// game/score_tables.h: the statistics, top-ten and hall-of-fame files.
//
// Each file holds one record at position 0 in the data directory. Statistics
// and hall-of-fame reads and writes ignore I/O errors; top-ten errors stop
// the program. Writes follow the busy-flag protocol with a waiting line.
#pragma once

#include "game/records.h"

namespace game {

constexpr const char* kStatsFileName = "data\\Stats.Dat";
constexpr const char* kTopTenFileName = "data\\HighScor.Dat";
constexpr const char* kHallOfFameFileName = "data\\HallFame.Dat";

extern StatsRecord Stats;
extern TopTenRecord TopTen;
extern HallOfFameRecord HallOfFame;

// Load: read the file, or create it with the record's defaults when it
// cannot be opened. Read: read the record. Write: write it under the flag.
// Init: the record's defaults (the month fields from today's month).
void LoadStats();
void ReadStats();
void WriteStats();
void InitStats();
void LoadTopTen();
void ReadTopTen();
void WriteTopTen();
void InitTopTen();
void LoadHallOfFame();
void ReadHallOfFame();
void WriteHallOfFame();
void InitHallOfFame();

// Rebuilds the top ten from the player file (equal totals: the later player
// in the file comes first).
void RebuildTopTen();
// At the first start in a new month: crowns the ended month's leader,
// starts new top-ten and player files (the caller at position 0) and sets
// VisitState.rolledOver.
void MonthlyRollover();
// Pays yesterday's high scorer 5,000 points once and resets the day's record
// (nothing when VisitState.rolledOver is set or the day is still running).
void PayDailyBonus();

}  // namespace game
