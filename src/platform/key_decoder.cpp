// platform/key_decoder.cpp: terminal key bytes to PC keys.
#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr char kEsc = '\x1b';

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Length of the UTF-8 character that lead byte b starts; 0 when b cannot
// start one.
size_t Utf8Length(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

enum class Step { Done, NeedMore };

struct Decoder {
  std::string_view in;
  bool ended;
  const std::vector<KeySequence>& sequences;
  KeyDecodeResult out;

  void Extended(uint8_t scan) {
    out.Keys.push_back('\0');
    out.Keys.push_back(static_cast<char>(scan));
  }

  // At an ESC: a known sequence, a generic one to drop, Alt + key or Escape.
  Step Escape(std::string_view rest) {
    size_t best = 0;
    uint8_t scan = 0;
    bool longerPossible = false;
    for (const auto& s : sequences) {
      if (rest.substr(0, s.Bytes.size()) == s.Bytes) {
        if (s.Bytes.size() > best) {
          best = s.Bytes.size();
          scan = s.Scan;
        }
      } else if (s.Bytes.size() > rest.size() && s.Bytes.compare(0, rest.size(), rest) == 0) {
        longerPossible = true;
      }
    }
    if (longerPossible && !ended) return Step::NeedMore;
    if (best > 0) {
      Extended(scan);
      out.Consumed += best;
      return Step::Done;
    }
    if (rest.size() < 2) {
      if (!ended) return Step::NeedMore;
      return Plain(kKeyEscape);
    }
    const uint8_t second = static_cast<uint8_t>(rest[1]);
    if (second == '[') {
      // CSI: parameters 0x30-0x3F, intermediates 0x20-0x2F, one final byte.
      // The Linux console's F1-F5 are ESC [ [ and a letter.
      if (rest.size() >= 3 && rest[2] == '[') {
        if (rest.size() >= 4) {
          out.Consumed += 4;
          return Step::Done;
        }
        return ended ? Plain(kKeyEscape) : Step::NeedMore;
      }
      for (size_t i = 2; i < rest.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(rest[i]);
        if (c >= 0x40 && c <= 0x7E) {
          out.Consumed += i + 1;
          return Step::Done;
        }
        if (c < 0x20 || c > 0x3F) return Plain(kKeyEscape);
      }
      return ended ? Plain(kKeyEscape) : Step::NeedMore;
    }
    if (second == 'O' && rest.size() >= 3) {
      // SS3 and a key letter: a keypad or function key nobody asked for.
      out.Consumed += 3;
      return Step::Done;
    }
    if (second == 'O' && !ended) return Step::NeedMore;
    if (const uint8_t alt = AltScanCode(second)) {
      Extended(alt);
      out.Consumed += 2;
      return Step::Done;
    }
    return Plain(kKeyEscape);
  }

  Step Plain(uint8_t key) {
    out.Keys.push_back(static_cast<char>(key));
    out.Consumed += 1;
    return Step::Done;
  }

  // A byte with the eighth bit set: UTF-8, or the meta-bit form of Alt.
  Step High(std::string_view rest) {
    const uint8_t lead = static_cast<uint8_t>(rest[0]);
    const size_t length = Utf8Length(lead);
    size_t have = 1;
    while (have < length && have < rest.size() && IsContinuation(static_cast<uint8_t>(rest[have]))) ++have;
    if (length > 0 && have == length) {
      char32_t cp = lead & (0xFF >> (length + 1));
      for (size_t i = 1; i < length; ++i) cp = (cp << 6) | (static_cast<uint8_t>(rest[i]) & 0x3F);
      uint8_t b = 0;
      if (UnicodeToCp437High(cp, b)) out.Keys.push_back(static_cast<char>(b));
      out.Consumed += length;
      return Step::Done;
    }
    if (length > 0 && have == rest.size() && !ended) return Step::NeedMore;
    if (const uint8_t alt = AltScanCode(lead & 0x7F)) Extended(alt);
    out.Consumed += 1;
    return Step::Done;
  }

  void Run() {
    while (out.Consumed < in.size()) {
      const std::string_view rest = in.substr(out.Consumed);
      const uint8_t b = static_cast<uint8_t>(rest[0]);
      Step step;
      if (b == kKeyEscape) {
        step = Escape(rest);
      } else if (b >= 0x80) {
        step = High(rest);
      } else if (b == 127 || b == 8) {
        step = Plain(8);
      } else if (b == 0) {
        Extended(3);
        out.Consumed += 1;
        step = Step::Done;
      } else {
        step = Plain(b);
      }
      if (step == Step::NeedMore) return;
    }
  }
};

}  // namespace

std::vector<KeySequence> BuiltInKeySequences() {
  return {
      {"\x1bOP", 0x3B},   {"\x1b[11~", 0x3B}, {"\x1b[[A", 0x3B},  // F1
      {"\x1bOQ", 0x3C},   {"\x1b[12~", 0x3C}, {"\x1b[[B", 0x3C},  // F2
      {"\x1bOR", 0x3D},   {"\x1b[13~", 0x3D}, {"\x1b[[C", 0x3D},  // F3
      {"\x1bOS", 0x3E},   {"\x1b[14~", 0x3E}, {"\x1b[[D", 0x3E},  // F4
      {"\x1b[15~", 0x3F}, {"\x1b[[E", 0x3F},                      // F5
      {"\x1b[17~", 0x40}, {"\x1b[18~", 0x41}, {"\x1b[19~", 0x42},  // F6 F7 F8
      {"\x1b[20~", 0x43}, {"\x1b[21~", 0x44},                      // F9 F10
      {"\x1b[23~", 0x85}, {"\x1b[24~", 0x86},                      // F11 F12
      {"\x1b[H", 0x47},   {"\x1bOH", 0x47},   {"\x1b[1~", 0x47},  {"\x1b[7~", 0x47},  // Home
      {"\x1b[F", 0x4F},   {"\x1bOF", 0x4F},   {"\x1b[4~", 0x4F},  {"\x1b[8~", 0x4F},  // End
      {"\x1b[A", 0x48},   {"\x1bOA", 0x48},   // Up
      {"\x1b[B", 0x50},   {"\x1bOB", 0x50},   // Down
      {"\x1b[C", 0x4D},   {"\x1bOC", 0x4D},   // Right
      {"\x1b[D", 0x4B},   {"\x1bOD", 0x4B},   // Left
      {"\x1b[2~", 0x52},  {"\x1b[3~", 0x53},  // Insert, Delete
      {"\x1b[5~", 0x49},  {"\x1b[6~", 0x51},  // Page Up, Page Down
  };
}

uint8_t AltScanCode(uint8_t c) {
  // Scan codes of the letter keys, a to z, and of the digit row, 1 to 0.
  static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  // Alt+1 ... Alt+9 are 0x78 ... 0x80, Alt+0 is 0x81.
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x78 + (c - '1'));
  if (c == '0') return 0x81;
  return 0;
}

KeyDecodeResult DecodeKeyBytes(std::string_view input, bool inputEnded,
                               const std::vector<KeySequence>& sequences) {
  Decoder d{input, inputEnded, sequences, {}};
  d.Run();
  return d.out;
}

}  // namespace platform
