// tests/game/game_fixture.cpp: helpers shared by the game's tests.
#include "game/game_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace rqtest {

std::vector<uint8_t> Real48(uint64_t value) {
  std::vector<uint8_t> bytes(6, 0);
  if (value == 0) return bytes;
  int exponent = 63;
  while ((value >> exponent) == 0) --exponent;
  const uint64_t fraction = (value - (uint64_t{1} << exponent)) << (39 - exponent);
  bytes[0] = static_cast<uint8_t>(exponent + 129);
  for (int i = 0; i < 5; ++i) bytes[static_cast<size_t>(1 + i)] = static_cast<uint8_t>(fraction >> (8 * i));
  return bytes;
}

std::vector<uint8_t> TextField(const std::string& text, size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  bytes[0] = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) bytes[1 + i] = static_cast<uint8_t>(text[i]);
  return bytes;
}

namespace {

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& part) {
  out.insert(out.end(), part.begin(), part.end());
}

void AppendInt16(std::vector<uint8_t>& out, int16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

std::vector<uint8_t> PlayerBytes(const PlayerFixture& player) {
  std::vector<uint8_t> bytes;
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

void WritePlayerFile(std::vector<PlayerFixture> players) {
  std::filesystem::create_directory("data");
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < players.size(); ++i) {
    players[i].Index = static_cast<int16_t>(i);
    Append(bytes, PlayerBytes(players[i]));
  }
  WriteBytes("data/RpQuest.Dat", bytes);
}

void WriteWordFile(const std::vector<std::string>& words) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < words.size(); ++i) {
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(i >> (8 * b)));
    Append(bytes, TextField(words[i], 17));
  }
  WriteBytes("RpQuest.Wrd", bytes);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int16_t Int16At(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<int16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
  if (offset + size > bytes.size()) return {};
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
          bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

std::string TextAt(const std::vector<uint8_t>& bytes, size_t offset) {
  const size_t length = bytes.at(offset);
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1),
          bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1 + length)};
}

void TypeKeysThenStop(const std::string& keys) {
  platform::fake::Fake.Keys.clear();
  platform::fake::TypeKeys(keys + '\x01');
  platform::fake::Fake.OnReadKey = [](uint8_t key) {
    if (key == 1) throw platform::ProgramExit{-1};
  };
}

bool RunsToTheEnd(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const platform::ProgramExit&) {
    return false;
  }
}

uint8_t AttrAt(int x, int y) { return platform::CellAttr(x, y); }

std::string TextOnScreen(int x, int y, int n) { return ScreenRow(y).substr(static_cast<size_t>(x - 1), static_cast<size_t>(n)); }

}  // namespace rqtest
