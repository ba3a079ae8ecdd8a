// tests/kit/sysop_keys_test.cpp: the sysop's function keys, both chats, ANSI
// detection, the shell and the repaint of the caller's screen afterwards.
#include "kit/sysop_keys.h"

#include <filesystem>
#include <functional>

#include "common/door_test.h"
#include "kit/ansi_interpreter.h"
#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/serial_port.h"
#include "kit/status_line.h"
#include "kit/terminal_output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace {

using platform::fake::Fake;
using rqtest::ScreenRow;

const std::string kF6{'\0', '\x40'};
const std::string kF7{'\0', '\x41'};
const std::string kF9{'\0', '\x43'};
const std::string kF10{'\0', '\x44'};
const std::string kHome{'\0', '\x47'};
const std::string kAltD{'\0', '\x20'};
const std::string kEsc = "\x1b";

class SysopKeysTest : public rqtest::DoorTest {
 protected:
  // The door as DoorInit leaves it: rows 1-23 for the door, the status line
  // below, a caller at baud (0: a local logon).
  // The sysop has turned the shell key on (ROPEQUEST_SHELL=1), so that the
  // shell tests below reach it; ShellKeyDoesNothingUnlessAllowed covers the
  // other cases.
  void StartDoor(int32_t baud, bool ansi = true) {
    platform::fake::SetEnv("ROPEQUEST_SHELL", "1");
    kit::DoorInfo.UserName = "Ann Caller";
    kit::DoorInfo.BaudRate = baud;
    kit::DoorInfo.AnsiEnabled = ansi;
    kit::DoorInfo.MinutesAllowed = 60;
    if (baud != 0) {
      kit::ComOpen(1);
      ASSERT_TRUE(kit::SerialPort.PortOpen);
    }
    const platform::TimeOfDay now = platform::GetTime();
    kit::DoorStartTime = {now.Hour, now.Minute, now.Second};
    platform::ConsoleStartScreen();
    platform::SetTextAttr(7);
    platform::ClrScr();
    platform::Window(1, 1, 80, 23);
    kit::UpdateStatusLine(true);
  }

  // A game screen with colours on several rows, the cursor left at (15, 5)
  // in light red on blue.
  void DrawGameScreen() {
    kit::DoorClearScreen();
    kit::DoorGotoXY(1, 1);
    kit::DoorSetColor(14, 0);
    kit::DoorWrite("RopeQuest board");
    kit::DoorGotoXY(30, 12);
    kit::DoorSetColor(10, 4);
    kit::DoorWrite("_ _ _ E _");
    kit::DoorGotoXY(1, 23);
    kit::DoorSetColor(11, 0);
    kit::DoorWrite(std::string(78, '-'));
    kit::DoorGotoXY(10, 5);
    kit::DoorSetColor(12, 1);
    kit::DoorWrite("Guess");
  }

  struct Picture {
    std::string Rows[23];
    std::string Attrs[23];
  };
  static Picture TakePicture() {
    Picture p;
    for (int y = 1; y <= 23; ++y) {
      p.Rows[y - 1] = ScreenRow(y);
      for (int x = 1; x <= 80; ++x) p.Attrs[y - 1].push_back(static_cast<char>(platform::CellAttr(x, y)));
    }
    return p;
  }
  static void ExpectSamePicture(const Picture& a, const Picture& b) {
    // Row 23 is repainted to column 78 only, so that nothing scrolls.
    for (int y = 0; y < 23; ++y) {
      const size_t n = y == 22 ? 78 : 80;
      EXPECT_EQ(a.Rows[y].substr(0, n), b.Rows[y].substr(0, n)) << "row " << y + 1;
      EXPECT_EQ(a.Attrs[y].substr(0, n), b.Attrs[y].substr(0, n)) << "attributes of row " << y + 1;
    }
  }
  // What the caller's terminal shows: everything sent so far, run through
  // an ANSI terminal of the same size as the door's window.
  static Picture CallersPicture() {
    platform::ConsoleReset();
    platform::ConsoleStartScreen();
    platform::Window(1, 1, 80, 23);
    kit::AnsiInterpreter = {};
    kit::LocalWrite(Fake.LineOutput);
    return TakePicture();
  }
};

