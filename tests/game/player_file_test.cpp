// tests/game/player_file_test.cpp: the player file: lookup by name, creation,
// appending, the 16-bit record numbers and the writers' protocol.
#include "game/player_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/door_test.h"
#include "game/data_fixture.h"
#include "kit/door_info.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using rqtest::Bytes;
using rqtest::ExitCodeOf;

class PlayerFileTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    std::filesystem::create_directory("data");
  }
  // A file of the given players, each with the given total and "Never".
  static void WritePlayers(const std::vector<std::string>& names) {
    Bytes file;
    for (size_t i = 0; i < names.size(); ++i) {
      const Bytes rec = rqtest::PlayerBytesFor(static_cast<int16_t>(i), names[i], rqtest::kReal100,
                                               rqtest::kReal100, 1, 10, 29, "10/03/94");
      file.insert(file.end(), rec.begin(), rec.end());
    }
    rqtest::WriteFileBytes("data/RpQuest.Dat", file);
  }
};

TEST_F(PlayerFileTest, FirstCallerCreatesTheFileWithOneRecord) {
  kit::DoorInfo.UserName = "Joe Caller";
  game::CountPlayers();
  EXPECT_EQ(game::PlayerCount, 0);
  game::FindOrCreatePlayer();
  EXPECT_EQ(rqtest::ReadFileBytes("data/RpQuest.Dat"),
            rqtest::PlayerBytesFor(0, "Joe Caller", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 0, 30, "Never"));
  EXPECT_EQ(game::PlayerCount, 1);
  EXPECT_EQ(game::Player.Name, "Joe Caller");
  EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));
}

TEST_F(PlayerFileTest, NamesMatchWithoutRegardToCase) {
  WritePlayers({"Ann Smith", "Joe Caller", "JOE CALLER"});
  kit::DoorInfo.UserName = "joe caLLer";
  game::FindOrCreatePlayer();
  EXPECT_EQ(game::Player.Index, 1);  // the first match in file order
  EXPECT_EQ(game::Player.Name, "Joe Caller");  // case kept as stored
  EXPECT_EQ(game::Player.MinutesToday, 29);
  EXPECT_EQ(game::PlayerCount, 3);
  EXPECT_EQ(std::filesystem::file_size("data/RpQuest.Dat"), 480u);

  // Spaces count: "Joe  Caller" is another player.
  kit::DoorInfo.UserName = "Joe  Caller";
  game::FindOrCreatePlayer();
  EXPECT_EQ(game::Player.Index, 3);
}

TEST_F(PlayerFileTest, LongNamesAreCutTo30AndFoundAgain) {
  const std::string longName = "Bartholomew Montgomery-Smythe the Third";  // 39 characters
  kit::DoorInfo.UserName = longName;
  game::FindOrCreatePlayer();
  const Bytes file = rqtest::ReadFileBytes("data/RpQuest.Dat");
  ASSERT_EQ(file.size(), 160u);
  EXPECT_EQ(file[2], 30);
  EXPECT_EQ(std::string(file.begin() + 3, file.begin() + 33), longName.substr(0, 30));

  // A later visit with another ending beyond character 30 finds the record.
  kit::DoorInfo.UserName = longName.substr(0, 30) + " Jr.";
  game::FindOrCreatePlayer();
  EXPECT_EQ(game::Player.Index, 0);
  EXPECT_EQ(game::PlayerCount, 1);
}

TEST_F(PlayerFileTest, NewCallerIsAppendedAtTheCount) {
  WritePlayers({"A", "B", "C", "D", "E"});
  kit::DoorInfo.UserName = "Newcomer";
  game::FindOrCreatePlayer();
  EXPECT_EQ(game::Player.Index, 5);
  EXPECT_EQ(game::PlayerCount, 6);
  const Bytes file = rqtest::ReadFileBytes("data/RpQuest.Dat");
  ASSERT_EQ(file.size(), 960u);
  EXPECT_EQ(Bytes(file.begin() + 800, file.end()),
            rqtest::PlayerBytesFor(5, "Newcomer", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 0, 30, "Never"));
}

