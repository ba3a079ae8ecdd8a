// game/score_tables.cpp: the statistics, top-ten and hall-of-fame files, the
// top-ten rebuild, the monthly rollover and the daily bonus.
#include "game/score_tables.h"

#include <string>

#include "game/player_file.h"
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

// How a file's I/O errors are treated once it has been opened.
enum class OnError { Ignore, Stop };

// Returns true when rc is success; stops the program on an error of a file
// whose errors are fatal.
bool Ok(int rc, OnError onError) {
  if (rc == platform::kDosOk) return true;
  if (onError == OnError::Stop) platform::RunError(rc);
  return false;
}

// Reads the single record at position 0 of an open file; false on a failure.
template <size_t N>
bool ReadOpenRecord(platform::File& f, std::array<uint8_t, N>& bytes, OnError onError) {
  if (!Ok(f.Seek(0), onError)) return false;
  if (!Ok(f.ReadExact(bytes.data(), N), onError)) return false;
  return Ok(f.Close(), onError);
}

template <size_t N>
bool ReadRecord(const char* name, std::array<uint8_t, N>& bytes, OnError onError) {
  platform::File f;
  if (!Ok(f.Open(name, platform::FileMode::Read), onError)) return false;
  return ReadOpenRecord(f, bytes, onError);
}

// The write step of the protocol: the whole record at position 0. A file that
// is missing at this moment (another node is rebuilding or rolling over and
// has just deleted it) is created holding the record from its first moment,
// so that no node ever finds it empty.
template <size_t N>
void WriteWholeRecord(const char* name, const std::array<uint8_t, N>& bytes, OnError onError) {
  platform::File f;
  int rc = f.Open(name, platform::FileMode::ReadWrite);
  if (rc == platform::kDosFileNotFound) {
    rc = platform::CreateNewWithContent(name, bytes.data(), N);
    if (rc != platform::kDosFileExists) {
      Ok(rc, onError);
      return;
    }
    rc = f.Open(name, platform::FileMode::ReadWrite);  // created by another node meanwhile
  }
  if (!Ok(rc, onError)) return;
  if (!Ok(f.Seek(0), onError)) return;
  if (!Ok(f.WriteAll(bytes.data(), N), onError)) return;
  Ok(f.Close(), onError);
}

template <size_t N>
void WriteRecord(const char* name, const std::array<uint8_t, N>& bytes, support::WaitNotice notice,
                 OnError onError) {
  support::GuardedWrite(name, notice, [&] { WriteWholeRecord(name, bytes, onError); });
}

// Load: read the record when the file can be opened; otherwise give the
// record its defaults (init) and write it (write), which creates the file
// holding them.
template <typename Record, size_t N>
void LoadRecord(const char* name, OnError onError, Record& record,
                Record (*decode)(const std::array<uint8_t, N>&), void (*init)(), void (*write)()) {
  std::array<uint8_t, N> bytes{};
  platform::File f;
  if (f.Open(name, platform::FileMode::Read) == platform::kDosOk) {
    if (ReadOpenRecord(f, bytes, onError)) record = decode(bytes);
    return;
  }
  init();
  write();
}

// Deletes a data file; a file that is already missing is skipped.
void DeleteIfPresent(const char* name) {
  if (!support::FileExists(name)) return;
  if (const int rc = platform::EraseFile(name); rc != platform::kDosOk && rc != platform::kDosFileNotFound)
    platform::RunError(rc);
}

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The buffer RebuildTopTen reads players into, so that the caller's current
// record stays as it is.
PlayerRecord rebuildBuffer;

}  // namespace

void InitStats() {
  Stats = StatsRecord{};
  Stats.CreatedMonth = support::MonthName();
}

void ReadStats() {
  StatsBytes bytes{};
  if (ReadRecord(kStatsFileName, bytes, OnError::Ignore)) Stats = DecodeStats(bytes);
}

void WriteStats() {
  WriteRecord(kStatsFileName, EncodeStats(Stats), support::WaitNotice::Shown, OnError::Ignore);
}

