// game/play.h: playing words on the board.
//
// The play loop hands the player one word after another until the player
// quits a word, says no to another one or uses up the day's words. Every
// change of the caller's record (the word counted when it starts, the score
// of a won word) is written at once, so a visit cut short by the kit loses
// nothing already earned.
#pragma once

#include <cstdint>

namespace game {

// The play loop, entered from the main menu's Play key.
void PlayWords();

// The steps of one word; exposed for the tests.
void StartWord();
void ShowWordInfo();
void GuessLoop();
void GuessLetter(char letter);
// Shows letter as used and, when it is in the word, every place it holds.
// live is false while the board is being redrawn: nothing is counted and
// nothing waits.
void RevealLetter(char letter, bool inWord, bool live);
void WordWon();
void WordLost();
void RedrawGame();

}  // namespace game
