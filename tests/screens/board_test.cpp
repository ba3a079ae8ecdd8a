// tests/screens/board_test.cpp: the game board, the two figures and the wipe.
#include "screens/board.h"

#include <algorithm>
#include <array>
#include <set>

#include "screen_fixture.h"
#include "screens/art_data.h"

namespace {

using platform::fake::Fake;

class BoardTest : public rqtest::ScreenTest {};

constexpr uint8_t kBlackOnCyan = 0x30, kWhiteOnCyan = 0x3F, kLightCyanOnCyan = 0x3B;

TEST_F(BoardTest, DrawsTheStaticFieldsWhereTheGameWritesThem) {
  screens::DrawBoard();
  // The alphabet: A at 28, M at 52, N at 54, Z at 78, white on black.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const int x = 28 + 2 * (letter - 'A');
    EXPECT_EQ(Ch(x, 1), static_cast<uint8_t>(letter));
    EXPECT_EQ(At(x, 1), 0x0F) << letter;
  }
  EXPECT_EQ(Ch(52, 1), 'M');
  EXPECT_EQ(Ch(54, 1), 'N');
  EXPECT_EQ(Ch(78, 1), 'Z');
  // The rope: "┬" on row 1 and "│" on row 2 at column 17, black on light gray.
  ExpectText(17, 1, "\xC2", 0x70);
  ExpectText(17, 2, "\xB3", 0x70);
  // The menu line of the word panel.
  ExpectText(33, 5, "1", kWhiteOnCyan);
  ExpectText(34, 5, ") ", kLightCyanOnCyan);
  ExpectText(36, 5, "Help Me!", kBlackOnCyan);
  ExpectText(46, 5, "2", kWhiteOnCyan);
  ExpectText(47, 5, ") ", kLightCyanOnCyan);
  ExpectText(49, 5, "Redraw Screen", kBlackOnCyan);
  ExpectText(64, 5, "3", kWhiteOnCyan);
  ExpectText(65, 5, ") ", kLightCyanOnCyan);
  ExpectText(67, 5, "Quit", kBlackOnCyan);
  // Labels, and the fields after them left empty on cyan.
  ExpectText(47, 14, "Choice:", kBlackOnCyan);
  ExpectText(34, 15, "Word:", kBlackOnCyan);
  ExpectText(52, 15, "Your Score:", kBlackOnCyan);
  ExpectText(55, 14, "      ", kBlackOnCyan);
  ExpectText(40, 15, "       ", kBlackOnCyan);
  ExpectText(64, 15, "         ", kBlackOnCyan);
  // The message rows and the word row: plain cyan from column 32 to 71.
  for (int y = 11; y <= 13; ++y) ExpectText(32, y, std::string(40, ' '), kBlackOnCyan);
  // The word panel's raised border: light cyan top and left, black right and bottom.
  ExpectText(31, 4, "\xDA\xC4", kLightCyanOnCyan);
  ExpectText(74, 4, "\xBF", kBlackOnCyan);
  ExpectText(31, 10, "\xB3", kLightCyanOnCyan);
  ExpectText(74, 10, "\xB3", kBlackOnCyan);
  ExpectText(50, 16, "\xC4", kBlackOnCyan);
  ExpectText(74, 16, "\xD9", kBlackOnCyan);
  // The inset window: sunken, black top and left, light cyan right and bottom.
  ExpectText(33, 6, "\xDA\xC4", kBlackOnCyan);
  ExpectText(72, 6, "\xBF", kLightCyanOnCyan);
  ExpectText(33, 10, "\xC0", kBlackOnCyan);
  ExpectText(72, 10, "\xD9", kLightCyanOnCyan);
  EXPECT_EQ(Ch(50, 8), 0xCE);  // the lattice shows through
  // The sign: its edges and the lattice of blue and dark gray on black.
  ExpectText(27, 2, " ", 0x77);
  ExpectText(28, 2, "\xDC", 0x78);
  ExpectText(27, 10, " ", 0x77);
  ExpectText(28, 10, "\xDD", 0x78);
  ExpectText(78, 10, "\xDE", 0x78);
  ExpectText(79, 10, " ", 0x77);
  ExpectText(40, 19, "\xDF", 0x78);
  std::set<uint8_t> latticeColours;
  for (int x = 29; x <= 77; ++x) {
    EXPECT_EQ(Ch(x, 3), 0xCE);
    latticeColours.insert(At(x, 3));
  }
  EXPECT_EQ(latticeColours, (std::set<uint8_t>{0x01, 0x08}));
  // The sign posts are light gray.
  for (int y = 20; y <= 22; ++y)
    for (int x : {50, 54}) EXPECT_EQ(At(x, y) >> 4, 7) << x << "," << y;
  // The figure area is empty.
  for (int y = screens::kFigureTop; y <= screens::kFigureBottom; ++y)
    for (int x = screens::kFigureLeft; x <= screens::kFigureRight; ++x) {
      if (x == 17 && y <= 2) continue;
      EXPECT_EQ(Ch(x, y), ' ') << x << "," << y;
      EXPECT_EQ(At(x, y) >> 4, 0) << x << "," << y;
    }
  // The whole picture as authored, and the end state.
  ExpectCanvas(screens::BoardCanvas(), 1, 23);
  ExpectCursor(1, 23);
  EXPECT_EQ(platform::GetTextAttr(), 7);
  ExpectColumn80UntouchedAndNoScroll();
  EXPECT_EQ(Sent().substr(Sent().size() - 10), "\x1b[0m\x1b[255D");
}

