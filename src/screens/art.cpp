// screens/art.cpp: the canvas painters and the encoder of the fixed screens.
#include "screens/art.h"

#include "kit/ansi_codes.h"
#include "platform/cp437.h"
#include "support/output.h"

namespace screens {

namespace {

// Decodes one UTF-8 code point at pos and moves pos past it.
uint32_t NextCodePoint(std::string_view s, size_t& pos) {
  // Needs pos < s.size(). A lead of 0xF0 or more takes three continuation bytes, 0xE0 or more two,
  // any other non-ASCII byte one: E2 94 80 gives 2, then 0x94, then 0x2500.
  const auto b0 = static_cast<uint8_t>(s[pos++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
  // 0x3F >> extra keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07.
  uint32_t cp = b0 & (0x3Fu >> extra);
  while (extra-- > 0 && pos < s.size()) cp = (cp << 6) | (static_cast<uint8_t>(s[pos++]) & 0x3Fu);
  return cp;
}

// Splits a raw-string grid into rows; the line break right after the opening
// quote is not a row.
std::vector<std::string_view> GridRows(std::string_view grid) {
  std::vector<std::string_view> rows;
  if (!grid.empty() && grid.front() == '\n') grid.remove_prefix(1);
  size_t start = 0;
  while (start <= grid.size()) {
    size_t end = grid.find('\n', start);
    if (end == std::string_view::npos) {
      // Empty inner rows stay, so later rows keep their places; a break at the very end adds no
      // row.
      if (start < grid.size()) rows.push_back(grid.substr(start));
      break;
    }
    rows.push_back(grid.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

// A hex digit in either case gives 0-15; anything else, '.' and blanks included, gives -1.
int ColourDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The background is cut to 0-7, so bit 7 (blink) is never set; Attr(14, 1) is 0x1E.
uint8_t Attr(int fg, int bg) { return static_cast<uint8_t>(((bg & 7) << 4) | (fg & 15)); }

constexpr uint8_t kUpperHalf = 0xDF, kLowerHalf = 0xDC, kFullBlock = 0xDB;
constexpr uint8_t kLeftHalf = 0xDD, kRightHalf = 0xDE;

// What a pair of pixels shows: -1 when it cannot be shown.
bool PixelCell(int top, int bottom, uint8_t& ch, uint8_t& attr) {
  // False only when both pixels are empty, which leaves the cell alone; otherwise an empty half
  // counts as black.
  if (top < 0 && bottom < 0) return false;
  if (top < 0) top = 0;
  if (bottom < 0) bottom = 0;
  if (top == bottom) {
    ch = top == 0 ? ' ' : kFullBlock;
    attr = Attr(top, 0);
    return true;
  }
  // The background holds only 0-7, so the darker half becomes it: top 4 over bottom 14 gives a
  // lower half block with attribute 0x4E.
  if (bottom < 8) {
    ch = kUpperHalf;
    attr = Attr(top, bottom);
  } else if (top < 8) {
    ch = kLowerHalf;
    attr = Attr(bottom, top);
  } else {
    ch = '?';
    attr = Attr(top, 0);
  }
  return true;
}

// Past the grid, or past the end of a short row, counts as empty, like '.'.
int PixelAt(const std::vector<std::string_view>& rows, size_t r, size_t c) {
  if (r >= rows.size() || c >= rows[r].size()) return -1;
  return ColourDigit(rows[r][c]);
}

// The end of a picture: colours reset, cursor at the start of its line.
const std::string kEnd = kit::Sgr("0") + std::string(kit::kCursorToLineStart);
const std::string kUp(kit::kCursorUp);
const std::string kSave(kit::kSaveCursor);
const std::string kRestore(kit::kRestoreCursor);

// One indivisible bit of a row: its bytes and the cursor column after it.
struct Token {
  // A colour change and its character share one token, so a split between pieces never separates
  // them.
  std::string Bytes;
  int Start;  // the cursor column before it
};

// The tokens that draw the set cells of one row, starting at `column` with
// the attribute `attr` (updated).
std::vector<Token> RowTokens(const Canvas& canvas, int y, int column, int& attr) {
  std::vector<Token> tokens;
  for (int x = 1; x <= kArtColumns; ++x) {
    const Cell* cell = canvas.At(x, y);
    if (!cell->Set) continue;
    // A gap of unset cells becomes one CursorForward: set cells at 1 and 5 give the cell at 1,
    // then forward 3 from column 2, then the cell at 5.
    if (x != column) tokens.push_back({kit::CursorForward(x - column), column});
    // attr is what the terminal last received, carried in from earlier rows by the caller.
    std::string bytes = kit::AnsiColorChange(attr, cell->Attr);
    attr = cell->Attr;
    bytes.push_back(static_cast<char>(cell->Ch));
    tokens.push_back({bytes, x});
    column = x + 1;
  }
  return tokens;
}

bool RowEmpty(const Canvas& canvas, int y) {
  for (int x = 1; x <= kArtColumns; ++x)
    if (canvas.At(x, y)->Set) return false;
  return true;
}

}  // namespace

// Row-major: (79, 23) is index 22 * 79 + 78 = 1816, the last of 1817; a position outside the
// canvas gives nullptr.
Cell* Canvas::At(int x, int y) {
  if (x < 1 || x > kArtColumns || y < 1 || y > kArtRows) return nullptr;
  return &Cells[static_cast<size_t>((y - 1) * kArtColumns + (x - 1))];
}

const Cell* Canvas::At(int x, int y) const {
  if (x < 1 || x > kArtColumns || y < 1 || y > kArtRows) return nullptr;
  return &Cells[static_cast<size_t>((y - 1) * kArtColumns + (x - 1))];
}

uint8_t Cp437FromCodePoint(uint32_t codePoint) {
  // Printable ASCII maps to itself; every other code point goes to the CP437 table, with '?' where
  // it has none.
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<uint8_t>(codePoint);
  uint8_t b = '?';
  if (!platform::UnicodeToCp437High(static_cast<char32_t>(codePoint), b)) return '?';
  return b;
}

std::string Cp437(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) out.push_back(static_cast<char>(Cp437FromCodePoint(NextCodePoint(utf8, pos))));
  return out;
}

void PutCell(Canvas& canvas, int x, int y, uint8_t ch, int fg, int bg) {
  // Cells outside the canvas are dropped; a later call overwrites an earlier one, so paint order
  // is the layering.
  if (Cell* cell = canvas.At(x, y)) *cell = {ch, Attr(fg, bg), true};
}

void PutText(Canvas& canvas, int x, int y, std::string_view text, int fg, int bg) {
  for (char c : text) PutCell(canvas, x++, y, static_cast<uint8_t>(c), fg, bg);
}

void PutUtf8(Canvas& canvas, int x, int y, std::string_view utf8, int fg, int bg) {
  PutText(canvas, x, y, Cp437(utf8), fg, bg);
}

void FillRect(Canvas& canvas, int left, int top, int right, int bottom, uint8_t ch, int fg, int bg) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) PutCell(canvas, x, y, ch, fg, bg);
}

void PaintGlyphs(Canvas& canvas, int left, int top, std::string_view glyphs, std::string_view fg,
                 std::string_view bg) {
  const auto glyphRows = GridRows(glyphs);
  const auto fgRows = GridRows(fg);
  const auto bgRows = GridRows(bg);
  for (size_t r = 0; r < glyphRows.size(); ++r) {
    std::string_view row = glyphRows[r];
    size_t pos = 0;
    // c counts code points and pos counts bytes, so multi-byte glyphs line up with the ASCII
    // colour grids.
    for (size_t c = 0; pos < row.size(); ++c) {
      const uint8_t ch = Cp437FromCodePoint(NextCodePoint(row, pos));
      const char f = r < fgRows.size() && c < fgRows[r].size() ? fgRows[r][c] : ' ';
      const char b = r < bgRows.size() && c < bgRows[r].size() ? bgRows[r][c] : ' ';
      if (f == ' ' && b == ' ') continue;
      const int fc = f == ' ' ? 7 : ColourDigit(f);
      const int bc = b == ' ' ? 0 : ColourDigit(b);
      PutCell(canvas, left + static_cast<int>(c), top + static_cast<int>(r), ch, fc, bc);
    }
  }
}

void PaintMono(Canvas& canvas, int left, int top, std::string_view glyphs, int fg, int bg) {
  const auto rows = GridRows(glyphs);
  for (size_t r = 0; r < rows.size(); ++r) {
    // The row is converted first, so c is a cell index rather than a byte offset; a glyph CP437
    // lacks is painted as '?'.
    const std::string text = Cp437(rows[r]);
    for (size_t c = 0; c < text.size(); ++c)
      if (text[c] != ' ')
        PutCell(canvas, left + static_cast<int>(c), top + static_cast<int>(r), static_cast<uint8_t>(text[c]), fg, bg);
  }
}

void PaintPixels(Canvas& canvas, int left, int top, std::string_view pixels) {
  const auto rows = GridRows(pixels);
  // Pixel rows r and r + 1 make screen row top + r / 2; an odd last row pairs with nothing, which
  // reads as black.
  for (size_t r = 0; r < rows.size(); r += 2) {
    const size_t width = std::max(rows[r].size(), r + 1 < rows.size() ? rows[r + 1].size() : 0);
    for (size_t c = 0; c < width; ++c) {
      uint8_t ch = ' ', attr = 0;
      // Example: '111.111' under '1111111' gives, at column 3, an upper half in colour 1 on black.
      if (!PixelCell(PixelAt(rows, r, c), PixelAt(rows, r + 1, c), ch, attr)) continue;
      PutCell(canvas, left + static_cast<int>(c), top + static_cast<int>(r / 2), ch, attr & 15, attr >> 4);
    }
  }
}

std::vector<std::string> PixelErrors(std::string_view pixels) {
  std::vector<std::string> errors;
  const auto rows = GridRows(pixels);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] != '.' && ColourDigit(rows[r][c]) < 0)
        errors.push_back("bad pixel (" + std::to_string(c) + "," + std::to_string(r) + ")");
  // Second pass, in cell coordinates: two different bright colours in one cell.
  for (size_t r = 0; r < rows.size(); r += 2) {
    const size_t width = std::max(rows[r].size(), r + 1 < rows.size() ? rows[r + 1].size() : 0);
    for (size_t c = 0; c < width; ++c) {
      uint8_t ch = ' ', attr = 0;
      if (PixelCell(PixelAt(rows, r, c), PixelAt(rows, r + 1, c), ch, attr) && ch == '?')
        errors.push_back("two bright colours in cell (" + std::to_string(c) + "," + std::to_string(r / 2) + ")");
    }
  }
  return errors;
}

void PaintLattice(Canvas& canvas, int left, int top, int right, int bottom, Lattice style) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      // In Dark, (x + y) % 4 repeats every four diagonals: (1, 1) and (1, 2) are dark gray, (1, 3)
      // and (1, 4) blue.
      if (style == Lattice::Blue) {
        PutCell(canvas, x, y, 0xCE, kit::kBlack, kit::kBlue);
      } else {
        // Diagonal bands of blue and dark gray, like light falling on a grille.
        PutCell(canvas, x, y, 0xCE, (x + y) % 4 < 2 ? kit::kBlue : kit::kDarkGray, kit::kBlack);
      }
    }
}

