// screens/score_frames.cpp: the month champions, the caller's figures and
// the top ten, drawn empty.
#include "screens/score_frames.h"

#include <string>
#include <vector>

#include "kit/ansi_codes.h"
#include "screens/art.h"
#include "support/output.h"

namespace screens {

namespace {

// The outer column range of both signboards.
constexpr int kLeft = 9, kRight = 70;

// The title signboard (six rows from top) with its cyan title box, and under
// it the list panel from listTop to listBottom with a black inside.
Canvas Frame(int top, std::string_view title, int titleColumn, int listBottom) {
  Canvas c;
  PaintSignBoard(c, kLeft, top, kRight, top + 5, Lattice::Dark);
  // These calls repeat the panel-box pattern: cyan columns 15 and 65 around a raised box at 16..64
  // on rows top+2..top+4, with the title on the middle row.
  FillRect(c, 15, top + 2, 15, top + 4, ' ', kit::kBlack, kit::kCyan);
  FillRect(c, 65, top + 2, 65, top + 4, ' ', kit::kBlack, kit::kCyan);
  PaintRaisedBox(c, 16, top + 2, 64, top + 4);
  PutText(c, titleColumn, top + 3, title, 15, 3);
  // The list sign starts on the row right under the title sign.
  const int listTop = top + 6;
  PaintSignBoard(c, kLeft, listTop, kRight, listBottom, Lattice::Dark);
  // The inside is blanked two columns in from each sign edge and one row in from its top and
  // bottom: Frame(1, …, 23) gives a list sign on rows 7..23 and a black inside on columns 11..68,
  // rows 8..22.
  FillRect(c, kLeft + 2, listTop + 1, kRight - 2, listBottom - 1, ' ', kit::kLightGray, kit::kBlack);
  return c;
}

}  // namespace

void DrawChampsFrame() {
  static const auto pieces = [] {
    Canvas c = Frame(1, "M o n t h l y   C h a m p s", 26, 23);
    PutText(c, 23, 9, "Name", 15, 0);
    PutText(c, 53, 9, "Score", 15, 0);
    for (int m = 0; m < 12; ++m) {
      const std::string_view label = kChampMonthLabels[static_cast<size_t>(m)];
      // Labels are right-aligned to end at column 15 ("Jan" takes 13..15, "Sept" takes 12..15),
      // and months occupy rows 10..21.
      PutText(c, 16 - static_cast<int>(label.size()), 10 + m, label, 14, 0);
    }
    return EncodeRows(c, 1, 23);
  }();
  support::ClearScreen();
  SendPieces(pieces);
}

void DrawYourInfoFrame() {
  static const auto pieces = [] {
    Canvas c = Frame(2, "Y O U R   I N F O", 32, 20);
    const std::pair<int, std::string_view> labels[] = {
        {kInfoNameRow, "Name"}, {kInfoTodayRow, "Today Score"}, {kInfoTotalRow, "Total Score"},
        {kInfoWordsRow, "Curr. Word"}, {kInfoLastRow, "Last Played"}};
    for (const auto& [row, label] : labels) {
      // Labels start at column 15 and the colons sit at column 27, ahead of the values at
      // kInfoValueColumn.
      PutText(c, 15, row, label, 1, 0);
      PutText(c, 27, row, ":", 15, 0);
    }
    return EncodeRows(c, 1, 20);
  }();
  support::ClearScreen();
  SendPieces(pieces);
}

void DrawHighScoresFrame() {
  static const auto pieces = [] {
    Canvas c = Frame(2, "H I G H   S C O R E S", 30, 23);
    PutText(c, 20, 10, "Name", 1, 0);
    PutText(c, 54, 10, "Score", 1, 0);
    for (int k = 1; k <= 10; ++k) {
      const std::string place = std::to_string(k);
      // Place numbers end at column 14 on rows 12..21; "10" takes columns 13..14.
      PutText(c, 15 - static_cast<int>(place.size()), 11 + k, place, 1, 0);
    }
    return EncodeRows(c, 1, 23);
  }();
  support::ClearScreen();
  SendPieces(pieces);
}

void DrawLeagueFrame() {
  static const auto pieces = [] {
    Canvas c = Frame(2, "L E A G U E", 35, 23);
    PutText(c, kLeaguePlayerColumn, 10, "Name", 1, 0);
    PutText(c, kLeagueBoardColumn, 10, "Board", 1, 0);
    // "Score" ends at kLeagueScoreColumn + kLeagueScoreWidth - 1: 53 + 14 - 5 = 62, so it spans
    // 62..66.
    PutText(c, kLeagueScoreColumn + kLeagueScoreWidth - 5, 10, "Score", 1, 0);
    for (int k = 1; k <= kLeaguePlaces; ++k) {
      const std::string place = std::to_string(k);
      // Place numbers end two columns left of the name column, at column 13.
      PutText(c, kLeaguePlayerColumn - 1 - static_cast<int>(place.size()), 11 + k, place, 1, 0);
    }
    return EncodeRows(c, 1, 23);
  }();
  support::ClearScreen();
  SendPieces(pieces);
}

}  // namespace screens
