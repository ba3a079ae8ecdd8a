// tests/chaincnv/converter_test.cpp: CHAIN.TXT to DOOR.SYS, and the door
// reading what the converter wrote.
#include "chaincnv/converter.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/door_test.h"
#include "kit/door_info.h"
#include "kit/drop_files.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using rqtest::kReturned;

// Gives the converter's exit code if it ends the program, or kReturned if it returns normally.
int RunConverter() { return rqtest::ExitCodeOf(chaincnv::RunConverter); }

// The chain.txt fixture's 32 lines, to be changed by a test.
std::vector<std::string> ChainFixture() {
  // The fixture is split at LF only, so any text after the last LF is dropped.
  const std::string text = rqtest::FileText(std::string(ROPEQUEST_SOURCE_DIR) + "/tests/data/drop/chain.txt");
  std::vector<std::string> lines;
  std::string line;
  for (const char ch : text) {
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(ch);
    }
  }
  EXPECT_EQ(lines.size(), 32u);
  return lines;
}

// Each line gets a CR LF end, and trunc replaces any earlier CHAIN.TXT, so each case starts from
// its own lines.
void WriteChain(const std::vector<std::string>& lines, const char* name = "CHAIN.TXT") {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  for (const auto& l : lines) out << l << "\r\n";
}

// Door.Sys split at its CR LF line ends; a text after the last CR LF (there
// must be none) becomes a last line of its own.
std::vector<std::string> DoorSysLines(const std::string& name = "Door.Sys") {
  const std::string text = rqtest::FileText(name);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t crlf; (crlf = text.find("\r\n", start)) != std::string::npos; start = crlf + 2)
    lines.push_back(text.substr(start, crlf - start));
  // A missing final CR LF shows up as an extra line marked "<unterminated>", so the 52-line checks
  // fail on it.
  if (start != text.size()) lines.push_back("<unterminated>" + text.substr(start));
  return lines;
}

class ConverterTest : public rqtest::DoorTest {};

TEST_F(ConverterTest, WritesAll52LinesFromARemoteCaller) {
  WriteChain(ChainFixture(), "chain.txt");  // found whatever its letter case
  ASSERT_EQ(RunConverter(), kReturned);
  const std::vector<std::string> want = {
      "COM2:", "2400", "8N1", "1", "19200", "Y", "N", "N", "N", "THE WANDERER",
      "Somewhere, USA", "555 555-5555", "555 555-5555", "ZEBRAFOX", "30", "1", "10/04/94", "2700", "45", "GR",
      "25", "N", "1,2,3,4,5", "5", "10/04/94", "7", "Z", "12", "25", "10",
      "10", "10/04/94", "C:\\WWIV\\DATA\\", "C:\\WWIV\\GFILES\\", "Sysop Sam", "THE WANDERER", "12:00:00", "N", "N", "Y",
      "14", "10", "10/04/94", "12:00:00", "12:00:00", "10", "1", "100", "300",
      "Lanternly's CHAINCNV v1.1 is the BEST!!", "1", "10"};
  ASSERT_EQ(want.size(), 52u);
  EXPECT_EQ(DoorSysLines(), want);
  // The name is checked in its exact case: the converter must write "Door.Sys".
  EXPECT_TRUE(std::filesystem::exists("Door.Sys"));
}

TEST_F(ConverterTest, PortRateAndLocalRules) {
  struct {
    const char *rate, *port, *remote;
    const char *line1, *line2;
  } const kCases[] = {
      {"KB", "2", "1", "COM0:", "0"},       {"KB", "", "1", "COM0:", "0"},
      {"2400", "2", "1", "COM2:", "2400"},  {"2400", "0", "1", "0", "2400"},
      {"2400", "10", "1", "COM10:", "2400"}, {"2400", "11", "1", "11", "2400"},
      {"2400", "02", "1", "02", "2400"},    {"2400", "COM3", "1", "COM3", "2400"},
      {"0", "3", "1", "COM0:", "0"},        {"kb", "1", "1", "COM1:", "kb"},
      {"14400", "2", "0", "COM0:", "0"},    {"14400", "2", "", "COM2:", "14400"},
  };
  for (const auto& c : kCases) {
    // The fake is reset for each case, so no output or clock state carries over from the case
    // before.
    platform::fake::ResetFake();
    auto chain = ChainFixture();
    chain[19] = c.rate;
    chain[20] = c.port;
    chain[14] = c.remote;
    WriteChain(chain);
    ASSERT_EQ(RunConverter(), kReturned);
    const auto lines = DoorSysLines();
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], c.line1) << c.rate << "/" << c.port << "/" << c.remote;
    EXPECT_EQ(lines[1], c.line2) << c.rate << "/" << c.port << "/" << c.remote;
    EXPECT_EQ(lines[3], "1");
  }
}

