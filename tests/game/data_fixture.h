// tests/game/data_fixture.h: helpers for the data-file tests: fixture bytes
// written out by hand at the offsets of the record tables, and file access.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/process.h"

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

inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The 6-byte reals of the scores used in the tests.
constexpr std::initializer_list<uint8_t> kReal100 = {0x87, 0, 0, 0, 0, 0x48};
constexpr std::initializer_list<uint8_t> kReal700 = {0x8A, 0, 0, 0, 0, 0x2F};
constexpr std::initializer_list<uint8_t> kReal900 = {0x8A, 0, 0, 0, 0, 0x61};
constexpr std::initializer_list<uint8_t> kReal5000 = {0x8D, 0, 0, 0, 0x40, 0x1C};
constexpr std::initializer_list<uint8_t> kReal5700 = {0x8D, 0, 0, 0, 0x20, 0x32};

// A player record as the file holds it.
inline Bytes PlayerBytesFor(int16_t index, const std::string& name, std::initializer_list<uint8_t> total,
                            std::initializer_list<uint8_t> today, int16_t played, int16_t allowed,
                            int16_t minutes, const std::string& lastPlayed) {
  Bytes b(160, 0);
  Put(b, 0, {static_cast<uint8_t>(index & 0xFF), static_cast<uint8_t>((index >> 8) & 0xFF)});
  PutText(b, 2, name);
  Put(b, 33, total);
  Put(b, 39, today);
  Put(b, 45, {static_cast<uint8_t>(played), 0});
  Put(b, 47, {static_cast<uint8_t>(allowed), 0});
  Put(b, 49, {static_cast<uint8_t>(minutes), 0});
  PutText(b, 51, lastPlayed);
  return b;
}

// Runs body and returns the exit code it ended the program with, -1 when it
// returned normally.
template <typename F>
int ExitCodeOf(F body) {
  try {
    body();
  } catch (const platform::ProgramExit& e) {
    return e.Code;
  }
  return -1;
}

// The files and directories below the current directory, as sorted relative
// paths (directories end in "/").
inline std::vector<std::string> Tree() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator("."))
    names.push_back(fs::relative(e.path(), ".").string() + (e.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace rqtest