TEST_F(BoardTest, TheBoardTravelsInShortPiecesOfTheArtSequencesOnly) {
  screens::DrawBoard();
  const auto pieces = rqtest::SplitPieces(Sent());
  EXPECT_EQ(pieces.size(), 23u + std::count_if(pieces.begin(), pieces.end(), [](const std::string& p) {
                                   return p.ends_with("\x1b[A") || p.ends_with("\x1b[s");
                                 }));
  for (const std::string& piece : pieces) {
    EXPECT_LE(piece.size(), 255u);
    std::string bad;
    EXPECT_TRUE(rqtest::OnlyArtSequences(piece, &bad)) << bad;
  }
  EXPECT_TRUE(pieces.back().ends_with("\x1b[0m\x1b[255D"));
}

// Fills the door's window with a marker, so that every cell a drawing touches
// can be told from the rest.
void FillWithMarker() {
  for (int y = 1; y <= 23; ++y)
    for (int x = 1; x <= 80; ++x) platform::SetCell(x, y, 0x01, 0x5D);
}

std::set<std::pair<int, int>> TouchedCells() {
  std::set<std::pair<int, int>> cells;
  for (int y = 1; y <= 23; ++y)
    for (int x = 1; x <= 80; ++x)
      if (platform::CellChar(x, y) != 0x01 || platform::CellAttr(x, y) != 0x5D) cells.insert({x, y});
  return cells;
}

using StageDrawer = void (*)(uint8_t);

struct FigureCase {
  const char* Name;
  StageDrawer Draw;
};
constexpr FigureCase kFigures[] = {{"A", screens::DrawFigureStageA}, {"B", screens::DrawFigureStageB}};

TEST_F(BoardTest, EachStageDrawsItsOwnCellsInsideTheFigureArea) {
  for (const FigureCase& figure : kFigures) {
    SCOPED_TRACE(figure.Name);
    std::set<std::pair<int, int>> seen;
    for (uint8_t stage = 1; stage <= 6; ++stage) {
      FillWithMarker();
      Sent().clear();
      figure.Draw(stage);
      const auto touched = TouchedCells();
      EXPECT_FALSE(touched.empty()) << int{stage};
      for (const auto& [x, y] : touched) {
        EXPECT_TRUE(x >= 9 && x <= 25 && y >= 3 && y <= 21) << "stage " << int{stage} << " at " << x << "," << y;
        EXPECT_TRUE(seen.insert({x, y}).second) << "stage " << int{stage} << " repeats " << x << "," << y;
      }
      ExpectCursor(1, 23);
      EXPECT_EQ(platform::GetTextAttr(), 7);
      EXPECT_EQ(platform::Console.ScrollCount, 0u);
      const auto pieces = rqtest::SplitPieces(Sent());
      for (const std::string& piece : pieces) {
        EXPECT_LE(piece.size(), 255u);
        EXPECT_TRUE(rqtest::OnlyArtSequences(piece));
      }
      EXPECT_TRUE(Sent().ends_with("\x1b[23;1H\x1b[0m\x1b[255D"));
    }
  }
}

