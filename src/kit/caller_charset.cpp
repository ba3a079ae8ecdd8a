// kit/caller_charset.cpp: CP437 to UTF-8 and back on the caller's line, and
// the auto setting's question to the caller's terminal.
#include "kit/caller_charset.h"

#include <array>
#include <string_view>

#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/drop_files.h"
#include "kit/serial_port.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/process.h"

namespace kit {

CallerCharsetRecord CallerCharset;

namespace {

constexpr uint8_t kEsc = 27;

// Save the cursor, report it, write "é" (two bytes in UTF-8, one column on a
// UTF-8 terminal and two on a CP437 or Latin-1 one; neither byte is a C1
// control that an 8-bit terminal would act on), report again, then put the
// cursor back and blank the one or two cells the glyph took.
constexpr std::string_view kProbe = "\x1b[s\x1b[6n\xc3\xa9\x1b[6n\x1b[u  \x1b[u";

// Controls the door sends for what they do, not for their glyphs; the local
// interpreter acts on the same ones. Every other byte below 0x20 is drawn as
// its glyph on the sysop's screen, and so goes to a UTF-8 caller as one.
bool IsControl(uint8_t b) {
  switch (b) {
    case 0:    // ignored
    case 7:    // bell
    case 8:    // backspace
    case 9:    // tab
    case 10:   // line feed
    case 12:   // form feed: clear screen
    case 13:   // carriage return
    case 27:   // ESC: every escape sequence is ASCII after it
    case 127:  // a caller's rub-out echoed back
      return true;
    default:
      return false;
  }
}

// What the line speaks from now on; the console's plain lines for a caller
// on standard output follow it.
void UseCharset(Charset charset) {
  CallerCharset.Active = charset;
  platform::SetCallerPlainUtf8(charset == Charset::Utf8);
}

}  // namespace

bool CursorReportReader::Take(uint8_t b, int32_t& column) {
  const bool digit = b >= '0' && b <= '9';
  if (b == kEsc) {
    At = Step::Escape;
    return false;
  }
  switch (At) {
    case Step::Outside:
      return false;
    case Step::Escape:
      At = b == '[' ? Step::Row : Step::Outside;
      HaveDigits = false;
      return false;
    case Step::Row:
      if (digit) {
        HaveDigits = true;
      } else if (b == ';' && HaveDigits) {
        At = Step::Column;
        Column = 0;
        HaveDigits = false;
      } else {
        At = Step::Outside;
      }
      return false;
    case Step::Column:
      if (digit) {
        if (Column < 10000) Column = Column * 10 + (b - '0');
        HaveDigits = true;
        return false;
      }
      At = Step::Outside;
      if (b != 'R' || !HaveDigits) return false;
      column = Column;
      return true;
  }
  return false;
}

bool ReadCallerCharset(std::string& value) {
  value = platform::GetEnv("ROPEQUEST_CHARSET");
  const std::string upper = KitUpperCase(value);
  if (upper.empty() || upper == "CP437") {
    CallerCharset.Setting = CharsetSetting::Cp437;
  } else if (upper == "UTF8" || upper == "UTF-8") {
    CallerCharset.Setting = CharsetSetting::Utf8;
  } else if (upper == "AUTO") {
    CallerCharset.Setting = CharsetSetting::Auto;
  } else {
    return false;
  }
  UseCharset(CallerCharset.Setting == CharsetSetting::Utf8 ? Charset::Utf8 : Charset::Cp437);
  return true;
}

void DetectCallerCharset() {
  if (CallerCharset.Setting != CharsetSetting::Auto) return;
  // A terminal without ANSI cannot answer (and would show the question).
  if (DoorInfo.BaudRate == 0 || !DoorInfo.AnsiEnabled || !SerialPort.PortOpen) return;
  // Keys typed before the door started would be taken for the answer.
  while (ComCarrier() && ComCharReady()) ComReadByte();
  for (const char c : kProbe) ComSendByte(static_cast<uint8_t>(c));

  // As long as the door gives a terminal to answer its ANSI test.
  const int32_t limitTicks = 18 * (DoorInfo.BaudRate < 2400 ? 6 : 3);
  const uint16_t start = platform::BiosTicks();
  CursorReportReader reader;
  std::array<int32_t, 2> columns{};
  size_t found = 0;
  while (found < columns.size() && static_cast<uint16_t>(platform::BiosTicks() - start) < limitTicks) {
    const int16_t b = WaitForByte(0);  // at most a tick; ends the door on carrier loss
    int32_t column = 0;
    if (b >= 0 && reader.Take(static_cast<uint8_t>(b), column)) columns[found++] = column;
  }
  if (found == columns.size() && columns[1] - columns[0] == 1) UseCharset(Charset::Utf8);
  // Out of time: what the terminal still owes is no key when it comes, and
  // a report cut off by the time limit goes on being one.
  CallerCharset.LateReports = static_cast<uint8_t>(columns.size() - found);
  CallerCharset.LateReader = reader;
}

size_t PassCallerByte(uint8_t b, uint8_t* out) {
  CallerCharsetRecord& c = CallerCharset;
  if (c.LateReports == 0) {
    out[0] = b;
    return 1;
  }
  int32_t column = 0;
  if (c.LateReader.Take(b, column)) {
    c.HeldCount = 0;
    --c.LateReports;
    return 0;
  }
  // Longer than any report: all of it is keys.
  if (c.LateReader.At != CursorReportReader::Step::Outside && c.HeldCount == c.Held.size()) c.LateReader = {};
  size_t n = 0;
  // Bytes that turned out to be no report are the caller's; so are those
  // before an ESC, which begins a report afresh.
  if (c.LateReader.At == CursorReportReader::Step::Outside || b == kEsc) {
    for (size_t i = 0; i < c.HeldCount; ++i) out[n++] = c.Held[i];
    c.HeldCount = 0;
  }
  if (c.LateReader.At == CursorReportReader::Step::Outside) {
    out[n++] = b;
  } else {
    c.Held[c.HeldCount++] = b;
  }
  return n;
}

size_t EncodeForCaller(uint8_t b, uint8_t* out) {
  if (CallerCharset.Active == Charset::Cp437 || (b >= 0x20 && b < 0x7F) || IsControl(b)) {
    out[0] = b;
    return 1;
  }
  std::string utf8;  // short enough to need no allocation
  platform::AppendCp437AsUtf8(utf8, b);
  for (size_t i = 0; i < utf8.size(); ++i) out[i] = static_cast<uint8_t>(utf8[i]);
  return utf8.size();
}

bool DecodeFromCaller(uint8_t b, uint8_t& key) {
  if (CallerCharset.Active == Charset::Cp437) {
    key = b;
    return true;
  }
  char32_t cp = 0;
  if (!platform::Utf8DecodeByte(CallerCharset.Decoder, b, cp)) return false;
  if (cp < 0x80) {
    key = static_cast<uint8_t>(cp);
    return true;
  }
  // A glyph CP437 lacks (and one of its control-range glyphs) is no key.
  return platform::UnicodeToCp437High(cp, key);
}

}  // namespace kit
