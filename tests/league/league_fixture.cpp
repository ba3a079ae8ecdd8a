// tests/league/league_fixture.cpp: editing the hand-written league files.
#include "league/league_fixture.h"

#include <cstdio>

#include "league/league_text.h"

namespace rqtest {

// Cuts the text at its last "checksum " that begins a line, then appends a checksum line of the
// CRC-32 of what is left, as eight uppercase hex digits.
std::string Reseal(std::string text) {
  const size_t at = text.rfind("checksum ");
  if (at != std::string::npos && (at == 0 || text[at - 1] == '\n')) text.resize(at);
  char sum[16];
  std::snprintf(sum, sizeof sum, "%08X", league::Crc32(text));
  return text + "checksum " + sum + "\n";
}

std::string WithLine(std::string text, const std::string& key, const std::string& value) {
  // The leading newline keeps the first line from matching and the trailing space keeps
  // "place-board" from matching "place-board-name"; the line's own newline stays, and a text
  // without the key comes back unchanged.
  const std::string start = "\n" + key + " ";
  const size_t at = text.find(start);
  if (at == std::string::npos) return text;
  const size_t end = text.find('\n', at + 1);
  return text.replace(at + 1, end - at - 1, key + " " + value);
}

}  // namespace rqtest