void PaintSignBoard(Canvas& canvas, int left, int top, int right, int bottom, Lattice style) {
  PutCell(canvas, left, top, ' ', kit::kLightGray, kit::kLightGray);
  FillRect(canvas, left + 1, top, right - 1, top, kLowerHalf, kit::kDarkGray, kit::kLightGray);
  PutCell(canvas, right, top, ' ', kit::kLightGray, kit::kLightGray);
  for (int y = top + 1; y < bottom; ++y) {
    PutCell(canvas, left, y, ' ', kit::kLightGray, kit::kLightGray);
    PutCell(canvas, left + 1, y, kLeftHalf, kit::kDarkGray, kit::kLightGray);
    PutCell(canvas, right - 1, y, kRightHalf, kit::kDarkGray, kit::kLightGray);
    PutCell(canvas, right, y, ' ', kit::kLightGray, kit::kLightGray);
  }
  PutCell(canvas, left, bottom, ' ', kit::kLightGray, kit::kLightGray);
  FillRect(canvas, left + 1, bottom, right - 1, bottom, kUpperHalf, kit::kDarkGray, kit::kLightGray);
  PutCell(canvas, right, bottom, ' ', kit::kLightGray, kit::kLightGray);
  // The lattice fills what the frame leaves: for 27-79 by 2-19 that is columns 29-77, rows 3-18.
  PaintLattice(canvas, left + 2, top + 1, right - 2, bottom - 1, style);
}

