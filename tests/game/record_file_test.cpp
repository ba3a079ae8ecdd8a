// tests/game/record_file_test.cpp: scans of the player file in large blocks
// against reading record by record, and the top-ten rebuild's single write.
#include "game/record_file.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/door_test.h"
#include "game/game_fixture.h"
#include "game/player_file.h"
#include "game/score_tables.h"
#include "kit/door_info.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using namespace rqtest;
namespace fs = std::filesystem;

// Records 1-32,768 are reachable; 32,769 and 32,770 lie past the 16-bit
// record numbers.
constexpr int32_t kRecords = 32770;

// A full player file with ties: every total is 100 except 900 at records 5
// and 32,768, 700 at records 10, 20 and 30, and 5,700 at the two unreachable
// records. Player n is named "P<n>".
void WriteBigPlayerFile() {
  std::vector<PlayerFixture> players(kRecords);
  for (int32_t n = 1; n <= kRecords; ++n) {
    auto& p = players[static_cast<size_t>(n - 1)];
    p.Name = "P" + std::to_string(n);
    p.TotalScore = 100;
    p.WordsPlayed = static_cast<int16_t>(n % 7);
  }
  players[4].TotalScore = players[32767].TotalScore = 900;
  players[9].TotalScore = players[19].TotalScore = players[29].TotalScore = 700;
  players[32768].TotalScore = players[32769].TotalScore = 5700;
  WritePlayerFile(players);
}

// The top ten's bytes for (name, total) places, "No-One" 0 after them.
std::vector<uint8_t> TopTenFileBytes(const std::vector<std::pair<std::string, uint64_t>>& places) {
  std::vector<uint8_t> bytes;
  for (size_t k = 0; k < 10; ++k) {
    const auto field = TextField(k < places.size() ? places[k].first : "No-One", 31);
    bytes.insert(bytes.end(), field.begin(), field.end());
  }
  for (size_t k = 0; k < 10; ++k) {
    const auto score = Real48(k < places.size() ? places[k].second : 0);
    bytes.insert(bytes.end(), score.begin(), score.end());
  }
  bytes.resize(470, 0);
  return bytes;
}

class RecordFileTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    fs::create_directory("data");
  }
};

TEST_F(RecordFileTest, AScanReadsWhatRecordByRecordReadingReads) {
  WriteBigPlayerFile();
  game::CountPlayers();
  ASSERT_EQ(game::PlayerCount, kRecords);
  std::vector<int32_t> numbers;
  std::vector<game::PlayerBytes> scanned;
  game::ScanPlayers(1, game::PlayerCount, [&](int32_t n, const game::PlayerView& player) {
    numbers.push_back(n);
    scanned.push_back(game::EncodePlayer(player.Decode()));
    return true;
  });
  // The scan stops at the last 16-bit record number, as a loop of ReadPlayer
  // with 16-bit numbers must.
  ASSERT_EQ(numbers.size(), 32768u);
  for (int32_t n = 1; n <= 32768; ++n) {
    game::PlayerRecord one;
    game::ReadPlayer(static_cast<int16_t>(n), one);  // 32,768 is passed as -32,768
    ASSERT_EQ(numbers[static_cast<size_t>(n - 1)], n);
    ASSERT_EQ(scanned[static_cast<size_t>(n - 1)], game::EncodePlayer(one)) << "record " << n;
  }
  EXPECT_EQ(game::DecodePlayer(scanned.back()).Name, "P32768");
  EXPECT_EQ(game::Player.Name, "") << "the current record is not touched";
}

TEST_F(RecordFileTest, TheRebuildOfAFullFileKeepsTiesAndStopsAtTheLastRecordNumber) {
  WriteBigPlayerFile();
  game::RebuildTopTen();
  // 900: the later record first; 700: likewise; then the last five 100s in
  // reverse file order. The 5,700 players lie past record 32,768.
  EXPECT_EQ(ReadFileBytes("data/HighScor.Dat"), TopTenFileBytes({{"P32768", 900},
                                                                  {"P5", 900},
                                                                  {"P30", 700},
                                                                  {"P20", 700},
                                                                  {"P10", 700},
                                                                  {"P32767", 100},
                                                                  {"P32766", 100},
                                                                  {"P32765", 100},
                                                                  {"P32764", 100},
                                                                  {"P32763", 100}}));
}

TEST_F(RecordFileTest, TheCallerIsFoundAtTheLastRecordNumberAndTheDailyBonusToo) {
  WriteBigPlayerFile();
  kit::DoorInfo.UserName = "p32768";
  game::FindOrCreatePlayer();
  EXPECT_EQ(game::Player.Index, 32767);
  EXPECT_EQ(game::Player.Name, "P32768");

  game::Player = {};
  game::Stats.DayHighName = "P32768";
  game::Stats.DayDate = "10/03/94";
  game::PayDailyBonus();
  EXPECT_EQ(Slice(ReadFileBytes("data/RpQuest.Dat"), 32767u * 160u + 33u, 6), Real48(5900));
  EXPECT_EQ(game::Stats.DayHighName, "No-One");
  EXPECT_EQ(game::Player.Name, "") << "the bonus reads into a buffer of its own";
}