TEST_F(PlayerFileTest, EmptyFileAndTornTailGetTheRecordAtTheNextWholePosition) {
  rqtest::WriteFileBytes("data/RpQuest.Dat", {});
  kit::DoorInfo.UserName = "First";
  game::FindOrCreatePlayer();
  EXPECT_EQ(game::Player.Index, 0);
  EXPECT_EQ(std::filesystem::file_size("data/RpQuest.Dat"), 160u);

  // 10 stray bytes after one record: the new record overwrites them.
  Bytes file = rqtest::ReadFileBytes("data/RpQuest.Dat");
  file.insert(file.end(), 10, 0xEE);
  rqtest::WriteFileBytes("data/RpQuest.Dat", file);
  kit::DoorInfo.UserName = "Second";
  game::FindOrCreatePlayer();
  EXPECT_EQ(game::Player.Index, 1);
  EXPECT_EQ(std::filesystem::file_size("data/RpQuest.Dat"), 320u);
  game::PlayerRecord back;
  game::ReadPlayer(2, back);
  EXPECT_EQ(back.Name, "Second");
  EXPECT_EQ(back.Index, 1);
}

TEST_F(PlayerFileTest, WritePlayerWritesAtItsIndexAndLeavesNoFlag) {
  WritePlayers({"A", "B", "C"});
  game::PlayerRecord r;
  game::ReadPlayer(2, r);
  EXPECT_EQ(r.Name, "B");
  r.TotalScore = 900;
  game::WritePlayer(r);
  const Bytes file = rqtest::ReadFileBytes("data/RpQuest.Dat");
  ASSERT_EQ(file.size(), 480u);
  EXPECT_EQ(Bytes(file.begin() + 160, file.begin() + 320),
            rqtest::PlayerBytesFor(1, "B", rqtest::kReal900, rqtest::kReal100, 1, 10, 29, "10/03/94"));
  EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs, 0u);
}

TEST_F(PlayerFileTest, FlagFoundRaisedIsWaitedForOnceSilentlyThenTakenOver) {
  WritePlayers({"A"});
  rqtest::WriteFileBytes("data/busy.$$$", {'X'});
  game::PlayerRecord r;
  game::ReadPlayer(1, r);  // reads take no flag
  r.WordsPlayed = 7;
  game::WritePlayer(r);
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs, 5000u);
  EXPECT_EQ(platform::fake::Fake.LineOutput, "");
  EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));
  game::ReadPlayer(1, r);
  EXPECT_EQ(r.WordsPlayed, 7);
}

