// tests/game/main_sequence_test.cpp: the steps of a visit around the menus.
#include "game/main_sequence.h"

#include <filesystem>

#include "common/door_test.h"
#include "game/game_fixture.h"
#include "game/player_file.h"
#include "game/score_tables.h"
#include "game/visit_state.h"
#include "kit/door_info.h"
#include "platform/fake/fake.h"

namespace {

using namespace rqtest;
namespace fs = std::filesystem;

class MainSequenceTest : public DoorTest {};

// The space answers the pause after the message, and the program then ends instead of returning.
// The data directory exists but is empty, and neither the word file nor the bulletin is written,
// so the refusal comes before any data file is made.
TEST_F(MainSequenceTest, ACallerWithoutAnsiIsTurnedAwayBeforeAnyDataFileExists) {
  kit::DoorInfo.AnsiEnabled = false;
  kit::DoorInfo.UserName = "Alice Smith";
  platform::fake::TypeKeys(" ");
  EXPECT_FALSE(RunsToTheEnd([] { game::RunGame(); }));
  EXPECT_FALSE(game::VisitState.mayPlay);
  EXPECT_TRUE(fs::is_directory("data"));
  EXPECT_TRUE(fs::is_empty("data"));
  EXPECT_FALSE(fs::exists("RpQuest.Wrd"));
  EXPECT_FALSE(fs::exists("ROPE_TOP.ANS"));
  std::string screen;
  for (int y = 1; y <= 23; ++y) screen += ScreenRow(y) + "\n";
  EXPECT_NE(screen.find(std::string(16, ' ') + "I'm sorry, you MUST have Ansi to play RopeQuest."),
            std::string::npos) << screen;
  EXPECT_NE(screen.find("re-enter the door"), std::string::npos);
  EXPECT_NE(screen.find("Compiled : 10/04/94"), std::string::npos);
}

// The count is read from the two-record file before any caller record is added, so it is 2.
TEST_F(MainSequenceTest, SysopInfoCountsThePlayersBeforeTheCallerIsAdded) {
  kit::DoorInfo.ComPort = 2;
  kit::DoorInfo.LockedBaud = 38400;
  WritePlayerFile({{.Name = "Alice"}, {.Name = "Bob"}});
  game::ShowSysopInfo();
  EXPECT_EQ(ScreenRow(1).substr(0, 29), "Comport                   : 2");
  EXPECT_EQ(ScreenRow(2).substr(0, 33), "Locked Port Rate          : 38400");
  EXPECT_EQ(ScreenRow(3).substr(0, 29), "Total Players in DataBase : 2");
}

// On the fake clock's day, 10/04/94, the allowance only rises to the turns: 10 and 3 stay 10,
// while 10 and 12 give 12. In that case the record keeps its date and its today's score of 500. An
// older date or "Never" is a new day: it sets the allowance to the turns, clears the words played
// and today's score, gives 30 minutes and stores today's date.
TEST_F(MainSequenceTest, DailyLimitsRaiseTheAllowanceAndResetANewDay) {
  struct {
    const char* lastPlayed;
    int16_t wordsAllowed, turns;
    int16_t wordsAllowedAfter, wordsPlayedAfter, minutesAfter;
  } const kCases[] = {
      {"10/04/94", 10, 3, 10, 4, 12},  // lowering the turns waits for the next day
      {"10/04/94", 10, 12, 12, 4, 12}, // raising them counts at once
      {"10/03/94", 10, 3, 3, 0, 30},   // a new day: the turns, 30 minutes
      {"Never", 0, 10, 10, 0, 30},
  };
  // Each case rewrites the player file, so it starts from its own record rather than from the
  // previous case's.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lastPlayed + std::string(" ") + std::to_string(c.turns));
    WritePlayerFile({{.Name = "Alice", .TodayScore = 500, .WordsPlayed = 4, .WordsAllowed = c.wordsAllowed,
                      .MinutesToday = 12, .LastPlayed = c.lastPlayed}});
    kit::DoorInfo.UserName = "Alice";
    game::FindOrCreatePlayer();
    game::Stats.Turns = c.turns;
    game::VisitState.mayPlay = true;
    game::CheckDailyLimits();
    EXPECT_TRUE(game::VisitState.mayPlay);
    EXPECT_EQ(game::Player.WordsAllowed, c.wordsAllowedAfter);
    EXPECT_EQ(game::Player.WordsPlayed, c.wordsPlayedAfter);
    EXPECT_EQ(game::Player.MinutesToday, c.minutesAfter);
    const bool newDay = c.wordsPlayedAfter == 0;
    const auto file = ReadFileBytes("data/RpQuest.Dat");
    EXPECT_EQ(TextAt(file, 51), newDay ? "10/04/94" : c.lastPlayed) << "written only on a new day";
    EXPECT_EQ(Slice(file, 39, 6), Real48(newDay ? 0 : 500));
  }
}

