// tests/kit/caller_charset_test.cpp: the caller's character set on the
// loopback line: CP437 glyphs out as UTF-8, UTF-8 keys in as CP437 bytes, the
// setting, and the auto setting's question to the terminal on the virtual
// clock.
#include "kit/caller_charset.h"

#include <fstream>
#include <vector>

#include "common/door_test.h"
#include "kit/door_init.h"
#include "kit/door_info.h"
#include "kit/serial_port.h"
#include "kit/terminal_output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using kit::CallerCharset;
using kit::Charset;
using kit::CharsetSetting;
using platform::fake::Fake;

// What the auto setting writes to the caller's terminal.
const std::string kProbe = "\x1b[s\x1b[6n\xc3\xa9\x1b[6n\x1b[u  \x1b[u";

// Each test starts from a remote ANSI caller at 2400 on an open line. Bytes the door sends are
// captured in Fake.LineOutput, and bytes the caller sends are read back through the serial-port
// calls, so both directions of the charset translation can be checked.
class CallerCharsetTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    Prepare();
  }
  // A remote ANSI caller at 2400 on an open line, every record fresh.
  static void Prepare() {
    rqtest::ResetAllRecords();
    rqtest::StartRemoteDoor();
    kit::DoorInfo.AnsiEnabled = true;
  }
  // The captured line output is cleared first, so the result holds only what this call put on the
  // line after translation.
  static std::string Sent(const std::string& door) {
    Fake.LineOutput.clear();
    for (const char c : door) kit::ComSendByte(static_cast<uint8_t>(c));
    return Fake.LineOutput;
  }
  // Drains every byte the serial layer reports as ready. In UTF-8 mode these are already CP437
  // bytes, and an incomplete character stays held back.
  static std::string Keys() {
    std::string got;
    while (kit::ComCharReady()) got.push_back(static_cast<char>(kit::ComReadByte()));
    return got;
  }
  // Runs the auto setting's test; the door's exit code if it ended the door.
  static int Detect() {
    CallerCharset.Setting = CharsetSetting::Auto;
    return rqtest::ExitCodeOf(kit::DetectCallerCharset);
  }
};

// Bytes 0x11 and 0x13 are XON and XOFF, which the line consumes as flow control (see the XON/XOFF
// test), so they are left out.
TEST_F(CallerCharsetTest, Cp437SendsAndReceivesEveryByteUnchanged) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    if (b != 0x11 && b != 0x13) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Sent(all), all);
  platform::fake::CallerSends(all);
  EXPECT_EQ(Keys(), all);
}

