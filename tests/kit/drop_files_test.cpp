// tests/kit/drop_files_test.cpp: the drop-file readers.
#include "kit/drop_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/door_test.h"
#include "kit/door_info.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using kit::DoorInfo;
using kit::DoorInfoRecord;

using rqtest::kReturned;

// Runs a reader; the exit code when it ended the program, else kReturned.
int RunReader(void (*reader)()) { return rqtest::ExitCodeOf(reader); }

// The fixture is read whole in binary mode. A missing file yields an empty string, but the EXPECT
// flags a read that neither succeeded nor reached the end.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ROPEQUEST_SOURCE_DIR) + "/tests/data/drop/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_TRUE(in.good() || in.eof()) << name;
  return bytes.str();
}

enum class Layout { CrLf, Lf, Mixed };

// The same lines with other line ends: CR LF, LF alone, or both in turn.
std::string Relay(const std::string& text, Layout layout) {
  // Each line end is CR LF, CR alone or LF alone, and is taken as one end. The lines are then
  // joined again with the layout's line ends.
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // A CR directly followed by LF is one line end, so the LF is skipped rather than read as an
      // empty line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(text[i]);
    }
  }
  // A last line with no line end is kept. An empty tail after a final line end adds no line.
  if (!line.empty()) lines.push_back(line);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // In the mixed layout, even lines (0, 2, …) end in LF and odd ones in CR LF, so both kinds
    // appear in one file.
    const bool crlf = layout == Layout::CrLf || (layout == Layout::Mixed && i % 2 == 1);
    out += lines[i] + (crlf ? "\r\n" : "\n");
  }
  return out;
}

// Joins lines with CR LF, each line including the last ending in one, as a DOS drop file does.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

class DropFilesTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    // A DOS-style drop path, found whatever its case: the messages show it
    // upper-cased.
    std::filesystem::create_directories("c:/bbs");
    // Messages are expected to show this path upper-cased as C:\BBS\, although the directory on
    // disk is lower case.
    DoorInfo.DropPath = "c:\\bbs\\";
  }
  static void Put(const std::string& name, const std::string& bytes) {
    // Truncation lets a test write a file again under the same name without leftover bytes.
    std::ofstream out("c:/bbs/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string Said() { return platform::fake::Fake.PlainOutput; }
  // The fake platform reset and an empty drop directory, DoorInfo as at start.
  static void FreshDropDirectory() {
    // The fake is reset, so output, bell counts and other recorded state start empty. The drop
    // directory is emptied so that only the file a case writes is found.
    platform::fake::ResetFake();
    std::filesystem::remove_all("c:/bbs");
    std::filesystem::create_directories("c:/bbs");
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
  }
};

// Compares only the fields the readers set. The drop path and other fields are left out.
void ExpectDoorInfo(const DoorInfoRecord& want, const std::string& label) {
  SCOPED_TRACE(label);
  EXPECT_EQ(DoorInfo.UserName, want.UserName);
  EXPECT_EQ(DoorInfo.UserAlias, want.UserAlias);
  EXPECT_EQ(DoorInfo.UserCity, want.UserCity);
  EXPECT_EQ(DoorInfo.UserPhone, want.UserPhone);
  EXPECT_EQ(DoorInfo.AnsiEnabled, want.AnsiEnabled);
  EXPECT_EQ(DoorInfo.SecurityLevel, want.SecurityLevel);
  EXPECT_EQ(DoorInfo.BaudRate, want.BaudRate);
  EXPECT_EQ(DoorInfo.MinutesAllowed, want.MinutesAllowed);
  EXPECT_EQ(DoorInfo.ErrorCorrecting, want.ErrorCorrecting);
  EXPECT_EQ(DoorInfo.NodeNumber, want.NodeNumber);
  EXPECT_EQ(DoorInfo.ComPort, want.ComPort);
}

// Builds a record from default values plus the fields the lambda sets, so a table entry lists only
// what its format fills.
DoorInfoRecord Expected(void (*fill)(DoorInfoRecord&)) {
  DoorInfoRecord r;
  fill(r);
  return r;
}

struct FormatCase {
  const char* fixture;       // file in tests/data/drop
  const char* otherCase;     // the same name in the other letter case
  void (*reader)();
  DoorInfoRecord want;
};

// Expected results of the fixtures in tests/data/drop. Fields not set stay at the record's
// defaults, so a reader that sets them wrongly fails the comparison.
const FormatCase kFormats[] = {
    {"DOOR.SYS", "door.sys", kit::ReadDoorSys, Expected([](DoorInfoRecord& r) {
       r.ComPort = 2, r.BaudRate = 14400, r.NodeNumber = 3, r.UserName = "Jane Q Caller";
       r.UserCity = "Springfield, IL", r.UserPhone = "217 555-0142", r.SecurityLevel = 110;
       r.MinutesAllowed = 44, r.AnsiEnabled = true, r.UserAlias = "Jaybird", r.ErrorCorrecting = true;
     })},
    {"dorinfo1.def", "DORINFO1.DEF", kit::ReadDorinfoDef, Expected([](DoorInfoRecord& r) {
       r.ComPort = 1, r.BaudRate = 2400, r.UserName = "JOHN SMITH", r.UserAlias = "JOHN SMITH";
       r.UserCity = "DAYTON, OH", r.AnsiEnabled = true, r.SecurityLevel = 50, r.MinutesAllowed = 37;
     })},
    {"CALLINFO.BBS", "callinfo.bbs", kit::ReadCallinfoBbs, Expected([](DoorInfoRecord& r) {
       r.UserName = r.UserAlias = "MARY ANN JONES", r.BaudRate = 9600, r.UserCity = "AUSTIN, TX";
       r.SecurityLevel = 20, r.MinutesAllowed = 45, r.AnsiEnabled = true, r.UserPhone = "512-555-0117";
       r.ComPort = 2, r.ErrorCorrecting = true, r.NodeNumber = 2;
     })},
    {"SFDOORS.DAT", "sfdoors.dat", kit::ReadSfdoorsDat, Expected([](DoorInfoRecord& r) {
       r.UserName = r.UserAlias = "BOB WHITE", r.BaudRate = 2400, r.ComPort = 1, r.MinutesAllowed = 30;
       r.AnsiEnabled = true, r.SecurityLevel = 10, r.ErrorCorrecting = true, r.NodeNumber = 4;
     })},
    {"chain.txt", "CHAIN.TXT", kit::ReadChainTxt, Expected([](DoorInfoRecord& r) {
       r.UserAlias = "THE WANDERER", r.UserName = "Walter Wander", r.SecurityLevel = 30;
       r.AnsiEnabled = true, r.MinutesAllowed = 45, r.BaudRate = 2400, r.ComPort = 2;
     })},
    {"TRIBBS.SYS", "tribbs.sys", kit::ReadTribbsSys, Expected([](DoorInfoRecord& r) {
       r.UserName = "Tina Tribble", r.SecurityLevel = 25, r.AnsiEnabled = true, r.MinutesAllowed = 52;
       r.NodeNumber = 2, r.ComPort = 1, r.BaudRate = 28800, r.ErrorCorrecting = true, r.UserAlias = "TT";
     })},    {"DOOR32.SYS", "door32.sys", kit::ReadDoor32Sys, Expected([](DoorInfoRecord& r) {
       r.ComPort = 1, r.BaudRate = 38400, r.UserName = "Kim Caller", r.UserAlias = "KimC";
       r.SecurityLevel = 75, r.MinutesAllowed = 51, r.AnsiEnabled = true, r.NodeNumber = 3;
     })},
};

// Every text format, in the layout of a DOS BBS (CR LF), of a Linux BBS (LF)
// and mixed, under either spelling of its name.
TEST_F(DropFilesTest, ReadsEveryTextFormatInEveryLayoutAndNameCase) {
  // 7 formats × 3 layouts × 2 name spellings gives 42 runs. Each starts with an empty directory
  // and a cleared DoorInfo.
  for (const FormatCase& c : kFormats) {
    for (const Layout layout : {Layout::CrLf, Layout::Lf, Layout::Mixed}) {
      for (const char* name : {c.fixture, c.otherCase}) {
        std::filesystem::remove_all("c:/bbs");
        std::filesystem::create_directories("c:/bbs");
        DoorInfo = {};
        DoorInfo.DropPath = "c:\\bbs\\";
        Put(name, Relay(Fixture(c.fixture), layout));
        const std::string label = std::string(name) + " layout " + std::to_string(static_cast<int>(layout));
        // kReturned means the reader came back instead of ending the program. On failure, the
        // label and the output are printed.
        ASSERT_EQ(RunReader(c.reader), kReturned) << label << ": " << Said();
        ExpectDoorInfo(c.want, label);
      }
    }
  }
  // No run wrote anything, so no reader found a problem.
  EXPECT_EQ(Said(), "");
}

// A file ending in LF alone must not read as one long line: the old rule
// (only CR ends a line) would have turned this file into a read failure.
TEST_F(DropFilesTest, LinuxLineEndsAreLineEnds) {
  Put("door.sys", Relay(Fixture("DOOR.SYS"), Layout::Lf));
  ASSERT_EQ(RunReader(kit::ReadDoorSys), kReturned) << Said();
  EXPECT_EQ(DoorInfo.UserName, "Jane Q Caller");
  EXPECT_EQ(DoorInfo.NodeNumber, 3);
}

// PCBOARD.SYS names the record, and the city, phone and security level come from that record in
// USERS.
TEST_F(DropFilesTest, PcboardFixture) {
  Put("PCBOARD.SYS", Fixture("PCBOARD.SYS"));
  Put("USERS", Fixture("USERS"));
  ASSERT_EQ(RunReader(kit::ReadPcboardSys), kReturned) << Said();
  ExpectDoorInfo(Expected([](DoorInfoRecord& r) {
                   r.ComPort = 2, r.ErrorCorrecting = true, r.NodeNumber = 4, r.BaudRate = 9600;
                   r.UserName = r.UserAlias = "PETER PCB CALLER", r.UserCity = "BOSTON, MA";
                   r.AnsiEnabled = true, r.SecurityLevel = 20, r.MinutesAllowed = 38;
                   r.UserPhone = "617-555-0133";
                 }),
                 "PCBOARD.SYS");
}

// ---- DOOR.SYS edge cases ----

// The DOOR.SYS fixture with some lines replaced (1-based).
std::string DoorSysWith(std::vector<std::pair<int, std::string>> changes, size_t lineCount = 52) {
  // The fixture is normalised to CR LF so that the split below can take each CR as a line end and
  // skip the LF after it.
  std::string crlf = Relay(Fixture("DOOR.SYS"), Layout::CrLf);
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < crlf.size(); ++i) {
    if (crlf[i] == '\r') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else {
      line.push_back(crlf[i]);
    }
  }
  // Changes are 1-based line numbers.
  for (const auto& [n, text] : changes) lines[static_cast<size_t>(n - 1)] = text;
  // Shortens the file, or pads it with empty lines, to lineCount. The default of 52 is the
  // fixture's length.
  lines.resize(lineCount);
  return Lines(lines);
}

