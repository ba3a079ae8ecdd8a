// game/play.cpp: the play loop, the key loop of one word and its scoring.
//
// Writes into fixed places of the board that screens::DrawBoard paints: the
// alphabet row (row 1), the message rows 11-13 of the word panel, the word
// on row 12, the choice field at (55, 14) and the counters on row 15.
#include "game/play.h"

#include <string>

#include "game/game_state.h"
#include "game/player_file.h"
#include "game/random.h"
#include "game/word_list.h"
#include "kit/terminal_output.h"
#include "platform/clock.h"
#include "screens/board.h"
#include "screens/panels.h"
#include "support/format.h"
#include "support/output.h"

namespace game {

namespace {

// The board's fields (screens/board.h) as the kit's coordinates.
constexpr auto kMessageLeft = static_cast<int16_t>(screens::kMessageLeft);  // rows 11-13
constexpr auto kMessageWidth = static_cast<int16_t>(screens::kMessageWidth);
constexpr auto kMessageCentre = static_cast<int16_t>(screens::kMessageCentre);
constexpr auto kAlphabetLeft = static_cast<int16_t>(screens::kAlphabetColumn);
constexpr auto kChoiceColumn = static_cast<int16_t>(screens::kChoiceColumn);
constexpr auto kChoiceRow = static_cast<int16_t>(screens::kChoiceRow);

using kit::kBlack, kit::kCyan, kit::kRed, kit::kDarkGray, kit::kLightBlue, kit::kLightCyan, kit::kWhite;
// Used as the background of the win and loss messages on row 11.
constexpr int16_t kBlinkingCyan = kit::Blinking(kCyan);

// Returns the start column that centres a text of the given length on kMessageCentre. For example,
// "Your word has 5 letters" is 23 characters long, so it starts 11 columns left of the centre.
int16_t CentredColumn(size_t length) {
  return static_cast<int16_t>(kMessageCentre - static_cast<int16_t>(length / 2));
}

void BlankMessageRow(int16_t row) {
  kit::DoorGotoXY(kMessageLeft, row);
  support::PrintRepeat(" ", kMessageWidth);
}

void DrawStage(uint8_t stage) {
  // StartWord draws FigureA once per word, so every stage of a word, and every redraw of it, uses
  // the same figure.
  if (GameState.FigureA) {
    screens::DrawFigureStageA(stage);
  } else {
    screens::DrawFigureStageB(stage);
  }
}

// Asks on row 11 whether the player wants another word; true for Y.
bool AskAnotherWord() {
  kit::DoorSetColor(kBlack, kCyan);
  BlankMessageRow(11);
  kit::DoorGotoXY(39, 11);
  support::Print("Play another word ");
  kit::DoorSetColor(kWhite, kCyan);
  support::Print("[");
  kit::DoorSetColor(kLightBlue, kCyan);
  support::Print("Y");
  support::Print("/");
  support::Print("N");
  kit::DoorSetColor(kWhite, kCyan);
  support::Print("] : ");
  kit::DoorSetColor(kLightCyan, kCyan);
  char key = 0;
  support::GetChoice(key, "YN");
  return key == 'Y';
}

// Shows every letter of the alphabet row as unused again.
void ResetAlphabet() {
  // The figure area is cleared as well, so the next word starts with no stage drawn.
  screens::ClearFigureArea();
  kit::DoorSetColor(kWhite, kBlack);
  kit::DoorGotoXY(kAlphabetLeft, 1);
  std::string letters;
  // Each letter is followed by a space. That is why RevealLetter finds letter c at kAlphabetLeft +
  // 2 * (c - 'A').
  for (char c = 'A'; c <= 'Z'; ++c) {
    letters.push_back(c);
    letters.push_back(' ');
  }
  support::Print(letters);
}

}  // namespace

void PlayWords() {
  // The board is drawn once for the whole session. Later words only reset the alphabet and figure,
  // and ShowWordInfo repaints the message rows.
  screens::DrawBoard();
  for (;;) {
    StartWord();
    GuessLoop();
    // Quit (key 3) ends the whole session, not only the word. The word still counts as played,
    // because StartWord has already counted it.
    if (GameState.QuitWord) return;
    // Equality is the only reachable case; >= keeps a record that somehow
    // holds more words than allowed from playing on for ever.
    if (Player.WordsPlayed >= Player.WordsAllowed) {
      screens::ShowNoWordsLeft();
      return;
    }
    if (!AskAnotherWord()) {
      support::Print("No");
      platform::Delay(250);
      WritePlayer(Player);
      return;
    }
    support::Print("Yes");
    platform::Delay(250);
    ResetAlphabet();
  }
}

void StartWord() {
  // GameState = {} resets every field for the new word, and only QuitWord is carried over. FigureA
  // is true when Random(2) returns 0.
  const bool quit = GameState.QuitWord;  // once set, it stays for the visit
  GameState = {};
  GameState.QuitWord = quit;
  GameState.FigureA = Random(2) + 1 == 1;
  // The word is counted and the record saved before any guess, so leaving in the middle of a word
  // still uses it up.
  ++Player.WordsPlayed;
  PickWord();
  WritePlayer(Player);
  ShowWordInfo();
}

void ShowWordInfo() {
  kit::DoorSetColor(kRed, kCyan);
  GameState.WordLength = static_cast<uint8_t>(GameState.Word.size());
  for (int16_t row = 11; row <= 13; ++row) BlankMessageRow(row);

  const std::string count = "Your word has " + support::NumToStr(GameState.WordLength) + " letters";
  kit::DoorGotoXY(CentredColumn(count.size()), 11);
  support::Print(count);

  // "Your Word: " and the word, centred on column 52 as one text.
  const auto start = static_cast<int16_t>(kMessageCentre - (11 + GameState.WordLength) / 2);
  kit::DoorSetColor(kBlack, kCyan);
  kit::DoorGotoXY(start, 12);
  support::Print("Your Word");
  kit::DoorSetColor(kWhite, kCyan);
  support::Print(": ");
  // start + 10 is the space after the colon, so letter i of the word sits at WordColumn + i + 1.
  GameState.WordColumn = static_cast<uint8_t>(start + 10);
  kit::DoorSetColor(kDarkGray, kCyan);
  support::PrintRepeat("\xFE", GameState.WordLength);

  kit::DoorSetColor(kWhite, kCyan);
  kit::DoorGotoXY(static_cast<int16_t>(screens::kWordsPlayedColumn), static_cast<int16_t>(screens::kStatusRow));
  support::Print(support::NumToStr(Player.WordsPlayed));
  kit::DoorSetColor(kBlack, kCyan);
  support::Print(" of ");
  kit::DoorSetColor(kWhite, kCyan);
  support::Print(support::NumToStr(Player.WordsAllowed));
  kit::DoorGotoXY(static_cast<int16_t>(screens::kScoreColumn), static_cast<int16_t>(screens::kStatusRow));
  support::Print(support::ScoreText(Player.TotalScore));
}

void GuessLoop() {
  do {
    kit::DoorSetColor(kWhite, kCyan);
    kit::DoorGotoXY(kChoiceColumn, kChoiceRow);
    // Six blanks clear the longest echo, "Redraw", before the next key is read.
    support::Print("      ");
    kit::DoorGotoXY(kChoiceColumn, kChoiceRow);
    char key = 0;
    support::GetChoice(key, "ABCDEFGHIJKLMNOPQRSTUVWXYZ123");
    switch (key) {
      case '1':
        support::Print("Help");
        platform::Delay(250);
        screens::ShowHelp();
        // The help screen covers the board, so the whole game is redrawn from GameState.
        RedrawGame();
        break;
      case '2':
        support::Print("Redraw");
        platform::Delay(250);
        RedrawGame();
        break;
      case '3':
        support::Print("Quit");
        platform::Delay(250);
        // The loop returns with WordDone still false, and PlayWords sees QuitWord and stops.
        GameState.QuitWord = true;
        return;
      default:
        GuessLetter(key);
        break;
    }
  } while (!GameState.WordDone);
}

void GuessLetter(char letter) {
  // A letter tried before is ignored: it is not echoed and costs nothing.
  if (GameState.Guessed.Has(letter)) return;
  support::Print(std::string(1, letter));
  GameState.Guessed.Add(letter);
  RevealLetter(letter, GameState.InWord.Has(letter), true);
}

void RevealLetter(char letter, bool inWord, bool live) {
  // The letter is dimmed in the alphabet row whether it was a hit or a miss.
  kit::DoorGotoXY(static_cast<int16_t>(kAlphabetLeft + 2 * (letter - 'A')), 1);
  kit::DoorSetColor(kDarkGray, kBlack);
  support::Print(std::string(1, letter));
  if (inWord) {
    // Every occurrence is shown. Found counts positions, so a letter that appears twice adds 2,
    // and Found reaches WordLength only when every position is showing.
    for (size_t i = 0; i < GameState.Word.size(); ++i) {
      if (GameState.Word[i] != letter) continue;
      kit::DoorSetColor(kWhite, kCyan);
      kit::DoorGotoXY(static_cast<int16_t>(GameState.WordColumn + i + 1), 12);
      support::Print(std::string(1, letter));
      if (live) ++GameState.Found;
    }
  } else if (live) {
    ++GameState.Wrong;
    DrawStage(GameState.Wrong);
  }
  // Redraws skip the pause and the end checks, so replaying a finished state cannot end the word
  // again.
  if (!live) return;
  platform::Delay(350);
  // The sixth wrong guess loses the word.
  if (GameState.Wrong > 5) WordLost();
  if (GameState.Found == GameState.WordLength) WordWon();
}

void WordWon() {
  kit::DoorSetColor(kRed, kBlinkingCyan);
  BlankMessageRow(11);
  // Each letter is worth 100 points, so a 7-letter word adds 700 to both the total and today's
  // score.
  const double points = GameState.WordLength * 100.0;
  Player.TotalScore += points;
  Player.TodayScore += points;
  WritePlayer(Player);  // saved before the message: a hang-up now keeps it
  kit::DoorGotoXY(38, 11);
  support::Print("You got it!  Adding Score....");
  GameState.WordDone = true;
  platform::Delay(2000);
}

void WordLost() {
  kit::DoorSetColor(kRed, kBlinkingCyan);
  BlankMessageRow(11);
  kit::DoorGotoXY(44, 11);
  support::Print("You're swingin'!");
  kit::DoorSetColor(kRed, kCyan);
  GameState.WordDone = true;
  const std::string solution = "Your word was " + support::ShownText(GameState.Word);
  kit::DoorGotoXY(CentredColumn(solution.size()), 13);
  support::Print(solution);
  platform::Delay(2000);
}

void RedrawGame() {
  screens::DrawBoard();
  ShowWordInfo();
  // Stages 1 to Wrong are replayed in order to rebuild the figure. Guessed letters are replayed
  // with live false, so Found and Wrong stay unchanged.
  for (uint8_t stage = 1; stage <= GameState.Wrong; ++stage) DrawStage(stage);
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (GameState.Guessed.Has(c)) RevealLetter(c, GameState.InWord.Has(c), false);
  }
}

}  // namespace game
