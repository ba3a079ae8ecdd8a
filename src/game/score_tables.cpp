// game/score_tables.cpp: the statistics, top-ten and hall-of-fame files, the
// top-ten rebuild, the monthly rollover and the daily bonus.
#include "game/score_tables.h"

#include <string>

#include "game/player_file.h"
#include "game/record_file.h"
#include "game/visit_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screens/panels.h"
#include "support/busy_flag.h"
#include "support/file_routines.h"
#include "support/format.h"

namespace game {

StatsRecord Stats;
TopTenRecord TopTen;
HallOfFameRecord HallOfFame;

namespace {

// The three files: statistics and hall-of-fame errors are ignored, top-ten
// errors stop the program; a write that finds a file missing (another node
// is rebuilding or rolling over) creates it holding the record.
constexpr RecordFile kStatsFile{kStatsFileName, kStatsRecordSize, OnError::Ignore, support::WaitNotice::Shown, true};
constexpr RecordFile kTopTenFile{kTopTenFileName, kTopTenRecordSize, OnError::Stop, support::WaitNotice::Shown, true};
constexpr RecordFile kHallOfFameFile{kHallOfFameFileName, kHallOfFameRecordSize, OnError::Ignore,
                                     support::WaitNotice::Shown, true};

// One score table: its file, its record in memory, its codec and defaults.
template <typename Record, size_t N>
struct ScoreTable {
  const RecordFile& file;
  Record& record;
  std::array<uint8_t, N> (*encode)(const Record&);
  Record (*decode)(const std::array<uint8_t, N>&);
  void (*init)();
};

const ScoreTable<StatsRecord, kStatsRecordSize> kStats{kStatsFile, Stats, EncodeStats, DecodeStats, InitStats};
const ScoreTable<TopTenRecord, kTopTenRecordSize> kTopTen{kTopTenFile, TopTen, EncodeTopTen, DecodeTopTen,
                                                          InitTopTen};
const ScoreTable<HallOfFameRecord, kHallOfFameRecordSize> kHallOfFame{kHallOfFameFile, HallOfFame, EncodeHallOfFame,
                                                                      DecodeHallOfFame, InitHallOfFame};

template <typename Record, size_t N>
void Write(const ScoreTable<Record, N>& table, support::WaitNotice notice) {
  const std::array<uint8_t, N> bytes = table.encode(table.record);
  WriteRecord(table.file, 0, bytes.data(), notice);
}

// Reads the record when the file can be opened (a failed read leaves the
// record in memory as it was); otherwise gives it its defaults and creates
// the file holding them. A file that another node created meanwhile (its
// own defaults, or a table it has just rebuilt) is read, not overwritten.
template <typename Record, size_t N>
void Load(const ScoreTable<Record, N>& table) {
  platform::LookupScope scope;
  std::array<uint8_t, N> bytes{};
  switch (LoadRecord(table.file, bytes.data())) {
    case LoadResult::Read: table.record = table.decode(bytes); return;
    case LoadResult::ReadFailed: return;
    case LoadResult::Missing: {
      table.init();
      const std::array<uint8_t, N> defaults = table.encode(table.record);
      if (CreateRecord(table.file, defaults.data())) return;
      if (LoadRecord(table.file, bytes.data()) == LoadResult::Read) table.record = table.decode(bytes);
      return;
    }
  }
}

// Deletes a data file; a file that is already missing is skipped.
void DeleteIfPresent(const char* name) {
  if (!support::FileExists(name)) return;
  if (const int rc = platform::EraseFile(name); rc != platform::kDosOk && rc != platform::kDosFileNotFound)
    platform::RunError(rc);
}

// Places a player with the given total: at the first place whose score is
// not above it, moving the places below down by one (place 10 drops out).
// Among equal totals the player placed later comes first.
void Place(TopTenRecord& table, std::string_view name, long double score) {
  // The places are in non-increasing order: below place 10 means unlisted.
  if (score < table.TopScores[9]) return;
  for (size_t k = 0; k < 10; ++k) {
    if (table.TopScores[k] <= score) {
      for (size_t m = 9; m > k; --m) {
        table.TopNames[m] = table.TopNames[m - 1];
        table.TopScores[m] = table.TopScores[m - 1];
      }
      table.TopNames[k] = name;
      table.TopScores[k] = score;
      return;
    }
  }
}

}  // namespace

void InitStats() {
  Stats = StatsRecord{};
  Stats.CreatedMonth = support::MonthName();
}
void LoadStats() { Load(kStats); }
void WriteStats(support::WaitNotice notice) { Write(kStats, notice); }

void InitTopTen() { TopTen = TopTenRecord{}; }
void LoadTopTen() { Load(kTopTen); }
void WriteTopTen(support::WaitNotice notice) { Write(kTopTen, notice); }

void InitHallOfFame() {
  HallOfFame = HallOfFameRecord{};
  HallOfFame.Month = support::MonthName();
}
void LoadHallOfFame() { Load(kHallOfFame); }
void WriteHallOfFame(support::WaitNotice notice) { Write(kHallOfFame, notice); }

void RebuildTopTen() {
  // A flag found raised is taken over at once: the rebuild does not wait.
  support::GuardedWrite(kTopTenFileName, support::WaitNotice::SkipWait, [] {
    InitTopTen();
    CountPlayers();
    ScanPlayers(1, PlayerCount, [](int32_t, const PlayerView& player) {
      Place(TopTen, player.Name(), player.TotalScore());
      return true;
    });
    const TopTenBytes bytes = EncodeTopTen(TopTen);
    HeldWriteRecord(kTopTenFile, 0, bytes.data(), AfterRecord::Cut);
  });
}

// Reads a score file's record again into memory, for a caller that holds
// the flag and the lock; false when it cannot be read (the record in memory
// stays as it was).
template <typename Record, size_t N>
bool Reread(const ScoreTable<Record, N>& table) {
  std::array<uint8_t, N> bytes{};
  if (LoadRecord(table.file, bytes.data()) != LoadResult::Read) return false;
  table.record = table.decode(bytes);
  return true;
}

void MonthlyRollover() {
  const std::string month = support::MonthName();
  if (support::UpperStr(HallOfFame.Month) == support::UpperStr(month)) return;
  // Several nodes may start in the new month at the same moment: the one
  // that finds the month not yet crowned while it holds the lock rolls over;
  // the others find it done and read the new month's tables.
  bool done = false;
  support::GuardedWrite(kHallOfFameFileName, support::WaitNotice::Shown, [&] {
    Reread(kHallOfFame);
    if (support::UpperStr(HallOfFame.Month) == support::UpperStr(month)) {
      done = true;
      return;
    }
    VisitState.rolledOver = true;
    screens::ShowMonthlyRollover();
    RebuildTopTen();
    // Crown the month that has ended; an unknown month name crowns nobody.
    for (size_t i = 0; i < 12; ++i) {
      if (HallOfFame.Month == support::kMonthNames[i]) {
        HallOfFame.ChampNames[i] = TopTen.TopNames[0];
        HallOfFame.ChampScores[i] = TopTen.TopScores[0];
        break;
      }
    }
    HallOfFame.Month = month;
    WriteHallOfFame();
    DeleteIfPresent(kTopTenFileName);
    DeleteIfPresent(kPlayerFileName);
    LoadTopTen();
    FindOrCreatePlayer();
  });
  if (done) LoadTopTen();
}

void EditStats(const std::function<bool(StatsRecord&)>& change) {
  support::GuardedWrite(kStatsFileName, support::WaitNotice::Shown, [&] {
    // Start-up raises SpareCount and dates an undated day's record in memory
    // only; the record read again keeps both until they are written.
    const StatsRecord mine = Stats;
    if (Reread(kStats)) {
      if (Stats.SpareCount < mine.SpareCount) Stats.SpareCount = mine.SpareCount;
      if (Stats.DayDate.empty()) Stats.DayDate = mine.DayDate;
    }
    if (change(Stats)) WriteStats();
  });
}

void PayDailyBonus() {
  const std::string today = support::TodayStr();
  if (Stats.DayDate == today || VisitState.rolledOver) return;
  // The search, the bonus and the day's new record under one hold, so that
  // two nodes starting at once pay it once.
  EditStats([&](StatsRecord& stats) {
    if (stats.DayDate == today) return false;  // another node has paid it meanwhile
    CountPlayers();
    PlayerRecord holder;
    bool found = false;
    ScanPlayers(1, PlayerCount, [&](int32_t, const PlayerView& player) {
      if (player.Name() != stats.DayHighName) return true;  // exact, letter case counts
      holder = player.Decode();
      found = true;
      return false;
    });
    if (!found) return false;
    holder.TotalScore += 5000;
    WritePlayer(holder);
    stats.DayHighName = "No-One";
    stats.DayDate = today;
    stats.DayHighScore = 0;
    return true;
  });
}

}  // namespace game
