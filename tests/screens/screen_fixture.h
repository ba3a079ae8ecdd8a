// tests/screens/screen_fixture.h: a remote caller on the fake line, and ways
// to look at what a screen sent and drew.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/door_test.h"
#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/serial_port.h"
#include "kit/terminal_output.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "screens/art.h"
#include "screens/bulletin.h"
#include "screens/bulletin_sample.h"

namespace rqtest {

class ScreenTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    rqtest::StartRemoteDoor();
  }

  static std::string& Sent() { return platform::fake::Fake.LineOutput; }

  // The caller presses a key for the pause prompt.
  static void KeyForPause() { platform::fake::CallerSends(" "); }

  static uint8_t Ch(int x, int y) { return platform::CellChar(x, y); }
  static uint8_t At(int x, int y) { return platform::CellAttr(x, y); }

  // The text (CP437) at (x, y) in one attribute.
  static void ExpectText(int x, int y, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i) {
      const int cx = x + static_cast<int>(i);
      EXPECT_EQ(Ch(cx, y), static_cast<uint8_t>(text[i])) << "char at (" << cx << "," << y << ") of " << text;
      EXPECT_EQ(At(cx, y), attr) << "attribute at (" << cx << "," << y << ") of " << text;
    }
  }

  // Row y of the local screen from column x1 to x2.
  static std::string RowText(int y, int x1, int x2) { return ScreenRow(y).substr(static_cast<size_t>(x1 - 1), static_cast<size_t>(x2 - x1 + 1)); }

  static void ExpectCursor(int x, int y) {
    EXPECT_EQ(platform::WhereX(), x);
    EXPECT_EQ(platform::WhereY(), y);
  }

  // Column 80 still as the clear left it, and nothing scrolled.
  static void ExpectColumn80UntouchedAndNoScroll() {
    for (int y = 1; y <= 23; ++y) {
      EXPECT_EQ(Ch(80, y), ' ') << "row " << y;
      EXPECT_EQ(At(80, y), 0x0F) << "row " << y;
    }
    EXPECT_EQ(platform::Console.ScrollCount, 0u);
  }

  // Every cell of the canvas on the screen as painted; cells left alone by
  // the canvas still blank.
  static void ExpectCanvas(const screens::Canvas& canvas, int firstRow, int lastRow) {
    int bad = 0;
    for (int y = firstRow; y <= lastRow; ++y)
      for (int x = 1; x <= screens::kArtColumns; ++x) {
        const screens::Cell* cell = canvas.At(x, y);
        if (cell->Set) {
          if (Ch(x, y) != cell->Ch || At(x, y) != cell->Attr) {
            if (++bad < 10) ADD_FAILURE() << "cell (" << x << "," << y << ")";
          }
        } else if (Ch(x, y) != ' ') {
          if (++bad < 10) ADD_FAILURE() << "stray character at (" << x << "," << y << ")";
        }
      }
    EXPECT_EQ(bad, 0);
  }
};

// The art pieces in a stretch of the caller's bytes: the text between the
// PrintLn line breaks (each sent as light gray, CR LF, then the colour before
// it), from just after the clear screen to the closing "␛[0m␛[255D".
inline std::vector<std::string> SplitPieces(const std::string& stream) {
  std::string art = stream;
  const size_t clear = art.find(kit::kAnsiClearScreen);
  if (clear != std::string::npos) art = art.substr(clear + kit::kAnsiClearScreen.size());
  const size_t end = art.find("\x1b[0m\x1b[255D");
  if (end != std::string::npos) art.resize(end + 10);
  std::vector<std::string> pieces;
  size_t start = 0;
  static const std::string kBreak = "\x1b[0;37;40m\r\n";
  for (;;) {
    size_t pos = art.find(kBreak, start);
    std::string piece = art.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
    pieces.push_back(piece);
    if (pos == std::string::npos) break;
    start = pos + kBreak.size();
    // The colour restored after the line break belongs to PrintLn.
    const size_t m = art.find('m', start);
    start = m + 1;
  }
  return pieces;
}

// True when every escape sequence of the piece is one the art may use: SGR
// 0, 1, 30-37, 40-47; cursor up by one; cursor forward; the cursor back by
// 255; cursor position; save and restore.
inline bool OnlyArtSequences(const std::string& piece, std::string* bad = nullptr) {
  auto isNumber = [](const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  };
  size_t pos = 0;
  while ((pos = piece.find('\x1b', pos)) != std::string::npos) {
    const size_t end = piece.find_first_not_of("0123456789;", pos + 2);
    bool ok = pos + 1 < piece.size() && piece[pos + 1] == '[' && end != std::string::npos;
    if (ok) {
      const std::string params = piece.substr(pos + 2, end - pos - 2);
      switch (piece[end]) {
        case 'm': {
          size_t start = 0;
          do {
            const size_t semi = params.find(';', start);
            const std::string p = params.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
            const int n = isNumber(p) && p.size() <= 2 ? std::stoi(p) : -1;
            ok = ok && (n == 0 || n == 1 || (n >= 30 && n <= 37) || (n >= 40 && n <= 47));
            start = semi == std::string::npos ? std::string::npos : semi + 1;
          } while (start != std::string::npos);
          break;
        }
        case 'A': case 's': case 'u': ok = params.empty(); break;
        case 'C': ok = isNumber(params) && params[0] != '0'; break;
        case 'D': ok = params == "255"; break;
        case 'H': {
          const size_t semi = params.find(';');
          ok = semi != std::string::npos && isNumber(params.substr(0, semi)) && isNumber(params.substr(semi + 1));
          break;
        }
        default: ok = false;
      }
    }
    if (!ok) {
      if (bad) *bad = piece.substr(pos, 12);
      return false;
    }
    pos = end + 1;
  }
  return true;
}

}  // namespace rqtest
