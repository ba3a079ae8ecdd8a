// tests/game/score_screens_test.cpp: the top ten, the champions and the
// caller's own figures on their frames.
#include "game/score_screens.h"

#include "common/door_test.h"
#include "game/game_fixture.h"
#include "game/player_file.h"
#include "game/score_tables.h"
#include "kit/door_info.h"
#include "platform/fake/fake.h"
#include "screens/bulletin.h"

namespace {

using namespace rqtest;

// Text attributes as AttrAt returns them: bright white, light blue and dark gray.
constexpr uint8_t kWhite = 0x0F, kLightBlue = 0x09, kDarkGray = 0x08;

class ScoreScreensTest : public DoorTest {};

TEST_F(ScoreScreensTest, HighScoresAreRebuiltAndEqualTotalsListTheLaterPlayerFirst) {
  WritePlayerFile({{.Name = "First", .TotalScore = 900},
                   {.Name = "Second", .TotalScore = 900},
                   {.Name = "Zero", .TotalScore = 0}});
  // The rows checked below come from the player file rather than from what this load reads, so
  // showing the screen rebuilds the table.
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
  // Places 1 to 10 are drawn on rows 12 to 21 with names from column 17; the first place is white,
  // other players light blue and unused "No-One" places dark gray.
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
  // Row 10 shows January's slot, row 12 March's and row 21 December's; only the hall's own
  // "No-one" spelling is greyed, so the top ten's "No-One" stays light blue.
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
  // 1234567 gains thousands commas, nine characters, right-aligned in 17 columns behind eight
  // spaces.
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
  // Each figure sits at column 33 on every second row from 10; totals gain commas and the word
  // count shows as played of allowed.
  EXPECT_EQ(TextOnScreen(33, 10, 12), "Alice Smith ");
  EXPECT_EQ(TextOnScreen(33, 12, 6), "1,500 ");
  EXPECT_EQ(TextOnScreen(33, 14, 7), "12,300 ");
  EXPECT_EQ(TextOnScreen(33, 16, 8), "3 of 10 ");
  EXPECT_EQ(TextOnScreen(33, 18, 8), "10/04/94");
  EXPECT_EQ(AttrAt(33, 10), kLightBlue);
}

TEST_F(ScoreScreensTest, ControlBytesOfANameAreShownAsBlanksWhileThePlayerFileKeepsThem) {
  // A name holding ESC, BEL and CR, as a BBS might hand it over.
  // ESC ] 0 ; text BEL would retitle the caller's terminal window.
  const std::string name = "Eve\x1B]0;pwn\x07\rX";
  // ESC, BEL and CR each become one blank, so the shown name keeps the stored length of 13.
  const std::string shown = "Eve ]0;pwn  X";
  // A remote start sends output down the line, which LineOutput collects for the checks below.
  StartRemoteDoor();
  WritePlayerFile({{.Name = name, .TotalScore = 700}});
  const auto stored = ReadFileBytes("data/RpQuest.Dat");
  game::LoadTopTen();
  TypeKeysThenStop(" ");
  EXPECT_TRUE(RunsToTheEnd([] { game::ShowHighScores(); }));
  EXPECT_EQ(TextOnScreen(17, 12, 14), shown + " ");
  const std::string& sent = platform::fake::Fake.LineOutput;
  EXPECT_NE(sent.find(shown), std::string::npos);
  EXPECT_EQ(sent.find('\x07'), std::string::npos);
  EXPECT_EQ(sent.find("\x1B]"), std::string::npos);

  screens::BulletinTable table;
  for (size_t place = 0; place < table.size(); ++place)
    table[place] = {game::TopTen.TopNames[place], game::TopTen.TopScores[place]};
  screens::WriteTopTenBulletin(table);
  const auto bulletin = ReadFileBytes("ROPE_TOP.ANS");
  const std::string text(bulletin.begin(), bulletin.end());
  // The bulletin pads each name to 29 columns: 13 characters and 16 spaces here.
  EXPECT_NE(text.find(shown + std::string(29 - name.size(), ' ')), std::string::npos);
  EXPECT_EQ(text.find('\x07'), std::string::npos);
  EXPECT_EQ(text.find("\x1B]"), std::string::npos);
  // Bare CRs: none; every CR ends a line.
  for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1))
    EXPECT_EQ(text.at(at + 1), '\n');

  // The stored bytes stay, so the player still finds his record.
  EXPECT_EQ(game::TopTen.TopNames[0], name);
  // The player file is byte for byte what was written before the screen; blanking touches only
  // output.
  EXPECT_EQ(ReadFileBytes("data/RpQuest.Dat"), stored);
  kit::DoorInfo.UserName = name;
  // Looking the caller up by the raw name finds record 0 and adds no new record.
  game::FindOrCreatePlayer();
  EXPECT_EQ(game::Player.Index, 0);
  EXPECT_EQ(game::PlayerCount, 1);
}

}  // namespace