// A visit that spans a month change: while the caller plays, another node
// rolls the month over and starts the player file afresh. The caller's next
// write goes where its record is now (found again by name) or is appended,
// holding the points won since this node last wrote it; never at its old
// position, over another player or with empty records before it.
TEST_F(PlayerFileTest, TheCallersWriteAfterAnotherNodesRolloverGoesWhereItBelongs) {
  struct {
    const char* what;
    std::vector<std::string> newMonth;  // the file as the other node left it; empty: deleted
    bool deleted;
    std::vector<std::string> want;      // the names in the file afterwards
    int16_t at;                         // the caller's position
    uint64_t total;                     // the caller's total there
  } const kCases[] = {
      {"no rollover", {"A", "B", "Joe Caller", "D"}, false, {"A", "B", "Joe Caller", "D"}, 2, 900},
      {"shorter new file", {"Ann"}, false, {"Ann", "Joe Caller"}, 1, 800},
      {"another player at the old position", {"Ann", "Bob", "Cid"}, false, {"Ann", "Bob", "Cid", "Joe Caller"}, 3,
       800},
      // Found in any letter case; the record written is this visit's.
      {"found again by name", {"Ann", "JOE CALLER"}, false, {"Ann", "Joe Caller"}, 1, 900},
      {"empty new file", {}, false, {"Joe Caller"}, 0, 800},
      {"no file", {}, true, {"Joe Caller"}, 0, 800},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    rqtest::ResetAllRecords();
    WritePlayers({"A", "B", "Joe Caller", "D"});  // each with a total of 100
    kit::DoorInfo.UserName = "Joe Caller";
    game::FindOrCreatePlayer();
    ASSERT_EQ(game::Player.Index, 2);
    // The other node's rollover; its callers have 100 points each.
    if (c.deleted)
      std::filesystem::remove("data/RpQuest.Dat");
    else
      WritePlayers(c.newMonth);
    game::Player.TotalScore += 800;  // won during the visit
    game::WritePlayer(game::Player);
    game::Player.WordsPlayed = 2;
    game::WritePlayer(game::Player);  // a second write goes to the same place

    const Bytes file = rqtest::ReadFileBytes("data/RpQuest.Dat");
    EXPECT_EQ(file.size(), c.want.size() * 160);
    if (file.size() != c.want.size() * 160) continue;
    game::CountPlayers();
    for (size_t i = 0; i < c.want.size(); ++i) {
      game::PlayerRecord r;
      game::ReadPlayer(static_cast<int16_t>(i + 1), r);
      EXPECT_EQ(r.Name, c.want[i]) << i;
      EXPECT_EQ(r.Index, static_cast<int16_t>(i));
      if (static_cast<int16_t>(i) != c.at) {
        EXPECT_EQ(r.TotalScore, 100) << r.Name;
      }
    }
    game::PlayerRecord mine;
    game::ReadPlayer(static_cast<int16_t>(c.at + 1), mine);
    EXPECT_EQ(mine.TotalScore, static_cast<long double>(c.total));
    EXPECT_EQ(mine.WordsPlayed, 2);
    EXPECT_EQ(game::Player.Index, c.at);
    EXPECT_EQ(game::Player.TotalScore, static_cast<long double>(c.total));
    EXPECT_EQ(game::CallerStored.Index, c.at);
    EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));
  }
}

TEST_F(PlayerFileTest, FatalFileErrorsStopWithTheDosErrorNumber) {
  WritePlayers({"A", "B"});
  game::PlayerRecord r;
  EXPECT_EQ(ExitCodeOf([&] { game::ReadPlayer(3, r); }), 100);  // past the end
  std::filesystem::remove("data/RpQuest.Dat");
  EXPECT_EQ(ExitCodeOf([&] { game::ReadPlayer(1, r); }), 2);
  EXPECT_EQ(ExitCodeOf([&] { game::WritePlayer(r); }), 2);
  // Without the data directory the flag itself cannot be raised.
  std::filesystem::remove_all("data");
  EXPECT_EQ(ExitCodeOf([&] { game::WritePlayer(r); }), 3);
}

TEST_F(PlayerFileTest, RecordNumbersAreSixteenBit) {
  // Record 32,768 is passed as -32,768 and read from position 32,767.
  Bytes file(static_cast<size_t>(game::kMaxPlayers) * 160, 0);
  const Bytes last = rqtest::PlayerBytesFor(32767, "Last", rqtest::kReal100, rqtest::kReal100, 0, 0, 30, "Never");
  std::copy(last.begin(), last.end(), file.end() - 160);
  rqtest::WriteFileBytes("data/RpQuest.Dat", file);
  game::PlayerRecord r;
  game::ReadPlayer(static_cast<int16_t>(-32768), r);
  EXPECT_EQ(r.Name, "Last");
  EXPECT_EQ(r.Index, 32767);
  // A full file takes no further player: the position would not fit Index.
  kit::DoorInfo.UserName = "One Too Many";
  EXPECT_EQ(ExitCodeOf([] { game::FindOrCreatePlayer(); }), 101);
  EXPECT_EQ(std::filesystem::file_size("data/RpQuest.Dat"), 32768u * 160u);
  EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));
}

}  // namespace