// The shell's saved copy of the screen, as the shell action sees it: rows of
// 80 cells, a character byte and an attribute byte each.
uint8_t SavedChar(int x, int y) {
  return kit::SysopKeys.ShellScreenSave[static_cast<size_t>(((y - 1) * 80 + x - 1) * 2)];
}
uint8_t SavedAttr(int x, int y) {
  return kit::SysopKeys.ShellScreenSave[static_cast<size_t>(((y - 1) * 80 + x - 1) * 2 + 1)];
}
// Columns 1 to n of row y of the saved copy.
std::string SavedText(int y, int n = 80) {
  std::string r;
  for (int x = 1; x <= n; ++x) r.push_back(static_cast<char>(SavedChar(x, y)));
  return r;
}

// ---- function keys ----

TEST_F(SysopKeysTest, OrdinaryKeysPassAndUnknownExtendedKeysDoNothing) {
  StartDoor(2400);
  platform::fake::TypeKeys(std::string("a\r", 2) + std::string{'\0', '\x3B'});
  EXPECT_EQ(kit::ReadLocalKey(), 'a');
  EXPECT_EQ(kit::ReadLocalKey(), '\r');
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_EQ(kit::DoorInfo.MinutesAllowed, 60);
  EXPECT_EQ(Fake.LineOutput, "");
}

TEST_F(SysopKeysTest, F7ThreeTimesGivesFifteenMinutesShownAtOnceAndF6Takes) {
  StartDoor(2400);
  platform::fake::TypeKeys(kF7 + kF7 + kF7);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_EQ(kit::DoorInfo.MinutesAllowed, 75);
  EXPECT_EQ(ScreenRow(25).substr(65, 14), "Time Left : 75");
  kit::DoorInfo.MinutesAllowed = 1;
  platform::fake::TypeKeys(kF6);
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_EQ(kit::DoorInfo.MinutesAllowed, -4);
  EXPECT_EQ(ScreenRow(25).substr(65, 14), "Time Left : -4");
  EXPECT_EQ(Fake.LineOutput, "");  // the caller sees nothing of it
}

TEST_F(SysopKeysTest, HomeTogglesTheHelpRows) {
  StartDoor(0);
  platform::fake::TypeKeys(kHome);
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_TRUE(kit::StatusLine.StatusHelpMode);
  EXPECT_EQ(ScreenRow(24).substr(1, 19), "[F6] Take 5 Minutes");
  EXPECT_EQ(ScreenRow(25).substr(29, 15), "[F10] Chat Mode");
  platform::fake::TypeKeys(kHome);
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_FALSE(kit::StatusLine.StatusHelpMode);
  EXPECT_EQ(ScreenRow(24).substr(1, 11), "Ann Caller ");
  EXPECT_EQ(ScreenRow(24).find("Take 5"), std::string::npos);  // cleared first
}

TEST_F(SysopKeysTest, F9EndsTheDoorWithCodeZero) {
  StartDoor(2400);
  platform::fake::TypeKeys(kF9);
  EXPECT_EQ(rqtest::ExitCodeOf([] { kit::ReadLocalKey(); }), 0);
}

TEST_F(SysopKeysTest, AFunctionKeyInDoorReadKeyIsNotPassedOn) {
  StartDoor(2400);
  platform::fake::TypeKeys(kF7);
  platform::fake::CallerSends("x", 5000);
  EXPECT_EQ(kit::DoorReadKey(), 'x');
  EXPECT_EQ(kit::DoorInfo.MinutesAllowed, 65);
}

// ---- split-screen chat ----

TEST_F(SysopKeysTest, SplitChatDrawsItsBarAndGivesEachSideItsHalf) {
  StartDoor(2400);
  platform::fake::TypeKeys(kF10 + "Hello", 0);
  // The caller's ESC is just a character; Ctrl-L is ignored from either side.
  platform::fake::CallerSends("H\fi\x1b" "there\r", 1000);
  platform::fake::TypeKeys("\r\fOK", 2000);
  platform::fake::CallerSends("!", 3000);
  platform::fake::TypeKeys(kEsc, 4000);

  EXPECT_EQ(kit::ReadLocalKey(), 0);  // F10: the whole chat runs inside
  EXPECT_FALSE(kit::SysopKeys.InChat);

  const std::string& out = Fake.LineOutput;
  const std::string bar = "\f\x1b[11;1H\x1b[0;1;33;40m" + std::string(80, '\xCD') + "\x1b[11;33H[\x1b[0;1;32;40m Chat Mode " +
                          "\x1b[0;1;33;40m]\x1b[1;1H\x1b[0;1;37;40m";
  ASSERT_EQ(out.substr(0, bar.size()), bar);
  // The sysop's first key: colour and place of the sysop's half, then the text.
  EXPECT_NE(out.find("\x1b[0;1;37;40m\x1b[1;1HHello"), std::string::npos);
  EXPECT_NE(out.find("\x1b[0;1;36;40m\x1b[12;1HHi\x1b" "there\x1b[13;1H"), std::string::npos);
  EXPECT_NE(out.find("\x1b[0;1;37;40m\x1b[1;6H\x1b[2;1HOK"), std::string::npos);
  EXPECT_NE(out.find("\x1b[0;1;36;40m\x1b[13;1H!"), std::string::npos);
}

