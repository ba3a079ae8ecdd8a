// screens/score_frames.h: the empty frames of the score tables.
//
// Each frame is drawn with its fixed labels; the game fills in the lists at
// the field positions below and then pauses.
#pragma once

#include <array>
#include <string_view>

namespace screens {

// The month labels of the champions' frame, January first.
inline constexpr std::array<std::string_view, 12> kChampMonthLabels = {
    "Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sept", "Oct", "Nov", "Dec"};

// Month champions: month m (January = 1) has its name at (18, 9 + m) and its
// score, right-aligned in 17 columns, at (50, 9 + m).
constexpr int kChampNameColumn = 18, kChampScoreColumn = 50, kChampFirstRow = 10;
// The caller's figures, from column 33: name, today's score, total score,
// words played " of " allowed, date last played.
constexpr int kInfoValueColumn = 33;
constexpr int kInfoNameRow = 10, kInfoTodayRow = 12, kInfoTotalRow = 14, kInfoWordsRow = 16, kInfoLastRow = 18;
// Top ten: place k has its name at (17, 11 + k) and its score at (50, 11 + k).
constexpr int kTopNameColumn = 17, kTopScoreColumn = 50, kTopFirstRow = 12;

// League: the league's name at (13, 9) (28 columns) and when the table was
// made ending at column 66 of row 9; place k has its name at (15, 11 + k) (20
// columns), its board's name at (36, 11 + k) (16 columns) and its score,
// right-aligned in 14 columns, ending at column 66.
constexpr int kLeagueNameColumn = 13, kLeagueNameWidth = 28, kLeagueInfoRow = 9;
constexpr int kLeaguePlayerColumn = 15, kLeaguePlayerWidth = 20;
constexpr int kLeagueBoardColumn = 36, kLeagueBoardWidth = 16;
constexpr int kLeagueScoreColumn = 53, kLeagueScoreWidth = 14, kLeagueFirstRow = 12;
constexpr int kLeaguePlaces = 10;

// Each clears the screen and ends at column 1 of the frame's bottom row (23,
// 20 and 23) with attributes reset.
void DrawChampsFrame();
void DrawYourInfoFrame();
void DrawHighScoresFrame();
// The league's places across boards, drawn like the top ten; its bottom row
// is 23.
void DrawLeagueFrame();

}  // namespace screens