TEST_F(RecordFileTest, AScanThatRunsPastTheEndFailsAtTheMissingRecord) {
  WritePlayerFile({{.Name = "A"}, {.Name = "B"}, {.Name = "C"}});
  std::vector<int32_t> visited;
  const auto visit = [&](int32_t n, const uint8_t*) {
    visited.push_back(n);
    return true;
  };
  EXPECT_EQ(rqtest::ExitCodeOf([&] { game::ScanRecords(game::kPlayerFile, 2, 5, visit); }), 100);
  EXPECT_EQ(visited, (std::vector<int32_t>{2, 3}));

  // A file whose errors are ignored ends the scan with false instead.
  const game::RecordFile ignored{game::kPlayerFileName, 160, game::OnError::Ignore, support::WaitNotice::None,
                                 false};
  visited.clear();
  EXPECT_FALSE(game::ScanRecords(ignored, 1, 4, visit));
  EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 3}));
  // A visitor that stops ends the scan early, and successfully.
  visited.clear();
  EXPECT_TRUE(game::ScanRecords(ignored, 1, 4, [&](int32_t n, const uint8_t*) {
    visited.push_back(n);
    return n < 2;
  }));
  EXPECT_EQ(visited, (std::vector<int32_t>{1, 2}));
}

// One held write: the record at its position, the rest of the file kept or
// cut after it; a file created by writes that is missing is created holding
// the record.
TEST_F(RecordFileTest, AHeldWriteKeepsOrCutsWhatFollowsItsRecord) {
  constexpr game::RecordFile kFile{"data\\Rec.Dat", 4, game::OnError::Stop, support::WaitNotice::None, true};
  struct {
    const char* before;  // "": no file
    int64_t position;
    game::AfterRecord after;
    const char* want;
  } const kCases[] = {
      {"AAAABBBBCCCC", 1, game::AfterRecord::Kept, "AAAAxyz!CCCC"},
      {"AAAABBBBCCCC", 1, game::AfterRecord::Cut, "AAAAxyz!"},
      {"AAAABBBBCCCC", 0, game::AfterRecord::Cut, "xyz!"},
      {"AAAA", 1, game::AfterRecord::Kept, "AAAAxyz!"},
      {"AAAA", 1, game::AfterRecord::Cut, "AAAAxyz!"},
      {"", 0, game::AfterRecord::Cut, "xyz!"},
  };
  const uint8_t record[] = {'x', 'y', 'z', '!'};
  for (const auto& c : kCases) {
    fs::remove("data/Rec.Dat");
    if (*c.before != '\0') std::ofstream("data/Rec.Dat", std::ios::binary) << c.before;
    game::HeldWriteRecord(kFile, c.position, record, c.after);
    const auto bytes = ReadFileBytes("data/Rec.Dat");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.want) << c.before << " at " << c.position;
  }
}

TEST_F(RecordFileTest, TheRebuildWritesTheTableOnceWithTheBytesOfPlacingOneByOne) {
  std::vector<PlayerFixture> players;
  for (int i = 0; i < 12; ++i) players.push_back({.Name = "P" + std::to_string(i), .TotalScore = 100u * (i % 4)});
  WritePlayerFile(players);
  // A longer, stale table: the rebuilt file is the record alone.
  std::vector<uint8_t> stale(600, 0x41);
  {
    std::ofstream out("data/HighScor.Dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(stale.data()), static_cast<std::streamsize>(stale.size()));
  }
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, "data", IN_CLOSE_WRITE | IN_CREATE | IN_DELETE), 0);
  game::RebuildTopTen();

  int writes = 0, others = 0;
  alignas(inotify_event) char buffer[8192];
  for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      const std::string name = event->len ? event->name : "";
      if (name == "HighScor.Dat") ((event->mask & IN_CLOSE_WRITE) ? writes : others)++;
      p += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(others, 0) << "the table is never deleted and created again";
  // Totals 0, 100, 200, 300 three times each: among equals the later first.
  EXPECT_EQ(ReadFileBytes("data/HighScor.Dat"), TopTenFileBytes({{"P11", 300},
                                                                  {"P7", 300},
                                                                  {"P3", 300},
                                                                  {"P10", 200},
                                                                  {"P6", 200},
                                                                  {"P2", 200},
                                                                  {"P9", 100},
                                                                  {"P5", 100},
                                                                  {"P1", 100},
                                                                  {"P8", 0}}));
  EXPECT_FALSE(fs::exists("data/busy.$$$"));
}

}  // namespace

namespace {

TEST_F(RecordFileTest, CreatingAScoreFileThatAnotherNodeMadeMeanwhileLeavesItsRecord) {
  // The top ten a node has just rebuilt must not be replaced by the defaults
  // of a node that found the file missing a moment before.
  const game::RecordFile topTen{game::kTopTenFileName, 470, game::OnError::Stop, support::WaitNotice::Shown, true};
  const std::vector<uint8_t> rebuilt = TopTenFileBytes({{"Ann", 900}});
  const std::vector<uint8_t> defaults = TopTenFileBytes({});
  EXPECT_TRUE(game::CreateRecord(topTen, rebuilt.data()));
  EXPECT_FALSE(game::CreateRecord(topTen, defaults.data()));
  EXPECT_EQ(ReadFileBytes("data/HighScor.Dat"), rebuilt);
  EXPECT_FALSE(fs::exists("data/busy.$$$"));
}

}  // namespace