TEST_F(SysopKeysTest, SplitChatLocalScreenRowsAndColours) {
  StartDoor(2400);
  kit::SysopKeys.InChat = true;  // run the chat's steps directly below
  platform::fake::TypeKeys(kF10);
  EXPECT_EQ(kit::ReadLocalKey(), 0);  // a second F10 during chat does nothing
  EXPECT_EQ(Fake.LineOutput, "");

  kit::SysopKeys.InChat = false;
  platform::fake::TypeKeys(kF10 + "Hello");
  platform::fake::CallerSends("Hi", 1000);
  // Alt+D inside the chat: the shell's saved copy shows the chat as it
  // stood, and the chat goes on after the shell until ESC.
  platform::fake::TypeKeys(kAltD + "!", 1500);
  platform::fake::TypeKeys(kEsc, 2000);
  bool inspected = false;
  Fake.ShellAction = [&] {
    inspected = true;
    EXPECT_EQ(SavedChar(1, 1), 'H');
    EXPECT_EQ(SavedAttr(1, 1), 0x0F);
    EXPECT_EQ(SavedChar(1, 12), 'H');
    EXPECT_EQ(SavedChar(2, 12), 'i');
    EXPECT_EQ(SavedAttr(1, 12), 0x0B);
    EXPECT_EQ(SavedChar(1, 11), 0xCD);
    EXPECT_EQ(SavedAttr(1, 11), 0x0E);
    EXPECT_EQ(SavedChar(33, 11), '[');
    EXPECT_EQ(SavedChar(35, 11), 'C');
    EXPECT_EQ(SavedAttr(35, 11), 0x0A);
    EXPECT_EQ(SavedChar(45, 11), ']');
    EXPECT_EQ(SavedChar(80, 11), 0xCD);
  };
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_TRUE(inspected);
  EXPECT_EQ(Fake.ShellRuns, 1);
  // Back in the chat after the shell: the "!" went to the sysop's half.
  EXPECT_NE(Fake.LineOutput.find("\x1b[1;6H!"), std::string::npos);
  EXPECT_FALSE(kit::SysopKeys.InChat);
}

TEST_F(SysopKeysTest, SplitChatWrapsAtColumn80) {
  StartDoor(2400);
  // Fifteen "word " fill columns 1-75, "abcd" columns 76-79.
  std::string line;
  while (line.size() < 75) line += "word ";
  line += "abcd";  // columns 76-79
  ASSERT_EQ(line.size(), 79u);
  std::string noBlanks(79, 'x');
  // Alt+D before ESC lets the test look at the chat screen the shell saves.
  platform::fake::TypeKeys(kF10 + line + "e" + "\r" + noBlanks + "y" + "\r" + std::string(78, 'z') + " q" + kAltD +
                           kEsc);
  bool inspected = false;
  Fake.ShellAction = [&] {
    inspected = true;
    // With blanks: the last word moves down with the new character.
    EXPECT_EQ(SavedText(1), line.substr(0, 75) + std::string(5, ' '));
    EXPECT_EQ(SavedText(2).substr(0, 6), "abcde ");
    // Without: a plain break, the new character alone on the next row.
    EXPECT_EQ(SavedText(3), noBlanks + " ");
    EXPECT_EQ(SavedText(4).substr(0, 2), "y ");
    // A blank typed at column 79 breaks the line and is not written.
    EXPECT_EQ(SavedText(5), std::string(78, 'z') + "  ");
    EXPECT_EQ(SavedText(6).substr(0, 2), "q ");
  };
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_TRUE(inspected);
  // The erasing travels to the caller as backspace-blank-backspace: the
  // blank at 75 and "abcd" after it, five groups.
  std::string erase;
  for (int i = 0; i < 5; ++i) erase += "\b \b";
  EXPECT_NE(Fake.LineOutput.find(line + erase + "\x1b[2;1Habcde"), std::string::npos);
}