namespace {

// The inside is painted first, then the border on background 3: light on the top and left edges
// and the top-left and bottom-left corners, dark on the rest.
void PaintBox(Canvas& canvas, int left, int top, int right, int bottom, int light, int dark) {
  FillRect(canvas, left + 1, top + 1, right - 1, bottom - 1, ' ', kit::kBlack, kit::kCyan);
  PutCell(canvas, left, top, 0xDA, light, 3);
  FillRect(canvas, left + 1, top, right - 1, top, 0xC4, light, 3);
  PutCell(canvas, right, top, 0xBF, dark, 3);
  FillRect(canvas, left, top + 1, left, bottom - 1, 0xB3, light, 3);
  FillRect(canvas, right, top + 1, right, bottom - 1, 0xB3, dark, 3);
  PutCell(canvas, left, bottom, 0xC0, light, 3);
  FillRect(canvas, left + 1, bottom, right - 1, bottom, 0xC4, dark, 3);
  PutCell(canvas, right, bottom, 0xD9, dark, 3);
}

}  // namespace

void PaintRaisedBox(Canvas& canvas, int left, int top, int right, int bottom) {
  PaintBox(canvas, left, top, right, bottom, kit::kLightCyan, kit::kBlack);
}

void PaintSunkenBox(Canvas& canvas, int left, int top, int right, int bottom) {
  PaintBox(canvas, left, top, right, bottom, kit::kBlack, kit::kLightCyan);
}

