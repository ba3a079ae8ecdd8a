// tests/game/game_fixture.h: helpers shared by the game's tests.
//
// Data-file bytes are built here from the record layouts (offsets, length
// bytes, the 6-byte real), independently of the game's own encoders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/door_test.h"

namespace rqtest {

// A whole, non-negative score as a 6-byte real.
std::vector<uint8_t> Real48(uint64_t value);
// A text field: length byte, the characters, zero filler up to size bytes.
std::vector<uint8_t> TextField(const std::string& text, size_t size);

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
std::vector<uint8_t> PlayerBytes(const PlayerFixture& player);
// Writes data\RpQuest.Dat with these players (Index set from the position).
void WritePlayerFile(std::vector<PlayerFixture> players);
// Writes RpQuest.Wrd with these words.
void WriteWordFile(const std::vector<std::string>& words);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Little-endian 16-bit value at offset.
int16_t Int16At(const std::vector<uint8_t>& bytes, size_t offset);
// The bytes [offset, offset + size).
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t offset, size_t size);
// The text of a text field at offset.
std::string TextAt(const std::vector<uint8_t>& bytes, size_t offset);

// Types keys followed by a stop mark (any keys still queued are dropped):
// reading the mark ends the program right there, with the screen as the keys
// left it, instead of at a limit of the kit (whose message scrolls it).
void TypeKeysThenStop(const std::string& keys);

// Runs body; returns true when it returned, false when it ended the program
// (the kit's limits end it once the scripted keys run out).
bool RunsToTheEnd(const std::function<void()>& body);

// The attribute of the cell (x, y) of the local screen.
uint8_t AttrAt(int x, int y);
// The text of the local screen from (x, y), n characters.
std::string TextOnScreen(int x, int y, int n);

}  // namespace rqtest
