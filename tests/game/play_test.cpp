// tests/game/play_test.cpp: playing words on the board.
#include "game/play.h"

#include <filesystem>

#include "common/door_test.h"
#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/player_file.h"
#include "game/random.h"
#include "game/word_list.h"
#include "kit/door_info.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "screens/board.h"

namespace {

using namespace rqtest;

constexpr uint8_t kWhiteOnCyan = 0x3F;
constexpr uint8_t kGrayOnBlack = 0x08;
constexpr uint8_t kWhiteOnBlack = 0x0F;
constexpr uint8_t kBlinkingRedOnCyan = 0xB4;
constexpr uint8_t kRedOnCyan = 0x34;

class PlayTest : public DoorTest {
 protected:
  // A caller with 10 words a day and a word file of the given words.
  void Start(const std::vector<std::string>& words, int16_t wordsAllowed = 10) {
    kit::DoorInfo.UserName = "Alice Smith";
    WritePlayerFile({{.Name = "Alice Smith", .WordsAllowed = wordsAllowed, .LastPlayed = "10/04/94"}});
    WriteWordFile(words);
    game::OpenWordList();
    game::FindOrCreatePlayer();
    game::RandomizeWith(7);
  }

  // Draws the board and starts a word, then guesses with keys until they
  // run out or the word ends.
  bool Guess(const std::string& keys) {
    TypeKeysThenStop(keys);
    return RunsToTheEnd([] { game::GuessLoop(); });
  }