TEST_F(DropFilesTest, DoorSysPortRateGraphicsAndErrorCorrection) {
  struct {
    std::vector<std::pair<int, std::string>> changes;
    int16_t port;
    int32_t rate;
    bool ansi;
    bool errorCorrecting;
  } const kCases[] = {
      {{{1, "COM0:"}, {2, "14400"}}, 0, 0, true, true},
      {{{1, "COM0:"}, {2, "not a rate"}}, 0, 0, true, true},  // line 2 is not even read
      {{{1, "COM2:"}, {2, "14400"}}, 2, 14400, true, true},
      {{{1, "COM2"}, {2, "2400"}}, 2, 2400, true, true},
      {{{1, "COM10:"}, {2, "2400"}}, 1, 2400, true, true},  // one digit only
      {{{1, "CO"}, {2, "2400"}}, 0, 0, true, true},
      {{{20, "gr"}}, 2, 14400, false, true},
      {{{20, "NG"}}, 2, 14400, false, true},
      {{{20, "GR "}}, 2, 14400, false, true},
      {{{38, "y"}}, 2, 14400, true, false},
      {{{38, "N"}}, 2, 14400, true, false},
  };
  for (const auto& c : kCases) {
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    Put("DOOR.SYS", DoorSysWith(c.changes));
    ASSERT_EQ(RunReader(kit::ReadDoorSys), kReturned) << c.changes.front().second << Said();
    EXPECT_EQ(DoorInfo.ComPort, c.port) << c.changes.front().second;
    EXPECT_EQ(DoorInfo.BaudRate, c.rate) << c.changes.front().second;
    EXPECT_EQ(DoorInfo.AnsiEnabled, c.ansi) << c.changes.front().second;
    EXPECT_EQ(DoorInfo.ErrorCorrecting, c.errorCorrecting) << c.changes.front().second;
  }
}

TEST_F(DropFilesTest, ShortDoorSysIsAccepted) {
  // A 20-line file still gives minutes and graphics. The alias and error-correction lines lie
  // beyond it and keep their defaults.
  Put("DOOR.SYS", DoorSysWith({}, 20));
  ASSERT_EQ(RunReader(kit::ReadDoorSys), kReturned) << Said();
  EXPECT_EQ(DoorInfo.MinutesAllowed, 44);
  EXPECT_TRUE(DoorInfo.AnsiEnabled);
  EXPECT_EQ(DoorInfo.UserAlias, "");
  EXPECT_FALSE(DoorInfo.ErrorCorrecting);

  DoorInfo = {};
  DoorInfo.DropPath = "c:\\bbs\\";
  // An empty file is not an error. Every number read past the end gives 0.
  Put("DOOR.SYS", "");
  ASSERT_EQ(RunReader(kit::ReadDoorSys), kReturned) << Said();
  EXPECT_EQ(DoorInfo.ComPort, 0);
  EXPECT_EQ(DoorInfo.NodeNumber, 0);  // a number past the end reads as 0
  EXPECT_EQ(DoorInfo.MinutesAllowed, 0);
  EXPECT_FALSE(DoorInfo.AnsiEnabled);
}

TEST_F(DropFilesTest, NumberFieldsKeepTheirLow16BitsAndSkipEmptyLines) {
  Put("DOOR.SYS", DoorSysWith({{15, "65546"}, {19, "40000"}, {4, "  7  extra words"}}));
  ASSERT_EQ(RunReader(kit::ReadDoorSys), kReturned) << Said();
  EXPECT_EQ(DoorInfo.SecurityLevel, 10);
  EXPECT_EQ(DoorInfo.MinutesAllowed, 1440);  // minutes beyond a day count as one day
  EXPECT_EQ(DoorInfo.NodeNumber, 7);

  // A number field skips line ends, so an empty line 15 takes line 16 and
  // every later line moves up by one.
  DoorInfo = {};
  DoorInfo.DropPath = "c:\\bbs\\";
  Put("DOOR.SYS", DoorSysWith({{15, ""}, {16, "99"}, {20, "45"}, {21, "GR"}}));
  ASSERT_EQ(RunReader(kit::ReadDoorSys), kReturned) << Said();
  EXPECT_EQ(DoorInfo.SecurityLevel, 99);
  EXPECT_EQ(DoorInfo.MinutesAllowed, 45);
  EXPECT_TRUE(DoorInfo.AnsiEnabled);
}

TEST_F(DropFilesTest, CtrlZEndsTheFileAndLongLinesAreCut) {
  const std::string longName(300, 'N');
  Put("DOOR.SYS", DoorSysWith({{10, longName}, {11, "Reno\x1A"}}));
  ASSERT_EQ(RunReader(kit::ReadDoorSys), kReturned) << Said();
  EXPECT_EQ(DoorInfo.UserName, std::string(255, 'N'));
  EXPECT_EQ(DoorInfo.UserCity, "Reno");
  EXPECT_EQ(DoorInfo.UserPhone, "");  // after the Ctrl-Z nothing more is read
  EXPECT_EQ(DoorInfo.SecurityLevel, 0);
}

// ---- CHAIN.TXT: WWIV writes its seconds with a fraction and "KB" for a local caller ----

std::string ChainWith(const std::string& seconds, const std::string& rate, const std::string& port) {
  std::string text = Relay(Fixture("chain.txt"), Layout::CrLf);
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else {
      line.push_back(text[i]);
    }
  }
  lines[15] = seconds;
  lines[19] = rate;
  lines[20] = port;
  return Lines(lines);
}

