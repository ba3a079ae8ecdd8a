// screens/art_board.cpp: the board's scenery and the two hanging figures.
//
// The scenery is a glyph grid with its foreground and background grids (one
// character per cell, blank = transparent); the figures are pixel grids, two
// pixel rows per screen row, so that each stage can be read and redrawn by eye.
#include <string_view>

#include "kit/ansi_codes.h"
#include "screens/art_data.h"

namespace screens {

namespace {

// The gallows (brown, the rope black on light gray at column 17), the grass,
// the bushes and the two posts of the sign; rows 1-23 from column 1.
constexpr std::string_view kBoardGlyphs = R"(
███████████████▓┬▓█████████▌
██▓   ▄▀        │
██▓  ▄▀
██▓ ▄▀
██▓▄▀
██▓
██▓
██▓
██▓
██▓
██▓
██▓
██▓
██▓
██▓
██▓
██▓
██▓
██▓▀▄
██▓ ▀▄                     ▄▓▓▄    ▄▓▓▓▓▄         ▐   ▐    ▄▓▓▓▄▄     ▄▓▓▓▓▄
██▓  ▀▄▄                  ▄▓▓▓▓▄  ▄▓▓▓▓▓▓▄ ▄▄▄    ▐   ▐   ▄▓▓▓▓▄█▄   ▄▓▓▓▓▓▓▄
▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▒▓░▓▓ ▓▒ ▓ ▓▓▓░░▓▓▓ ░▓ ▓▓ ▓  ░▓▓▓  ▐░▓ ▐ ▒ ▓▓  ▓▒▓ ▓ ▓ ▓░ ░▒░ ░▒
░░░▄░░ ░ ▒░▄▒░ ░░ ▒░░░▒▒░▄░  ░░▄░ ▒ ▒░░░▒▄▄░░▄▄░▄ ▄▒░▄▒▄░░▒░░ ░▒░░░░▄░▒▒▒░░▒▒ ░)";

constexpr std::string_view kBoardFg = R"(
6666666666666666066666666666
666   66        0
666  66
666 66
66666
666
666
666
666
666
666
666
666
666
666
666
666
666
66666
666666                     2AA2    2AAAA2        78  78    2AAA22     2AAAA2
66666666                  2A2A22  2A2A2A22 222   78  78   2A2A22A2   2A2A2A22
666666666666666AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA78AA78AAAAAAAAAAAAAAAAAAAAAAAA
AAA2AAAAAAA2AAAAAAAAAAAAA2AAAAA2AAAAAAAAA22AA22A2A2AA2A2AAAAAAAAAAAA2AAAAAAAAAA)";

constexpr std::string_view kBoardBg = R"(
                7
                7

















                           0220    022220        77  77    022200     022220
                          022220  02222220 000   77  77   02222020   02222220
2222222222222222222222222222222222222222222222222772277222222222222222222222222
2222222222222222222222222222222222222222222222222222222222222222222222222222222)";

// ---- Figure A: short hair, shorts, dark shoes ----
// Stage 1, head: rows 3-10, columns 10-24.
constexpr std::string_view kHeadA = R"(
....6666666....
..66666666666..
.6666666666666.
.6666666666666.
66CCCCCCCCCCC66
6CCCCCCCCCCCCC6
CCFFFCCCCCFFFCC
CCF11CCCCCF11CC
CCCCCCCCCCCCCCC
CCCCCCC4CCCCCCC
.CCCCCCCCCCCCC.
.CCC4CCCCC4CCC.
..CCC44444CCC..
...CCCCCCCCC...
....CCCCCCC....
......CCC......)";

// Stage 2, neck with the noose and the shirt: rows 11-14, columns 12-22; rows
// 13-14 leave columns 12 and 22 to the arms.
constexpr std::string_view kBodyA = R"(
....6C6....
...C666C...
.999999999.
99999999999
.999999999.
.999999999.
.999999999.
.999999999.)";

// Stages 3 and 4, arms: column 12 (22) on rows 13-15, the hand on row 16.
constexpr std::string_view kLeftArm = R"(
.C
.C
.C
.C
.C
.C
CC
C.)";
constexpr std::string_view kRightArm = R"(
C.
C.
C.
C.
C.
C.
CC
.C)";

// Stage 5, shorts with a black belt: rows 15-16, columns 14-20.
constexpr std::string_view kHipsA = R"(
1101011
1111111
1111111
111.111)";

// Stage 6, legs, white socks on light gray, dark shoes with light gray soles:
// rows 17-21, columns 12-22.
constexpr std::string_view kLegsA = R"(
...CC.CC...
...CC.CC...
...CC.CC...
...CC.CC...
...CC.CC...
...CC.CC...
...FF.FF...
...77.77...
.8888.8888.
.7777.7777.)";

