// kit/caller_charset.h: the character set of the caller's terminal.
//
// The door's texts are CP437 bytes, and an ANSI-BBS terminal shows them as
// they are. A caller on a UTF-8 terminal (a modern telnet or ssh client behind
// a host that does not convert) would see every block, frame and accented
// letter as garbage. ROPEQUEST_CHARSET chooses what the caller's line speaks:
//   cp437 (default)  the door's bytes, unchanged both ways
//   utf8             each glyph goes out in its UTF-8 form; the caller's UTF-8
//                    keys come in as their CP437 bytes
//   auto             the caller's terminal is asked before the first screen
// The serial driver converts at ComSendByte and ComIsr, one door byte at a
// time, so flow control, the send budget and the receive ring see the
// door's bytes as they always did. The sysop's local screen always gets
// CP437.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cp437.h"

namespace kit {

enum class Charset : uint8_t { Cp437, Utf8 };
enum class CharsetSetting : uint8_t { Cp437, Utf8, Auto };

// Room for one door byte on the line: the longest UTF-8 character (every
// CP437 glyph takes three bytes at most).
constexpr size_t kMaxCallerBytes = 4;

// The longest cursor report the door holds back from the game while it is
// still arriving: ESC [ row ; column R with up to six digits each.
constexpr size_t kMaxHeldReport = 16;

// Finds cursor position reports (ESC [ row ; column R) among the caller's
// bytes, one byte at a time.
struct CursorReportReader {
  enum class Step : uint8_t { Outside, Escape, Row, Column };
  Step At = Step::Outside;
  int32_t Column = 0;
  bool HaveDigits = false;
  // Takes one byte; true when it ends a report, whose column is then in column.
  bool Take(uint8_t b, int32_t& column);
};

struct CallerCharsetRecord {
  CharsetSetting Setting = CharsetSetting::Cp437;
  Charset Active = Charset::Cp437;     // what the line speaks now
  platform::Utf8DecoderState Decoder;  // a character the caller has not finished
  // The reports a terminal still owes once the auto setting's question has
  // timed out: a slow line may bring them later, among the caller's keys.
  uint8_t LateReports = 0;
  CursorReportReader LateReader;
  std::array<uint8_t, kMaxHeldReport> Held{};  // a report's first bytes, held back
  uint8_t HeldCount = 0;
};
extern CallerCharsetRecord CallerCharset;

// Reads ROPEQUEST_CHARSET: cp437, utf8 (or utf-8) or auto, in any letter
// case; unset or empty means cp437. Returns false for any other value, which
// it leaves in value for the start-up error.
bool ReadCallerCharset(std::string& value);

// The auto setting's question to a remote ANSI caller's terminal, asked once
// before the first screen: is one UTF-8 glyph one column wide there? The
// probe is written over and the answer taken out of the caller's input; no
// answer in time (or none that makes sense) leaves the line at cp437.
void DetectCallerCharset();

// Takes one byte from the caller before it becomes a key. While the
// terminal owes the auto setting's question a report, a report is swallowed
// whole and the bytes that may begin one are held back until it is clear
// that they do not; writes the bytes that go on as keys to out (room for
// kMaxHeldReport + 1) and returns how many.
size_t PassCallerByte(uint8_t b, uint8_t* out);

// The bytes that carry door byte b to the caller; writes 1 to 3 bytes to out
// (room for kMaxCallerBytes) and returns how many.
size_t EncodeForCaller(uint8_t b, uint8_t* out);
// Takes one byte received from the caller; true when it completes a key,
// given in key.
bool DecodeFromCaller(uint8_t b, uint8_t& key);

}  // namespace kit