// Seconds become whole minutes, rounded down: 3599 gives 59, and 3659.999 gives 3659 s, so 60.
// Leading blanks and a trailing point are allowed, and negatives stay negative. "KB" is a local
// caller with no port. A word rate with a port named gives 115200 on that port.
TEST_F(DropFilesTest, ChainTxtSecondsRateAndPort) {
  struct {
    std::string seconds, rate, port;
    int16_t minutes;
    int32_t baud;
    int16_t comPort;
  } const kCases[] = {
      {"3599", "2400", "2", 59, 2400, 2},
      {"86400", "2400", "2", 1440, 2400, 2},
      {"   2700.000", "2400", "2", 45, 2400, 2},
      {"3659.999", "2400", "2", 60, 2400, 2},
      {"120.", "2400", "2", 2, 2400, 2},
      {"-120.000", "2400", "2", -2, 2400, 2},
      {"2700.000", "KB", "1", 45, 0, 0},  // the local caller has no port
      {"2700.000", "KB", "0", 45, 0, 0},
      {"2700", "38400", "4", 45, 38400, 4},
      // A rate that is a word, with a port named: a remote caller.
      {"2700", "kb", "2", 45, 115200, 2},
      {"2700", "2400.0", "1", 45, 115200, 1},
      {"2700", "Telnet", "3", 45, 115200, 3},
  };
  for (const auto& c : kCases) {
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    Put("CHAIN.TXT", ChainWith(c.seconds, c.rate, c.port));
    ASSERT_EQ(RunReader(kit::ReadChainTxt), kReturned) << c.seconds << " " << c.rate << ": " << Said();
    EXPECT_EQ(DoorInfo.MinutesAllowed, c.minutes) << c.seconds;
    EXPECT_EQ(DoorInfo.BaudRate, c.baud) << c.rate;
    EXPECT_EQ(DoorInfo.ComPort, c.comPort) << c.rate << " " << c.port;
  }
}

// A rate that is a word is a read failure only when no port is named.
TEST_F(DropFilesTest, ChainTxtFieldsWithoutANumberAreReadFailures) {
  struct {
    const char *seconds, *rate, *port;
  } const kCases[] = {
      {"lots", "2400", "2"}, {"2700.5x", "2400", "2"}, {".", "2400", "2"}, {"2700", "kb", "0"}, {"2700", "2400.0", "0"},
  };
  // Each case needs a reset fake, because Said() is compared whole and must hold only this run's
  // message.
  for (const auto& [seconds, rate, port] : kCases) {
    platform::fake::ResetFake();
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    Put("CHAIN.TXT", ChainWith(seconds, rate, port));
    EXPECT_EQ(RunReader(kit::ReadChainTxt), 0) << seconds << " " << rate;
    // The message names the file upper-cased under the drop path, whatever case the file was
    // written in.
    EXPECT_EQ(Said(), "\a\a\xFE ERROR reading from file: C:\\BBS\\CHAIN.TXT!\r\n") << seconds << " " << rate;
  }
}

// The whole part is taken and any fraction dropped ("+5.5" gives 5). "$10" reads as hexadecimal,
// 16. Text with no digit before the point, a second point, a hexadecimal fraction, stray letters
// or a value too large for 32 bits fails.
TEST_F(DropFilesTest, ParseSecondsText) {
  struct {
    const char* text;
    bool ok;
    int32_t seconds;
  } const kCases[] = {
      {"2700", true, 2700},  {"2700.000", true, 2700}, {"+5.5", true, 5},   {"$10", true, 16},
      {"2700.", true, 2700}, {"", false, 0},           {".5", false, 0},    {"-.5", false, 0},
      {"1.2.3", false, 0},   {"$1.0", false, 0},       {"12a.0", false, 0}, {"99999999999.0", false, 0},
  };
  for (const auto& c : kCases) {
    // Starts at −1 so that an unchanged value would be seen. It is only checked when the parse
    // succeeds.
    int32_t seconds = -1;
    EXPECT_EQ(kit::ParseSecondsText(c.text, seconds), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(seconds, c.seconds) << c.text;
    }
  }
}

// ---- CALLINFO.BBS, DORINFO1.DEF ----

TEST_F(DropFilesTest, CallinfoRateCodes) {
  struct {
    const char* code;
    int32_t startRate, rate;
  } const kCases[] = {
      {"0", 0, 2400},    {"1", 0, 300},   {"2", 0, 1200},     {"3", 0, 9600},     {"4", 0, 19200},
      {"5", 9600, 0},    {"7", 0, 115200}, {"7", 1200, 1200},  {"FAST", 0, 2400},  {"", 0, 2400},
      {"  4", 0, 19200}, {"4 ", 0, 2400}, {"-1", 14400, 14400}, {"6", 0, 115200},
  };
  // The fixture names COM2 on line 29: a code beyond the table is a remote
  // caller (see CallinfoCodesBeyondTheTableNeedAPort).
  const std::string fixture = Relay(Fixture("CALLINFO.BBS"), Layout::CrLf);
  const std::string rest = fixture.substr(fixture.find("\r\n", fixture.find("\r\n") + 2));
  // Codes 1 to 4 map to 300, 1200, 9600 and 19200. "0", text that matches no code, an empty line
  // and "4 " with its trailing blank give 2400. "  4" with leading blanks still gives 19200. A
  // preset rate survives codes 5 and 7 and "-1" as the cases show.
  for (const auto& c : kCases) {
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    DoorInfo.BaudRate = c.startRate;
    Put("CALLINFO.BBS", "MARY ANN JONES\r\n" + std::string(c.code) + rest);
    ASSERT_EQ(RunReader(kit::ReadCallinfoBbs), kReturned) << c.code << Said();
    EXPECT_EQ(DoorInfo.BaudRate, c.rate) << "code '" << c.code << "'";
    EXPECT_EQ(DoorInfo.NodeNumber, 2) << c.code;
  }
}

TEST_F(DropFilesTest, CallinfoConnectionKind) {
  for (const auto& [kind, ec] : std::vector<std::pair<std::string, bool>>{
           {"Normal Connection", false}, {"normal connection", true}, {"MNP", true}, {"", true}}) {
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    // 35 lines of "0" give every number field a value. Only the fields under test are replaced.
    std::vector<std::string> lines(35, "0");
    lines[0] = "A CALLER";
    lines[5] = "MONO";
    lines[28] = "COM3";
    lines[32] = kind;
    Put("callinfo.bbs", Lines(lines));
    ASSERT_EQ(RunReader(kit::ReadCallinfoBbs), kReturned) << Said();
    // Only the exact text "Normal Connection" means no error correction. Lower case, another kind
    // or an empty line count as error correcting.
    EXPECT_EQ(DoorInfo.ErrorCorrecting, ec) << kind;
    EXPECT_FALSE(DoorInfo.AnsiEnabled);
    EXPECT_EQ(DoorInfo.ComPort, 3);
  }
}

TEST_F(DropFilesTest, DorinfoNames) {
  Put("DORINFO1.DEF", Lines({"BBS", "SAM", "SYSOP", "COM0", "0 BAUD,N,8,1", "0", "JOHN", "", "TOWN", "0", "5", "9"}));
  ASSERT_EQ(RunReader(kit::ReadDorinfoDef), kReturned) << Said();
  EXPECT_EQ(DoorInfo.UserName, "JOHN");  // trailing blanks end a name
  EXPECT_EQ(DoorInfo.UserAlias, "JOHN");
  EXPECT_EQ(DoorInfo.ComPort, 0);
  EXPECT_EQ(DoorInfo.BaudRate, 0);
  EXPECT_FALSE(DoorInfo.AnsiEnabled);
  EXPECT_EQ(DoorInfo.SecurityLevel, 5);
  EXPECT_EQ(DoorInfo.MinutesAllowed, 9);
}

