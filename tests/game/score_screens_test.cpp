// tests/game/score_screens_test.cpp: the top ten, the champions and the
// caller's own figures on their frames.
#include "game/score_screens.h"

#include "common/door_test.h"
#include "game/game_fixture.h"
#include "game/player_file.h"
#include "game/score_tables.h"
#include "kit/door_info.h"
#include "platform/fake/fake.h"

namespace {

using namespace rqtest;

constexpr uint8_t kWhite = 0x0F, kLightBlue = 0x09, kDarkGray = 0x08;

class ScoreScreensTest : public DoorTest {};

TEST_F(ScoreScreensTest, HighScoresAreRebuiltAndEqualTotalsListTheLaterPlayerFirst) {
  WritePlayerFile({{.Name = "First", .TotalScore = 900},
                   {.Name = "Second", .TotalScore = 900},
                   {.Name = "Zero", .TotalScore = 0}});
  game::LoadTopTen();
  TypeKeysThenStop(" ");
  EXPECT_TRUE(RunsToTheEnd([] { game::ShowHighScores(); }));
  struct {
    int row;
    const char* name;
    const char* score;
    uint8_t attr;
  } const kRows[] = {
      {12, "Second", "900", kWhite}, {13, "First", "900", kLightBlue}, {14, "Zero", "0", kLightBlue},
      {15, "No-One", "0", kDarkGray}, {21, "No-One", "0", kDarkGray},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.row);
    const std::string name(r.name), score(r.score);
    EXPECT_EQ(TextOnScreen(17, r.row, static_cast<int>(name.size()) + 1), name + " ");
    EXPECT_EQ(AttrAt(17, r.row), r.attr);
    // Right-aligned in 17 columns from column 50: the score ends at 66.
    EXPECT_EQ(TextOnScreen(50, r.row, 17), std::string(17 - score.size(), ' ') + score);
    EXPECT_EQ(AttrAt(66, r.row), r.attr);
  }
  EXPECT_EQ(game::TopTen.TopNames[0], "Second");
  EXPECT_EQ(ReadFileBytes("data/HighScor.Dat").size(), 470u);
}

TEST_F(ScoreScreensTest, TheHallOfFameGreysOnlyItsOwnPlaceholder) {
  game::HallOfFame.ChampNames[0] = "No-One";  // the top ten's placeholder, crowned
  game::HallOfFame.ChampNames[2] = "Carol";
  game::HallOfFame.ChampScores[2] = 1234567;
  TypeKeysThenStop(" ");
  EXPECT_TRUE(RunsToTheEnd([] { game::ShowHallOfFame(); }));
  EXPECT_EQ(TextOnScreen(18, 10, 6), "No-One");
  EXPECT_EQ(AttrAt(18, 10), kLightBlue);
  EXPECT_EQ(TextOnScreen(18, 11, 6), "No-one");
  EXPECT_EQ(AttrAt(18, 11), kDarkGray);
  EXPECT_EQ(TextOnScreen(18, 12, 5), "Carol");
  EXPECT_EQ(TextOnScreen(50, 12, 17), std::string(8, ' ') + "1,234,567");
  EXPECT_EQ(TextOnScreen(18, 21, 6), "No-one");
}

TEST_F(ScoreScreensTest, YourInfoShowsTheCallersRecord) {
  game::Player.Name = "Alice Smith";
  game::Player.TodayScore = 1500;
  game::Player.TotalScore = 12300;
  game::Player.WordsPlayed = 3;
  game::Player.WordsAllowed = 10;
  game::Player.LastPlayed = "10/04/94";
  TypeKeysThenStop(" ");
  EXPECT_TRUE(RunsToTheEnd([] { game::ShowYourInfo(); }));
  EXPECT_EQ(TextOnScreen(33, 10, 12), "Alice Smith ");
  EXPECT_EQ(TextOnScreen(33, 12, 6), "1,500 ");
  EXPECT_EQ(TextOnScreen(33, 14, 7), "12,300 ");
  EXPECT_EQ(TextOnScreen(33, 16, 8), "3 of 10 ");
  EXPECT_EQ(TextOnScreen(33, 18, 8), "10/04/94");
  EXPECT_EQ(AttrAt(33, 10), kLightBlue);
}

}  // namespace
