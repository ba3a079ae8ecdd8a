// tests/game/data_fixture.h: the data-file fixtures of the tests.
//
// Data-file bytes are written out by hand here at the offsets of the record
// layouts (length bytes, the 6-byte real), independently of the game's own
// encoders; and the files of the test's directory are read and written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace rqtest {

using Bytes = std::vector<uint8_t>;

// Puts the given bytes at offset.
inline void Put(Bytes& b, size_t offset, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) b.at(offset++) = v;
}
// Puts a length byte and the characters of text at offset.
inline void PutText(Bytes& b, size_t offset, const std::string& text) {
  b.at(offset) = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) b.at(offset + 1 + i) = static_cast<uint8_t>(text[i]);
}

// A whole, non-negative score as a 6-byte real.
Bytes Real48(uint64_t value);
// A text field: length byte, the characters, zero filler up to size bytes.
Bytes TextField(const std::string& text, size_t size);

// The 6-byte reals of the scores used in the tests, as bytes.
constexpr std::initializer_list<uint8_t> kReal100 = {0x87, 0, 0, 0, 0, 0x48};
constexpr std::initializer_list<uint8_t> kReal700 = {0x8A, 0, 0, 0, 0, 0x2F};
constexpr std::initializer_list<uint8_t> kReal900 = {0x8A, 0, 0, 0, 0, 0x61};
constexpr std::initializer_list<uint8_t> kReal5000 = {0x8D, 0, 0, 0, 0x40, 0x1C};
constexpr std::initializer_list<uint8_t> kReal5700 = {0x8D, 0, 0, 0, 0x20, 0x32};

struct PlayerFixture {
  int16_t Index = 0;
  std::string Name;
  uint64_t TotalScore = 0;
  uint64_t TodayScore = 0;
  int16_t WordsPlayed = 0;
  int16_t WordsAllowed = 10;
  int16_t MinutesToday = 30;
  std::string LastPlayed = "Never";
};
// The 160 bytes of a player record.
Bytes PlayerBytes(const PlayerFixture& player);
// The same, with the two scores given as 6-byte reals (kReal100 ...).
Bytes PlayerBytesFor(int16_t index, const std::string& name, std::initializer_list<uint8_t> total,
                     std::initializer_list<uint8_t> today, int16_t played, int16_t allowed, int16_t minutes,
                     const std::string& lastPlayed);
// The 489 bytes of the statistics record as a new file holds it, created in
// October.
Bytes DefaultStatsBytes();
// Writes data\RpQuest.Dat with these players (Index set from the position).
void WritePlayerFile(std::vector<PlayerFixture> players);
// Writes RpQuest.Wrd with these words.
void WriteWordFile(const std::vector<std::string>& words);

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
// Little-endian 16-bit value at offset.
int16_t Int16At(const Bytes& bytes, size_t offset);
// The bytes [offset, offset + size).
Bytes Slice(const Bytes& bytes, size_t offset, size_t size);
// The text of a text field at offset.
std::string TextAt(const Bytes& bytes, size_t offset);

// The files and directories below the current directory, as sorted relative
// paths (directories end in "/").
std::vector<std::string> Tree();

}  // namespace rqtest
