// tests/game/menus_test.cpp: keys, echo words and actions of the menus.
#include "game/menus.h"

#include <fstream>

#include "common/door_test.h"
#include "game/game_fixture.h"
#include "game/player_file.h"
#include "game/score_tables.h"
#include "game/visit_state.h"
#include "game/word_list.h"
#include "kit/door_info.h"
#include "platform/fake/fake.h"

namespace {

using namespace rqtest;

// Every test starts from SetUp's loaded state. The sysop tests rely on it leaving Stats with 10
// turns and bells on, as the concurrency test asserts before typing.
class MenusTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    // The base SetUp runs first, so the loading works on the fixture's fresh environment.
    LoadAliceAtTheMenus();
  }
  // Reads the statistics file from disk, so checks see what was saved rather than what is in
  // memory.
  std::vector<uint8_t> StatsFile() { return ReadFileBytes("data/Stats.Dat"); }
};

TEST_F(MenusTest, ACallerWhoIsNotSysopCannotOpenTheSysopMenu) {
  game::VisitState.isSysop = false;
  // Adjacent literals join into "sq", one key per literal.
  TypeKeysThenStop("s" "q");
  EXPECT_TRUE(RunsToTheEnd([] { game::MainMenu(); })) << "S was ignored, Q ended the menu";
  EXPECT_EQ(TextOnScreen(36, 15, 4), "Quit");

  // A sysop's S opens the sysop menu, which takes the next Q itself.
  game::VisitState.isSysop = true;
  // Two Qs are needed: the first only leaves the sysop menu, and the second ends the main menu.
  TypeKeysThenStop("s" "q" "q");
  EXPECT_TRUE(RunsToTheEnd([] { game::MainMenu(); }));
}

// Each case gives the keys typed and the expected level (bytes 1-4), turns (int16 at offset 5) and
// bells (byte 0).
TEST_F(MenusTest, SysopEditsOfLevelTurnsAndBellsAreSaved) {
  struct {
    const char* keys;
    int32_t level;
    int16_t turns;
    uint8_t bells;
  } const kCases[] = {
      {"s\r", 7, 10, 1},       // Enter keeps the level
      {"s5x\r", 5, 10, 1},     // the leading number of the entry
      {"sabc\r", 0, 10, 1},    // no leading digits: 0
      {"s1234\r", 123, 10, 1}, // three characters at most
      {"t3\r", 7, 3, 1},
      {"t\r", 7, 10, 1},
      {"b", 7, 10, 0},
      {"bb", 7, 10, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    // The file is rewritten before each case, so each one starts from a stored level of 7 and
    // edits do not carry over.
    game::Stats = {};
    game::Stats.SysopLevel = 7;
    game::WriteStats();  // as stored
    TypeKeysThenStop(std::string(c.keys) + "q");
    EXPECT_TRUE(RunsToTheEnd([] { game::SysopMenu(); }));
    const auto file = StatsFile();
    // The level's low byte comes first; for example, "s1234" keeps three characters, "123", which
    // fits one byte.
    ASSERT_EQ(file.size(), 489u);
    EXPECT_EQ(file[0], c.bells);
    EXPECT_EQ(Slice(file, 1, 4), (std::vector<uint8_t>{static_cast<uint8_t>(c.level), 0, 0, 0}));
    EXPECT_EQ(Int16At(file, 5), c.turns);
  }
}

TEST_F(MenusTest, EachSysopKeyChangesTheStatisticsAsStoredNow) {
  // Another node's sysop sets 42 turns while this menu is open.
  auto other = StatsFile();
  // Simulates another node storing 42 turns behind this menu's back.
  other[5] = 42;
  std::ofstream("data/Stats.Dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
  ASSERT_EQ(game::Stats.Turns, 10);
  ASSERT_EQ(game::Stats.BellsOn, true);
  TypeKeysThenStop("b?");
  // With no Q typed the menu never ends, so the file is checked while the menu is still open.
  EXPECT_FALSE(RunsToTheEnd([] { game::SysopMenu(); }));
  const auto file = StatsFile();
  EXPECT_EQ(Int16At(file, 5), 42) << "the other node's change was undone";
  EXPECT_EQ(file[0], 0) << "bells off";
  EXPECT_EQ(game::Stats.Turns, 42);
}

TEST_F(MenusTest, SysopPromptsAndEchoWords) {
  TypeKeysThenStop("t12\r" "q");
  EXPECT_TRUE(RunsToTheEnd([] { game::SysopMenu(); }));
  EXPECT_EQ(TextOnScreen(36, 13, 4), "Quit");
  // Stopping mid-entry leaves the Turns prompt and the partial echo "34" on screen.
  TypeKeysThenStop("t34");  // stopped while the entry is typed
  EXPECT_FALSE(RunsToTheEnd([] { game::SysopMenu(); }));
  EXPECT_EQ(TextOnScreen(36, 13, 5), "Turns");
  EXPECT_NE(ScreenRow(20).find("Current Turns amount is 12"), std::string::npos);
  EXPECT_EQ(TextOnScreen(21, 21, 40), "Enter new Turns amount, max. is 999 : 34");
}

TEST_F(MenusTest, TheLimitMenuSavesThePlayerOnQuit) {
  game::Player.MinutesToday = 17;  // in memory only
  TypeKeysThenStop("?" "q");
  const uint64_t before = platform::fake::Fake.TotalWaitedMs;
  EXPECT_TRUE(RunsToTheEnd([] { game::LimitMenu(); }));
  // Two echoes, "?" and "q", at 250 ms each make 500.
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs - before, 500u) << "250 ms after each echo";
  EXPECT_EQ(TextOnScreen(36, 12, 4), "Quit");
  // The int16 at offset 49 is the minutes field, so 17 proves Quit wrote the in-memory player.
  EXPECT_EQ(Int16At(ReadFileBytes("data/RpQuest.Dat"), 49), 17);
}

TEST_F(MenusTest, PlayShowsTodaysHighThenTheBoardAndEndsTheMenu) {
  game::Stats.DayHighName = "Bob";
  game::Stats.DayHighScore = 1200;
  game::Player.WordsAllowed = 10;
  TypeKeysThenStop("p");
  // With P alone, the keys run out inside play before the menu returns.
  EXPECT_FALSE(RunsToTheEnd([] { game::MainMenu(); }));
  EXPECT_NE(ScreenRow(5).find("Today's High : Bob - 1,200"), std::string::npos);
  // The space and 3 are taken by the play screens; after them the main menu reaches its end.
  TypeKeysThenStop("p" " " "3");
  EXPECT_TRUE(RunsToTheEnd([] { game::MainMenu(); }));
  EXPECT_EQ(TextOnScreen(55, 14, 4), "Quit");
}

}  // namespace
