// tests/kit/ansi_interpreter_test.cpp: the local ANSI interpreter on the cell buffer.
#include "kit/ansi_interpreter.h"

#include "common/door_test.h"
#include "kit/terminal_output.h"
#include "platform/console.h"

namespace {

using rqtest::ScreenRow;

// Each test starts on an 80-column screen with the window limited to rows 1 to 23. Every cell
// holds a dot, so an erase shows as spaces. Rows 24 and 25 reveal anything that spilled outside
// the window.
class AnsiInterpreterTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    platform::ConsoleStartScreen();
    platform::Window(1, 1, 80, 23);
    // Dots everywhere, so that every erased cell shows.
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) platform::SetCell(x, y, '.', 7);
  }
  // Bytes go one at a time through LocalAnsiChar, so an escape sequence is assembled across calls
  // exactly as it would be from a stream.
  static void Feed(std::string_view text) {
    for (char ch : text) kit::LocalAnsiChar(static_cast<uint8_t>(ch));
  }
};

// Positions are window-relative. startAttr is applied before feeding, and attr is the whole
// attribute byte expected afterwards.
struct Case {
  const char* what;
  int startX, startY;
  uint8_t startAttr;
  std::string_view input;
  int x, y;          // window-relative cursor afterwards
  uint8_t attr;      // text attribute afterwards
  std::string_view row;  // the start row's first columns afterwards ("" = not checked)
};

// Worked attributes: from 7, ESC [1;33;44m gives bright 8 plus yellow 6 plus blue background 1
// shifted to the high nibble (16), so 30. ESC [0;5;1;31;40m resets to 7, then sets blink 128,
// bright 8 and red 4 on black 0, giving 140.
const Case kCases[] = {
    {"ESC [ J does nothing", 7, 5, 7, "\x1b[J", 7, 5, 7, "........"},
    {"ESC [ 0 J does nothing", 7, 5, 7, "\x1b[0J", 7, 5, 7, "........"},
    {"ESC [ 255 D goes to column 1", 40, 5, 7, "\x1b[255D", 1, 5, 7, ""},
    {"ESC [ 3 D stops at column 1", 2, 5, 7, "\x1b[3D", 1, 5, 7, ""},
    {"ESC [ 0 D does not move", 9, 5, 7, "\x1b[0D", 9, 5, 7, ""},
    {"ESC [ 5 A up", 9, 8, 7, "\x1b[5A", 9, 3, 7, ""},
    {"ESC [ 50 A stops at row 1", 9, 8, 7, "\x1b[50A", 9, 1, 7, ""},
    {"ESC [ 50 B stops at the window's last row", 9, 8, 7, "\x1b[50B", 9, 23, 7, ""},
    {"ESC [ 99 C stops at column 80", 9, 8, 7, "\x1b[99C", 80, 8, 7, ""},
    {"ESC [ A, B, C, D move one step", 9, 8, 7, "\x1b[A\x1b[A\x1b[B\x1b[C\x1b[C\x1b[C\x1b[D", 11, 7, 7, ""},
    {"ESC [ A stays on row 1", 9, 1, 7, "\x1b[A", 9, 1, 7, ""},
    {"ESC [ B stays on row 23", 9, 23, 7, "\x1b[B", 9, 23, 7, ""},
    {"ESC [ C stays in column 80", 80, 4, 7, "\x1b[C", 80, 4, 7, ""},
    {"ESC [ D stays in column 1", 1, 4, 7, "\x1b[D", 1, 4, 7, ""},
    {"ESC [ 10 ; 5 H", 3, 3, 7, "\x1b[10;5H", 5, 10, 7, ""},
    {"ESC [ 10 ; 5 f", 3, 3, 7, "\x1b[10;5f", 5, 10, 7, ""},
    {"ESC [ 10 H goes to column 1", 3, 3, 7, "\x1b[10H", 1, 10, 7, ""},
    {"ESC [ 10 ; H does nothing", 3, 3, 7, "\x1b[10;H", 3, 3, 7, ""},
    {"ESC [ 30 ; 1 H is outside the window", 3, 3, 7, "\x1b[30;1H", 3, 3, 7, ""},
    {"ESC [ 2 ; 3 ; 9 H ignores the third", 3, 3, 7, "\x1b[2;3;9H", 3, 2, 7, ""},
    {"ESC [ H goes home", 30, 9, 7, "\x1b[H", 1, 1, 7, ""},
    {"ESC [ ; 5 H drops the sequence, shows 5H", 3, 4, 7, "\x1b[;5H", 5, 4, 7, "..5H...."},
    {"ESC [ 1 ; 33 ; 44 m from 7", 3, 3, 7, "\x1b[1;33;44m", 3, 3, 30, ""},
    {"ESC [ 0 ; 5 ; 1 ; 31 ; 40 m", 3, 3, 0x1F, "\x1b[0;5;1;31;40m", 3, 3, 140, ""},
    {"ESC [ 7 m changes nothing", 3, 3, 0x1E, "\x1b[7m", 3, 3, 0x1E, ""},
    {"ESC [ 4 m changes nothing", 3, 3, 0x1E, "\x1b[4m", 3, 3, 0x1E, ""},
    {"ESC [ m gives 7", 3, 3, 0x9E, "\x1b[m", 3, 3, 7, ""},
    {"ESC [ 1 ; m: the empty parameter is 0", 3, 3, 0x1E, "\x1b[1;m", 3, 3, 7, ""},
    {"ESC [ 32 m keeps bright and background", 3, 3, 0x9E, "\x1b[32m", 3, 3, 0x9A, ""},
    {"ESC [ 46 m keeps foreground and blink", 3, 3, 0x9E, "\x1b[46m", 3, 3, 0xBE, ""},
    {"ESC [ 0 K does nothing", 4, 2, 7, "\x1b[0K", 4, 2, 7, "........"},
    {"ESC [ K clears to the end of the line", 4, 2, 7, "\x1b[K", 4, 2, 7, "...     "},
    {"ESC [ 1 s does nothing", 4, 2, 7, "\x1b[1s\x1b[5;5H\x1b[u", 1, 1, 7, ""},
    {"ESC [ u before any ESC [ s", 9, 9, 7, "\x1b[u", 1, 1, 7, ""},
    {"ESC [ s then ESC [ u", 9, 9, 7, "\x1b[s\x1b[20;70H\x1b[u", 9, 9, 7, ""},
    {"ESC [ x drops the sequence", 4, 2, 7, "\x1b[xy", 5, 2, 7, "...y...."},
    {"ESC [ 5 x does nothing", 4, 2, 7, "\x1b[5xy", 5, 2, 7, "...y...."},
    {"ESC x shows the ESC glyph and x", 1, 2, 7, "\x1bx", 3, 2, 7, "\x1bx......"},
    {"ESC ESC [ A shows one ESC and moves up", 1, 2, 7, "\x1b\x1b[A", 2, 1, 7, "\x1b......."},
    {"ESC BS draws the BS glyph", 1, 2, 7, "\x1b\b", 3, 2, 7, "\x1b\b......"},
    {"TAB in column 1", 1, 2, 7, "\t", 9, 2, 7, "        ."},
    {"TAB in column 8", 8, 2, 7, "\t", 9, 2, 7, "....... ."},
    {"TAB in column 9", 9, 2, 7, "\t", 17, 2, 7, "........        ."},
    {"BS in column 1", 1, 2, 7, "\b", 1, 2, 7, "........"},
    {"BS in column 5", 5, 2, 7, "\b", 4, 2, 7, "... ...."},
    {"DEL in column 5", 5, 2, 7, "\x7f", 4, 2, 7, "... ...."},
    {"NUL is ignored", 5, 2, 7, std::string_view("\0", 1), 5, 2, 7, "........"},
    {"CR and LF act", 5, 2, 7, "ab\r\nc", 2, 3, 7, "....ab.."},
    {"FF clears the window", 5, 2, 7, "\f", 1, 1, 7, "        "},
};