TEST_F(BoardTest, EachStageStaysWithinItsBodyPartsPlace) {
  struct Box {
    int Left, Top, Right, Bottom;
  };
  // Per stage: the rectangles its part may use (the arms: their column and
  // the hand's row).
  const std::vector<std::vector<Box>> placesA = {
      {{10, 3, 24, 10}}, {{12, 11, 22, 12}, {13, 13, 21, 14}}, {{12, 13, 12, 15}, {11, 16, 12, 16}},
      {{22, 13, 22, 15}, {22, 16, 23, 16}}, {{14, 15, 20, 16}}, {{12, 17, 22, 21}}};
  const std::vector<std::vector<Box>> placesB = {
      {{9, 3, 25, 10}}, {{12, 11, 22, 12}, {13, 13, 21, 14}}, {{12, 13, 12, 15}, {11, 16, 12, 16}},
      {{22, 13, 22, 15}, {22, 16, 23, 16}}, {{13, 15, 21, 17}}, {{12, 18, 22, 21}}};
  for (const FigureCase& figure : kFigures) {
    const auto& places = figure.Draw == screens::DrawFigureStageA ? placesA : placesB;
    for (uint8_t stage = 1; stage <= 6; ++stage) {
      FillWithMarker();
      figure.Draw(stage);
      for (const auto& [x, y] : TouchedCells()) {
        bool inside = false;
        for (const Box& b : places[stage - 1u]) inside |= x >= b.Left && x <= b.Right && y >= b.Top && y <= b.Bottom;
        EXPECT_TRUE(inside) << figure.Name << " stage " << int{stage} << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(BoardTest, StagesOutsideOneToSixSendAndDrawNothing) {
  for (const FigureCase& figure : kFigures) {
    for (int stage : {0, 7, 8, 255}) {
      FillWithMarker();
      figure.Draw(static_cast<uint8_t>(stage));
      EXPECT_TRUE(TouchedCells().empty()) << figure.Name << stage;
      EXPECT_EQ(Sent(), "") << figure.Name << stage;
    }
  }
}

TEST_F(BoardTest, AnyOrderOfStagesGivesTheSamePicture) {
  const std::vector<std::vector<uint8_t>> orders = {
      {1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}, {3, 1, 6, 2, 5, 4}, {1, 1, 2, 3, 3, 4, 5, 6, 6}};
  for (const FigureCase& figure : kFigures) {
    std::vector<std::array<uint8_t, platform::kScreenBytes>> pictures;
    for (const auto& order : orders) {
      screens::DrawBoard();
      for (uint8_t stage : order) figure.Draw(stage);
      pictures.push_back(platform::Console.Cells);
    }
    for (size_t i = 1; i < pictures.size(); ++i) EXPECT_TRUE(pictures[i] == pictures[0]) << figure.Name << i;
  }
}

TEST_F(BoardTest, TheCompleteFiguresAreTheAuthoredOnes) {
  for (bool figureA : {true, false}) {
    screens::DrawBoard();
    screens::Canvas expected = screens::BoardCanvas();
    for (uint8_t stage = 1; stage <= 6; ++stage) {
      (figureA ? screens::DrawFigureStageA : screens::DrawFigureStageB)(stage);
      screens::PaintFigureStage(expected, figureA, stage, 0);
    }
    ExpectCanvas(expected, 1, 23);
    ExpectColumn80UntouchedAndNoScroll();
  }
}

TEST_F(BoardTest, TheFiguresShowTheirMainColours) {
  screens::DrawBoard();
  for (uint8_t s = 1; s <= 6; ++s) screens::DrawFigureStageA(s);
  // Figure A: brown hair, light red face, light blue shirt, blue shorts, dark gray shoes.
  auto colours = [](int x1, int y1, int x2, int y2) {
    std::set<int> c;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        const uint8_t a = platform::CellAttr(x, y);
        const uint8_t ch = platform::CellChar(x, y);
        if (ch != ' ') c.insert(a & 15);
        if (ch != 0xDB) c.insert(a >> 4);
      }
    return c;
  };
  auto has = [](const std::set<int>& s, std::initializer_list<int> want) {
    return std::all_of(want.begin(), want.end(), [&](int w) { return s.count(w) > 0; });
  };
  EXPECT_TRUE(has(colours(10, 3, 24, 10), {6, 12, 15, 1}));
  EXPECT_TRUE(has(colours(12, 11, 22, 14), {9, 6}));
  EXPECT_TRUE(has(colours(14, 15, 20, 16), {1, 0}));
  EXPECT_TRUE(has(colours(12, 17, 22, 21), {12, 15, 7, 8}));
  screens::DrawBoard();
  for (uint8_t s = 1; s <= 6; ++s) screens::DrawFigureStageB(s);
  EXPECT_TRUE(has(colours(9, 3, 25, 10), {6, 12, 15, 1}));
  EXPECT_TRUE(has(colours(13, 15, 21, 17), {1, 12}));
  EXPECT_TRUE(has(colours(12, 18, 22, 21), {12, 15, 7, 1}));
  // Long hair reaches the outer columns of the area on figure B only.
  EXPECT_EQ(platform::CellChar(9, 7), 0xDB);
}

TEST_F(BoardTest, ClearFigureAreaTouchesColumns9To25OfRows3To21Only) {
  screens::DrawBoard();
  FillWithMarker();
  screens::ClearFigureArea();
  for (int y = 1; y <= 23; ++y)
    for (int x = 1; x <= 80; ++x) {
      const bool inside = x >= 9 && x <= 25 && y >= 3 && y <= 21;
      if (inside) {
        EXPECT_EQ(platform::CellChar(x, y), ' ');
        EXPECT_EQ(platform::CellAttr(x, y), 0x00);
      } else {
        EXPECT_EQ(platform::CellChar(x, y), 0x01) << x << "," << y;
      }
    }
  EXPECT_EQ(platform::GetTextAttr(), 0x00);
  EXPECT_EQ(Sent().substr(Sent().size() - 24), "\x1b[21;9H" + std::string(17, ' '));
}

TEST(FigureArtTest, TheGridsHoldOnlyGlyphsThatCp437Has) {
  // A glyph without a CP437 byte would come out as "?".
  for (const screens::Canvas* canvas : {&screens::BoardCanvas(), &screens::TitleCanvas()})
    for (const screens::Cell& cell : canvas->Cells) EXPECT_NE(cell.Ch, '?');
}

TEST(FigureArtTest, EveryPixelGridCanBeShownInHalfBlocks) {
  for (std::string_view grid : screens::FigurePixelGrids()) {
    const auto errors = screens::PixelErrors(grid);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

}  // namespace
