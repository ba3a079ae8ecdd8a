// game/record_file.cpp: files of fixed-size records without a header.
#include "game/record_file.h"

#include "platform/files.h"
#include "support/busy_flag.h"
#include "support/file_routines.h"

namespace game {

int32_t CountRecords(const char* name, size_t recordSize) {
  platform::File f;
  int64_t size = 0;
  if (f.Open(name, platform::FileMode::Read) != platform::kDosOk || f.Size(size) != platform::kDosOk) return 0;
  f.Close();
  return static_cast<int32_t>(size / static_cast<int64_t>(recordSize));
}

void ReadRecord(const char* name, int16_t n, uint8_t* bytes, size_t recordSize) {
  const auto position = static_cast<int64_t>(static_cast<uint16_t>(static_cast<int32_t>(n) - 1));
  platform::File f;
  support::CheckFileError(f.Open(name, platform::FileMode::Read));
  support::CheckFileError(f.Seek(position * static_cast<int64_t>(recordSize)));
  support::CheckFileError(f.ReadExact(bytes, recordSize));
  support::CheckFileError(f.Close());
}

void WriteRecord(const char* name, int64_t position, const uint8_t* bytes, size_t recordSize) {
  support::GuardedWrite(name, support::WaitNotice::None, [&] {
    platform::File f;
    support::CheckFileError(f.Open(name, platform::FileMode::ReadWrite));
    support::CheckFileError(f.Seek(position * static_cast<int64_t>(recordSize)));
    support::CheckFileError(f.WriteAll(bytes, recordSize));
    support::CheckFileError(f.Close());
  });
}

}  // namespace game
