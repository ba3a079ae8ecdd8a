// screens/art_title.cpp: the title screen's picture.
//
// A signboard on two posts over the grass, the maker's banner and the large
// title lettering on its cyan box, and both figures hanging beside it from
// ropes that come down from the top of the screen.
#include <string_view>

#include "kit/ansi_codes.h"
#include "screens/art_data.h"

namespace screens {

namespace {

// The title lettering, white on cyan, from (24, 5): ROPE in double lines,
// QUEST in double uprights with single bars, the tail of the Q running on as
// a rule towards the version text at (46, 12).
constexpr std::string_view kLettering = R"(
  ╔═══╗  ╔═══╗  ╔═══╗  ╔════
  ║   ║  ║   ║  ║   ║  ╠═══
  ╠══╦╝  ║   ║  ╠═══╝  ║
  ║  ╚═  ╚═══╝  ║      ╚════
╓───╖ ╥   ╥ ╓──── ╓───╖ ──╥──
║   ║ ║   ║ ╟───  ╙───╖   ║
╙──╥╜ ╙───╜ ╙──── ╙───╜   ║
   ╙────────────────)";

// Bushes under the sign and grass under everything, rows 20-23.
constexpr std::string_view kGrass = R"(
                    ▄▓▓▓▄   ▄▓▓▄             ▄▓▓▓▓▄   ▄▓▓▄
                 ▄▄▄▓▓▓▓▓▄ ▄▓▓▓▓▄           ▄▓▓▓▓▓▓▄ ▄▓▓▓▓▄▄
░ ░░  ▓▓ ░ ▓▓░▒▓▓ ▓ ░░ ▓ ▓ ▓▓▓▓▓ ▓░▒░ ▓ ▓▒░▓▓░▒░ ▓▒▒▓ ▒▓▓ ▓░▓▒░▓▓▓▓▓▓░░░░▓ ▓▒▒▓
░░░▒░░░▄░░░▒▒░▄ ░▒ ░▄░▒▄▒░▒▒░░░ ░░░░▒ ▄ ░░░░▒░░ ░░▒░░░░ ▄░░ ░░ ▒░ ▒ ░▒░▄░░░ ░▄░)";
constexpr std::string_view kGrassFg = R"(
                    2AAA2   2AA2             2AAAA2   2AA2
                 222A2A2A2 2A2A22           2A2A2A22 2A2A222
AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
AAAAAAA2AAAAAA2AAAAA2AA2AAAAAAAAAAAAAA2AAAAAAAAAAAAAAAAA2AAAAAAAAAAAAAA2AAAAA2A)";
constexpr std::string_view kGrassBg = R"(
                    02220   0220             022220   0220
                 000222220 022220           02222220 0222200
2222222222222222222222222222222222222222222222222222222222222222222222222222222
2222222222222222222222222222222222222222222222222222222222222222222222222222222)";

void PaintRope(Canvas& c, int x) {
  PutCell(c, x, 1, 0xB3, kit::kBlack, kit::kLightGray);
  PutCell(c, x, 2, 0xB3, kit::kBlack, kit::kLightGray);
}

void PaintPost(Canvas& c, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    PutCell(c, x, y, ' ', kit::kLightGray, kit::kLightGray);
    PutCell(c, x + 1, y, 0xDE, kit::kDarkGray, kit::kLightGray);
  }
}

}  // namespace

const Canvas& TitleCanvas() {
  static const Canvas canvas = [] {
    Canvas c;
    PaintSignBoard(c, 18, 1, 60, 18, Lattice::Dark);
    PaintPost(c, 35, 19, 21);
    PaintPost(c, 40, 19, 21);
    PaintGlyphs(c, 1, 20, kGrass, kGrassFg, kGrassBg);
    // The box sits right on the lattice, without the cyan margin of the menus.
    PaintRaisedBox(c, 23, 3, 54, 15);
    PutText(c, 26, 4, "Lanternly's", 11, 3);
    PaintMono(c, 24, 5, kLettering, 15, 3);
    PutText(c, 25, 13, "Guess the word, save a neck!", 11, 3);
    PutText(c, 25, 14, "Free for every BBS and sysop", 11, 3);
    // The figures hang three columns left of their ropes.
    PaintRope(c, 12);
    PaintRope(c, 73);
    for (int stage = 1; stage <= 6; ++stage) {
      PaintFigureStage(c, true, stage, -8);
      PaintFigureStage(c, false, stage, 53);
    }
    return c;
  }();
  return canvas;
}

}  // namespace screens