std::vector<std::string> EncodeRows(const Canvas& canvas, int firstRow, int lastRow) {
  std::vector<std::string> pieces;
  // attr starts at -1, an attribute no cell has, and carries across rows because the terminal
  // keeps its colour over line breaks.
  int attr = -1;
  for (int y = firstRow; y <= lastRow; ++y) {
    const bool last = y == lastRow;
    // Cursor up cannot move from row 1, so on row 1 the piece saves the cursor instead and the
    // next piece restores it.
    const std::string& join = y == 1 ? kSave : kUp;
    std::string piece;
    for (const Token& token : RowTokens(canvas, y, 1, attr)) {
      // Room is kept for the longer of the join and kEnd, whichever will close this piece.
      if (piece.size() + token.Bytes.size() + std::max(join.size(), kEnd.size()) > kMaxPiece) {
        piece += join;
        pieces.push_back(piece);
        // The line break of PrintLn has brought the cursor to column 1 of the
        // next row (save/restore) or of this row (cursor up).
        piece.clear();
        if (y == 1) {
          piece = kRestore;
        }
        // Going forward token.Start - 1 from column 1 reaches the token's own column: a token at
        // 40 needs forward 39.
        if (y != 1 && token.Start > 1) piece = kit::CursorForward(token.Start - 1);
      }
      piece += token.Bytes;
    }
    // Every other row's piece, even an empty one, ends with PrintLn's line break, which reaches
    // the next row.
    if (last) piece += kEnd;
    pieces.push_back(piece);
  }
  return pieces;
}

std::vector<std::string> EncodeAbsolute(const Canvas& canvas) {
  std::vector<std::string> pieces;
  int attr = -1;
  std::string piece;
  int lastRow = 0;
  // The line break after a piece must not scroll: on the window's last row
  // the piece first steps up a row (the line break brings the cursor back).
  auto lineBreakSafe = [](int row) { return row == kArtRows ? kUp : std::string(); };
  for (int y = 1; y <= kArtRows; ++y) {
    if (RowEmpty(canvas, y)) continue;
    std::vector<Token> tokens;
    tokens.push_back({kit::CursorTo(1, y), 0});  // Start 0: a row start
    for (Token& t : RowTokens(canvas, y, 1, attr)) tokens.push_back(std::move(t));
    for (const Token& token : tokens) {
      if (piece.size() + token.Bytes.size() + kSave.size() + kUp.size() > kMaxPiece) {
        const bool rowStart = token.Start == 0;
        // At a row start the next piece opens with its own cursor position, so only the row the
        // cursor is on, lastRow, is guarded.
        if (rowStart) {
          piece += lineBreakSafe(lastRow);
        } else {
          // On row 23: save, move up to row 22, the line break returns to row 23, and the restore
          // goes back to the saved place.
          piece += kSave + lineBreakSafe(y);
        }
        pieces.push_back(piece);
        piece = rowStart ? "" : kRestore;
      }
      piece += token.Bytes;
    }
    lastRow = y;
  }
  if (lastRow == 0) return {};
  const std::string tail = kit::CursorTo(1, 23) + kEnd;
  // If the tail does not fit, the piece is closed, guarded for the cursor's row, and the tail goes
  // alone.
  if (piece.size() + tail.size() > kMaxPiece) {
    pieces.push_back(piece + lineBreakSafe(lastRow));
    piece.clear();
  }
  pieces.push_back(piece + tail);
  return pieces;
}

// No line break follows the last piece, so the cursor stays where that piece leaves it; an empty
// list sends nothing.
void SendPieces(const std::vector<std::string>& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i + 1 < pieces.size()) {
      support::PrintLn(pieces[i]);
    } else {
      support::Print(pieces[i]);
    }
  }
}

}  // namespace screens
