// tests/kit/door_init_test.cpp: start-up, the configuration file, the local
// logon and the closing notice, run the way the program runs them.
#include "kit/door_init.h"

#include <filesystem>
#include <fstream>

#include "common/door_test.h"
#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/serial_port.h"
#include "kit/status_line.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using platform::fake::Fake;
using rqtest::ScreenRow;

// The short form of the closing notice, written when the configuration was never loaded: a
// blank-padded empty line, then the second notice line indented by eleven blanks. The start-up
// error cases expect exactly this after their message.
const std::string kShortNotice = "           \r\n           The RopeQuest door has closed.  Come back soon!\r\n";
// Searched for on the local screen and in the long form of the notice, which is written once the
// configuration has been read.
const std::string kNoticeLine1 = "Thanks for playing RopeQuest!  Returning you to the BBS...";
// Tests look for this line in the caller's output and on the local screen to tell whether the
// closing notice was shown at all.
const std::string kNoticeLine2 = "The RopeQuest door has closed.  Come back soon!";

// Each test here starts the door through platform::RunProgram, so the exit handler and its closing
// notice run as in the real program.
class DoorInitTest : public rqtest::DoorTest {
 protected:
  // Binary mode keeps CR LF pairs as written. The stream is a temporary, so it is flushed and
  // closed before the next statement reads the file.
  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // Runs DoorInit as the program does, exit handler included; the exit code.
  static int RunDoor(const std::vector<std::string>& args) {
    // The arguments must be set before RunProgram, because DoorInit reads them as the program's
    // command line.
    platform::fake::SetArgs(args);
    // A start-up error ends the program from inside DoorInit. RunProgram still returns the exit
    // code, which the tests expect to be 0 for such errors.
    return platform::RunProgram([] { kit::DoorInit(); });
  }
  // A DOOR.SYS for a caller on COM1 at 2400 with ANSI, 45 minutes, level 50.
  static void WriteDoorSys() {
    WriteFile("DOOR.SYS",
              "COM1:\r\n2400\r\n8\r\n1\r\nN\r\nY\r\nY\r\nY\r\nC:\\BBS\r\nJoe Caller\r\nSpringfield\r\n"
              "555-1234\r\n555-9999\r\nSECRET\r\n50\r\n12\r\n01/01/94\r\n2700\r\n45\r\nGR\r\n");
  }
  // The row of the local screen that holds text, or 0.
  static int RowWith(const std::string& text) {
    // Rows are searched top-down from 1 to 25 and the first match wins. Row numbers start at 1, so
    // 0 can mean "not on screen".
    for (int y = 1; y <= 25; ++y)
      if (ScreenRow(y).find(text) != std::string::npos) return y;
    return 0;
  }
};

// Every start-up failure writes two bells, the marker byte, a blank, its message and the short
// notice. It leaves ConfigLoaded false, waits 2000 ms once and still exits with code 0.
TEST_F(DoorInitTest, StartUpErrorsWriteTheirMessageAndTheShortNotice) {
  struct {
    const char* what;
    std::vector<std::string> args;
    std::string config;  // door.cfg's bytes; empty: no file
    std::string message;
  } const cases[] = {
      {"no argument", {}, "", "ERROR: Config file name not specified on command line!"},
      {"missing file", {"nofile.cfg"}, "", "ERROR: Unable to open file 'nofile.cfg'!"},
      {"comma in line 5", {"door.cfg"}, "GAP\r\nC:\\BBS\r\nBBS\r\nSysop\r\n19,200\r\n",
       "Error in configuration file 'door.cfg'!"},
      {"unknown type", {"door.cfg"}, "Maximus\r\n\r\n\r\n\r\n0\r\n", "Error in configuration--invalid BBS type 'MAXIMUS'!"},
      {"blank before GAP", {"door.cfg"}, " GAP\r\n", "Error in configuration--invalid BBS type ' GAP'!"},
      {"empty type", {"door.cfg"}, "\r\nC:\\\r\n", "Error in configuration--invalid BBS type ''!"},
  };
  // Each case gets its own trace and a cleared state. A failure then names the case, and no result
  // carries over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rqtest::ResetAllRecords();
    // The file is removed first so that a case with no config bytes really runs without door.cfg,
    // not with the previous case's file.
    std::remove("door.cfg");
    if (!c.config.empty()) WriteFile("door.cfg", c.config);
    EXPECT_EQ(RunDoor(c.args), 0);
    EXPECT_EQ(Fake.PlainOutput, "\a\a\xFE " + c.message + "\r\n" + kShortNotice);
    // Two bells counted by the console match the two \a bytes at the start of the message.
    EXPECT_EQ(platform::Console.BellCount, 2u);
    // The configuration never loaded, which is what selects the short form of the notice over the
    // long one.
    EXPECT_FALSE(kit::ConfigLoaded);
    EXPECT_EQ(Fake.TotalWaitedMs, 2000u);  // the notice's pause
  }
}

