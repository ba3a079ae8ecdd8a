// tests/game/data_fixture.cpp: the data-file fixtures of the tests.
#include "game/data_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rqtest {

// The real is built from the highest set bit. Byte 0 is that bit's position plus 129, and bytes 1
// to 5 hold the 39 bits below it, least significant byte first, with the top bit of byte 5 left 0.
// For 100 the highest bit is 6, so byte 0 is 135 (0x87). The remainder 36 is shifted left by 33,
// which leaves 36 << 1 = 0x48 in byte 5, as in kReal100.
Bytes Real48(uint64_t value) {
  Bytes bytes(6, 0);
  // Zero has no highest bit, so it is written as six zero bytes.
  if (value == 0) return bytes;
  int exponent = 63;
  while ((value >> exponent) == 0) --exponent;
  const uint64_t fraction = (value - (uint64_t{1} << exponent)) << (39 - exponent);
  bytes[0] = static_cast<uint8_t>(exponent + 129);
  for (int i = 0; i < 5; ++i) bytes[static_cast<size_t>(1 + i)] = static_cast<uint8_t>(fraction >> (8 * i));
  return bytes;
}

Bytes TextField(const std::string& text, size_t size) {
  Bytes bytes(size, 0);
  bytes[0] = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) bytes[1 + i] = static_cast<uint8_t>(text[i]);
  return bytes;
}

namespace {

void Append(Bytes& out, const Bytes& part) {
  out.insert(out.end(), part.begin(), part.end());
}

void AppendInt16(Bytes& out, int16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

// The fields take 2 + 31 + 6 + 6 + 2 + 2 + 2 + 9 = 60 bytes, so each trailing comment is the
// offset where its field starts; the rest of the 160-byte record is zero.
Bytes PlayerBytes(const PlayerFixture& player) {
  Bytes bytes;
  AppendInt16(bytes, player.Index);                 // 0
  Append(bytes, TextField(player.Name, 31));        // 2
  Append(bytes, Real48(player.TotalScore));         // 33
  Append(bytes, Real48(player.TodayScore));         // 39
  AppendInt16(bytes, player.WordsPlayed);           // 45
  AppendInt16(bytes, player.WordsAllowed);          // 47
  AppendInt16(bytes, player.MinutesToday);          // 49
  Append(bytes, TextField(player.LastPlayed, 9));   // 51
  bytes.resize(160, 0);                             // 60: reserved
  return bytes;
}

// The list is taken by value so that Index can be overwritten. Records follow each other with
// nothing in between, so record i starts at byte 160 * i.
void WritePlayerFile(std::vector<PlayerFixture> players) {
  std::filesystem::create_directory("data");
  Bytes bytes;
  for (size_t i = 0; i < players.size(); ++i) {
    players[i].Index = static_cast<int16_t>(i);
    Append(bytes, PlayerBytes(players[i]));
  }
  WriteFileBytes("data/RpQuest.Dat", bytes);
}

void WriteWordFile(const std::vector<std::string>& words) {
  Bytes bytes;
  for (size_t i = 0; i < words.size(); ++i) {
    // Each word entry is its number as 4 little-endian bytes, then a 17-byte text field: 21 bytes
    // in all.
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(i >> (8 * b)));
    Append(bytes, TextField(words[i], 17));
  }
  WriteFileBytes("RpQuest.Wrd", bytes);
}

Bytes PlayerBytesFor(int16_t index, const std::string& name, std::initializer_list<uint8_t> total,
                     std::initializer_list<uint8_t> today, int16_t played, int16_t allowed, int16_t minutes,
                     const std::string& lastPlayed) {
  // The scores start at 0 and are then overwritten with the given bytes, so a test can state the
  // exact stored real.
  Bytes b = PlayerBytes({index, name, 0, 0, played, allowed, minutes, lastPlayed});
  Put(b, 33, total);
  Put(b, 39, today);
  return b;
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file leaves the stream failed, both iterators compare equal, and the
  // result is an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int16_t Int16At(const Bytes& bytes, size_t offset) {
  return static_cast<int16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

Bytes Slice(const Bytes& bytes, size_t offset, size_t size) {
  // A range past the end gives an empty slice instead of throwing, so a comparison with the
  // expected bytes fails as an ordinary mismatch.
  if (offset + size > bytes.size()) return {};
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
          bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

std::string TextAt(const Bytes& bytes, size_t offset) {
  const size_t length = bytes.at(offset);
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1),
          bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1 + length)};
}

Bytes DefaultStatsBytes() {
  Bytes b(489, 0);
  Put(b, 0, {1});           // BellsOn
  Put(b, 1, {0, 0, 0, 0});  // SysopLevel 0
  Put(b, 5, {10, 0});       // Turns 10
  PutText(b, 13, "No-One");
  PutText(b, 269, "Oct");
  PutText(b, 280, "");
  PutText(b, 293, "No-One");
  PutText(b, 330, "00/00/00");
  PutText(b, 341, "No-One");
  PutText(b, 378, "00/00/00");
  return b;
}

std::vector<std::string> Tree() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator("."))
    names.push_back(fs::relative(e.path(), ".").string() + (e.is_directory() ? "/" : ""));
  // The names are sorted because directory iteration order is unspecified. Byte order puts
  // "RpQuest.Wrd" before "data/", since 'R' is 0x52 and 'd' is 0x64.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace rqtest