TEST_F(SysopKeysTest, TheEleventhLineScrollsRows7To10ToTheTop) {
  StartDoor(2400);
  std::string keys = kF10;
  for (int i = 1; i <= 11; ++i) keys += "L" + std::to_string(i) + (i < 11 ? "\r" : "");
  keys += kAltD + kEsc;
  platform::fake::TypeKeys(kF10);
  platform::fake::CallerSends("caller");
  platform::fake::TypeKeys(keys.substr(2), 100);
  bool inspected = false;
  Fake.ShellAction = [&] {
    inspected = true;
    EXPECT_EQ(SavedText(1, 4), "L7  ");
    EXPECT_EQ(SavedText(2, 4), "L8  ");
    EXPECT_EQ(SavedText(3, 4), "L9  ");
    EXPECT_EQ(SavedText(4, 4), "L10 ");
    EXPECT_EQ(SavedText(5, 4), "L11 ");
    for (int y = 6; y <= 10; ++y) EXPECT_EQ(SavedText(y, 80), std::string(80, ' ')) << y;
    EXPECT_EQ(SavedAttr(1, 1), 0x0F);
    EXPECT_EQ(SavedText(11, 1), "\xCD");  // the bar stays
    EXPECT_EQ(SavedText(12, 6), "caller");  // the caller's half is untouched
  };
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_TRUE(inspected);
  // The scroll sent to the caller: clear the ten rows, then the four saved rows.
  std::string clear = "\x1b[1;1H";
  for (int i = 0; i < 10; ++i) clear += "\x1b[K\x1b[0;37;40m\r\n\x1b[0;1;37;40m";
  clear += "\x1b[1;1H\x1b[0;1;37;40mL7" + std::string(78, ' ');
  EXPECT_NE(Fake.LineOutput.find(clear), std::string::npos);
}

TEST_F(SysopKeysTest, TheCallersHalfScrollsRows18To21) {
  StartDoor(2400);
  std::string bytes;
  for (int i = 1; i <= 11; ++i) bytes += "C" + std::to_string(i) + (i < 11 ? "\r" : "");
  platform::fake::TypeKeys(kF10);
  platform::fake::CallerSends(bytes, 100);
  platform::fake::TypeKeys(kAltD + kEsc, 1000);
  bool inspected = false;
  Fake.ShellAction = [&] {
    inspected = true;
    EXPECT_EQ(SavedText(12, 4), "C7  ");
    EXPECT_EQ(SavedText(15, 4), "C10 ");
    EXPECT_EQ(SavedText(16, 4), "C11 ");
    EXPECT_EQ(SavedText(17, 4), "    ");
    EXPECT_EQ(SavedText(21, 4), "    ");
    EXPECT_EQ(SavedAttr(1, 12), 0x0B);
  };
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_TRUE(inspected);
}

TEST_F(SysopKeysTest, AfterAFunctionKeyTheNextKeyFromEitherSideGoesToTheSysopsHalf) {
  StartDoor(2400);
  platform::fake::TypeKeys(kF10 + kF7);
  platform::fake::CallerSends("c", 1000);
  platform::fake::TypeKeys(kEsc, 2000);
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_EQ(kit::DoorInfo.MinutesAllowed, 65);
  // The caller's "c" was shown in the sysop's half, in white.
  EXPECT_NE(Fake.LineOutput.find("\x1b[0;1;37;40m\x1b[1;1Hc"), std::string::npos);
  EXPECT_EQ(Fake.LineOutput.find("\x1b[12;1Hc"), std::string::npos);
}

TEST_F(SysopKeysTest, ChatRestoresBothScreensCursorAndColours) {
  StartDoor(2400);
  DrawGameScreen();
  const Picture before = TakePicture();
  platform::fake::TypeKeys(kF10 + "Hello there\r\rmore text");
  platform::fake::CallerSends("hi sysop\r", 500);
  platform::fake::TypeKeys(kEsc, 1000);
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  ExpectSamePicture(TakePicture(), before);
  EXPECT_EQ(platform::WhereX(), 15);
  EXPECT_EQ(platform::WhereY(), 5);
  EXPECT_EQ(platform::GetTextAttr(), 0x1C);
  const std::string tail = "\x1b[0;1;31;44m \b\x1b[5;15H";
  EXPECT_EQ(Fake.LineOutput.substr(Fake.LineOutput.size() - tail.size()), tail);
  ExpectSamePicture(CallersPicture(), before);
}

