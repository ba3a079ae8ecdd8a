// fuzz/fuzz_dir.h: every fuzz target works in a temporary directory of its own.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace rqfuzz {

// Changes into a fresh temporary directory, once; it is removed at exit.
inline void EnterScratchDir() {
  static std::string dir;
  if (!dir.empty()) return;
  // Memory-backed when there is one: every run writes and reads files.
  char tmpl[64] = "/dev/shm/rqfuzz.XXXXXX";
  if (!std::filesystem::is_directory("/dev/shm")) std::snprintf(tmpl, sizeof tmpl, "/tmp/rqfuzz.XXXXXX");
  if (::mkdtemp(tmpl) == nullptr) abort();
  dir = tmpl;
  std::filesystem::current_path(dir);
  ::atexit([] {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(dir, ec);
  });
}

inline void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = ::fopen(name.c_str(), "wb");
  if (f == nullptr) abort();
  if (size > 0 && ::fwrite(data, 1, size, f) != size) abort();
  ::fclose(f);
}

}  // namespace rqfuzz