// ---- Figure B: long hair, skirt, blue shoes ----
// Stage 1, head with hair down both sides: rows 3-10, columns 9-25.
constexpr std::string_view kHeadB = R"(
.....6666666.....
...66666666666...
..6666666666666..
.666666666666666.
.666CCCCCCCCC666.
666CCCCCCCCCCC666
666CCFFCCCFFCC666
666CCF1CCCF1CC666
666CCCCCCCCCCC666
666CCCCC4CCCCC666
666CCCCCCCCCCC666
666CC4CCCCC4CC666
666CCC44444CCC666
.666CCCCCCCCC666.
.666.CCCCCCC.666.
..66...CCC...66..)";

// Stage 2, neck with the noose and a dress top narrowing to the waist.
constexpr std::string_view kBodyB = R"(
....6C6....
...C666C...
.999999999.
99999999999
.999999999.
..9999999..
...99999...
...99999...)";

// Stage 5, skirt with a black belt and the knees below it: rows 15-17,
// columns 13-21.
constexpr std::string_view kSkirtB = R"(
..10101..
.1111111.
.1111111.
111111111
111111111
..CC.CC..)";

// Stage 6, legs from row 18, white socks, blue shoes, light gray soles.
constexpr std::string_view kLegsB = R"(
...CC.CC...
...CC.CC...
...CC.CC...
...CC.CC...
...FF.FF...
...77.77...
..111.111..
.7777.7777.)";

struct StagePart {
  std::string_view Pixels;
  int Left, Top;
};

// Board places of each stage (1-6) of each figure.
constexpr StagePart kStagesA[6] = {{kHeadA, 10, 3}, {kBodyA, 12, 11}, {kLeftArm, 11, 13},
                                   {kRightArm, 22, 13}, {kHipsA, 14, 15}, {kLegsA, 12, 17}};
constexpr StagePart kStagesB[6] = {{kHeadB, 9, 3}, {kBodyB, 12, 11}, {kLeftArm, 11, 13},
                                   {kRightArm, 22, 13}, {kSkirtB, 13, 15}, {kLegsB, 12, 18}};

}  // namespace

void PaintFigureStage(Canvas& canvas, bool figureA, int stage, int dx) {
  if (stage < 1 || stage > 6) return;
  const StagePart& part = (figureA ? kStagesA : kStagesB)[stage - 1];
  PaintPixels(canvas, part.Left + dx, part.Top, part.Pixels);
}

std::vector<std::string_view> FigurePixelGrids() {
  std::vector<std::string_view> grids;
  for (const auto& p : kStagesA) grids.push_back(p.Pixels);
  for (const auto& p : kStagesB) grids.push_back(p.Pixels);
  return grids;
}

const Canvas& BoardCanvas() {
  static const Canvas canvas = [] {
    Canvas c;
    PaintGlyphs(c, 1, 1, kBoardGlyphs, kBoardFg, kBoardBg);
    // The alphabet, each letter followed by a blank; a blank in column 79 too.
    for (int i = 0; i < 26; ++i) {
      PutCell(c, 28 + 2 * i, 1, static_cast<uint8_t>('A' + i), kit::kWhite, kit::kBlack);
      PutCell(c, 29 + 2 * i, 1, ' ', kit::kWhite, kit::kBlack);
    }
    PaintSignBoard(c, 27, 2, 79, 19, Lattice::Dark);
    // The word panel: raised cyan box, its menu line, the sunken window with
    // the lattice showing through, and the labels of the fields.
    PaintRaisedBox(c, 31, 4, 74, 16);
    PutText(c, 33, 5, "1", 15, 3);
    PutText(c, 34, 5, ") ", 11, 3);
    PutText(c, 36, 5, "Help Me!", 0, 3);
    PutText(c, 46, 5, "2", 15, 3);
    PutText(c, 47, 5, ") ", 11, 3);
    PutText(c, 49, 5, "Redraw Screen", 0, 3);
    PutText(c, 64, 5, "3", 15, 3);
    PutText(c, 65, 5, ") ", 11, 3);
    PutText(c, 67, 5, "Quit", 0, 3);
    PaintSunkenBox(c, 33, 6, 72, 10);
    PaintLattice(c, 34, 7, 71, 9, Lattice::Dark);
    PutText(c, 47, 14, "Choice:", 0, 3);
    PutText(c, 34, 15, "Word:", 0, 3);
    PutText(c, 52, 15, "Your Score:", 0, 3);
    return c;
  }();
  return canvas;
}

}  // namespace screens
