// screens/art_data.h: the hand-made art, as canvases built from its grids.
//
// The grids themselves live in art_*.cpp; the screen modules only compose
// these canvases and send them.
#pragma once

#include "screens/art.h"

namespace screens {

// The board's static picture (rows 1-23).
const Canvas& BoardCanvas();
// One stage (1-6) of figure A or B at its board place, shifted by dx columns
// (the title hangs both figures elsewhere).
void PaintFigureStage(Canvas& canvas, bool figureA, int stage, int dx);
// The pixel grids of the figures, for the tests' sanity check.
std::vector<std::string_view> FigurePixelGrids();

// The title screen's picture (rows 1-23), before the version text.
const Canvas& TitleCanvas();

}  // namespace screens