// In UTF-8 mode only glyph bytes are translated. The controls the door uses, and escape sequences,
// pass through byte for byte. Other control-range bytes become their CP437 pictures.
TEST_F(CallerCharsetTest, Utf8SendsGlyphsAndLeavesControlsAndEscapeSequences) {
  CallerCharset.Active = Charset::Utf8;
  const struct {
    const char* what;
    std::string door;
    std::string line;
  } kCases[] = {
      {"box drawing", "\xc9\xcd\xbb\xb3\xc4\xce", "╔═╗│─╬"},
      {"blocks and shades", "\xdb\xdf\xdc\xb0\xb1\xb2\xfe", "█▀▄░▒▓■"},
      {"accented letters", "\x82\x81\x87\x8e\xa4\xe1", "éüçÄñß"},
      {"no-break space", "\xff", "\xc2\xa0"},
      {"ASCII", "Hello, World! ~{}", "Hello, World! ~{}"},
      {"controls the door uses", std::string("\a\b\t\n\f\r\x7f\0", 8), std::string("\a\b\t\n\f\r\x7f\0", 8)},
      {"glyphs of the control range", "\x01\x03\x10\x1e\x1f", "☺♥►▲▼"},
      {"colour code", "\x1b[0;5;1;31;40m", "\x1b[0;5;1;31;40m"},
      {"cursor moves", "\x1b[10;5H\x1b[s\x1b[u\x1b[2J\x1b[K\x1b[255D", "\x1b[10;5H\x1b[s\x1b[u\x1b[2J\x1b[K\x1b[255D"},
      {"glyph inside a coloured line", "\x1b[0;1;33;40m\xfe \xdb\r\n", "\x1b[0;1;33;40m■ █\r\n"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Sent(c.door), c.line) << c.what;
}

// Translation happens only on the line. The local screen still receives the CP437 bytes, so the
// sysop's view does not depend on the caller's setting.
TEST_F(CallerCharsetTest, TheSysopsScreenKeepsTheCp437BytesAUtf8CallerGetsAsGlyphs) {
  CallerCharset.Active = Charset::Utf8;
  platform::GotoXY(1, 1);
  kit::DoorWrite("\xc9\xcd\xbb \x82");
  EXPECT_EQ(Fake.LineOutput, "╔═╗ é");
  EXPECT_EQ(rqtest::ScreenRow(1).substr(0, 5), "\xc9\xcd\xbb \x82");
}

// Incoming UTF-8 maps back to a CP437 byte where one exists, and otherwise yields nothing.
// Overlong forms, surrogates, values above U+10FFFF and bytes that cannot start a character are
// dropped. A character cut short by an ASCII byte or a new lead byte is discarded, and the
// interrupting byte is then decoded normally.
TEST_F(CallerCharsetTest, Utf8KeysComeInAsCp437BytesOrNotAtAll) {
  CallerCharset.Active = Charset::Utf8;
  const struct {
    const char* what;
    std::string line;
    std::string keys;
  } kCases[] = {
      {"ASCII and controls", "aZ9 \r\b\x7f\x1b", "aZ9 \r\b\x7f\x1b"},
      {"arrow key sequence", "\x1b[A", "\x1b[A"},
      {"accented letters", "éÄñ", "\x82\x8e\xa4"},
      {"box and block glyphs pasted", "╬█", "\xce\xdb"},
      {"no-break space", "\xc2\xa0", "\xff"},
      {"no CP437 glyph: euro, emoji", "€x😀y", "xy"},
      {"control-range glyphs are no keys", "☺♥⌂", ""},
      {"stray continuation bytes", "\x80\xbf" "a", "a"},
      {"bytes that never occur", "\xc0\xc1\xf5\xfe\xff" "b", "b"},
      {"overlong slash, two and three bytes", "\xc0\xaf\xe0\x80\xaf" "c", "c"},
      {"overlong four bytes", "\xf0\x82\x82\xac" "d", "d"},
      {"surrogate", "\xed\xa0\x80" "e", "e"},
      {"above U+10FFFF", "\xf4\x90\x80\x80" "f", "f"},
      {"cut short by ASCII", "\xe2\x96" "g\xc3" "h", "gh"},
      {"cut short by a new character", "\xe2\xc3\xa9", "\x82"},
  };
  for (const auto& c : kCases) {
    platform::fake::CallerSends(c.line);
    EXPECT_EQ(Keys(), c.keys) << c.what;
    // The decoder is reset per case so a partial sequence left by one row cannot join the next
    // row's bytes.
    CallerCharset.Decoder = {};
  }
}

// One three-byte character arrives in pieces at 0, 100 and 200 ms. Nothing after x is handed out
// until the last piece is in; then the whole glyph comes out as one CP437 byte, followed by y.
TEST_F(CallerCharsetTest, ACharacterSplitBetweenReadsIsTakenWhole) {
  CallerCharset.Active = Charset::Utf8;
  platform::fake::CallerSends("x\xe2", 0);
  platform::fake::CallerSends("\x96", 100);
  platform::fake::CallerSends("\x88y", 200);
  EXPECT_EQ(Keys(), "x");
  platform::Delay(100);
  EXPECT_EQ(Keys(), "");
  platform::Delay(100);
  EXPECT_EQ(Keys(), "\xdby");
}

// XOFF arrives at once and XON at 5000 ms. The glyph's UTF-8 bytes wait for the XON, and neither
// flow-control byte is delivered as a key.
TEST_F(CallerCharsetTest, XonAndXoffStillHoldAUtf8CallersOutput) {
  CallerCharset.Active = Charset::Utf8;
  platform::fake::CallerSends("\x13");
  platform::fake::CallerSends("\x11", 5000);
  const uint64_t start = Fake.NowMs;
  EXPECT_EQ(Sent("\xdb"), "█");
  EXPECT_GE(Fake.NowMs - start, 5000u);  // held until the XON
  EXPECT_EQ(Keys(), "");                 // neither reached the game
}

// With CTS down, a multi-byte glyph costs one send budget of kSendBudgetTicks BIOS ticks in total,
// allowing two ticks of slack, not one budget per byte. None of its bytes go out while it waits.
// The uint16_t cast keeps the tick difference right across a counter wrap.
TEST_F(CallerCharsetTest, AGlyphStuckBehindCtsCostsOneBudgetAndGoesWhollyOrNotAtAll) {
  CallerCharset.Active = Charset::Utf8;
  Fake.ClearToSend = false;
  const uint16_t start = platform::BiosTicks();
  EXPECT_EQ(Sent("\xdb"), "");
  const int spent = static_cast<uint16_t>(platform::BiosTicks() - start);
  EXPECT_GE(spent, kit::kSendBudgetTicks);
  EXPECT_LE(spent, kit::kSendBudgetTicks + 2);
  Fake.ClearToSend = true;
  EXPECT_EQ(Sent("\xdb"), "█");
}

// ReadCallerCharset reads ROPEQUEST_CHARSET, returns the raw value through its argument and
// reports whether it was recognised. Matching ignores case and accepts UTF-8 as well as utf8, but
// not a trailing space. Unset, empty or unknown values leave CP437, and Auto keeps CP437 active
// until detection runs.
TEST_F(CallerCharsetTest, TheSetting) {
  const struct {
    const char* value;  // nullptr: unset
    bool known;
    CharsetSetting setting;
    Charset active;
  } kCases[] = {
      {nullptr, true, CharsetSetting::Cp437, Charset::Cp437},
      {"", true, CharsetSetting::Cp437, Charset::Cp437},
      {"cp437", true, CharsetSetting::Cp437, Charset::Cp437},
      {"CP437", true, CharsetSetting::Cp437, Charset::Cp437},
      {"utf8", true, CharsetSetting::Utf8, Charset::Utf8},
      {"UTF-8", true, CharsetSetting::Utf8, Charset::Utf8},
      {"Auto", true, CharsetSetting::Auto, Charset::Cp437},
      {"latin1", false, CharsetSetting::Cp437, Charset::Cp437},
      {"utf8 ", false, CharsetSetting::Cp437, Charset::Cp437},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    rqtest::ResetAllRecords();
    if (c.value) platform::fake::SetEnv("ROPEQUEST_CHARSET", c.value);
    std::string value;
    EXPECT_EQ(kit::ReadCallerCharset(value), c.known);
    EXPECT_EQ(value, c.value ? c.value : "");
    EXPECT_EQ(CallerCharset.Setting, c.setting);
    EXPECT_EQ(CallerCharset.Active, c.active);
    // The console's plain lines for a caller on standard output follow it.
    EXPECT_EQ(Fake.CallerPlainUtf8, c.active == Charset::Utf8);
  }
}

// Answers at 300 and 310 ms report columns 10 and 11. The two-byte character between the two
// queries moved the cursor one column, so the terminal decoded it as UTF-8. Detection returns as
// soon as both answers are in, swallows them, and leaves the later Q for the game.
TEST_F(CallerCharsetTest, AutoAUtf8TerminalAnswersOneColumnFurther) {
  platform::fake::CallerSends("\x1b[5;10R", 300);
  platform::fake::CallerSends("\x1b[5;11R", 310);
  platform::fake::CallerSends("Q", 2000);  // the caller's first key, after the answer
  const uint64_t start = Fake.NowMs;
  EXPECT_EQ(Detect(), -1);
  EXPECT_EQ(CallerCharset.Active, Charset::Utf8);
  EXPECT_TRUE(Fake.CallerPlainUtf8);
  EXPECT_EQ(Fake.LineOutput, kProbe);
  EXPECT_LT(Fake.NowMs - start, 500u);  // no waiting once both answers are in
  EXPECT_EQ(Keys(), "");                // nothing of the answer is a key
  platform::Delay(2000);
  EXPECT_EQ(Keys(), "Q");
  EXPECT_EQ(Sent("\xdb"), "█");
}

// Each answer string arrives at 200 ms. Answers two columns apart mean CP437, and so do malformed
// reports, a single answer or a second answer cut short. Keys typed before or between the answers
// are discarded; only what follows the second answer reaches the game.
TEST_F(CallerCharsetTest, AutoAnswersTheGameNeverSees) {
  const struct {
    const char* what;
    std::string answer;
    Charset active;
    std::string keys;  // what the game reads afterwards
  } kCases[] = {
      {"CP437 terminal: two columns", "\x1b[5;10R\x1b[5;12R", Charset::Cp437, ""},
      {"keys typed around a UTF-8 answer", "a\x1b[1;79Rb\x1b[1;80Rc", Charset::Utf8, "c"},
      {"garbage", "xyz\x1b[?1;2c\x1b[R\x1b[;5R", Charset::Cp437, ""},
      {"one answer only", "\x1b[1;1R", Charset::Cp437, ""},
      {"an answer cut short", "\x1b[1;1R\x1b[1;2", Charset::Cp437, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Prepare();
    platform::fake::CallerSends(c.answer, 200);
    EXPECT_EQ(Detect(), -1);
    EXPECT_EQ(CallerCharset.Active, c.active);
    EXPECT_EQ(Fake.CallerPlainUtf8, c.active == Charset::Utf8);
    EXPECT_EQ(Keys(), c.keys);
  }
}

// With no answer, detection gives up after 3 s at 2400 and 6 s at 1200, then leaves the output
// untranslated.
TEST_F(CallerCharsetTest, AutoWithoutAnAnswerStaysCp437AfterTheTimeLimit) {
  const struct {
    int32_t rate;
    uint64_t seconds;
  } kCases[] = {{2400, 3}, {1200, 6}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rate);
    Prepare();
    kit::DoorInfo.BaudRate = c.rate;
    const uint64_t start = Fake.NowMs;
    EXPECT_EQ(Detect(), -1);
    EXPECT_EQ(CallerCharset.Active, Charset::Cp437);
    EXPECT_EQ(Fake.LineOutput, kProbe);
    EXPECT_GE(Fake.NowMs - start, c.seconds * 1000 - 100);
    EXPECT_LE(Fake.NowMs - start, c.seconds * 1000 + 200);
    EXPECT_EQ(Sent("\xdb"), "\xdb");
  }
}

// After the time limit, answers still owed are filtered out of the key stream, even when split
// across reads or begun before the limit. Anything else passes through as keys: an arrow key, a
// lone ESC, a report longer than any answer, or a report beyond the number asked for.
TEST_F(CallerCharsetTest, AutoAnswersThatComeTooLateAreNoKeys) {
  // The question times out after 3 s at 2400; what the terminal still owes
  // may come later, between the caller's keys.
  struct Chunk {
    std::string bytes;
    uint64_t atMs;
  };
  const struct {
    const char* what;
    std::vector<Chunk> chunks;
    std::string keys;  // what the game reads afterwards
  } kCases[] = {
      {"both late", {{"\x1b[5;10R\x1b[5;12R", 3500}, {"Q", 4000}}, "Q"},
      {"one in time, one late", {{"\x1b[5;10R", 200}, {"p\x1b[5;11Rq", 3500}}, "pq"},
      {"split over reads", {{"\x1b[5;1", 3500}, {"0R", 3700}, {"\x1b[5;12", 3900}, {"Rx", 4100}}, "x"},
      {"cut off by the time limit", {{"\x1b[5;1", 2800}, {"0Rz\x1b[5;12R", 3500}}, "z"},
      {"keys around them", {{"a\x1b[5;10Rb\x1b[5;12Rc", 3500}}, "abc"},
      {"an arrow key and a lone ESC", {{"\x1b[A", 3500}, {"\x1b", 3600}, {"\x1b[1;2Rk", 3700}}, "\x1b[A\x1bk"},
      {"longer than any answer", {{"\x1b[1234567890123456;1R", 3500}}, "\x1b[1234567890123456;1R"},
      {"more than were asked for", {{"\x1b[5;10R\x1b[5;12R\x1b[5;13R", 3500}}, "\x1b[5;13R"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Prepare();
    for (const Chunk& chunk : c.chunks) platform::fake::CallerSends(chunk.bytes, chunk.atMs);
    EXPECT_EQ(Detect(), -1);
    EXPECT_EQ(CallerCharset.Active, Charset::Cp437);
    std::string keys;
    // Polls every 50 ms for 2 s of virtual time, so chunks arriving as late as 4100 ms are in
    // before the keys are compared.
    for (int tick = 0; tick < 40; ++tick) {  // the game's waits, up to 2 s on
      platform::Delay(50);
      keys += Keys();
    }
    EXPECT_EQ(keys, c.keys);
  }
}

// A report already waiting before the question is flushed and never counts as an answer. The two
// real answers are two columns apart, so CP437 results.
TEST_F(CallerCharsetTest, AutoDiscardsKeysTypedBeforeTheQuestion) {
  platform::fake::CallerSends("\x1b[9;9R");  // already waiting: not an answer to this question
  platform::fake::CallerSends("\x1b[1;1R\x1b[1;3R", 100);
  EXPECT_EQ(Detect(), -1);
  EXPECT_EQ(CallerCharset.Active, Charset::Cp437);
}

// Detection writes nothing and takes no time when the logon is local (rate 0), ANSI is off, or the
// port is closed.
TEST_F(CallerCharsetTest, AutoAsksOnlyARemoteAnsiCallerOnAnOpenLine) {
  const struct {
    const char* what;
    int32_t rate;
    bool ansi;
    bool open;
  } kCases[] = {
      {"local logon", 0, true, true},
      {"no ANSI", 2400, false, true},
      {"line not open", 2400, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Prepare();
    kit::DoorInfo.BaudRate = c.rate;
    kit::DoorInfo.AnsiEnabled = c.ansi;
    if (!c.open) kit::ComClose();
    const uint64_t start = Fake.NowMs;
    EXPECT_EQ(Detect(), -1);
    EXPECT_EQ(Fake.LineOutput, "");
    EXPECT_EQ(Fake.NowMs, start);
    EXPECT_EQ(CallerCharset.Active, Charset::Cp437);
  }
}

// A carrier drop 500 ms into the wait ends the door with exit code 0 within 100 ms, without
// waiting out the time limit.
TEST_F(CallerCharsetTest, CarrierLostDuringTheQuestionEndsTheDoor) {
  Fake.CarrierLostAtMs = Fake.NowMs + 500;
  EXPECT_EQ(Detect(), 0);
  EXPECT_LT(Fake.NowMs, Fake.CarrierLostAtMs + 100);
}

// DoorInit with the setting, the way the program starts.
class CallerCharsetStartTest : public rqtest::DoorTest {
 protected:
  // The config and DOOR.SYS files describe a caller on COM1 at 2400 with ANSI, so DoorInit opens
  // the line and reaches the charset step.
  void SetUp() override {
    DoorTest::SetUp();
    std::ofstream("door.cfg", std::ios::binary) << "GAP\r\n.\r\nB\r\nS\r\n0\r\n";
    // A caller on COM1 at 2400 with ANSI ("GR").
    std::ofstream("DOOR.SYS", std::ios::binary)
        << "COM1:\r\n2400\r\n8\r\n1\r\nN\r\nY\r\nY\r\nY\r\nC:\\BBS\r\nJoe Caller\r\nSpringfield\r\n"
           "555-1234\r\n555-9999\r\nSECRET\r\n50\r\n12\r\n01/01/94\r\n2700\r\n45\r\nGR\r\n";
    platform::fake::SetArgs({"door.cfg"});
  }
};

// With auto set, DoorInit sends the question as the first thing on the line. It picks UTF-8 from
// answers one column apart and leaves no answer bytes to read. The local screen stays blank
// throughout.
TEST_F(CallerCharsetStartTest, AutoAsksOnceTheLineIsOpenAndBeforeAnythingElseReachesTheCaller) {
  platform::fake::SetEnv("ROPEQUEST_CHARSET", "auto");
  platform::fake::CallerSends("\x1b[3;1R\x1b[3;2R", 250);
  platform::RunProgram([] {
    kit::DoorInit();
    EXPECT_EQ(Fake.LineOutput, kProbe);
    EXPECT_EQ(CallerCharset.Active, Charset::Utf8);
    EXPECT_FALSE(kit::ComCharReady());
    EXPECT_EQ(rqtest::ScreenRow(1), std::string(80, ' '));  // the sysop saw nothing of it
  });
  // The line goes on as usual: the closing notice reached the caller.
  EXPECT_NE(Fake.LineOutput.find("The RopeQuest door has closed."), std::string::npos);
}

// An unknown setting stops start-up with exit code 0 and an error on plain output, before the
// serial port opens, so nothing reaches the line.
TEST_F(CallerCharsetStartTest, AnUnknownSettingIsAStartUpError) {
  platform::fake::SetEnv("ROPEQUEST_CHARSET", "latin1");
  EXPECT_EQ(platform::RunProgram([] { kit::DoorInit(); }), 0);
  EXPECT_EQ(Fake.PlainOutput.find("\a\a\xFE ERROR: Unknown character set 'latin1' in ROPEQUEST_CHARSET!\r\n"), 0u);
  EXPECT_FALSE(kit::SerialPort.PortOpen);
  EXPECT_EQ(Fake.LineOutput, "");
}

}  // namespace