// Hosts name the DORINFO file after the node (DORINFO2.DEF on node 2).
TEST_F(DropFilesTest, DorinfoOfAnotherNode) {
  const std::string kFile =
      Lines({"BBS", "SAM", "SYSOP", "COM1", "57600 BAUD,N,8,1", "0", "ANN", "LEE", "TOWN", "2", "20", "40"});
  struct {
    const char* what;
    std::vector<const char*> files;
    const char* read;  // the file read, upper case; nullptr: none found
  } const kCases[] = {
      {"only node 2's", {"DORINFO2.DEF"}, "DORINFO2.DEF"},
      {"lower case", {"dorinfo2.def"}, "DORINFO2.DEF"},
      {"node 12", {"DORINFO12.DEF"}, "DORINFO12.DEF"},
      {"node 1's is there too", {"DORINFO1.DEF", "DORINFO2.DEF"}, "DORINFO1.DEF"},
      {"two others: which one is unknown", {"DORINFO2.DEF", "DORINFO3.DEF"}, nullptr},
      {"not a node's name", {"DORINFO.DEF", "DORINFO-2.DEF"}, nullptr},
  };
  // Only DORINFO1.DEF, or a single DORINFOn.DEF with a number, is read. Two numbered files, or
  // names without a node number, give the message for DORINFO1.DEF.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FreshDropDirectory();
    for (const char* name : c.files) Put(name, kFile);
    if (c.read == nullptr) {
      EXPECT_EQ(RunReader(kit::ReadDorinfoDef), 0);
      EXPECT_EQ(Said(), "\a\a\xFE ERROR: C:\\BBS\\DORINFO1.DEF not found!\r\n");
    } else {
      EXPECT_EQ(kit::DorinfoFileName(), c.read);
      ASSERT_EQ(RunReader(kit::ReadDorinfoDef), kReturned) << Said();
      EXPECT_EQ(DoorInfo.UserName, "ANN LEE");
      EXPECT_EQ(DoorInfo.BaudRate, 57600);
    }
  }
  // A failure names the file that was read.
  platform::fake::ResetFake();
  std::filesystem::remove_all("c:/bbs");
  std::filesystem::create_directories("c:/bbs");
  Put("dorinfo2.def", Lines({"BBS", "S", "S", "COM1", "2400", "0", "A", "B", "T", "1", "high"}));
  EXPECT_EQ(RunReader(kit::ReadDorinfoDef), 0);
  EXPECT_EQ(Said(), "\a\a\xFE ERROR reading from file: C:\\BBS\\DORINFO2.DEF\r\n");
}

TEST_F(DropFilesTest, DorinfoGraphicsOtherThanZeroIsAnsi) {
  const std::pair<const char*, bool> kValues[] = {
      {"0", false}, {"1", true}, {"2", true}, {"3", true}, {" 2 ", true},
      {"-1", true}, {"", false}, {"GR", false}, {"1x", false}, {" 0", false},
  };
  // A number other than 0, blanks allowed around it, means ANSI. An empty line, words, and digits
  // followed by letters do not.
  for (const auto& [line, ansi] : kValues) EXPECT_EQ(kit::DorinfoGraphicsAnsi(line), ansi) << '"' << line << '"';
}

// ---- DOOR32.SYS ----

std::string Door32(const std::string& commType, const std::string& handle, const std::string& rate,
                   const std::string& emulation = "1") {
  // Lines in order: comm type, handle, rate, BBS name, an unread value, real name, alias, security
  // 30, minutes 45, emulation, node 2.
  return Lines({commType, handle, rate, "Test BBS 1.0", "12", "Real Name", "Handle", "30", "45", emulation, "2"});
}

