// screens/board.cpp: sending the board, the figure stages and the wipe.
#include "screens/board.h"

#include "kit/terminal_output.h"
#include "screens/art_data.h"
#include "support/output.h"

namespace screens {

namespace {

// All twelve stages are encoded on the first call and kept; each stage is painted alone on an
// empty canvas, so its pieces draw only that part. stage must be 1-6.
const std::vector<std::string>& StagePieces(bool figureA, int stage) {
  static const auto pieces = [] {
    std::array<std::array<std::vector<std::string>, 6>, 2> all;
    for (int f = 0; f < 2; ++f)
      for (int s = 1; s <= 6; ++s) {
        Canvas c;
        PaintFigureStage(c, f == 0, s, 0);
        all[static_cast<size_t>(f)][static_cast<size_t>(s - 1)] = EncodeAbsolute(c);
      }
    return all;
  }();
  return pieces[figureA ? 0 : 1][static_cast<size_t>(stage - 1)];
}

void DrawStage(bool figureA, uint8_t stage) {
  // A stage of 0 would index the table at -1, so the range is checked before the lookup.
  if (stage < 1 || stage > 6) return;
  SendPieces(StagePieces(figureA, stage));
}

}  // namespace

void DrawBoard() {
  // Encoded once, on the first call, and reused on every redraw.
  static const std::vector<std::string> pieces = EncodeRows(BoardCanvas(), 1, kArtRows);
  support::ClearScreen();
  SendPieces(pieces);
}

void DrawFigureStageA(uint8_t stage) { DrawStage(true, stage); }
void DrawFigureStageB(uint8_t stage) { DrawStage(false, stage); }

void ClearFigureArea() {
  kit::DoorSetColor(kit::kBlack, kit::kBlack);
  // Each of rows 3-21 gets 25 - 9 + 1 = 17 blanks from column 9.
  for (int16_t row = kFigureTop; row <= kFigureBottom; ++row) {
    kit::DoorGotoXY(kFigureLeft, row);
    support::PrintRepeat(" ", kFigureRight - kFigureLeft + 1);
  }
}

}  // namespace screens