// The minutes are whole minutes of the seconds' absolute value. For example, 40000 wraps to
// -25536, giving 25536 and 425. Leading blanks and a fraction are accepted, and text that is not a
// number gives 0. Only an ansi flag of exactly "1" gives "GR"; "01", " 1" and "" give "NG".
TEST_F(ConverterTest, SecondsMinutesAndGraphics) {
  struct {
    const char *seconds, *ansi;
    const char *line18, *line19, *line20;
  } const kCases[] = {
      {"3599", "1", "3599", "59", "GR"},
      {"-120", "1", "120", "2", "GR"},
      {"40000", "1", "25536", "425", "GR"},  // 40000 wraps to -25536
      {"65536", "1", "0", "0", "GR"},
      {"32767", "1", "32767", "546", "GR"},
      {"   2700.000", "0", "2700", "45", "NG"},
      {"3600.000", "01", "3600", "60", "NG"},
      {"", "", "0", "0", "NG"},
      {"lots", " 1", "0", "0", "NG"},
  };
  for (const auto& c : kCases) {
    platform::fake::ResetFake();
    auto chain = ChainFixture();
    chain[15] = c.seconds;
    chain[13] = c.ansi;
    WriteChain(chain);
    ASSERT_EQ(RunConverter(), kReturned);
    const auto lines = DoorSysLines();
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[17], c.line18) << c.seconds;
    EXPECT_EQ(lines[18], c.line19) << c.seconds;
    EXPECT_EQ(lines[19], c.line20) << "'" << c.ansi << "'";
  }
}

TEST_F(ConverterTest, SecondRunReplacesDoorSys) {
  auto chain = ChainFixture();
  chain[1] = std::string(200, 'A');
  WriteChain(chain);
  // A DOOR.SYS left by a DOS installation counts as the same file.
  { std::ofstream("DOOR.SYS") << std::string(5000, 'x'); }
  ASSERT_EQ(RunConverter(), kReturned);
  chain[1] = "SHORT";
  WriteChain(chain);
  ASSERT_EQ(RunConverter(), kReturned);
  const auto lines = DoorSysLines();
  ASSERT_EQ(lines.size(), 52u);
  // Both name lines hold the new short name, and the line count is still 52, so nothing from the
  // longer first write remains.
  EXPECT_EQ(lines[9], "SHORT");
  EXPECT_EQ(lines[35], "SHORT");
  int files = 0;
  // Counts every entry other than CHAIN.TXT. One entry means the uppercase DOOR.SYS was replaced
  // rather than kept next to a new Door.Sys.
  for (const auto& e : std::filesystem::directory_iterator(".")) files += e.path().filename() != "CHAIN.TXT";
  EXPECT_EQ(files, 1);
}

TEST_F(ConverterTest, MissingChainTxtBeepsWaitsAndStillWrites) {
  // Two seconds before midnight on the last day of the year, so that the 2.5 s wait moves the date
  // and time into the next year.
  platform::fake::SetClock(1999, 12, 31, 23, 59, 58);
  ASSERT_EQ(RunConverter(), kReturned);
  const std::string said = platform::fake::Fake.PlainOutput;
  const std::string start = "\a\a\a\a\a\r\n\xF0 Chain.Txt not found!\r\n\xF0 Writing Door.Sys\r\n";
  EXPECT_EQ(said.substr(0, start.size()), start);
  EXPECT_EQ(platform::Console.BellCount, 5u);
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs, 2500u);
  const auto lines = DoorSysLines();
  ASSERT_EQ(lines.size(), 52u);
  // With no CHAIN.TXT the port and rate fields are empty, and no seconds and no graphics flag give
  // "0" and "NG".
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[3], "1");
  EXPECT_EQ(lines[16], "01/01/00");  // the date was read after the 2.5 s wait
  EXPECT_EQ(lines[17], "0");
  EXPECT_EQ(lines[19], "NG");
  EXPECT_EQ(lines[36], "00:00:00");
}

TEST_F(ConverterTest, MessagesAndBannerColours) {
  WriteChain(ChainFixture());
  ASSERT_EQ(RunConverter(), kReturned);
  // A "\xF0" marker opens each message. The empty line after the second message leaves screen row
  // 3 blank, so the banner starts on row 4.
  EXPECT_EQ(platform::fake::Fake.PlainOutput,
            "\xF0 Reading Chain.Txt\r\n\xF0 Writing Door.Sys\r\n\r\n"
            "\xF0 Lanternly's CHAINCNV v1.1\r\n"
            "\xF0 Rebuilt for Linux BBSes by the RopeQuest crew; free to share\r\n"
            "\xF0 Compiled : 12/05/93\r\n");
  // When CHAIN.TXT is present there is no wait at all, unlike the 2500 ms when it is missing.
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs, 0u);
  // Colour of each piece, as the cells of the local screen keep them.
  struct {
    int x, y;
    uint8_t attr;
  } const kCells[] = {
      {1, 1, 4}, {3, 1, 9}, {1, 2, 4}, {3, 2, 9}, {1, 4, 4}, {3, 4, 3}, {22, 4, 3}, {23, 4, 11},
      {1, 5, 4}, {3, 5, 3}, {1, 6, 4}, {3, 6, 3}, {12, 6, 15}, {14, 6, 11}, {21, 6, 11},
  };
  for (const auto& c : kCells) EXPECT_EQ(platform::CellAttr(c.x, c.y), c.attr) << c.x << "," << c.y;
  EXPECT_EQ(rqtest::ScreenRow(4).substr(0, 27), "\xF0 Lanternly's CHAINCNV v1.1");
}