TEST_F(AnsiInterpreterTest, EveryRowOfTheTables) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Interpreter state is cleared per case so a buffered sequence or saved cursor cannot leak
    // into the next row. The "ESC [ u before any ESC [ s" row relies on this to land at 1,1.
    kit::AnsiInterpreter = {};
    platform::GotoXY(c.startX, c.startY);
    platform::SetTextAttr(c.startAttr);
    Feed(c.input);
    EXPECT_EQ(platform::WhereX(), c.x);
    EXPECT_EQ(platform::WhereY(), c.y);
    EXPECT_EQ(platform::GetTextAttr(), c.attr);
    // Every case, including sequences that are dropped or ignored, must leave the escape buffer
    // empty.
    EXPECT_TRUE(kit::AnsiInterpreter.EscapeBuffer.empty());
    if (!c.row.empty()) {
      EXPECT_EQ(ScreenRow(c.startY).substr(0, c.row.size()), c.row);
    }
    // Put the dots back for the next case.
    for (int y = 1; y <= 23; ++y)
      for (int x = 1; x <= 80; ++x) platform::SetCell(x, y, '.', 7);
  }
}

// ESC [2J blanks only rows 1 to 23, in the current attribute 0x1E, and homes the cursor. Rows 24
// and 25 keep their dots.
TEST_F(AnsiInterpreterTest, ClearScreenClearsOnlyTheWindow) {
  platform::GotoXY(30, 12);
  platform::SetTextAttr(0x1E);
  Feed("\x1b[2J");
  EXPECT_EQ(platform::WhereX(), 1);
  EXPECT_EQ(platform::WhereY(), 1);
  EXPECT_EQ(ScreenRow(1), std::string(80, ' '));
  EXPECT_EQ(ScreenRow(23), std::string(80, ' '));
  EXPECT_EQ(platform::CellAttr(80, 23), 0x1E);
  EXPECT_EQ(ScreenRow(24), std::string(80, '.'));
  EXPECT_EQ(ScreenRow(25), std::string(80, '.'));
}