void LoadStats() { LoadRecord(kStatsFileName, OnError::Ignore, Stats, DecodeStats, InitStats, WriteStats); }

void InitTopTen() { TopTen = TopTenRecord{}; }

void ReadTopTen() {
  TopTenBytes bytes{};
  if (ReadRecord(kTopTenFileName, bytes, OnError::Stop)) TopTen = DecodeTopTen(bytes);
}

void WriteTopTen() {
  // While the table is rebuilt, a flag found raised is taken over at once.
  const auto notice = VisitState.rebuildingTopTen ? support::WaitNotice::SkipWait : support::WaitNotice::Shown;
  WriteRecord(kTopTenFileName, EncodeTopTen(TopTen), notice, OnError::Stop);
}

void LoadTopTen() { LoadRecord(kTopTenFileName, OnError::Stop, TopTen, DecodeTopTen, InitTopTen, WriteTopTen); }

void InitHallOfFame() {
  HallOfFame = HallOfFameRecord{};
  HallOfFame.Month = support::MonthName();
}

void ReadHallOfFame() {
  HallOfFameBytes bytes{};
  if (ReadRecord(kHallOfFameFileName, bytes, OnError::Ignore)) HallOfFame = DecodeHallOfFame(bytes);
}

void WriteHallOfFame() {
  WriteRecord(kHallOfFameFileName, EncodeHallOfFame(HallOfFame), support::WaitNotice::Shown, OnError::Ignore);
}

void LoadHallOfFame() { LoadRecord(kHallOfFameFileName, OnError::Ignore, HallOfFame, DecodeHallOfFame, InitHallOfFame, WriteHallOfFame); }

void RebuildTopTen() {
  platform::EraseFile(kTopTenFileName);  // a missing file is no error here
  VisitState.rebuildingTopTen = true;
  LoadTopTen();
  CountPlayers();
  const int32_t count = PlayerCount < kMaxPlayers ? PlayerCount : kMaxPlayers;
  for (int32_t n = 1; n <= count; ++n) {
    ReadPlayer(static_cast<int16_t>(n), rebuildBuffer);
    const long double score = rebuildBuffer.TotalScore;
    // The first place whose score is not above the player's: among equal
    // totals the player later in the file is placed higher.
    for (size_t k = 0; k < 10; ++k) {
      if (TopTen.TopScores[k] <= score) {
        for (size_t m = 9; m > k; --m) {
          TopTen.TopNames[m] = TopTen.TopNames[m - 1];
          TopTen.TopScores[m] = TopTen.TopScores[m - 1];
        }
        TopTen.TopNames[k] = rebuildBuffer.Name;
        TopTen.TopScores[k] = score;
        break;
      }
    }
    WriteTopTen();
  }
  VisitState.rebuildingTopTen = false;
}

void MonthlyRollover() {
  const std::string month = support::MonthName();
  if (support::UpperStr(HallOfFame.Month) == support::UpperStr(month)) return;
  VisitState.rolledOver = true;
  screens::ShowMonthlyRollover();
  RebuildTopTen();
  // Crown the month that has ended; an unknown month name crowns nobody.
  for (size_t i = 0; i < 12; ++i) {
    if (HallOfFame.Month == kMonths[i]) {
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
}

void PayDailyBonus() {
  const std::string today = support::TodayStr();
  if (Stats.DayDate == today || VisitState.rolledOver) return;
  CountPlayers();
  const int32_t count = PlayerCount < kMaxPlayers ? PlayerCount : kMaxPlayers;
  for (int32_t n = 1; n <= count; ++n) {
    ReadPlayer(static_cast<int16_t>(n), Player);
    if (Player.Name != Stats.DayHighName) continue;  // exact, letter case counts
    Player.TotalScore += 5000;
    WritePlayer(Player);
    Stats.DayHighName = "No-One";
    Stats.DayDate = today;
    Stats.DayHighScore = 0;
    WriteStats();
    return;
  }
}

}  // namespace game
