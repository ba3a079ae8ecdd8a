// tests/screens/art_test.cpp: the painters and the piece encoder on canvases
// made to stress them (every cell set, colours changing at every cell).
#include "screens/art.h"

#include "screen_fixture.h"
#include "support/output.h"

namespace {

class ArtTest : public rqtest::ScreenTest {};

// A canvas whose rows are all set, each cell in its own colour, so that rows
// need several pieces.
screens::Canvas Busy(int firstRow, int lastRow) {
  screens::Canvas c;
  for (int y = firstRow; y <= lastRow; ++y)
    for (int x = 1; x <= screens::kArtColumns; ++x)
      screens::PutCell(c, x, y, static_cast<uint8_t>('A' + (x + y) % 26), (x * 7 + y) % 16, (x + 3 * y) % 8);
  return c;
}

TEST_F(ArtTest, RowPiecesJoinBySaveRestoreOnRow1AndCursorUpBelow) {
  const screens::Canvas canvas = Busy(1, 23);
  const auto pieces = screens::EncodeRows(canvas, 1, 23);
  ASSERT_GT(pieces.size(), 46u);  // every row takes more than one piece
  bool sawSave = false, sawUp = false;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    EXPECT_LE(pieces[i].size(), 255u);
    EXPECT_TRUE(rqtest::OnlyArtSequences(pieces[i]));
    if (pieces[i].ends_with("\x1b[s")) {
      sawSave = true;
      EXPECT_TRUE(pieces[i + 1].starts_with("\x1b[u"));
    }
    if (pieces[i].ends_with("\x1b[A")) {
      sawUp = true;
      EXPECT_TRUE(pieces[i + 1].starts_with("\x1b[")) << pieces[i + 1].substr(0, 8);
    }
  }
  EXPECT_TRUE(sawSave);
  EXPECT_TRUE(sawUp);
  EXPECT_TRUE(pieces.back().ends_with("\x1b[0m\x1b[255D"));
  EXPECT_LE(pieces.back().size(), 255u);

  support::ClearScreen();
  Sent().clear();
  screens::SendPieces(pieces);
  ExpectCanvas(canvas, 1, 23);
  ExpectCursor(1, 23);
  ExpectColumn80UntouchedAndNoScroll();
  EXPECT_EQ(rqtest::SplitPieces(Sent()), pieces);
}

TEST_F(ArtTest, AbsolutePiecesDrawOnlyTheirCellsAndEndOnRow23) {
  screens::Canvas canvas;
  for (int y = 5; y <= 20; ++y)
    for (int x = 3; x <= 60; x += (y % 3) + 1)
      screens::PutCell(canvas, x, y, 0xDB, (x + y) % 16, (x * y) % 8);
  const auto pieces = screens::EncodeAbsolute(canvas);
  ASSERT_GT(pieces.size(), 3u);
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_LE(pieces[i].size(), 255u);
    EXPECT_TRUE(rqtest::OnlyArtSequences(pieces[i]));
    if (i + 1 < pieces.size() && pieces[i].ends_with("\x1b[s")) {
      EXPECT_TRUE(pieces[i + 1].starts_with("\x1b[u"));
    }
  }
  EXPECT_TRUE(pieces.back().ends_with("\x1b[23;1H\x1b[0m\x1b[255D"));
  // Drawn over a marked screen: the canvas's cells change, no other.
  for (int y = 1; y <= 23; ++y)
    for (int x = 1; x <= 80; ++x) platform::SetCell(x, y, '.', 0x5D);
  screens::SendPieces(pieces);
  for (int y = 1; y <= 23; ++y)
    for (int x = 1; x <= 80; ++x) {
      const screens::Cell* cell = canvas.At(x, y);
      if (cell != nullptr && cell->Set) {
        EXPECT_EQ(Ch(x, y), cell->Ch);
        EXPECT_EQ(At(x, y), cell->Attr);
      } else {
        EXPECT_EQ(Ch(x, y), '.') << x << "," << y;
      }
    }
  ExpectCursor(1, 23);
  EXPECT_EQ(platform::Console.ScrollCount, 0u);
  EXPECT_TRUE(screens::EncodeAbsolute(screens::Canvas{}).empty());
}

TEST_F(ArtTest, AbsolutePiecesOverTheWholeWindowNeverScroll) {
  const screens::Canvas canvas = Busy(1, 23);
  const auto pieces = screens::EncodeAbsolute(canvas);
  for (const std::string& piece : pieces) EXPECT_LE(piece.size(), 255u);
  support::ClearScreen();
  screens::SendPieces(pieces);
  ExpectCanvas(canvas, 1, 23);
  ExpectCursor(1, 23);
  ExpectColumn80UntouchedAndNoScroll();
}

TEST(ArtPaintTest, GlyphGridsConvertToCp437WithTheirColours) {
  screens::Canvas c;
  screens::PaintGlyphs(c, 2, 3, "\n╔═╗ x\n║█║", "\nF1E 2\n 4", "\n7 0 1\n 5");
  const struct {
    int x, y;
    uint8_t ch, attr;
    bool set;
  } cases[] = {
      {2, 3, 0xC9, 0x7F, true}, {3, 3, 0xCD, 0x01, true}, {4, 3, 0xBB, 0x0E, true},
      {5, 3, 0, 0, false},  // blank in both colour grids: left alone
      {6, 3, 'x', 0x12, true}, {2, 4, 0, 0, false}, {3, 4, 0xDB, 0x54, true},
      {4, 4, 0, 0, false},
  };
  for (const auto& k : cases) {
    const screens::Cell* cell = c.At(k.x, k.y);
    EXPECT_EQ(cell->Set, k.set) << k.x << "," << k.y;
    if (k.set) {
      EXPECT_EQ(cell->Ch, k.ch) << k.x << "," << k.y;
      EXPECT_EQ(cell->Attr, k.attr) << k.x << "," << k.y;
    }
  }
  EXPECT_EQ(screens::Cp437("■ ─ »▄▀█░▒▓╬"), "\xFE \xC4 \xAF\xDC\xDF\xDB\xB0\xB1\xB2\xCE");
}

TEST(ArtPaintTest, PixelPairsBecomeHalfBlocks) {
  screens::Canvas c;
  screens::PaintPixels(c, 1, 1, "\nC.6C1F.\n.C4F1.F");
  const struct {
    int x;
    uint8_t ch, attr;
  } cases[] = {
      {1, 0xDF, 0x0C},  // light red over nothing: upper half on black
      {2, 0xDC, 0x0C},  // nothing over light red: lower half on black
      {3, 0xDF, 0x46},  // brown over red
      {4, 0xDC, 0x0F},  // light red over white cannot be shown ...
      {5, 0xDB, 0x01},  // the same colour twice: a full block
      {6, 0xDF, 0x0F},
      {7, 0xDC, 0x0F},
  };
  for (const auto& k : cases) {
    if (k.x == 4) continue;  // checked below
    EXPECT_EQ(c.At(k.x, 1)->Ch, k.ch) << k.x;
    EXPECT_EQ(c.At(k.x, 1)->Attr, k.attr) << k.x;
  }
  const auto errors = screens::PixelErrors("\nC.6C1F.\n.C4F1.F");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("(3,0)"), std::string::npos);
  EXPECT_TRUE(screens::PixelErrors("\n..\n..").empty());
  EXPECT_FALSE(c.At(1, 2)->Set);
}

}  // namespace