  std::vector<uint8_t> PlayerFile() { return ReadFileBytes("data/RpQuest.Dat"); }
};

TEST_F(PlayTest, ARepeatedLetterRevealsEveryPlaceAndTheWordScores100PerLetter) {
  Start({"ANIMATE"});
  screens::DrawBoard();
  game::StartWord();
  // "Your Word: " and 7 letters centred on column 52: "Your Word" from 43,
  // the letters from 54.
  EXPECT_EQ(TextOnScreen(43, 12, 18), "Your Word: \xFE\xFE\xFE\xFE\xFE\xFE\xFE");
  EXPECT_EQ(TextOnScreen(40, 11, 24), " Your word has 7 letters");
  EXPECT_EQ(Int16At(PlayerFile(), 45), 1) << "the word is counted and saved as it starts";

  EXPECT_FALSE(Guess("a"));
  EXPECT_EQ(game::GameState.Found, 2);
  EXPECT_EQ(TextOnScreen(54, 12, 7), "A\xFE\xFE\xFE" "A\xFE\xFE");
  EXPECT_EQ(AttrAt(54, 12), kWhiteOnCyan);
  EXPECT_EQ(AttrAt(58, 12), kWhiteOnCyan);
  EXPECT_EQ(AttrAt(28, 1), kGrayOnBlack) << "A is marked as used";
  EXPECT_EQ(AttrAt(30, 1), kWhiteOnBlack) << "B is not";

  // Guessing A again changes nothing; a wrong Z counts once only.
  EXPECT_FALSE(Guess("azZ"));
  EXPECT_EQ(game::GameState.Found, 2);
  EXPECT_EQ(game::GameState.Wrong, 1);

  EXPECT_TRUE(Guess("nimte"));
  EXPECT_TRUE(game::GameState.WordDone);
  EXPECT_EQ(TextOnScreen(54, 12, 7), "ANIMATE");
  EXPECT_EQ(TextOnScreen(38, 11, 29), "You got it!  Adding Score....");
  EXPECT_EQ(AttrAt(38, 11), kBlinkingRedOnCyan);
  EXPECT_EQ(game::Player.TotalScore, 700);
  EXPECT_EQ(game::Player.TodayScore, 700);
  const auto file = PlayerFile();
  EXPECT_EQ(Slice(file, 33, 6), Real48(700));
  EXPECT_EQ(Slice(file, 39, 6), Real48(700));
}

TEST_F(PlayTest, TheSixthWrongLetterHangsTheFigureAndShowsTheWord) {
  Start({"CAT"});
  screens::DrawBoard();
  game::StartWord();
  EXPECT_FALSE(Guess("bdefg"));
  EXPECT_EQ(game::GameState.Wrong, 5);
  EXPECT_FALSE(game::GameState.WordDone);

  EXPECT_TRUE(Guess("h"));
  EXPECT_EQ(game::GameState.Wrong, 6);
  EXPECT_TRUE(game::GameState.WordDone);
  EXPECT_EQ(TextOnScreen(44, 11, 16), "You're swingin'!");
  EXPECT_EQ(AttrAt(44, 11), kBlinkingRedOnCyan);
  // "Your word was CAT" (17 characters) centred on column 52.
  EXPECT_EQ(TextOnScreen(43, 13, 19), " Your word was CAT ");
  EXPECT_EQ(AttrAt(44, 13), kRedOnCyan);
  // The legs of stage 6 stand in the figure area's bottom rows.
  bool legs = false;
  for (int x = 9; x <= 25; ++x) legs = legs || platform::CellChar(x, 19) != ' ';
  EXPECT_TRUE(legs);
  EXPECT_EQ(game::Player.TotalScore, 0);
  EXPECT_EQ(Int16At(PlayerFile(), 45), 1);
}

// The board as the caller sees it, rows 1-22 (row 23 holds the kit's
// closing message once the scripted keys have run out).
std::string Board() {
  std::string cells;
  for (int y = 1; y <= 22; ++y) {
    for (int x = 1; x <= 80; ++x) {
      cells.push_back(static_cast<char>(platform::CellChar(x, y)));
      cells.push_back(static_cast<char>(platform::CellAttr(x, y)));
    }
  }
  return cells;
}

TEST_F(PlayTest, HelpAndRedrawRestoreTheBoardExactly) {
  Start({"ANIMATE"});
  screens::DrawBoard();
  game::StartWord();
  EXPECT_FALSE(Guess("azqm"));
  const std::string before = Board();
  const auto state = game::GameState;
  ASSERT_EQ(state.Wrong, 2);

  for (const std::string keys : {"2", "1 "}) {
    SCOPED_TRACE(keys);
    EXPECT_FALSE(Guess(keys));
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(game::GameState.Found, state.Found);
    EXPECT_EQ(game::GameState.Wrong, state.Wrong);
    EXPECT_EQ(game::GameState.Guessed.Bits, state.Guessed.Bits);
  }
}

TEST_F(PlayTest, EveryStepWaitsItsTime) {
  Start({"CAT"});
  screens::DrawBoard();
  game::StartWord();
  struct {
    const char* keys;
    uint64_t waitedMs;
  } const kSteps[] = {
      {"c", 350},         // a right letter
      {"c", 0},           // guessed before: nothing at all
      {"z", 350},         // a wrong letter
      {"2", 250},         // Redraw
      {"1 ", 250},        // Help (the pause prompt takes its key at once)
      {"a", 350},
      {"t", 350 + 2000},  // the last letter, then the win message
  };
  for (const auto& step : kSteps) {
    const uint64_t before = platform::fake::Fake.TotalWaitedMs;
    Guess(step.keys);
    EXPECT_EQ(platform::fake::Fake.TotalWaitedMs - before, step.waitedMs) << step.keys;
  }
  EXPECT_TRUE(game::GameState.WordDone);
}

TEST_F(PlayTest, QuittingAWordEndsPlayAtOnceAndTheWordStaysCounted) {
  Start({"CAT"});
  TypeKeysThenStop("b3");
  EXPECT_TRUE(RunsToTheEnd([] { game::PlayWords(); }));
  EXPECT_TRUE(game::GameState.QuitWord);
  EXPECT_EQ(TextOnScreen(55, 14, 4), "Quit");
  EXPECT_EQ(ScreenRow(11).find("Play another word"), std::string::npos);
  EXPECT_EQ(Int16At(PlayerFile(), 45), 1);
}

TEST_F(PlayTest, AnotherWordClearsTheFigureAndTheUsedLetters) {
  Start({"CAT"});
  TypeKeysThenStop("bcat" "y" "3");
  EXPECT_TRUE(RunsToTheEnd([] { game::PlayWords(); }));
  for (char c : std::string("BCAT")) EXPECT_EQ(AttrAt(28 + 2 * (c - 'A'), 1), kWhiteOnBlack) << c;
  for (int y = 3; y <= 21; ++y) EXPECT_EQ(TextOnScreen(9, y, 17), std::string(17, ' ')) << y;
  EXPECT_EQ(TextOnScreen(40, 15, 7), "2 of 10");
  EXPECT_EQ(TextOnScreen(64, 15, 3), "300");
  EXPECT_EQ(Int16At(PlayerFile(), 45), 2);
}

TEST_F(PlayTest, NoAnotherWordSavesAndTheLastWordOfTheDayShowsTheNotice) {
  Start({"CAT"});
  TypeKeysThenStop("cat" "n");
  EXPECT_TRUE(RunsToTheEnd([] { game::PlayWords(); }));
  EXPECT_EQ(TextOnScreen(39, 11, 28), "Play another word [Y/N] : No");

  // The day's last word: the notice comes instead of the question.
  Start({"CAT"}, 1);
  TypeKeysThenStop("cat" " ");
  EXPECT_TRUE(RunsToTheEnd([] { game::PlayWords(); }));
  EXPECT_EQ(TextOnScreen(29, 7, 20), "You've played all of");
  EXPECT_EQ(Int16At(PlayerFile(), 45), 1);
}

}  // namespace
