// screens/score_frames.h: the empty frames of the score tables.
//
// Each frame is drawn with its fixed labels; the game fills in the lists at
// the field positions below and then pauses.
#pragma once

namespace screens {

// Month champions: month m (January = 1) has its name at (18, 9 + m) and its
// score, right-aligned in 17 columns, at (50, 9 + m).
constexpr int kChampNameColumn = 18, kChampScoreColumn = 50, kChampFirstRow = 10;
// The caller's figures, from column 33: name, today's score, total score,
// words played " of " allowed, date last played.
constexpr int kInfoValueColumn = 33;
constexpr int kInfoNameRow = 10, kInfoTodayRow = 12, kInfoTotalRow = 14, kInfoWordsRow = 16, kInfoLastRow = 18;
// Top ten: place k has its name at (17, 11 + k) and its score at (50, 11 + k).
constexpr int kTopNameColumn = 17, kTopScoreColumn = 50, kTopFirstRow = 12;

// Each clears the screen and ends at column 1 of the frame's bottom row (23,
// 20 and 23) with attributes reset.
void DrawChampsFrame();
void DrawYourInfoFrame();
void DrawHighScoresFrame();

}  // namespace screens