// ---- line chat ----

TEST_F(SysopKeysTest, LineChatForACallerWithoutAnsi) {
  StartDoor(2400, false);
  platform::fake::TypeKeys(kF10);
  // No answer to the cursor-position request: line chat after 3 s.
  platform::fake::TypeKeys("Hi\r", 4000);
  platform::fake::CallerSends("yo\x1b \b!", 5000);
  platform::fake::TypeKeys(kEsc, 6000);
  const uint64_t start = Fake.NowMs;
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  const std::string expected = std::string("\x1b[6n\b \b\b \b\b \b\b \b") + "\r\nChat mode entered..........\r\n\r\n" +
                               "Hi\r\n\r\n" + "yo\x1b \b!" + "\r\nChat mode ended..........\r\n";
  EXPECT_EQ(Fake.LineOutput.substr(0, expected.size()), expected);
  EXPECT_GE(Fake.NowMs - start, 7000u);  // the 1 s pause at the end
  // Then the repaint: a form feed (no ANSI) and the saved rows, no colour codes.
  EXPECT_EQ(Fake.LineOutput.substr(expected.size(), 1), "\f");
  EXPECT_EQ(Fake.LineOutput.find("\x1b[0"), std::string::npos);
}

TEST_F(SysopKeysTest, LineChatKeepsTheStatusLineClockGoing) {
  StartDoor(2400, false);
  platform::fake::TypeKeys(kF10);
  // After two and a bit minutes of chat the sysop looks (through the shell's
  // saved screen): the status line counts the minutes without a key read.
  platform::fake::TypeKeys(kAltD + kEsc, 130000);
  std::string status;
  Fake.ShellAction = [&] { status = ScreenRow(24); };
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_EQ(status.substr(65, 14), "Time On  :   2");
}

TEST_F(SysopKeysTest, LineChatMovesTheLastWordToTheNextLineAtColumn80) {
  StartDoor(2400, false);
  std::string text;
  while (text.size() < 75) text += "abcd ";
  text += "wxyz";  // columns 76-79
  platform::GotoXY(1, 3);
  kit::DoorWrite(text);
  ASSERT_EQ(platform::WhereX(), 80);
  Fake.LineOutput.clear();
  kit::ChatPutChar('Q');
  EXPECT_EQ(ScreenRow(3), text.substr(0, 75) + std::string(5, ' '));
  EXPECT_EQ(ScreenRow(4).substr(0, 7), "wxyzQ  ");
  EXPECT_EQ(platform::WhereX(), 6);
  EXPECT_EQ(Fake.LineOutput, "\b \b\b \b\b \b\b \b \r\nwxyzQ");
  // No blank in columns 2-79 (column 1 does not count): just written.
  platform::GotoXY(1, 6);
  kit::DoorWrite(" " + std::string(78, 'n'));
  kit::ChatPutChar('R');
  EXPECT_EQ(ScreenRow(6), " " + std::string(78, 'n') + "R");
  EXPECT_EQ(platform::WhereY(), 7);
  // Anywhere before column 80 the character is just written.
  platform::GotoXY(40, 8);
  kit::ChatPutChar('S');
  EXPECT_EQ(platform::CellChar(40, 8), 'S');
}

TEST_F(SysopKeysTest, LineChatEndsTheDoorSilentlyOnCarrierLoss) {
  StartDoor(1200, false);
  platform::fake::TypeKeys(kF10);
  // No ANSI answer within 6 s: line chat. The sysop then drops to the
  // shell, during which the caller hangs up.
  platform::fake::TypeKeys(kAltD, 7000);
  Fake.ShellAction = [] { Fake.Carrier = false; };
  size_t sentAtShell = 0;
  EXPECT_EQ(rqtest::ExitCodeOf([&] { kit::ReadLocalKey(); }), 0);
  EXPECT_EQ(Fake.ShellRuns, 1);
  sentAtShell = Fake.LineOutput.find("Your sysop has dropped");
  ASSERT_NE(sentAtShell, std::string::npos);
  EXPECT_EQ(Fake.LineOutput.find("Loss of Carrier"), std::string::npos);
  EXPECT_EQ(Fake.LineOutput.find("Chat mode ended"), std::string::npos);
}

