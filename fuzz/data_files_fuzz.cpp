// fuzz/data_files_fuzz.cpp: the game's data files on arbitrary bytes.
//
// The first byte picks the file (player file, word file, statistics, high
// scores, hall of fame); the rest is its content. The record decoders run on
// it directly, then the data steps of a visit load it (the score files, the
// word list, the monthly rollover, the daily bonus, the caller's record, a
// word drawn, the top ten rebuilt) and the loaded records are formatted as
// the screens, the bulletin and the web files show them (no name may add
// markup to a web page). A damaged file may stop the
// program with a fatal file error; it must never crash, hit undefined
// behaviour or leave a text longer than its field.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/program_records.h"
#include "fuzz/fuzz_dir.h"
#include "game/game_state.h"
#include "game/player_file.h"
#include "game/random.h"
#include "game/records.h"
#include "game/score_tables.h"
#include "game/visit_state.h"
#include "game/web_files.h"
#include "game/word_list.h"
#include "kit/door_info.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"
#include "screens/bulletin.h"
#include "support/format.h"

namespace {

const char* const kFiles[] = {"data/RpQuest.Dat", "RpQuest.Wrd", "data/Stats.Dat", "data/HighScor.Dat",
                              "data/HallFame.Dat"};

void Check(bool ok) {
  if (!ok) abort();
}

void CheckText(const std::string& text, size_t field) { Check(text.size() <= field); }

// A score as the screens show it.
void ShowScore(long double score) {
  std::string text = support::RealToStr(score, 10);
  support::InsertCommas(text);
  Check(support::PadLeft(text, 16).size() >= text.size());
}

void CheckPlayer(const game::PlayerRecord& p) {
  CheckText(p.Name, game::kPlayerNameLength);
  CheckText(p.LastPlayed, 8);
  ShowScore(p.TotalScore);
  ShowScore(p.TodayScore);
}

void CheckStats(const game::StatsRecord& s) {
  CheckText(s.DayHighName, 255);
  CheckText(s.CreatedMonth, 10);
  CheckText(s.DayDate, 10);
  CheckText(s.SpareName1, 30);
  CheckText(s.SpareName2, 30);
  CheckText(s.SpareDate1, 10);
  CheckText(s.SpareDate2, 10);
  ShowScore(s.DayHighScore);
  ShowScore(s.SpareScore1);
  ShowScore(s.SpareScore2);
}

void CheckTopTen(const game::TopTenRecord& t) {
  screens::BulletinTable table;
  for (size_t i = 0; i < 10; ++i) {
    CheckText(t.TopNames[i], 30);
    ShowScore(t.TopScores[i]);
    table[i] = {t.TopNames[i], t.TopScores[i]};
  }
  Check(!screens::TopTenBulletinText(table).empty());
}

void CheckHallOfFame(const game::HallOfFameRecord& h) {
  CheckText(h.Month, 3);
  for (size_t i = 0; i < 12; ++i) {
    CheckText(h.ChampNames[i], 30);
    ShowScore(h.ChampScores[i]);
  }
}

// The first size bytes of data as a record of N bytes (zeros after them).
template <size_t N>
std::array<uint8_t, N> RecordBytes(const uint8_t* data, size_t size) {
  std::array<uint8_t, N> bytes{};
  for (size_t i = 0; i < N && i < size; ++i) bytes[i] = data[i];
  return bytes;
}

void DecodeDirectly(size_t pick, const uint8_t* body, size_t size) {
  switch (pick) {
    case 0:
      for (size_t at = 0; at < size; at += game::kPlayerRecordSize)
        CheckPlayer(game::DecodePlayer(RecordBytes<game::kPlayerRecordSize>(body + at, size - at)));
      break;
    case 1:
      for (size_t at = 0; at < size; at += game::kWordRecordSize)
        CheckText(game::DecodeWord(RecordBytes<game::kWordRecordSize>(body + at, size - at)).Word, game::kWordLength);
      break;
    case 2: CheckStats(game::DecodeStats(RecordBytes<game::kStatsRecordSize>(body, size))); break;
    case 3: CheckTopTen(game::DecodeTopTen(RecordBytes<game::kTopTenRecordSize>(body, size))); break;
    default: CheckHallOfFame(game::DecodeHallOfFame(RecordBytes<game::kHallOfFameRecordSize>(body, size))); break;
  }
}

// The web files of the tables in memory: whatever the names, the markup is
// that of the placeholders' tables (every "<" is the page's own).
void CheckWebFiles() {
  const auto marks = [](const std::string& text) { return std::count(text.begin(), text.end(), '<'); };
  const game::WebScores scores = game::CurrentWebScores();
  game::WebScores placeholders = scores;
  for (auto& place : placeholders.TopTen) place.Name = "No-One";
  for (auto& champion : placeholders.Champions) champion.Name = "No-one";
  placeholders.BoardName.clear();
  Check(marks(game::WebPageText(scores)) == marks(game::WebPageText(placeholders)));
  Check(game::WebJsonText(scores).size() > 2);
}

// The data steps of a visit, in their order, then a word and the high scores.
void VisitData() {
  game::LoadStats();
  game::OpenWordList();
  game::LoadTopTen();
  game::LoadHallOfFame();
  game::MonthlyRollover();
  game::PayDailyBonus();
  game::FindOrCreatePlayer();
  game::RandomizeWith(1);
  game::PickWord();
  CheckText(game::GameState.Word, game::kWordLength);
  Check(support::ShownText(game::GameState.Word).size() == game::GameState.Word.size());
  game::RebuildTopTen();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rqfuzz::EnterScratchDir();
  std::error_code ec;
  for (const char* name : kFiles) std::filesystem::remove(name, ec);
  std::filesystem::remove("data/busy.$$$", ec);
  std::filesystem::create_directory("data", ec);

  const size_t pick = size > 0 ? data[0] % (sizeof kFiles / sizeof kFiles[0]) : 0;
  const uint8_t* body = size > 0 ? data + 1 : data;
  const size_t bodySize = size > 0 ? size - 1 : 0;
  rqfuzz::WriteFile(kFiles[pick], body, bodySize);
  DecodeDirectly(pick, body, bodySize);

  rqtest::ResetAllRecords();
  platform::ConsoleStartScreen();
  platform::Window(1, 1, 80, 23);
  kit::DoorInfo.UserName = "Fuzz Caller";
  kit::DoorInfo.AnsiEnabled = true;
  try {
    VisitData();
  } catch (const platform::ProgramExit& e) {
    Check(e.Code != 0);  // only a fatal file error may stop the data steps
  }
  CheckPlayer(game::Player);
  CheckStats(game::Stats);
  CheckTopTen(game::TopTen);
  CheckHallOfFame(game::HallOfFame);
  CheckText(game::CurrentWord.Word, game::kWordLength);
  CheckWebFiles();
  return 0;
}
