// platform/key_decoder.h: the bytes a terminal sends for its keys, turned
// into the keys of the PC keyboard.
//
// A plain key comes out as its character, an extended key as 0 followed by
// its scan code (see keyboard.h). The decoder is a pure function over the
// bytes received so far, so the terminal code only feeds it and keeps what it
// leaves unconsumed; a sequence split over two reads simply waits for the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr uint8_t kKeyEscape = 27;

struct KeySequence {
  std::string Bytes;  // what the terminal sends, beginning with ESC
  uint8_t Scan = 0;   // the PC scan code it stands for
};

// The sequences of common terminals: xterm and its kin, the Linux console,
// tmux and screen, PuTTY and rxvt, for F1-F12, Home, End, the arrows, Insert,
// Delete, Page Up and Page Down.
std::vector<KeySequence> BuiltInKeySequences();

// The PC scan code of Alt with the given letter or digit; 0 for other keys.
uint8_t AltScanCode(uint8_t c);

struct KeyDecodeResult {
  std::string Keys;      // PC key bytes
  size_t Consumed = 0;   // input bytes used; the rest waits for more input
};

// Decodes input. Bytes that may still be the start of a longer sequence (a
// lone ESC, ESC [ 1 7, the first byte of a UTF-8 character) are left
// unconsumed unless inputEnded says no more bytes will follow soon; then a
// lone ESC is the Escape key. Rules:
// - a known sequence gives 0 + its scan code; ESC + a letter or digit (the
//   Meta/Alt prefix) and a byte with the eighth bit set that is not UTF-8
//   (the meta-bit form) give 0 + the Alt scan code;
// - any other complete escape sequence (a key nobody asked for) is dropped;
// - DEL (127) and BS (8) give 8; NUL gives 0 + 3, as Ctrl-@ on the PC;
// - a UTF-8 character gives its CP437 byte, or nothing when it has none.
KeyDecodeResult DecodeKeyBytes(std::string_view input, bool inputEnded,
                               const std::vector<KeySequence>& sequences);

}  // namespace platform