TEST_F(SysopKeysTest, SplitChatEndsTheDoorAsCarrierLossWhenTheCallerHangsUp) {
  StartDoor(2400);
  platform::fake::TypeKeys(kF10 + kAltD);
  Fake.ShellAction = [] { Fake.Carrier = false; };
  EXPECT_EQ(rqtest::ExitCodeOf([] { kit::ReadLocalKey(); }), 0);
  EXPECT_NE(Fake.LineOutput.find("Loss of Carrier Detected!  Returning to BBS!"), std::string::npos);
}

// ---- ANSI detection ----

TEST_F(SysopKeysTest, DetectAnsiWaitsLongerAtLowRates) {
  struct {
    int32_t baud;
    std::string answer;
    uint64_t answerAt;
    bool ansi;
    uint64_t minMs, maxMs;
  } const kCases[] = {
      {1200, "", 0, false, 5800, 6100},                // no answer: 6 s
      {2400, "", 0, false, 2800, 3100},                // no answer: 3 s
      {1200, "\x1b[12;40R", 4000, true, 4000, 5200},   // answer after 4 s, then 1 s of quiet
      {2400, "\x1b[12;40R", 4000, false, 2800, 3100},  // too late at 2400
      {2400, "X[12;40R", 500, false, 400, 700},        // anything but ESC is no ANSI
      {9600, "\x1b[1;1R", 100, true, 100, 1300},
  };
  for (const auto& c : kCases) {
    rqtest::ResetAllRecords();
    StartDoor(c.baud, false);
    platform::fake::CallerSends("stale");  // typed before the request: discarded
    if (!c.answer.empty()) platform::fake::CallerSends(c.answer, c.answerAt);
    const uint64_t start = Fake.NowMs;
    SCOPED_TRACE(std::to_string(c.baud) + " answer " + c.answer);
    EXPECT_EQ(kit::DetectAnsi(), c.ansi);
    EXPECT_EQ(Fake.LineOutput, "\x1b[6n\b \b\b \b\b \b\b \b");
    EXPECT_GE(Fake.NowMs - start, c.minMs);
    EXPECT_LE(Fake.NowMs - start, c.maxMs);
    if (c.ansi) {
      EXPECT_FALSE(kit::ComCharReady());  // the answer is swallowed
    }
  }
}

TEST_F(SysopKeysTest, DetectAnsiTimesOutWhileALocalKeyWaits) {
  StartDoor(2400, false);
  platform::fake::TypeKeys("k");
  const uint64_t start = Fake.NowMs;
  EXPECT_FALSE(kit::DetectAnsi());
  EXPECT_GE(Fake.NowMs - start, 2800u);
  EXPECT_LE(Fake.NowMs - start, 3100u);
  EXPECT_TRUE(platform::KeyPressed());  // still there for the next key read
}

TEST_F(SysopKeysTest, DetectAnsiIsTrueForALocalLogonWithoutSending) {
  StartDoor(0, false);
  const uint64_t start = Fake.NowMs;
  EXPECT_TRUE(kit::DetectAnsi());
  EXPECT_EQ(Fake.LineOutput, "");
  EXPECT_EQ(Fake.NowMs, start);
}

TEST_F(SysopKeysTest, DetectAnsiEndsTheDoorSilentlyOnCarrierLoss) {
  StartDoor(2400, false);
  Fake.Carrier = false;
  EXPECT_EQ(rqtest::ExitCodeOf([] { kit::DetectAnsi(); }), 0);
  EXPECT_EQ(Fake.LineOutput.find("Loss of Carrier"), std::string::npos);
}

// ---- shell ----