TEST_F(DoorInitTest, LineFiveRules) {
  struct {
    const char* what;
    std::string config;
    int32_t lockedBaud;
  } const cases[] = {
      {"19200", "GAP\r\n.\r\nB\r\nS\r\n19200\r\n", 19200},
      {"0", "GAP\r\n.\r\nB\r\nS\r\n0\r\n", 0},
      {"missing line 5", "GAP\r\n.\r\nB\r\nS\r\n", 0},
      {"empty last line", "GAP\r\n.\r\nB\r\nS\r\n\r\n", 0},
      {"empty line 5, number on line 6", "GAP\r\n.\r\nB\r\nS\r\n\r\n9600\r\n", 9600},
      {"blanks and the rest of the line", "GAP\r\n.\r\nB\r\nS\r\n  38400 locked\r\n", 38400},
      {"Ctrl-Z ends the file", "GAP\r\n.\r\nB\r\nS\r\n\x1a" "2400\r\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rqtest::ResetAllRecords();
    WriteFile("door.cfg", c.config);
    WriteDoorSys();
    EXPECT_EQ(RunDoor({"door.cfg"}), 0);
    // The locked rate is kept in DoorInfo even when it is 0.
    EXPECT_EQ(kit::DoorInfo.LockedBaud, c.lockedBaud);
    const std::string locked = "\xFE Serial port locked at: " + std::to_string(c.lockedBaud) + "\r\n";
    // The "Serial port locked at:" line is written only for a non-zero rate, so 0 produces no
    // message.
    EXPECT_EQ(Fake.PlainOutput.find(locked) != std::string::npos, c.lockedBaud != 0);
    // The port runs at the locked rate when there is one.
    EXPECT_EQ(Fake.LineRate, c.lockedBaud != 0 ? c.lockedBaud : 2400);
  }
}

TEST_F(DoorInitTest, DropPathGetsItsBackslash) {
  struct {
    std::string line2, dropPath;
  } const cases[] = {{"C:\\BBS", "C:\\BBS\\"}, {"C:\\BBS\\", "C:\\BBS\\"}, {"", "\\"}};
  for (const auto& c : cases) {
    rqtest::ResetAllRecords();
    // Only five lines are needed. With no DOOR.SYS in the drop path, the reader ends the door
    // after the path has been stored.
    WriteFile("door.cfg", "GAP\r\n" + c.line2 + "\r\nB\r\nS\r\n0\r\n");
    RunDoor({"door.cfg"});  // the drop file is not there: the reader ends the door
    EXPECT_EQ(kit::DoorInfo.DropPath, c.dropPath) << c.line2;
    // The configuration counts as loaded before the drop file is read, so the drop reader's
    // failure leaves ConfigLoaded true.
    EXPECT_TRUE(kit::ConfigLoaded);
  }
}

TEST_F(DoorInitTest, TheKeywordIsComparedInUpperCase) {
  for (const std::string type : {"gap", "Gap", "GAP"}) {
    rqtest::ResetAllRecords();
    WriteFile("door.cfg", type + "\r\n.\r\nMy BBS\r\nThe Sysop\r\n0\r\n");
    WriteDoorSys();
    EXPECT_EQ(RunDoor({"door.cfg"}), 0) << type;
    EXPECT_EQ(kit::DoorInfo.UserName, "Joe Caller") << type;
    EXPECT_EQ(kit::DoorInfo.BbsName, "My BBS");
    EXPECT_EQ(kit::DoorInfo.SysopName, "The Sysop");
  }
}

TEST_F(DoorInitTest, ARemoteStartPreparesTheScreenAndTheLine) {
  WriteFile("door.cfg", "GAP\r\n.\r\nB\r\nS\r\n0\r\n");
  WriteDoorSys();
  // The fake clock is set so that DoorStartTime can be checked against a known hour, minute and
  // second.
  platform::fake::SetClock(1994, 10, 4, 21, 30, 15);
  // The second argument "7" is the IRQ override.
  platform::fake::SetArgs({"door.cfg", "7"});
  platform::RunProgram([] {
    kit::DoorInit();
    EXPECT_EQ(kit::DoorInfo.FirstName, "Joe");
    EXPECT_EQ(kit::DoorInfo.IrqOverride, 7);
    EXPECT_TRUE(kit::SerialPort.PortOpen);
    EXPECT_EQ(Fake.LineRate, 2400);
    EXPECT_EQ(Fake.LineDataBits, 8);
    EXPECT_EQ(Fake.LineStopBits, 1);
    EXPECT_EQ(kit::DoorStartTime.Hour, 21);
    EXPECT_EQ(kit::DoorStartTime.Minute, 30);
    EXPECT_EQ(kit::DoorStartTime.Second, 15);
    EXPECT_TRUE(Fake.ScreenStarted);
    // The window ends at row 23, leaving rows 24 and 25 for the status line.
    EXPECT_EQ(platform::Console.WindowBottom, 23);
    EXPECT_EQ(ScreenRow(1), std::string(80, ' '));
    EXPECT_EQ(ScreenRow(25).substr(51, 6), "(2400)");
    EXPECT_EQ(ScreenRow(25).substr(1, 18), "Security Level: 50");
    EXPECT_EQ(Fake.LineOutput, "");  // nothing of the start-up reaches the caller
  });
  // The closing notice reached the caller, the port was closed and the status
  // rows cleared, the cursor left on row 24.
  EXPECT_NE(Fake.LineOutput.find(kNoticeLine2), std::string::npos);
  EXPECT_NE(Fake.LineOutput.find("\x1b[0;5;1;31;40mRopeQuest"), std::string::npos);
  EXPECT_FALSE(kit::SerialPort.PortOpen);
  // The exit handler closes the port and blanks both status rows.
  EXPECT_EQ(ScreenRow(24), std::string(80, ' '));
  EXPECT_EQ(ScreenRow(25), std::string(80, ' '));
  EXPECT_EQ(platform::Console.CursorY, 24);
  EXPECT_EQ(platform::Console.CursorX, 1);
}

// An override from 0 to 15 is accepted. 16 and -1 are rejected, while non-numeric text such as
// "COM2" is accepted and reads as 0.
TEST_F(DoorInitTest, TheIrqArgument) {
  struct {
    std::string arg;
    bool valid;
    int16_t irq;
  } const cases[] = {{"7", true, 7}, {"0", true, 0}, {"15", true, 15}, {"16", false, 0},
                     {"-1", false, 0}, {"COM2", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    rqtest::ResetAllRecords();
    WriteFile("door.cfg", "GAP\r\n.\r\nB\r\nS\r\n0\r\n");
    WriteDoorSys();
    EXPECT_EQ(RunDoor({"door.cfg", c.arg}), 0);
    // The IRQ error uses the same bell-and-marker form as the other start-up errors.
    const bool error = Fake.PlainOutput.find("\a\a\xFE ERROR: Invalid Nonstandard IRQ!\r\n") != std::string::npos;
    EXPECT_EQ(error, !c.valid);
    // The IRQ is checked after door.cfg was read, so even the rejected cases leave ConfigLoaded
    // true.
    EXPECT_TRUE(kit::ConfigLoaded);
    if (c.valid) {
      EXPECT_EQ(kit::DoorInfo.IrqOverride, c.irq);
    } else {
      // The long form of the notice: the configuration was read.
      EXPECT_NE(Fake.PlainOutput.find("ERROR: Invalid Nonstandard IRQ!\r\n           " + kNoticeLine1 + "\r\n" +
                                      "           " + kNoticeLine2 + "\r\n"),
                std::string::npos);
    }
  }
}

TEST_F(DoorInitTest, LocalLogonAsksForTheNameUntilOneIsTyped) {
  WriteFile("door.cfg", "not a keyword\r\nC:\\DROP\r\nB\r\nS\r\n19200\r\n");
  // Each empty Enter repeats the prompt, so two empty entries followed by a name give three
  // prompts in all.
  platform::fake::TypeKeys("\r\rJoe Sysop\r");
  platform::fake::SetArgs({"door.cfg", "/l"});
  platform::RunProgram([] {
    kit::DoorInit();
    EXPECT_EQ(kit::DoorInfo.UserName, "Joe Sysop");
    EXPECT_EQ(kit::DoorInfo.FirstName, "Joe");
    EXPECT_EQ(kit::DoorInfo.IrqOverride, 0);
    EXPECT_EQ(kit::DoorInfo.BaudRate, 0);
    EXPECT_EQ(kit::DoorInfo.ComPort, 0);
    EXPECT_EQ(kit::DoorInfo.MinutesAllowed, 60);
    EXPECT_TRUE(kit::DoorInfo.AnsiEnabled);
    // The drop path is not given a trailing backslash on a local logon.
    EXPECT_EQ(kit::DoorInfo.DropPath, "C:\\DROP");  // kept as read
    EXPECT_EQ(kit::DoorInfo.LockedBaud, 19200);
    EXPECT_EQ(ScreenRow(24).substr(0, 11), " Joe Sysop ");
    EXPECT_EQ(ScreenRow(25).substr(51, 7), "(LOCAL)");
  });
  EXPECT_EQ(Fake.PlainOutput.substr(0, 103),
            "\xFE Local Logon\r\n\xFE Please enter your name: \r\n\xFE Please enter your name: \r\n"
            "\xFE Please enter your name: \r\n");
  EXPECT_EQ(Fake.PlainOutput.find("locked"), std::string::npos);
  EXPECT_TRUE(kit::ConfigLoaded);
  // The closing notice on the local screen, in its colours.
  const int row = RowWith(kNoticeLine1);
  ASSERT_GT(row, 0);
  EXPECT_EQ(ScreenRow(row).substr(0, 11), std::string(11, ' '));
  // Attributes are sampled at screen columns 12, 31 and 40 of the first notice line and column 12
  // of the second. These are 1-based positions within the eleven-blank indent and the text after
  // it.
  EXPECT_EQ(platform::CellAttr(12, row), 9);
  EXPECT_EQ(platform::CellAttr(12 + 19, row), 140);
  EXPECT_EQ(platform::CellAttr(12 + 28, row), 10);
  EXPECT_EQ(ScreenRow(row + 1).substr(11, kNoticeLine2.size()), kNoticeLine2);
  EXPECT_EQ(platform::CellAttr(12, row + 1), 14);
  // One notice, so one 2000 ms pause.
  EXPECT_EQ(Fake.TotalWaitedMs, 2000u);
}

// The first name is the text before the first blank, or the whole name when it has none. A leading
// blank gives an empty first name.
TEST_F(DoorInitTest, FirstNameIsTheNameUpToItsFirstBlank) {
  struct {
    std::string typed, first;
  } const cases[] = {{"Joe Sysop\r", "Joe"}, {"Cher\r", "Cher"}, {" Joe\r", ""}};
  for (const auto& c : cases) {
    rqtest::ResetAllRecords();
    // A single-line door.cfg is enough here, because a local logon reads no drop file.
    WriteFile("door.cfg", "GAP\r\n");
    platform::fake::TypeKeys(c.typed);
    RunDoor({"door.cfg", "/L"});
    EXPECT_EQ(kit::DoorInfo.FirstName, c.first) << c.typed;
  }
}

// Once carrier is gone, the next DoorReadKey ends the door with its carrier message on row 22. The
// exit handler then writes no notice and waits no time.
TEST_F(DoorInitTest, NoNoticeAfterTheCallerHungUp) {
  WriteFile("door.cfg", "GAP\r\n.\r\nB\r\nS\r\n0\r\n");
  WriteDoorSys();
  platform::fake::SetArgs({"door.cfg"});
  const int code = platform::RunProgram([] {
    kit::DoorInit();
    Fake.Carrier = false;
    kit::DoorReadKey();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Fake.LineOutput.find(kNoticeLine2), std::string::npos);
  EXPECT_EQ(RowWith(kNoticeLine2), 0);
  EXPECT_EQ(RowWith("Loss of Carrier Detected!  Returning to BBS!"), 22);
  EXPECT_EQ(Fake.TotalWaitedMs, 0u);  // neither the notice's pause nor another
}

// A hang-up in a local run ends the door without the notice and without any pause.
TEST_F(DoorInitTest, ALocalRunEndedByASignalEndsQuietly) {
  WriteFile("door.cfg", "GAP\r\n");
  platform::fake::TypeKeys("Joe\r");
  platform::fake::SetArgs({"door.cfg", "/L"});
  const int code = platform::RunProgram([] {
    kit::DoorInit();
    Fake.Hangup = true;
    kit::DoorReadKey();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(RowWith(kNoticeLine2), 0);
  EXPECT_EQ(Fake.TotalWaitedMs, 0u);
}

// RunError(101) ends the program with that code. The handler still shows the notice, and the
// single 2000 ms pause shows it ran only once.
TEST_F(DoorInitTest, AFatalFileErrorStillRunsTheExitHandlerOnce) {
  WriteFile("door.cfg", "GAP\r\n");
  platform::fake::TypeKeys("Joe\r");
  platform::fake::SetArgs({"door.cfg", "/L"});
  const int code = platform::RunProgram([] {
    kit::DoorInit();
    platform::RunError(101);
  });
  EXPECT_EQ(code, 101);
  EXPECT_GT(RowWith(kNoticeLine2), 0);
  EXPECT_EQ(Fake.TotalWaitedMs, 2000u);  // one notice, one pause
}

TEST_F(DoorInitTest, TheSysopsF9EndsTheDoorWithTheNotice) {
  WriteFile("door.cfg", "GAP\r\n");
  platform::fake::TypeKeys("Joe\r");
  platform::fake::SetArgs({"door.cfg", "/L"});
  const int code = platform::RunProgram([] {
    kit::DoorInit();
    // The two bytes are a NUL and the scan code the test name calls F9, typed 5000 ms into the
    // wait.
    platform::fake::TypeKeys(std::string("\0\x43", 2), 5000);
    kit::DoorReadKey();
    // This line is reached only if DoorReadKey returned instead of ending the door.
    ADD_FAILURE() << "F9 did not end the door";
  });
  EXPECT_EQ(code, 0);
  EXPECT_GT(RowWith(kNoticeLine1), 0);
}

TEST_F(DoorInitTest, TheCallerIsPresumedOnStandardIoUntilTheLineOpens) {
  // With the caller on standard input and output (the default line), a
  // start-up error is for the host's log and the caller, not a sysop's screen.
  struct {
    const char* what;
    std::vector<std::string> args;
    const char* com1;  // ROPEQUEST_COM1
    bool headless;
  } const kCases[] = {
      {"default line", {"door.cfg"}, nullptr, true},
      {"stdio named", {"door.cfg"}, "stdio", true},
      {"a device named", {"door.cfg"}, "/dev/ttyUSB0", false},
      {"a socket named", {"door.cfg"}, "fd:5", false},
      {"local logon", {"door.cfg", "/L"}, nullptr, false},
  };
  // Each case clears any DOOR.SYS, so every remote start ends in the drop reader's "not found"
  // message at a known point.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    rqtest::ResetAllRecords();
    std::remove("DOOR.SYS");
    WriteFile("door.cfg", "GAP\r\n.\r\n");
    // ROPEQUEST_COM1 is set only in the cases that name a line. The others rely on the default,
    // standard input and output.
    if (c.com1 != nullptr) platform::fake::SetEnv("ROPEQUEST_COM1", c.com1);
    platform::fake::TypeKeys("Joe\r");
    bool headlessAtStart = false;
    // The callback runs when a key is read, recording whether the screen was headless while the
    // local logon prompted.
    Fake.OnReadKey = [&](uint8_t) { headlessAtStart = Fake.ScreenHeadless; };
    RunDoor(c.args);  // no DOOR.SYS: the reader's message ends a remote start
    // One argument means a remote start. Only there is the headless flag checked after the error;
    // the local logon case checks the flag at its prompt instead.
    if (c.args.size() == 1) {
      EXPECT_NE(Fake.PlainOutput.find("DOOR.SYS not found!"), std::string::npos);
      EXPECT_EQ(Fake.ScreenHeadless, c.headless);
    } else {
      EXPECT_FALSE(headlessAtStart);  // the local logon's prompt is the sysop's
    }
  }
}

TEST_F(DoorInitTest, TheOpenLineDecidesWhereTheCallerIs) {
  for (const bool onStdio : {true, false}) {
    SCOPED_TRACE(onStdio);
    rqtest::ResetAllRecords();
    WriteFile("door.cfg", "GAP\r\n.\r\n");
    WriteDoorSys();
    // The same DOOR.SYS is used twice. Only where the opened line turned out to be decides whether
    // the local screen goes headless.
    Fake.LineOnStandardIo = onStdio;
    platform::fake::SetArgs({"door.cfg"});
    platform::RunProgram([&] {
      kit::DoorInit();
      EXPECT_TRUE(Fake.LineOpen);
      EXPECT_EQ(Fake.ScreenHeadless, onStdio);
    });
  }
}

TEST_F(DoorInitTest, ALocalCallerFromADropFileKeepsTheTerminalAndOpensNoLine) {
  // A local caller (BaudRate 0) whose DOOR.SYS still names COM1: the door's
  // own terminal is the caller's screen; the default line (standard input and
  // output) must not take it.
  WriteFile("door.cfg", "GAP\r\n.\r\n");
  WriteFile("DOOR.SYS", "COM1:\r\n0\r\n8\r\n1\r\nN\r\nY\r\nY\r\nY\r\nC:\\BBS\r\nJoe Sysop\r\n");
  // Even with the line on standard input and output, no line is opened, so the terminal stays the
  // sysop's screen.
  Fake.LineOnStandardIo = true;
  platform::fake::SetArgs({"door.cfg"});
  platform::RunProgram([] {
    kit::DoorInit();
    EXPECT_EQ(kit::DoorInfo.BaudRate, 0);
    EXPECT_EQ(kit::DoorInfo.ComPort, 1);
    EXPECT_FALSE(Fake.LineOpen);
    EXPECT_FALSE(Fake.ScreenHeadless);
  });
}

// A fatal runtime error is written to the fatal output only when the caller is on standard input
// and output.
TEST_F(DoorInitTest, AFatalErrorReachesTheLogAndCallerOfAHeadlessDoor) {
  for (const bool onStdio : {true, false}) {
    SCOPED_TRACE(onStdio);
    rqtest::ResetAllRecords();
    WriteFile("door.cfg", "GAP\r\n.\r\n");
    WriteDoorSys();
    Fake.LineOnStandardIo = onStdio;
    platform::fake::SetArgs({"door.cfg"});
    const int code = platform::RunProgram([] {
      kit::DoorInit();
      platform::RunError(101);
    });
    EXPECT_EQ(code, 101);
    // The message carries the error number and its text, framed by CR LF.
    EXPECT_EQ(Fake.FatalOutput, onStdio ? "\r\nRuntime error 101 (disk write error)\r\n" : "");
  }
}

TEST_F(DoorInitTest, Door32IsABbsType) {
  WriteFile("door.cfg", "door32\r\n.\r\n");
  WriteFile("door32.sys", "2\n-1\n115200\nENiGMA 1/2 BBS\n1\nJoe Caller\nJoey\n20\n30\n1\n2\n");
  platform::fake::SetArgs({"door.cfg"});
  platform::RunProgram([] {
    kit::DoorInit();
    EXPECT_TRUE(kit::ConfigLoaded);
    EXPECT_EQ(kit::DoorInfo.UserName, "Joe Caller");
    EXPECT_EQ(kit::DoorInfo.NodeNumber, 2);
    EXPECT_TRUE(Fake.LineOpen);  // COM1: the default line
    EXPECT_EQ(Fake.LineRate, 115200);
  });
}

TEST_F(DoorInitTest, ALocalDoor32CallerOnAPtyTheDoorLeadsIsTheHostsRemoteCaller) {
  // Synchronet's Standard I/O runs the door on a pty of its own (forkpty)
  // and writes DOOR32.SYS with comm type 0: the caller is on that pty.
  const std::string door32Local = "0\n-1\n38400\nSynchronet\n2\nRope Tester\nRQTester\n50\n239\n1\n1\n";
  const std::string door32Telnet = "2\n-1\n38400\nSynchronet\n2\nRope Tester\nRQTester\n50\n239\n1\n1\n";
  const std::string doorSysLocal = "COM0:\n0\n8\n1\nN\nY\nY\nY\nC:\\BBS\nRope Tester\n";
  struct {
    const char* what;
    const char* type;        // door.cfg line 1
    std::string dropFile;    // door32.sys or door.sys, by type
    bool leads;              // the door leads the session of its terminal
    const char* variable;    // a line setting given, or nullptr
    const char* value;
    bool localLogon;         // "/L" on the command line
    int32_t baudRate;        // DoorInfo.BaudRate afterwards
  } const kCases[] = {
      {"host's pty", "DOOR32", door32Local, true, nullptr, nullptr, false, 115200},
      {"stdio named", "DOOR32", door32Local, true, "ROPEQUEST_COM1", "stdio", false, 115200},
      {"the sysop's terminal", "DOOR32", door32Local, false, nullptr, nullptr, false, 0},
      {"a device named", "DOOR32", door32Local, true, "ROPEQUEST_COM1", "/dev/ttyUSB0", false, 0},
      {"another port's socket named", "DOOR32", door32Local, true, "ROPEQUEST_COM2", "fd:5", false, 0},
      {"local logon", "DOOR32", door32Local, true, nullptr, nullptr, true, 0},
      {"DOOR.SYS that says local", "GAP", doorSysLocal, true, nullptr, nullptr, false, 0},
      {"telnet keeps its rate", "DOOR32", door32Telnet, true, nullptr, nullptr, false, 38400},
  };
  // Both drop file names are removed each time, so a case reads only the file its type selects.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    rqtest::ResetAllRecords();
    std::remove("door32.sys");
    std::remove("door.sys");
    WriteFile("door.cfg", std::string(c.type) + "\r\n.\r\n");
    // The GAP case writes door.sys in lower case. The reader finds it whatever its case.
    WriteFile(std::string(c.type) == "GAP" ? "door.sys" : "door32.sys", c.dropFile);
    // Whether the door leads its terminal's session is what turns comm type 0 into a remote caller
    // at 115200. It applies only while no other line is named and no local logon was asked for.
    Fake.LeadsOwnTerminal = c.leads;
    // The line is on standard input and output unless a setting names a device or socket other
    // than "stdio".
    Fake.LineOnStandardIo = c.variable == nullptr || std::string(c.value) == "stdio";
    if (c.variable != nullptr) platform::fake::SetEnv(c.variable, c.value);
    if (c.localLogon) platform::fake::TypeKeys("Sysop\r");
    platform::fake::SetArgs(c.localLogon ? std::vector<std::string>{"door.cfg", "/L"} : std::vector<std::string>{"door.cfg"});
    bool started = false;
    platform::RunProgram([&] {
      kit::DoorInit();
      // Set only if DoorInit returned, so a start-up that ended the door fails the check after the
      // run.
      started = true;
      EXPECT_EQ(kit::DoorInfo.BaudRate, c.baudRate);
      // A non-zero rate is what the test treats as a remote caller. An open line and a headless
      // screen must both follow it.
      const bool remote = c.baudRate != 0;
      EXPECT_EQ(Fake.LineOpen, remote);
      EXPECT_EQ(Fake.ScreenHeadless, remote);  // no sysop's screen on the caller's terminal
      if (remote) {
        EXPECT_EQ(kit::DoorInfo.ComPort, 1);
        EXPECT_EQ(Fake.LineRate, c.baudRate);
      }
    });
    EXPECT_TRUE(started);
  }
}

TEST_F(DoorInitTest, TheDropPathOfThisStartOverridesLineTwo) {
  std::filesystem::create_directories("drop/node2");
  WriteFile("door.cfg", "GAP\r\nC:\\ELSEWHERE\r\nB\r\nS\r\n0\r\n");
  WriteFile("drop/node2/door.sys", "COM1:\n2400\n8\n2\nN\nY\nY\nY\nC:\\\nAnn Node\n");
  platform::fake::SetEnv("ROPEQUEST_DROP_PATH", "drop/node2");
  platform::fake::SetArgs({"door.cfg"});
  platform::RunProgram([] {
    kit::DoorInit();
    EXPECT_EQ(kit::DoorInfo.DropPath, "drop/node2\\");
    EXPECT_EQ(kit::DoorInfo.UserName, "Ann Node");
    EXPECT_EQ(kit::DoorInfo.NodeNumber, 2);
  });
  // Without it, line 2 names the directory, as always.
  rqtest::ResetAllRecords();
  platform::fake::SetArgs({"door.cfg"});
  RunDoor({"door.cfg"});
  EXPECT_NE(Fake.PlainOutput.find("ERROR: C:\\ELSEWHERE\\DOOR.SYS not found!"), std::string::npos);
}

TEST_F(DoorInitTest, PlayersByAliasWhereTheDropFileHasOne) {
  struct {
    const char* what;
    const char* setting;  // ROPEQUEST_PLAYER_NAME; nullptr: unset
    std::string alias;    // DOOR.SYS line 36
    std::string name;     // UserName afterwards; empty: a start-up error
  } const kCases[] = {
      {"unset", nullptr, "Joey", "Joe Caller"},
      {"real", "real", "Joey", "Joe Caller"},
      {"alias", "alias", "Joey", "Joey"},
      {"ALIAS in capitals", "ALIAS", "Joey", "Joey"},
      {"alias, but the file has none", "alias", "", "Joe Caller"},
      {"unknown value", "handle", "Joey", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    rqtest::ResetAllRecords();
    WriteFile("door.cfg", "GAP\r\n.\r\n");
    std::string doorSys =
        "COM1:\r\n2400\r\n8\r\n1\r\nN\r\nY\r\nY\r\nY\r\nC:\\BBS\r\nJoe Caller\r\nSpringfield\r\n"
        "555-1234\r\n555-9999\r\nSECRET\r\n50\r\n12\r\n01/01/94\r\n2700\r\n45\r\nGR\r\n";
    for (int line = 21; line <= 35; ++line) doorSys += "0\r\n";
    doorSys += c.alias + "\r\n";
    WriteFile("DOOR.SYS", doorSys);
    if (c.setting != nullptr) platform::fake::SetEnv("ROPEQUEST_PLAYER_NAME", c.setting);
    bool started = false;
    platform::fake::SetArgs({"door.cfg"});
    platform::RunProgram([&] {
      kit::DoorInit();
      started = true;
    });
    // Started stays false only in the case with the unknown value, whose expected name is empty.
    EXPECT_EQ(started, !c.name.empty());
    if (started) {
      EXPECT_EQ(kit::DoorInfo.UserName, c.name);
      // When a name has no blank, find returns npos and substr keeps the whole name as the first
      // name.
      EXPECT_EQ(kit::DoorInfo.FirstName, c.name.substr(0, c.name.find(' ')));
    } else {
      EXPECT_NE(Fake.PlainOutput.find("\a\a\xFE ERROR: Unknown player name 'handle' in ROPEQUEST_PLAYER_NAME!\r\n"),
                std::string::npos);
    }
  }
}

}  // namespace