// At a baud rate of 0 (the local keyboard) the caller is always the sysop. A remote caller is the
// sysop only when the level is nonzero and the security is at or above it, compared signed, so -5
// passes a level of -10 and -11 does not.
TEST_F(MainSequenceTest, TheSysopTestComparesTheLevelsAsSignedNumbers) {
  // A remote caller needs a configured level (0 is a new installation's);
  // the sysop at the local keyboard always gets the menu.
  struct {
    int32_t baudRate;
    int16_t security;
    int32_t sysopLevel;
    bool isSysop;
  } const kCases[] = {{2400, 0, 0, false},   {2400, 255, 0, false},  {2400, 100, 100, true},
                      {2400, 99, 100, false}, {2400, -5, -10, true},  {2400, -11, -10, false},
                      {0, 0, 0, true},        {0, -1, 100, true}};
  WritePlayerFile({{.Name = "Alice", .LastPlayed = "10/04/94"}});
  kit::DoorInfo.UserName = "Alice";
  game::FindOrCreatePlayer();
  for (const auto& c : kCases) {
    kit::DoorInfo.BaudRate = c.baudRate;
    kit::DoorInfo.SecurityLevel = c.security;
    game::Stats.SysopLevel = c.sysopLevel;
    game::CheckDailyLimits();
    EXPECT_EQ(game::VisitState.isSysop, c.isSysop) << c.baudRate << " " << c.security << " " << c.sysopLevel;
  }
}

TEST_F(MainSequenceTest, NoTimeAndNoWordsBothShowTheirNotices) {
  // Ten words played against the default allowance of 10, with no minutes left, hit both limits in
  // one check.
  WritePlayerFile({{.Name = "Alice", .WordsPlayed = 10, .MinutesToday = 0, .LastPlayed = "10/04/94"}});
  kit::DoorInfo.UserName = "Alice";
  game::FindOrCreatePlayer();
  game::VisitState.mayPlay = true;
  std::vector<std::string> notices;
  platform::fake::TypeKeys("  ");
  // The hook copies row 7 at each key read, so each notice is caught while it waits for its space.
  platform::fake::Fake.OnReadKey = [&](uint8_t) { notices.push_back(ScreenRow(7)); };
  EXPECT_TRUE(RunsToTheEnd([] { game::CheckDailyLimits(); }));
  // The hook is cleared before the test ends because it holds a reference to the local notices
  // vector.
  platform::fake::Fake.OnReadKey = nullptr;
  EXPECT_FALSE(game::VisitState.mayPlay);
  EXPECT_EQ(game::Player.MinutesToday, 2);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[0].find("You're out of time"), std::string::npos);
  EXPECT_NE(notices[1].find("You've played all of"), std::string::npos);
}

// Equal scores move the day's high to Bob, the later player, and so does 0 against 0; only a lower
// score leaves Carol holding it.
TEST_F(MainSequenceTest, TheDaysHighGoesToTheLaterOfEqualScores) {
  struct {
    double today, high;
    const char* holderAfter;
  } const kCases[] = {{700, 700, "Bob"}, {600, 700, "Carol"}, {0, 0, "Bob"}, {800, 700, "Bob"}};
  // WriteStats writes under data, which nothing else in this test creates.
  fs::create_directory("data");
  for (const auto& c : kCases) {
    // Stats is reset for each case so that no field of an earlier case carries over.
    game::Stats = {};
    game::Stats.DayHighName = "Carol";
    game::Stats.DayHighScore = c.high;
    game::Player.Name = "Bob";
    game::Player.TodayScore = c.today;
    game::WriteStats();  // the day's record as stored
    game::UpdateDailyHigh();
    EXPECT_EQ(game::Stats.DayHighName, c.holderAfter) << c.today << " " << c.high;
  }
}

}  // namespace

TEST_F(MainSequenceTest, TheBulletinListsTheLeadersAfterAVisitThatNeverOpenedTheHighScores) {
  // The stored top ten is stale: it predates every score in the player file.
  WritePlayerFile({{.Name = "Alice", .TotalScore = 700}, {.Name = "Bob", .TotalScore = 900}});
  kit::DoorInfo.UserName = "Carol";
  // With no file to read, the top ten holds placeholders, so the bulletin's order has to come from
  // the player file: Bob's 900, Alice's 700, then Carol, the new caller.
  game::LoadTopTen();
  ASSERT_EQ(game::TopTen.TopNames[0], "No-One");
  platform::fake::TypeKeys(" qq");  // past the title, quit the main menu, quit the limit menu
  EXPECT_FALSE(RunsToTheEnd([] { game::RunGame(); }));
  const auto bulletin = ReadFileBytes("ROPE_TOP.ANS");
  const std::string text(bulletin.begin(), bulletin.end());
  const auto bob = text.find("Bob"), alice = text.find("Alice"), carol = text.find("Carol");
  ASSERT_NE(bob, std::string::npos);
  ASSERT_NE(alice, std::string::npos);
  ASSERT_NE(carol, std::string::npos);
  EXPECT_LT(bob, alice);
  EXPECT_LT(alice, carol);
  EXPECT_NE(text.find("900"), std::string::npos);
  // The table is written to its file too, as every rebuild does.
  EXPECT_EQ(TextAt(ReadFileBytes("data/HighScor.Dat"), 0), "Bob");
  // No data/busy.$$$ is left behind once the visit ends.
  EXPECT_FALSE(fs::exists("data/busy.$$$"));
}