TEST_F(SysopKeysTest, ShellKeyDoesNothingUnlessAllowed) {
  struct {
    const char* name;
    const char* setting;   // ROPEQUEST_SHELL
    bool localTerminal;    // standard input is a terminal
    bool callerOnStdio;    // that terminal is the caller's line
    bool shell;
  } const kCases[] = {
      {"not set", nullptr, true, false, false},
      {"set to 0", "0", true, false, false},
      {"set to yes", "yes", true, false, false},
      {"set, no terminal", "1", false, false, false},
      {"set, the terminal is the caller's", "1", true, true, false},
      {"set, the sysop's own terminal", "1", true, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    rqtest::ResetAllRecords();
    Fake.LocalTerminal = c.localTerminal;
    Fake.LineOnStandardIo = c.callerOnStdio;
    StartDoor(2400);
    Fake.Env.clear();
    if (c.setting != nullptr) platform::fake::SetEnv("ROPEQUEST_SHELL", c.setting);
    const size_t sentBefore = Fake.LineOutput.size();
    platform::fake::TypeKeys(kAltD);
    EXPECT_EQ(kit::ReadLocalKey(), 0);
    EXPECT_EQ(Fake.ShellRuns, c.shell ? 1 : 0);
    // Without the shell the caller is not told of one either.
    const bool told = Fake.LineOutput.find("Your sysop has dropped to DOS", sentBefore) != std::string::npos;
    EXPECT_EQ(told, c.shell);
  }
}

TEST_F(SysopKeysTest, ShellTellsTheCallerRestoresDirectoryAndRepaints) {
  StartDoor(2400);
  DrawGameScreen();
  const Picture before = TakePicture();
  const std::string home = std::filesystem::current_path().string();
  std::filesystem::create_directory("elsewhere");
  std::string shellSaw;
  Fake.ShellAction = [&] {
    shellSaw = ScreenRow(1);
    EXPECT_EQ(platform::CellAttr(1, 1), 7);
    std::filesystem::current_path("elsewhere");
  };
  const size_t sentBefore = Fake.LineOutput.size();
  platform::fake::TypeKeys(kAltD);
  EXPECT_EQ(kit::ReadLocalKey(), 0);
  EXPECT_EQ(Fake.ShellRuns, 1);
  EXPECT_EQ(shellSaw.substr(0, 36), "Type EXIT to return to the door.....");
  EXPECT_EQ(std::filesystem::current_path().string(), home);
  const std::string told = Fake.LineOutput.substr(sentBefore);
  const std::string message =
      "\x1b[0;1;33;40m\x1b[0;37;40m\r\n\x1b[0;1;33;40mYour sysop has dropped to DOS.....\x1b[0;37;40m\r\n";
  EXPECT_EQ(told.substr(0, message.size()), message);
  ExpectSamePicture(TakePicture(), before);
  EXPECT_EQ(platform::WhereX(), 15);
  EXPECT_EQ(platform::WhereY(), 5);
  EXPECT_EQ(platform::GetTextAttr(), 0x1C);
  ExpectSamePicture(CallersPicture(), before);
}

TEST_F(SysopKeysTest, ADirectoryThatCannotBeRestoredIsAFatalError) {
  StartDoor(0);
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  Fake.ShellAction = [] {
    std::filesystem::current_path("..");
    std::filesystem::remove("gone");
  };
  platform::fake::TypeKeys(kAltD);
  EXPECT_EQ(rqtest::ExitCodeOf([] { kit::ReadLocalKey(); }), 3);
  std::filesystem::current_path(dir_);
}

TEST_F(SysopKeysTest, RepaintSendsRows1To23WithColourChangesOnly) {
  StartDoor(2400);
  platform::SetCell(1, 1, 'A', 0x07);
  platform::SetCell(2, 1, 'B', 0x07);
  platform::SetCell(3, 1, 'C', 0x1E);
  platform::SetCell(80, 23, 'Z', 0x07);
  platform::SetCell(1, 24, 'S', 0x70);
  std::array<uint8_t, platform::kScreenBytes> copy{};
  kit::SaveScreenRect(1, 1, 80, 25, copy);
  Fake.LineOutput.clear();
  kit::RepaintFromSave(copy);
  const std::string& out = Fake.LineOutput;
  const std::string start = "\x1b[0;37;40mAB\x1b[0;1;33;44mC\x1b[0;37;40m ";
  EXPECT_EQ(out.substr(0, start.size()), start);
  // 80 x 22 + 78 characters and three colour codes; nothing of rows 24-25.
  EXPECT_EQ(out.size(), 80u * 22 + 78 + 10 + 12 + 10);
  EXPECT_EQ(out.find('Z'), std::string::npos);
  EXPECT_EQ(out.find('S'), std::string::npos);

  kit::DoorInfo.AnsiEnabled = false;
  Fake.LineOutput.clear();
  kit::RepaintFromSave(copy);
  EXPECT_EQ(Fake.LineOutput.size(), 80u * 22 + 78);
  EXPECT_EQ(Fake.LineOutput.substr(0, 4), "ABC ");
}

}  // namespace