// Comm type 0 is local whatever the handle and rate. Types 1 and 2 are port 1, and an absent rate
// (0) becomes 115200. A handle of −1 offers no descriptor. Only type 2 is offered as a telnet
// connection.
TEST_F(DropFilesTest, Door32CommTypeHandleAndRate) {
  struct {
    const char* what;
    std::string file;
    int16_t comPort;
    int32_t baudRate;
    int offeredFd;  // the descriptor offered to the caller's line
    bool telnet;
  } const kCases[] = {
      {"local", Door32("0", "0", "0"), 0, 0, -1, false},
      {"local with a handle", Door32("0", "5", "38400"), 0, 0, -1, false},
      {"serial", Door32("1", "4", "19200"), 1, 19200, 4, false},
      {"telnet", Door32("2", "7", "38400"), 1, 38400, 7, true},
      {"telnet without a handle (stdio hosts)", Door32("2", "-1", "115200"), 1, 115200, -1, true},
      {"telnet without a rate", Door32("2", "7", "0"), 1, 115200, 7, true},
      {"LF line ends", Relay(Door32("2", "9", "57600"), Layout::Lf), 1, 57600, 9, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    platform::fake::ResetFake();
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    Put("door32.sys", c.file);
    ASSERT_EQ(RunReader(kit::ReadDoor32Sys), kReturned) << Said();
    EXPECT_EQ(DoorInfo.ComPort, c.comPort);
    EXPECT_EQ(DoorInfo.BaudRate, c.baudRate);
    EXPECT_EQ(platform::fake::Fake.OfferedFd, c.offeredFd);
    if (c.offeredFd >= 0) {
      EXPECT_EQ(platform::fake::Fake.OfferedTelnet, c.telnet);
    }
    EXPECT_EQ(DoorInfo.UserName, "Real Name");
    EXPECT_EQ(DoorInfo.UserAlias, "Handle");
    EXPECT_EQ(DoorInfo.SecurityLevel, 30);
    EXPECT_EQ(DoorInfo.MinutesAllowed, 45);
    EXPECT_EQ(DoorInfo.NodeNumber, 2);
  }
}

TEST_F(DropFilesTest, Door32Emulation) {
  const std::pair<const char*, bool> kValues[] = {{"0", false}, {"1", true}, {"2", true}, {"4", true}, {"-1", false}};
  // Emulation 0 and −1 leave ANSI off, and any positive value turns it on.
  for (const auto& [emulation, ansi] : kValues) {
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    Put("DOOR32.SYS", Door32("2", "-1", "115200", emulation));
    ASSERT_EQ(RunReader(kit::ReadDoor32Sys), kReturned) << Said();
    EXPECT_EQ(DoorInfo.AnsiEnabled, ansi) << emulation;
  }
}

// ---- PCBoard ----

std::string PcboardSys(const std::string& rate, int16_t record, const std::string& name, size_t size = 128) {
  // A 128-byte record: a five-character rate at 18–22 and the USERS record number as a
  // little-endian 16-bit value at 23–24. Then the name at 84, minutes at 109–110 (0x10 + 0x01 ×
  // 256 = 272), the node byte at 111 and the port character at 125.
  std::string sys(128, ' ');
  sys[10] = '0';
  sys[11] = 'N';
  sys.replace(18, 5, rate);
  sys[23] = static_cast<char>(record & 0xFF);
  sys[24] = static_cast<char>((record >> 8) & 0xFF);
  sys.replace(84, name.size(), name);
  sys[109] = static_cast<char>(0x10);  // 272 minutes
  sys[110] = static_cast<char>(0x01);
  sys[111] = static_cast<char>(200);   // node 200: an unsigned byte
  sys[125] = '0';
  // Cutting the record short lets a test write a file too small to be PCBOARD.SYS.
  sys.resize(size);
  return sys;
}

std::string UsersRecord(const std::string& city, const std::string& phone, uint8_t level) {
  // A 400-byte USERS record: city at 25, phone at 61, one-byte security level at 107.
  std::string rec(400, ' ');
  rec.replace(25, city.size(), city);
  rec.replace(61, phone.size(), phone);
  rec[107] = static_cast<char>(level);
  return rec;
}

TEST_F(DropFilesTest, PcboardRateNameAndRecord) {
  // Record 2 selects the second USERS record, so 1 is the first. "FAST " is not a number and gives
  // rate 0. The name loses its outer blanks but keeps the two inside.
  Put("pcboard.sys", PcboardSys("FAST ", 2, "  JOE  BLOW              "));
  Put("users", UsersRecord("NOWHERE", "555", 1) + UsersRecord("OMAHA, NE", "402-555-0100", 255));
  ASSERT_EQ(RunReader(kit::ReadPcboardSys), kReturned) << Said();
  EXPECT_EQ(DoorInfo.BaudRate, 0);
  EXPECT_EQ(DoorInfo.UserName, "JOE  BLOW");
  EXPECT_EQ(DoorInfo.UserAlias, "JOE  BLOW");
  EXPECT_EQ(DoorInfo.UserCity, "OMAHA, NE");
  EXPECT_EQ(DoorInfo.UserPhone, "402-555-0100");
  // 255 and node 200 show both bytes read as unsigned.
  EXPECT_EQ(DoorInfo.SecurityLevel, 255);
  EXPECT_EQ(DoorInfo.MinutesAllowed, 272);
  EXPECT_EQ(DoorInfo.NodeNumber, 200);
  EXPECT_EQ(DoorInfo.ComPort, 0);
  EXPECT_FALSE(DoorInfo.AnsiEnabled);
  EXPECT_FALSE(DoorInfo.ErrorCorrecting);
}

TEST_F(DropFilesTest, PcboardFailuresAssignNothing) {
  const std::string usersRead = "\a\a\xFE ERROR reading from file: C:\\BBS\\USERS!\r\n";
  const std::string sysRead = "\a\a\xFE ERROR reading from file: C:\\BBS\\PCBOARD.SYS!\r\n";
  struct {
    std::string sys;
    const char* what;
    std::string message;
  } const kCases[] = {
      {PcboardSys(" 2400", 0, "JOE"), "record 0", usersRead},
      {PcboardSys(" 2400", -1, "JOE"), "record -1", usersRead},
      {PcboardSys(" 2400", 3, "JOE"), "record past the end", usersRead},
      {PcboardSys(" 2400", 1, "JOE", 127), "127-byte PCBOARD.SYS", sysRead},
      {"", "empty PCBOARD.SYS", sysRead},
  };
  for (const auto& c : kCases) {
    platform::fake::ResetFake();
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    Put("PCBOARD.SYS", c.sys);
    Put("USERS", UsersRecord("A", "B", 1) + UsersRecord("C", "D", 2));
    EXPECT_EQ(RunReader(kit::ReadPcboardSys), 0) << c.what;
    EXPECT_EQ(Said(), c.message) << c.what;
    // The name and rate stay empty and 0, because a failing read assigns no field.
    EXPECT_EQ(DoorInfo.UserName, "") << c.what;
    EXPECT_EQ(DoorInfo.BaudRate, 0) << c.what;
  }
}

// ---- files as hosts write them ----

struct HostCase {
  // One drop file written by a host, with the name it gives the file and the fields expected.
  const char* what;
  const char* fixture;  // in tests/data/drop
  const char* name;     // the name the host gives it
  void (*reader)();
  DoorInfoRecord want;
};

// Each written by hand as the host's own writer lays it out.
const HostCase kHostFiles[] = {
    {"Icy Board's DOOR.SYS: 51 lines, no line 5", "icyboard/DOOR.SYS", "DOOR.SYS", kit::ReadDoorSys,
     Expected([](DoorInfoRecord& r) {
       r.ComPort = 1, r.BaudRate = 57600, r.NodeNumber = 2, r.UserName = "Ada Lovelace";
       r.UserCity = "London, UK", r.UserPhone = "020 5550 0101", r.SecurityLevel = 40;
       r.MinutesAllowed = 59, r.AnsiEnabled = true, r.UserAlias = "Countess", r.ErrorCorrecting = true;
     })},
    {"Telegard's SFDOORS.DAT: no rate line", "telegard/SFDOORS.DAT", "SFDOORS.DAT", kit::ReadSfdoorsDat,
     Expected([](DoorInfoRecord& r) {
       r.UserName = r.UserAlias = "TOM TELEGARD", r.ComPort = 2, r.MinutesAllowed = 45, r.AnsiEnabled = true;
       r.SecurityLevel = 50, r.BaudRate = 14400;
     })},
    {"Synchronet's CALLINFO.BBS: rate code 6", "synchronet/CALLINFO.BBS", "CALLINFO.BBS", kit::ReadCallinfoBbs,
     Expected([](DoorInfoRecord& r) {
       r.UserName = r.UserAlias = "Sync Tester", r.BaudRate = 115200, r.UserCity = "Anytown, USA";
       r.SecurityLevel = 50, r.MinutesAllowed = 45, r.AnsiEnabled = true, r.UserPhone = "555-555-0199";
       r.ComPort = 1, r.NodeNumber = 1;
     })},
    {"Synchronet's PCBOARD.SYS: rate \"Telne\"", "synchronet/PCBOARD.SYS", "PCBOARD.SYS", kit::ReadPcboardSys,
     Expected([](DoorInfoRecord& r) {
       r.ComPort = 1, r.ErrorCorrecting = true, r.NodeNumber = 1, r.BaudRate = 115200;
       r.UserName = r.UserAlias = "Sync Tester", r.UserCity = "ELSEWHERE", r.AnsiEnabled = true;
       r.SecurityLevel = 10, r.MinutesAllowed = 50, r.UserPhone = "555-555-1111";
     })},
    {"WWIV 5's pcboard.sys: seconds, NUL-padded name", "wwiv5/pcboard.sys", "pcboard.sys", kit::ReadPcboardSys,
     Expected([](DoorInfoRecord& r) {
       r.ComPort = 1, r.ErrorCorrecting = true, r.NodeNumber = 0, r.BaudRate = 115200;
       r.UserName = r.UserAlias = "RQTESTER", r.UserCity = "HOME", r.AnsiEnabled = true;
       r.SecurityLevel = 110, r.MinutesAllowed = 1440, r.UserPhone = "555-555-0000";
     })},
};

TEST_F(DropFilesTest, ReadsFilesAsHostsWriteThem) {
  // USERS is written for every case. Only the PCBOARD.SYS cases open it.
  for (const HostCase& c : kHostFiles) {
    FreshDropDirectory();
    Put(c.name, Fixture(c.fixture));
    Put("USERS", Fixture("USERS"));
    ASSERT_EQ(RunReader(c.reader), kReturned) << c.what << ": " << Said();
    ExpectDoorInfo(c.want, c.what);
  }
}

// Minutes (or seconds) that give more than a day count as one day, in
// every format; up to a day they are kept as written.
TEST_F(DropFilesTest, MinutesBeyondADayCountAsOneDay) {
  const auto door32 = [](const std::string& minutes) {
    return Lines({"2", "-1", "38400", "BBS", "1", "A CALLER", "AC", "10", minutes, "1", "1"});
  };
  const auto dorinfo = [](const std::string& minutes) {
    return Lines({"BBS", "S", "S", "COM1", "2400 BAUD,N,8,1", "0", "A", "CALLER", "T", "1", "10", minutes});
  };
  const auto tribbs = [](const std::string& minutes) {
    return Lines({"1", "A CALLER", "P", "10", "Y", "Y", minutes, "0", "0", "0", "1", "1", "2400"});
  };
  const auto sfdoors = [](const std::string& minutes) {
    return Lines({"1", "A CALLER", "P", "A", "2400", "1", minutes, "0", "C:\\", "TRUE", "10"});
  };
  const auto callinfo = [](const std::string& minutes) {
    return Lines({"A CALLER", "0", "TOWN", "10", minutes, "COLOR"});
  };
  struct {
    void (*reader)();
    const char* file;
    std::string bytes;
    int16_t minutes;
  } const kCases[] = {
      {kit::ReadDoorSys, "DOOR.SYS", DoorSysWith({{19, "15292"}}), 1440},
      {kit::ReadDoorSys, "DOOR.SYS", DoorSysWith({{19, "1441"}}), 1440},
      {kit::ReadDoorSys, "DOOR.SYS", DoorSysWith({{19, "1440"}}), 1440},
      {kit::ReadDoorSys, "DOOR.SYS", DoorSysWith({{19, "1439"}}), 1439},
      {kit::ReadDoorSys, "DOOR.SYS", DoorSysWith({{19, "-5"}}), -5},
      {kit::ReadDoorSys, "DOOR.SYS", DoorSysWith({{19, "65536"}}), 1440},  // not its low 16 bits, 0
      {kit::ReadDoor32Sys, "DOOR32.SYS", door32("15292"), 1440},
      {kit::ReadDoor32Sys, "DOOR32.SYS", door32("90"), 90},
      {kit::ReadDorinfoDef, "DORINFO1.DEF", dorinfo("15292"), 1440},
      {kit::ReadTribbsSys, "TRIBBS.SYS", tribbs("15292"), 1440},
      {kit::ReadSfdoorsDat, "SFDOORS.DAT", sfdoors("15292"), 1440},
      {kit::ReadCallinfoBbs, "CALLINFO.BBS", callinfo("15292"), 1440},
      {kit::ReadChainTxt, "CHAIN.TXT", ChainWith("86459", "2400", "1"), 1440},
      {kit::ReadChainTxt, "CHAIN.TXT", ChainWith("86460", "2400", "1"), 1440},
      {kit::ReadChainTxt, "CHAIN.TXT", ChainWith("917520.00", "2400", "1"), 1440},
  };
  for (const auto& c : kCases) {
    FreshDropDirectory();
    Put(c.file, c.bytes);
    ASSERT_EQ(RunReader(c.reader), kReturned) << c.file << ": " << Said();
    EXPECT_EQ(DoorInfo.MinutesAllowed, c.minutes) << c.file << " " << c.minutes;
  }
  // PCBoard's 16-bit minutes.
  std::string sys = PcboardSys(" 2400", 1, "JOE");
  // 15292 spread over the two minutes bytes, low byte first as the reader expects. The result is
  // capped like the text formats.
  sys[109] = static_cast<char>(15292 & 0xFF);
  sys[110] = static_cast<char>(15292 >> 8);
  Put("PCBOARD.SYS", sys);
  Put("USERS", UsersRecord("A", "B", 1));
  ASSERT_EQ(RunReader(kit::ReadPcboardSys), kReturned) << Said();
  EXPECT_EQ(DoorInfo.MinutesAllowed, 1440);
}

// A NUL byte ends a name, and so do trailing blanks; leading blanks stay.
TEST_F(DropFilesTest, NulBytesAndTrailingBlanksEndANameInEveryFormat) {
  const std::string kNul("Joe Caller\0\0\0\0", 14);
  const std::string kBlanks = "Joe Caller   ";
  const std::string kNulInside("Joe\0Caller", 10);
  for (const std::string& written : {kNul, kBlanks, kNulInside, std::string(" Joe Caller")}) {
    // A NUL ends the name at that byte, and trailing blanks are dropped. A leading blank is kept
    // in these text formats.
    const std::string want = written == kNulInside ? "Joe" : written[0] == ' ' ? " Joe Caller" : "Joe Caller";
    struct {
      void (*reader)();
      const char* file;
      std::string bytes;
      bool alias;  // the alias line holds the name too
    } const kCases[] = {
        {kit::ReadDoorSys, "DOOR.SYS", DoorSysWith({{10, written}, {36, written}}), true},
        {kit::ReadDoor32Sys, "DOOR32.SYS", Lines({"2", "-1", "38400", "BBS", "1", written, written, "10", "30"}), true},
        {kit::ReadCallinfoBbs, "CALLINFO.BBS", Lines({written, "0", "TOWN", "10", "30"}), true},
        {kit::ReadSfdoorsDat, "SFDOORS.DAT", Lines({"1", written, "P", "J", "2400", "1", "30"}), true},
        {kit::ReadChainTxt, "CHAIN.TXT", Lines({"1", written, written}), true},
        {kit::ReadTribbsSys, "TRIBBS.SYS",
         Lines({"1", written, "P", "10", "Y", "Y", "30", "0", "0", "0", "1", "1", "2400", "0", "0", "N", "", "", written}),
         true},
    };
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.file) + " '" + written + "'");
      FreshDropDirectory();
      Put(c.file, c.bytes);
      ASSERT_EQ(RunReader(c.reader), kReturned) << Said();
      EXPECT_EQ(DoorInfo.UserName, want);
      if (c.alias) {
        EXPECT_EQ(DoorInfo.UserAlias, want);
      }
    }
  }
  // DORINFO: first and last name each, and the two joined.
  const std::pair<std::vector<std::string>, const char*> kDorinfo[] = {
      {{std::string("JOE\0\0", 5), std::string("CALLER\0", 7)}, "JOE CALLER"},
      {{"JOE  ", "CALLER  "}, "JOE CALLER"},
      {{"JOE", ""}, "JOE"},
      {{std::string("\0JOE", 4), "CALLER"}, " CALLER"},
  };
  for (const auto& [parts, want] : kDorinfo) {
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    Put("DORINFO1.DEF", Lines({"BBS", "S", "S", "COM1", "2400 BAUD,N,8,1", "0", parts[0], parts[1], "T", "1", "10", "30"}));
    ASSERT_EQ(RunReader(kit::ReadDorinfoDef), kReturned) << Said();
    EXPECT_EQ(DoorInfo.UserName, want);
  }
  // PCBoard: padded with NULs (WWIV 5) or blanks (PCBoard, Synchronet).
  for (const std::string& padded : {std::string("JOE CALLER") + std::string(15, '\0'), std::string("  JOE CALLER") + std::string(13, ' '),
                                    std::string("JOE CALLER\0garbage", 18) + std::string(7, ' ')}) {
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    Put("PCBOARD.SYS", PcboardSys(" 2400", 1, padded));
    Put("USERS", UsersRecord("A", "B", 1));
    ASSERT_EQ(RunReader(kit::ReadPcboardSys), kReturned) << Said();
    EXPECT_EQ(DoorInfo.UserName, "JOE CALLER");
    EXPECT_EQ(DoorInfo.UserAlias, "JOE CALLER");
  }
}

