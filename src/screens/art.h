// screens/art.h: how the fixed screens are authored and sent.
//
// A screen is painted onto a Canvas (79 x 23 cells, nothing ever in column 80
// or below row 23) from readable sources: glyph grids written in UTF-8 box and
// block characters with a matching colour grid, pixel grids that become half
// blocks, and a few drawing helpers for the recurring signboards and boxes.
// The encoder then turns the canvas into the pieces that travel to the caller:
// texts of at most 255 characters written with PrintLn, the last with Print,
// using only SGR 0/1/30-37/40-47, cursor up, cursor forward, cursor position,
// save/restore and the closing cursor back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace screens {

constexpr int kArtColumns = 79;
constexpr int kArtRows = 23;
constexpr size_t kMaxPiece = 255;

struct Cell {
  uint8_t Ch = ' ';
  uint8_t Attr = 0;  // background * 16 + foreground, never blinking
  bool Set = false;  // false: the cell is left alone (skipped with a cursor move)
};

struct Canvas {
  std::array<Cell, kArtColumns * kArtRows> Cells{};
  // (x, y) 1-based; positions outside the canvas are ignored by the painters.
  Cell* At(int x, int y);
  const Cell* At(int x, int y) const;
};

// The CP437 byte of one Unicode code point ('?' when CP437 has none).
uint8_t Cp437FromCodePoint(uint32_t codePoint);
// A UTF-8 text turned into CP437 bytes.
std::string Cp437(std::string_view utf8);

void PutCell(Canvas& canvas, int x, int y, uint8_t ch, int fg, int bg);
// A CP437 text from (x, y) in one colour.
void PutText(Canvas& canvas, int x, int y, std::string_view text, int fg, int bg);
// A UTF-8 text from (x, y) in one colour.
void PutUtf8(Canvas& canvas, int x, int y, std::string_view utf8, int fg, int bg);
void FillRect(Canvas& canvas, int left, int top, int right, int bottom, uint8_t ch, int fg, int bg);

// A glyph grid: rows of UTF-8 characters (a raw string, first line break
// ignored) with a foreground grid and a background grid of the same shape,
// one character per cell: "0"-"9", "A"-"F" for the 16 colours (backgrounds
// 0-7). A cell whose foreground and background are both blank is left alone;
// a blank foreground means light gray, a blank background black.
void PaintGlyphs(Canvas& canvas, int left, int top, std::string_view glyphs, std::string_view fg,
                 std::string_view bg);

// A glyph grid in one colour; its blanks are left alone.
void PaintMono(Canvas& canvas, int left, int top, std::string_view glyphs, int fg, int bg);

// A pixel grid: one character per pixel, two pixel rows per screen row, "0"-"F"
// a colour and "." nothing. Each pair becomes a full block, a half block or a
// blank; a half with nothing in it shows black. Two different bright colours
// in one cell cannot be shown and are an authoring error (see PixelErrors).
void PaintPixels(Canvas& canvas, int left, int top, std::string_view pixels);
// Cells of a pixel grid that cannot be shown, as "(x,y)" texts; empty when the
// grid is sound. Used by the tests to keep the art honest.
std::vector<std::string> PixelErrors(std::string_view pixels);

enum class Lattice { Dark, Blue };
// A "╬" lattice: blue and dark gray on black (Dark) or black on blue (Blue).
void PaintLattice(Canvas& canvas, int left, int top, int right, int bottom, Lattice style);
// The light gray signboard: a top edge of dark gray lower half blocks, a left
// edge of a light gray blank and "▌", a right edge of "▐" and a light gray
// blank, a bottom edge of upper half blocks, and the lattice inside.
void PaintSignBoard(Canvas& canvas, int left, int top, int right, int bottom, Lattice style);
// A cyan box, raised (light cyan top and left, black right and bottom) or
// sunken (the other way round), border on the rectangle given, inside cyan.
void PaintRaisedBox(Canvas& canvas, int left, int top, int right, int bottom);
void PaintSunkenBox(Canvas& canvas, int left, int top, int right, int bottom);

// The pieces of a screen drawn row by row: the cursor starts at column 1 of
// firstRow and every piece but the last ends with a line break, so that row
// after row is reached; the last piece ends on lastRow with "␛[0m␛[255D".
std::vector<std::string> EncodeRows(const Canvas& canvas, int firstRow, int lastRow);
// The pieces of a picture whose rows are each reached by cursor position, for
// drawing over a screen that is already there (the figure stages); it ends at
// column 1 of row 23 with "␛[0m␛[255D". Nothing at all when the canvas is empty.
std::vector<std::string> EncodeAbsolute(const Canvas& canvas);

// Writes the pieces: PrintLn for all but the last, Print for the last.
void SendPieces(const std::vector<std::string>& pieces);

}  // namespace screens
