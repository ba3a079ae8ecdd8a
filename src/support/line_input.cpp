// support/line_input.cpp: the two ways the game reads the caller: a line
// (ReadLine) and one key out of a set (GetChoice). Declared in format.h; kept
// apart so that programs using only the formatting need no key input.
#include <algorithm>
#include <string>

#include "kit/door_input.h"
#include "kit/door_info.h"
#include "support/format.h"
#include "support/output.h"

namespace support {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kCtrlN = 14;
constexpr uint8_t kCtrlU = 21;
constexpr uint8_t kCtrlX = 24;

}  // namespace

void ReadLine(std::string& text, int16_t maxLength) {
  // A text holds at most 255 characters, whatever the caller asks for.
  const size_t limit = maxLength < 0 ? 0 : std::min<size_t>(static_cast<size_t>(maxLength), kit::kMaxText);
  text.clear();
  uint8_t k = 0;
  do {
    k = kit::DoorReadKey();
    if (k >= 32 && k <= 126) {
      if (text.size() < limit) {
        text.push_back(static_cast<char>(k));
        Print(std::string(1, static_cast<char>(k)));
      }
    } else if (k == kBackspace) {
      if (!text.empty()) {
        Print("\b \b");
        text.pop_back();
      }
    } else if (k == kCtrlU || k == kCtrlX) {
      while (!text.empty()) {
        text.pop_back();
        Print("\b \b");
      }
    }
  } while (k != kEnter && k != kCtrlN);
  NewLine();
}

void GetChoice(char& key, std::string_view allowed) {
  for (;;) {
    uint8_t k = kit::DoorReadKey();
    if (k >= 'a' && k <= 'z') k = static_cast<uint8_t>(k - 'a' + 'A');
    key = static_cast<char>(k);
    if (allowed.find(key) != std::string_view::npos) return;
  }
}

}  // namespace support