// From column 76 the next tab stop, 81, lies past column 80. The tab therefore blanks columns 76
// to 80 and wraps to column 1 of the next row.
TEST_F(AnsiInterpreterTest, TabAtTheEndOfTheLineWrapsToColumnOne) {
  platform::GotoXY(76, 4);
  Feed("\t");
  EXPECT_EQ(platform::WhereX(), 1);
  EXPECT_EQ(platform::WhereY(), 5);
  EXPECT_EQ(ScreenRow(4).substr(75), "     ");
}

// 0;1;33;44 yields 0x1E (blue background 1, bright yellow 0x0E); 0;37;40 yields 0x07.
TEST_F(AnsiInterpreterTest, TextIsDrawnInTheAttributeTheCodesSet) {
  Feed("\x1b[0;1;33;44mA\x1b[0;37;40mB");
  EXPECT_EQ(platform::CellChar(1, 1), 'A');
  EXPECT_EQ(platform::CellAttr(1, 1), 0x1E);
  EXPECT_EQ(platform::CellAttr(2, 1), 0x07);
}

// LocalWrite keeps an unfinished sequence in the escape buffer between writes. The second write
// completes ESC [1;31m, giving bright red 0x0C. The x before it has already moved the cursor to
// column 2.
TEST_F(AnsiInterpreterTest, ASequenceSplitOverTwoWritesContinues) {
  kit::LocalWrite("x\x1b[1");
  EXPECT_EQ(kit::AnsiInterpreter.EscapeBuffer, "\x1b[1");
  kit::LocalWrite(";31m");
  EXPECT_EQ(platform::GetTextAttr(), 0x0C);
  EXPECT_EQ(platform::WhereX(), 2);
}

// The code AnsiColorCode produces for each of the 256 attributes must reproduce that attribute
// when fed back through the interpreter. Starting from attr XOR 0x5A makes the start differ from
// the target in several bits, so a code that leaves bits unchanged fails.
TEST_F(AnsiInterpreterTest, TheCodeOfEveryAttributeSetsExactlyThatAttribute) {
  for (int attr = 0; attr < 256; ++attr) {
    platform::SetTextAttr(static_cast<uint8_t>(attr ^ 0x5A));
    kit::LocalWrite(kit::AnsiColorCode(static_cast<uint16_t>(attr)));
    ASSERT_EQ(platform::GetTextAttr(), attr);
  }
}

// The escape buffer stops growing at 255 characters and the surplus semicolons are dropped. The
// 5;7 already held still completes as a move to row 5, column 7 when H arrives.
TEST_F(AnsiInterpreterTest, ParametersBeyond255CharactersAreDropped) {
  Feed("\x1b[5;7");
  Feed(std::string(300, ';'));
  EXPECT_EQ(kit::AnsiInterpreter.EscapeBuffer.size(), 255u);
  Feed("H");
  EXPECT_EQ(platform::WhereX(), 7);
  EXPECT_EQ(platform::WhereY(), 5);
  EXPECT_TRUE(kit::AnsiInterpreter.EscapeBuffer.empty());
}

// TakeNumber strips the leading digits from the string and returns their value wrapped to 16 bits.
// 40000 becomes 40000 - 65536 = -25536, and 65536 becomes 0. With no leading digit it returns 0
// and leaves the text as it was.
TEST(TakeNumberTest, TakesTheLeadingDigitsIn16BitArithmetic) {
  struct {
    std::string text;
    int16_t value;
    std::string rest;
  } const cases[] = {
      {"10;5H", 10, ";5H"}, {";5H", 0, ";5H"}, {"", 0, ""}, {"007m", 7, "m"},
      {"65536", 0, ""},     {"40000", -25536, ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(kit::TakeNumber(text), c.value) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
  // The slash and colon sit immediately below and above the digits in ASCII, so they check both
  // ends of the range.
  EXPECT_TRUE(kit::IsDigitChar('0'));
  EXPECT_TRUE(kit::IsDigitChar('9'));
  EXPECT_FALSE(kit::IsDigitChar('/'));
  EXPECT_FALSE(kit::IsDigitChar(':'));
}

}  // namespace