TEST_F(ConverterTest, DoorSysThatCannotBeCreatedEndsWithTheDosError) {
  WriteChain(ChainFixture());
  // A directory by that name makes the file impossible to create.
  std::filesystem::create_directory("Door.Sys");
  // 5 is the DOS error number passed through CheckFileError's kind of fatal exit. Nothing is
  // announced before the failure, and the directory is left in place.
  EXPECT_EQ(RunConverter(), 5);
  const std::string said = platform::fake::Fake.PlainOutput;
  EXPECT_EQ(said.find("Writing Door.Sys"), std::string::npos);
  EXPECT_EQ(said.find("CHAINCNV"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory("Door.Sys"));
}

TEST_F(ConverterTest, LogonSecretSetting) {
  const std::pair<std::string, std::string> kCases[] = {
      {"", "ZEBRAFOX"}, {"OPENSESAME", "OPENSESAME"}, {"TWO\r\nLINES", "TWO"}, {"\nX", "ZEBRAFOX"}};
  for (const auto& [setting, line14] : kCases) {
    platform::fake::ResetFake();
    // An empty setting is left unset rather than set to empty.
    if (!setting.empty()) platform::fake::SetEnv(chaincnv::kLogonSecretVariable, setting);
    WriteChain(ChainFixture());
    ASSERT_EQ(RunConverter(), kReturned);
    const auto lines = DoorSysLines();
    ASSERT_EQ(lines.size(), 52u) << setting;
    EXPECT_EQ(lines[13], line14);
  }
}

TEST_F(ConverterTest, NowTimeStr) {
  platform::fake::SetClock(2001, 2, 3, 9, 5, 7);
  // Each field is padded to two digits.
  EXPECT_EQ(chaincnv::NowTimeStr(), "09:05:07");
  platform::fake::SetClock(2001, 2, 3, 23, 59, 59);
  EXPECT_EQ(chaincnv::NowTimeStr(), "23:59:59");
}

// What the converter writes, the door's own DOOR.SYS reader must take.
TEST_F(ConverterTest, TheDoorReadsWhatTheConverterWrote) {
  struct {
    const char *rate, *port, *seconds, *ansi;
    int16_t comPort;
    int32_t baud;
    int16_t minutes;
    bool ansiOn;
  } const kCases[] = {
      {"2400", "2", "   2700.000", "1", 2, 2400, 45, true},
      {"KB", "1", "3599", "0", 0, 0, 59, false},
      {"38400", "4", "40000", "1", 4, 38400, 425, true},
  };
  for (const auto& c : kCases) {
    platform::fake::ResetFake();
    auto chain = ChainFixture();
    chain[19] = c.rate;
    chain[20] = c.port;
    chain[15] = c.seconds;
    chain[13] = c.ansi;
    WriteChain(chain);
    ASSERT_EQ(RunConverter(), kReturned);

    // DoorInfo is cleared so that every value checked comes from the file the converter wrote.
    kit::DoorInfo = {};
    // The drop path is the test's directory with a DOS-style trailing backslash.
    kit::DoorInfo.DropPath = dir_ + "\\";
    // On failure the reader's output is shown, to tell why it stopped.
    ASSERT_EQ(rqtest::ExitCodeOf(kit::ReadDoorSys), kReturned) << platform::fake::Fake.PlainOutput;
    EXPECT_EQ(kit::DoorInfo.ComPort, c.comPort) << c.rate;
    EXPECT_EQ(kit::DoorInfo.BaudRate, c.baud) << c.rate;
    EXPECT_EQ(kit::DoorInfo.NodeNumber, 1);
    EXPECT_EQ(kit::DoorInfo.UserName, "THE WANDERER");
    EXPECT_EQ(kit::DoorInfo.UserAlias, "THE WANDERER");
    EXPECT_EQ(kit::DoorInfo.UserCity, "Somewhere, USA");
    EXPECT_EQ(kit::DoorInfo.UserPhone, "555 555-5555");
    EXPECT_EQ(kit::DoorInfo.SecurityLevel, 30);
    EXPECT_EQ(kit::DoorInfo.MinutesAllowed, c.minutes) << c.seconds;
    EXPECT_EQ(kit::DoorInfo.AnsiEnabled, c.ansiOn);
    EXPECT_FALSE(kit::DoorInfo.ErrorCorrecting);
  }
}

}  // namespace
