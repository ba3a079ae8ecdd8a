// tests/support/output_test.cpp: the output routines and the pause prompt.
#include "support/output.h"

#include "common/door_test.h"
#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/serial_port.h"
#include "kit/terminal_output.h"
#include "platform/console.h"
#include "platform/fake/fake.h"

namespace {

using platform::fake::Fake;
using rqtest::ScreenRow;

// Each colour is a full reset followed by foreground and background, always on black (40).
const std::string kRed = "\x1b[0;31;40m";
const std::string kWhite = "\x1b[0;1;37;40m";
const std::string kBlue = "\x1b[0;34;40m";
const std::string kBlack = "\x1b[0;30;40m";
const std::string kGray = "\x1b[0;37;40m";

// Every test starts with a remote door set up by StartRemoteDoor.
class OutputTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    rqtest::StartRemoteDoor();
  }
};

TEST_F(OutputTest, NewLinesWithZeroOrLessWritesNothing) {
  support::NewLines(0);
  support::NewLines(-3);
  EXPECT_EQ(Fake.LineOutput, "");
  EXPECT_EQ(platform::WhereY(), 1);
  support::NewLines(2);
  // Each line break is written in gray and then the previous colour is set again. Here that colour
  // was gray already, giving gray, CR LF, gray for each of the two lines.
  EXPECT_EQ(Fake.LineOutput, kGray + "\r\n" + kGray + kGray + "\r\n" + kGray);
  EXPECT_EQ(platform::WhereY(), 3);
}

TEST_F(OutputTest, RepeatCutsAt255AndWritesNothingForNoCount) {
  kit::DoorInfo.AnsiEnabled = false;
  // 200 copies of "ab" would make 400 characters. Output stops at 255, an odd count, so it ends in
  // the middle of a pair with "ababa".
  support::PrintRepeat("ab", 200);
  EXPECT_EQ(Fake.LineOutput.size(), 255u);
  EXPECT_EQ(Fake.LineOutput.substr(250), "ababa");
  Fake.LineOutput.clear();
  support::PrintRepeat("ab", 0);
  support::PrintRepeat("ab", -1);
  EXPECT_EQ(Fake.LineOutput, "");
  support::PrintLnRepeat("\xC4", 3);
  EXPECT_EQ(Fake.LineOutput, "\xC4\xC4\xC4\r\n");
  Fake.LineOutput.clear();
  // A count of 0 still writes the line break.
  support::PrintLnRepeat("=", 0);
  EXPECT_EQ(Fake.LineOutput, "\r\n");
}

TEST_F(OutputTest, PrintAndPrintLn) {
  kit::ColYellow();
  // Yellow is set and then the record is cleared, so only Print's output is checked. The final
  // sequence is yellow, set again after PrintLn's gray line break.
  Fake.LineOutput.clear();
  support::Print("ab");
  support::PrintLn("cd");
  EXPECT_EQ(Fake.LineOutput, "abcd" + kGray + "\r\n\x1b[0;1;33;40m");
  EXPECT_EQ(ScreenRow(1).substr(0, 5), "abcd ");
}

TEST_F(OutputTest, ClearScreenClearsInWhite) {
  platform::WriteText("junk");
  support::ClearScreen();
  // White is set before the clear, so every cleared cell takes attribute 15.
  EXPECT_EQ(Fake.LineOutput, kWhite + "\x1b[2J\x1b[H");
  EXPECT_EQ(platform::GetTextAttr(), 15);
  EXPECT_EQ(ScreenRow(1), std::string(80, ' '));
  EXPECT_EQ(platform::CellAttr(1, 1), 15);
}

TEST_F(OutputTest, PauseDrawsThePromptWaitsAndWipesIt) {
  platform::GotoXY(1, 5);
  kit::ColYellow();
  Fake.LineOutput.clear();
  platform::fake::CallerSends("x", 2000);
  support::Pause();
  // The prompt is 13 characters long. In black, the cursor goes back to its start and writes 13
  // blanks, followed by a gray line break. The text colour ends as white, not the yellow set
  // before the call.
  EXPECT_EQ(Fake.LineOutput, kRed + "[" + kWhite + "\xFE" + kRed + "] " + kBlue + "PAUSE" + kRed + " [" + kWhite +
                                 "\xFE" + kRed + "]" + kBlack + "\x1b[5;1H" + std::string(13, ' ') + kGray +
                                 "\r\n" + kBlack + kWhite);
  // The prompt's cells hold invisible blanks; output goes on below them.
  EXPECT_EQ(ScreenRow(5).substr(0, 14), std::string(14, ' '));
  // Attribute 0 is black on black, so the blanks are invisible.
  EXPECT_EQ(platform::CellAttr(1, 5), 0);
  EXPECT_EQ(platform::CellAttr(13, 5), 0);
  EXPECT_EQ(platform::WhereX(), 1);
  EXPECT_EQ(platform::WhereY(), 6);
  EXPECT_EQ(platform::GetTextAttr(), 15);
  // The key that ended the pause was taken from the input.
  EXPECT_TRUE(Fake.LineInput.empty());
}

TEST_F(OutputTest, PauseWithoutAnsiLeavesThePromptStanding) {
  kit::DoorInfo.AnsiEnabled = false;
  platform::GotoXY(1, 5);
  platform::fake::CallerSends("x");
  support::Pause();
  // Without cursor moves, the 13 blanks follow the prompt instead of covering it. Row 5 therefore
  // shows the prompt followed by blanks.
  EXPECT_EQ(Fake.LineOutput, "[\xFE] PAUSE [\xFE]" + std::string(13, ' ') + "\r\n");
  EXPECT_EQ(ScreenRow(5).substr(0, 27), "[\xFE] PAUSE [\xFE]" + std::string(14, ' '));
  EXPECT_EQ(platform::WhereY(), 6);
}

}  // namespace
