// screens/board.h: the game board and the two six-stage hanging figures.
//
// The board is painted in one go; the game then writes its changing fields at
// the fixed places below and adds one part of the figure per wrong guess.
// Nothing here keeps state or knows the game's data.
#pragma once

#include <cstdint>

namespace screens {

// Where the figure hangs: cleared before each word, left empty by DrawBoard.
constexpr int kFigureLeft = 9, kFigureTop = 3, kFigureRight = 25, kFigureBottom = 21;

// Fields the game writes on the board.
constexpr int kAlphabetColumn = 28;  // letter X at 28 + 2 * (X - 'A'), row 1
constexpr int kAlphabetRow = 1;
constexpr int kMessageLeft = 32, kMessageWidth = 40;  // rows 11-13
constexpr int kMessageRow1 = 11, kWordRow = 12, kMessageRow3 = 13;
constexpr int kMessageCentre = 52;                    // texts start at 52 - len div 2
constexpr int kChoiceColumn = 55, kChoiceRow = 14;
constexpr int kWordsPlayedColumn = 40, kScoreColumn = 64, kStatusRow = 15;

// Clears the screen and paints the whole static board; ends with attributes
// reset and the cursor at column 1 of row 23.
void DrawBoard();
// Stage 1-6 of figure A (short hair, trousers) or B (long hair, skirt): that
// stage's body part only, each row reached absolutely; ends at column 1 of
// row 23 with attributes reset. Any other stage sends nothing.
void DrawFigureStageA(uint8_t stage);
void DrawFigureStageB(uint8_t stage);
// Black blanks over columns 9-25 of rows 3-21; leaves the colour black on black.
void ClearFigureArea();

}  // namespace screens