// A rate field holding a word: with a port named, a remote caller at
// 115,200 on that port; without one, as before (a read failure of the text
// formats, a local caller from PCBOARD.SYS).
TEST_F(DropFilesTest, RateWordsWithAPortNamedAreRemoteCallers) {
  // Marks cases where the reader must end the program instead of returning.
  constexpr int kFails = -2;
  struct {
    const char* what;
    void (*reader)();
    const char* file;
    std::string bytes;
    int32_t rate;  // kFails: the reader's cannot-read message
    int16_t port;
  } const kCases[] = {
      {"DOOR.SYS COM1", kit::ReadDoorSys, "DOOR.SYS", DoorSysWith({{1, "COM1:"}, {2, "Telnet"}}), 115200, 1},
      {"DOOR.SYS COM0", kit::ReadDoorSys, "DOOR.SYS", DoorSysWith({{1, "COM0:"}, {2, "Telnet"}}), 0, 0},
      {"DORINFO COM2", kit::ReadDorinfoDef, "DORINFO1.DEF",
       Lines({"BBS", "S", "S", "COM2", "TELNET BAUD,N,8,1", "0", "A", "B", "T", "1", "10", "30"}), 115200, 2},
      {"DORINFO COM0", kit::ReadDorinfoDef, "DORINFO1.DEF",
       Lines({"BBS", "S", "S", "COM0", "TELNET BAUD,N,8,1", "0", "A", "B", "T", "1", "10", "30"}), kFails, 0},
      {"SFDOORS port 3", kit::ReadSfdoorsDat, "SFDOORS.DAT",
       Lines({"1", "A", "P", "A", "Telnet", "3", "30", "0", "C:\\", "TRUE", "10"}), 115200, 3},
      {"SFDOORS port 0", kit::ReadSfdoorsDat, "SFDOORS.DAT",
       Lines({"1", "A", "P", "A", "Telnet", "0", "30", "0", "C:\\", "TRUE", "10"}), kFails, 0},
      {"TRIBBS port 1", kit::ReadTribbsSys, "TRIBBS.SYS",
       Lines({"1", "A", "P", "10", "Y", "Y", "30", "0", "0", "0", "1", "1", "Telnet"}), 115200, 1},
      {"TRIBBS port 0", kit::ReadTribbsSys, "TRIBBS.SYS",
       Lines({"1", "A", "P", "10", "Y", "Y", "30", "0", "0", "0", "1", "0", "Telnet"}), kFails, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FreshDropDirectory();
    Put(c.file, c.bytes);
    if (c.rate == kFails) {
      EXPECT_EQ(RunReader(c.reader), 0);
      EXPECT_NE(Said().find("ERROR"), std::string::npos) << Said();
      continue;
    }
    ASSERT_EQ(RunReader(c.reader), kReturned) << Said();
    EXPECT_EQ(DoorInfo.BaudRate, c.rate);
    EXPECT_EQ(DoorInfo.ComPort, c.port);
  }
  // PCBOARD.SYS: the rate field and the port character.
  struct {
    const char* rate;
    char port;
    int32_t want;
  } const kPcboard[] = {
      {"Telne", '1', 115200}, {"Telne", '0', 0},  {"Local", '1', 0},     {"LOCAL", '2', 0},
      {"3840\0", '1', 115200}, {"     ", '1', 0}, {"38400", '1', 38400}, {"Telne", ' ', 0},
  };
  for (const auto& c : kPcboard) {
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    // std::string(c.rate, 5) copies exactly five bytes, so the NUL inside "3840\0" reaches the
    // file.
    std::string sys = PcboardSys(std::string(c.rate, 5), 1, "JOE");
    sys[125] = c.port;
    Put("PCBOARD.SYS", sys);
    Put("USERS", UsersRecord("A", "B", 1));
    ASSERT_EQ(RunReader(kit::ReadPcboardSys), kReturned) << Said();
    EXPECT_EQ(DoorInfo.BaudRate, c.want) << c.rate << " port " << c.port;
  }
}

// A code beyond the table names a remote caller only with a port on line 29
// and while the rate is still that of a local run.
TEST_F(DropFilesTest, CallinfoCodesBeyondTheTableNeedAPort) {
  struct {
    const char* code;
    const char* port;
    int32_t rate;
  } const kCases[] = {
      {"6", "COM1", 115200}, {"7", "COM4", 115200}, {"6", "COM0", 0}, {"6", "", 0},
      {"9", "COM2", 115200}, {"5", "COM1", 0},      {"3", "COM1", 9600},
  };
  for (const auto& c : kCases) {
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    std::vector<std::string> lines(35, "0");
    lines[0] = "A CALLER";
    lines[1] = c.code;
    lines[28] = c.port;
    Put("CALLINFO.BBS", Lines(lines));
    ASSERT_EQ(RunReader(kit::ReadCallinfoBbs), kReturned) << Said();
    EXPECT_EQ(DoorInfo.BaudRate, c.rate) << c.code << " " << c.port;
  }
}

// DOOR.SYS of any length reads what is there; fields past the end keep
// their values. The Icy Board shape (no line 5) is known by line 19.
TEST_F(DropFilesTest, DoorSysOfEveryLength) {
  std::vector<std::string> full;
  {
    // The 52-line fixture is split at each CR LF into a list the cases cut, extend or shift.
    std::string crlf = DoorSysWith({});
    size_t start = 0;
    for (size_t end = crlf.find("\r\n"); end != std::string::npos; start = end + 2, end = crlf.find("\r\n", start))
      full.push_back(crlf.substr(start, end - start));
  }
  ASSERT_EQ(full.size(), 52u);
  std::vector<std::string> withoutLine5 = full;
  withoutLine5.erase(withoutLine5.begin() + 4);
  std::vector<std::string> longer = full;
  for (int i = 0; i < 8; ++i) longer.push_back("extra " + std::to_string(i));
  std::vector<std::string> ng = withoutLine5;
  ng[18] = "NG";
  struct {
    const char* what;
    std::vector<std::string> lines;
    std::string alias;
    bool errorCorrecting, ansi;
  } const kCases[] = {
      {"31 lines", {full.begin(), full.begin() + 31}, "", false, true},
      {"35 lines", {full.begin(), full.begin() + 35}, "", false, true},
      {"52 lines", full, "Jaybird", true, true},
      {"60 lines", longer, "Jaybird", true, true},
      {"51 lines without line 5", withoutLine5, "Jaybird", true, true},
      {"50 lines without line 5", {withoutLine5.begin(), withoutLine5.end() - 1}, "Jaybird", true, true},
      {"without line 5, NG", ng, "Jaybird", true, false},
      {"51 lines, the last one missing", {full.begin(), full.end() - 1}, "Jaybird", true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    Put("DOOR.SYS", Lines(c.lines));
    ASSERT_EQ(RunReader(kit::ReadDoorSys), kReturned) << Said();
    EXPECT_EQ(DoorInfo.ComPort, 2);
    EXPECT_EQ(DoorInfo.BaudRate, 14400);
    EXPECT_EQ(DoorInfo.NodeNumber, 3);
    EXPECT_EQ(DoorInfo.UserName, "Jane Q Caller");
    EXPECT_EQ(DoorInfo.UserCity, "Springfield, IL");
    EXPECT_EQ(DoorInfo.SecurityLevel, 110);
    EXPECT_EQ(DoorInfo.MinutesAllowed, 44);
    EXPECT_EQ(DoorInfo.AnsiEnabled, c.ansi);
    EXPECT_EQ(DoorInfo.UserAlias, c.alias);
    EXPECT_EQ(DoorInfo.ErrorCorrecting, c.errorCorrecting);
  }
}

// SFDOORS.DAT without its rate line is told by its shape; the full layout
// reads as it always did, whatever its path line holds.
TEST_F(DropFilesTest, SfdoorsWithAndWithoutItsRateLine) {
  const std::vector<std::string> kFull = {"5",     "BOB WHITE", "PW",    "BOB",   "2400",  "1",     "30", "0",
                                          "TRUE",  "TRUE",      "10",    "0",     "0",     "60",    "0",  "0",
                                          "FALSE", "FALSE",     "FALSE", "2400",  "TRUE",  "0",     "0",  "4"};
  std::vector<std::string> rateless = {"5", "BOB WHITE", "PW", "BOB", "0", "30", "0", "C:\\", "FALSE", "10",
                                       "0", "0",         "60", "0",   "0", "FALSE", "FALSE", "FALSE", "0"};
  struct {
    const char* what;
    std::string bytes;
    const char* name;
    int32_t rate;
    int16_t port, security, node;
    bool ansi, errorCorrecting;
  } const kCases[] = {
      {"full layout, path line reading TRUE", Lines(kFull), "BOB WHITE", 2400, 1, 10, 4, true, true},
      {"without the rate line, local", Lines(rateless), "BOB WHITE", 0, 0, 10, 1, false, false},
      {"without the rate line, LF", Relay(Fixture("telegard/SFDOORS.DAT"), Layout::Lf), "TOM TELEGARD", 14400, 2, 50,
       1, true, false},
      {"the first ten lines only", Lines({rateless.begin(), rateless.begin() + 10}), "BOB WHITE", 0, 0, 10, 1, false,
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    DoorInfo = {};
    DoorInfo.DropPath = "c:\\bbs\\";
    Put("SFDOORS.DAT", c.bytes);
    ASSERT_EQ(RunReader(kit::ReadSfdoorsDat), kReturned) << Said();
    EXPECT_EQ(DoorInfo.BaudRate, c.rate);
    EXPECT_EQ(DoorInfo.ComPort, c.port);
    EXPECT_EQ(DoorInfo.SecurityLevel, c.security);
    EXPECT_EQ(DoorInfo.NodeNumber, c.node);
    EXPECT_EQ(DoorInfo.AnsiEnabled, c.ansi);
    EXPECT_EQ(DoorInfo.ErrorCorrecting, c.errorCorrecting);
    EXPECT_EQ(DoorInfo.UserName, c.name);
  }
}

// ---- messages ----

TEST_F(DropFilesTest, MissingFileMessages) {
  struct {
    void (*reader)();
    std::string name;
  } const kCases[] = {
      {kit::ReadDoorSys, "DOOR.SYS"},       {kit::ReadDorinfoDef, "DORINFO1.DEF"},
      {kit::ReadCallinfoBbs, "CALLINFO.BBS"}, {kit::ReadSfdoorsDat, "SFDOORS.DAT"},
      {kit::ReadChainTxt, "CHAIN.TXT"},     {kit::ReadTribbsSys, "TRIBBS.SYS"},
      {kit::ReadPcboardSys, "PCBOARD.SYS"}, {kit::ReadDoor32Sys, "DOOR32.SYS"},
  };
  for (const auto& c : kCases) {
    // No file is written, and the drop directory is empty from SetUp. Each reader reports the
    // upper-cased path of the file it looked for, after two bells.
    platform::fake::ResetFake();
    EXPECT_EQ(RunReader(c.reader), 0) << c.name;
    EXPECT_EQ(Said(), "\a\a\xFE ERROR: C:\\BBS\\" + c.name + " not found!\r\n");
    EXPECT_EQ(platform::Console.BellCount, 2u);
  }
  // PCBOARD.SYS there, USERS missing.
  platform::fake::ResetFake();
  // PCBOARD.SYS exists but USERS does not, so the message names USERS.
  Put("pcboard.sys", PcboardSys(" 2400", 1, "JOE"));
  EXPECT_EQ(RunReader(kit::ReadPcboardSys), 0);
  EXPECT_EQ(Said(), "\a\a\xFE ERROR: C:\\BBS\\USERS not found!\r\n");
}

TEST_F(DropFilesTest, ADirectoryIsNotADropFile) {
  // A directory under the drop file's name counts as not found, not as a file that cannot be
  // opened.
  std::filesystem::create_directories("c:/bbs/DOOR.SYS");
  EXPECT_EQ(RunReader(kit::ReadDoorSys), 0);
  EXPECT_EQ(Said(), "\a\a\xFE ERROR: C:\\BBS\\DOOR.SYS not found!\r\n");
}

TEST_F(DropFilesTest, ReadOnlyDropFileCountsAsMissing) {
  // The test is skipped as root, which can open the read-only file.
  if (::geteuid() == 0) GTEST_SKIP() << "root opens read-only files for writing";
  Put("DOOR.SYS", Fixture("DOOR.SYS"));
  ::chmod("c:/bbs/DOOR.SYS", 0444);
  EXPECT_FALSE(kit::DropFileExists("c:\\bbs\\DOOR.SYS"));
  EXPECT_EQ(RunReader(kit::ReadDoorSys), 0);
  EXPECT_EQ(Said(), "\a\a\xFE ERROR: C:\\BBS\\DOOR.SYS not found!\r\n");
}

// The existence test and the opening use different spellings for TRIBBS.SYS
// and USERS; with a directory under the second spelling the opening fails.
TEST_F(DropFilesTest, CannotOpenMessages) {
  Put("tribbs.sys", Fixture("TRIBBS.SYS"));
  std::filesystem::create_directories("c:/bbs/TRIBBS.SYS");
  EXPECT_EQ(RunReader(kit::ReadTribbsSys), 0);
  // Two blanks follow "file:" in the opening message.
  EXPECT_EQ(Said(), "\a\a\xFE ERROR opening file:  C:\\BBS\\TRIBBS.SYS!\r\n");

  platform::fake::ResetFake();
  Put("PCBOARD.SYS", Fixture("PCBOARD.SYS"));
  Put("USERS", Fixture("USERS"));
  std::filesystem::create_directories("c:/bbs/users");
  EXPECT_EQ(RunReader(kit::ReadPcboardSys), 0);
  EXPECT_EQ(Said(), "\a\a\xFE ERROR opening file:  C:\\BBS\\USERS!\r\n");
}

// DOOR.SYS has its own wording for a read failure. The DORINFO read message has no closing "!",
// and every other message ends in one.
TEST_F(DropFilesTest, MessageTexts) {
  using kit::DropFailure;
  struct {
    const char* name;
    std::string open, read;
  } const kCases[] = {
      {"DOOR.SYS", "\xFE ERROR opening file:  C:\\BBS\\DOOR.SYS!", "\xFE ERROR: Could not read from file: C:\\BBS\\DOOR.SYS"},
      {"DORINFO1.DEF", "\xFE ERROR opening file:  C:\\BBS\\DORINFO1.DEF!", "\xFE ERROR reading from file: C:\\BBS\\DORINFO1.DEF"},
      {"CALLINFO.BBS", "\xFE ERROR opening file:  C:\\BBS\\CALLINFO.BBS!", "\xFE ERROR reading from file: C:\\BBS\\CALLINFO.BBS!"},
      {"SFDOORS.DAT", "\xFE ERROR opening file:  C:\\BBS\\SFDOORS.DAT!", "\xFE ERROR reading from file: C:\\BBS\\SFDOORS.DAT!"},
      {"CHAIN.TXT", "\xFE ERROR opening file:  C:\\BBS\\CHAIN.TXT!", "\xFE ERROR reading from file: C:\\BBS\\CHAIN.TXT!"},
      {"TRIBBS.SYS", "\xFE ERROR opening file:  C:\\BBS\\TRIBBS.SYS!", "\xFE ERROR reading from file: C:\\BBS\\TRIBBS.SYS!"},
      {"PCBOARD.SYS", "\xFE ERROR opening file:  C:\\BBS\\PCBOARD.SYS!", "\xFE ERROR reading from file: C:\\BBS\\PCBOARD.SYS!"},
      {"USERS", "\xFE ERROR opening file:  C:\\BBS\\USERS!", "\xFE ERROR reading from file: C:\\BBS\\USERS!"},
      {"DOOR32.SYS", "\xFE ERROR opening file:  C:\\BBS\\DOOR32.SYS!", "\xFE ERROR reading from file: C:\\BBS\\DOOR32.SYS!"},
      {"DORINFO2.DEF", "\xFE ERROR opening file:  C:\\BBS\\DORINFO2.DEF!", "\xFE ERROR reading from file: C:\\BBS\\DORINFO2.DEF"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(kit::DropFileMessage(DropFailure::CannotOpen, c.name), c.open);
    EXPECT_EQ(kit::DropFileMessage(DropFailure::CannotRead, c.name), c.read);
  }
}

// A number field that holds no number stops the reading; the fields read
// before it stay set, and the reader ends the program with its message.
TEST_F(DropFilesTest, CannotReadMessages) {
  struct {
    void (*reader)();
    const char* file;
    std::string bytes;
    std::string message;
  } const kCases[] = {
      {kit::ReadDoorSys, "door.sys", DoorSysWith({{15, "1,000"}}),
       "\xFE ERROR: Could not read from file: C:\\BBS\\DOOR.SYS"},
      {kit::ReadDorinfoDef, "DORINFO1.DEF",
       Lines({"BBS", "S", "S", "COM0", "2400,N,8,1", "0", "A", "B"}),
       "\xFE ERROR reading from file: C:\\BBS\\DORINFO1.DEF"},
      {kit::ReadCallinfoBbs, "CALLINFO.BBS", Lines({"A CALLER", "0", "TOWN", "high"}),
       "\xFE ERROR reading from file: C:\\BBS\\CALLINFO.BBS!"},
      {kit::ReadSfdoorsDat, "SFDOORS.DAT", Lines({"1", "A CALLER", "P", "A", "2400", "COM1"}),
       "\xFE ERROR reading from file: C:\\BBS\\SFDOORS.DAT!"},
      {kit::ReadChainTxt, "CHAIN.TXT", ChainWith("2700", "2400", "COM2"),
       "\xFE ERROR reading from file: C:\\BBS\\CHAIN.TXT!"},
      {kit::ReadTribbsSys, "TRIBBS.SYS", Lines({"1", "A CALLER", "P", "ten"}),
       "\xFE ERROR reading from file: C:\\BBS\\TRIBBS.SYS!"},
      {kit::ReadDoor32Sys, "door32.sys", Lines({"2", "-1", "115200", "BBS", "1", "A CALLER", "AC", "high"}),
       "\xFE ERROR reading from file: C:\\BBS\\DOOR32.SYS!"},
  };
  // Each file fails on a number field that holds none. The message is the read form for that file,
  // after two bells.
  for (const auto& c : kCases) {
    FreshDropDirectory();
    Put(c.file, c.bytes);
    EXPECT_EQ(RunReader(c.reader), 0) << c.file;
    EXPECT_EQ(Said(), "\a\a" + c.message + "\r\n");
  }
  // Fields before the failure are set; the ones after it are not read.
  EXPECT_EQ(DoorInfo.UserName, "A CALLER");
  EXPECT_EQ(DoorInfo.SecurityLevel, 0);
}

TEST_F(DropFilesTest, PortFromTextUpperCaseAndTrim) {
  const std::pair<const char*, int16_t> kPorts[] = {
      {"COM0:", 0}, {"COM1", 1}, {"COM4:", 4}, {"COM10:", 1}, {"COMX", 0}, {"COM", 0}, {"", 0}, {"tty9", 9}};
  // The port is the single digit at the fourth character, whatever comes before it. "tty9" gives
  // 9, "COM10:" gives 1, and a non-digit or a missing character gives 0.
  for (const auto& [text, port] : kPorts) EXPECT_EQ(kit::PortFromText(text), port) << text;

  EXPECT_EQ(kit::KitUpperCase("c:\\bbs\\node1\\"), "C:\\BBS\\NODE1\\");
  // Only a to z change. Bytes above 127 and punctuation stay as they are.
  EXPECT_EQ(kit::KitUpperCase("a-z \x84 \xE4 {~}"), "A-Z \x84 \xE4 {~}");  // only a-z change

  const std::pair<const char*, const char*> kTrims[] = {
      {"  JOE  ", "JOE"}, {"JOE", "JOE"}, {"     ", ""}, {"", ""}, {"\tJOE \t", "\tJOE \t"}, {" A B ", "A B"}};
  // Only blanks are trimmed, from both ends. Tabs stop the trim, and blanks inside stay.
  for (const auto& [in, out] : kTrims) {
    std::string text = in;
    kit::TrimSpaces(text);
    EXPECT_EQ(text, out) << "'" << in << "'";
  }
  // An empty name never names an existing drop file.
  EXPECT_FALSE(kit::DropFileExists(""));
}

}  // namespace
