// game/record_file.cpp: the game's files of fixed-size records.
#include "game/record_file.h"

#include <algorithm>
#include <memory>

#include "platform/files.h"
#include "platform/process.h"

namespace game {

namespace {

// A scan reads this many bytes at a time (whole records): the 32,768
// records of a full player file are about twenty reads, into a buffer that
// stays in the processor's cache.
constexpr size_t kScanBlockBytes = 256 * 1024;

// True when rc is success; an error of a file whose errors are fatal stops
// the program.
bool Ok(int rc, OnError errors) {
  if (rc == platform::kDosOk) return true;
  if (errors == OnError::Stop) platform::RunError(rc);
  return false;
}

int64_t Offset(const RecordFile& file, int64_t position) {
  return position * static_cast<int64_t>(file.RecordSize);
}

// Opens the file for writing. A file that is missing at this moment (another
// node's rebuild or rollover has just deleted it) and is created by writes is
// created holding the record from its first moment, so that no node ever
// finds it empty; then created is set and nothing is left to write.
bool OpenForWrite(const RecordFile& file, platform::File& f, const uint8_t* bytes, bool& created) {
  created = false;
  int rc = f.Open(file.Name, platform::FileMode::ReadWrite);
  if (rc == platform::kDosFileNotFound && file.CreatedByWrite) {
    rc = platform::CreateNewWithContent(file.Name, bytes, file.RecordSize);
    if (rc != platform::kDosFileExists) {
      created = true;
      return Ok(rc, file.Errors);
    }
    rc = f.Open(file.Name, platform::FileMode::ReadWrite);  // created by another node meanwhile
  }
  return Ok(rc, file.Errors);
}

}  // namespace

int32_t CountRecords(const RecordFile& file) {
  platform::File f;
  int64_t size = 0;
  if (f.Open(file.Name, platform::FileMode::Read) != platform::kDosOk || f.Size(size) != platform::kDosOk) return 0;
  f.Close();
  return static_cast<int32_t>(size / static_cast<int64_t>(file.RecordSize));
}

bool ReadRecord(const RecordFile& file, int16_t n, uint8_t* bytes) {
  const auto position = static_cast<int64_t>(static_cast<uint16_t>(static_cast<int32_t>(n) - 1));
  platform::File f;
  return Ok(f.Open(file.Name, platform::FileMode::Read), file.Errors) &&
         Ok(f.Seek(Offset(file, position)), file.Errors) &&
         Ok(f.ReadExact(bytes, file.RecordSize), file.Errors) && Ok(f.Close(), file.Errors);
}

bool ScanRecordBlocks(const RecordFile& file, int32_t from, int32_t to, const BlockVisitor& visit) {
  if (to > kMaxRecordNumber) to = kMaxRecordNumber;
  if (from < 1) from = 1;
  if (from > to) return true;
  platform::File f;
  if (!Ok(f.Open(file.Name, platform::FileMode::Read), file.Errors)) return false;
  // Records 1..32,768 lie at positions 0..32,767: within the 16-bit record
  // numbers no wrap changes the order.
  if (!Ok(f.Seek(Offset(file, from - 1)), file.Errors)) return false;
  const size_t perBlock = std::max<size_t>(1, kScanBlockBytes / file.RecordSize);
  const auto block = std::make_unique_for_overwrite<uint8_t[]>(perBlock * file.RecordSize);
  int32_t n = from;
  while (n <= to) {
    const size_t want = std::min(perBlock, static_cast<size_t>(to - n + 1));
    size_t got = 0;
    if (!Ok(f.Read(block.get(), want * file.RecordSize, got), file.Errors)) return false;
    const size_t whole = got / file.RecordSize;
    if (whole > 0 && !visit(n, block.get(), whole)) return Ok(f.Close(), file.Errors);
    // The file ended before this record: reading it alone would fail the same way.
    if (whole < want) return Ok(platform::kDosDiskReadError, file.Errors);
    n += static_cast<int32_t>(whole);
  }
  return Ok(f.Close(), file.Errors);
}

void HeldWriteRecord(const RecordFile& file, int64_t position, const uint8_t* bytes, AfterRecord after) {
  platform::File f;
  bool created = false;
  if (!OpenForWrite(file, f, bytes, created) || created) return;
  if (!Ok(f.Seek(Offset(file, position)), file.Errors)) return;
  if (!Ok(f.WriteAll(bytes, file.RecordSize), file.Errors)) return;
  if (after == AfterRecord::Cut && !Ok(f.Truncate(Offset(file, position + 1)), file.Errors)) return;
  Ok(f.Close(), file.Errors);
}

void WriteRecord(const RecordFile& file, int64_t position, const uint8_t* bytes, support::WaitNotice notice) {
  support::GuardedWrite(file.Name, notice, [&] { HeldWriteRecord(file, position, bytes); });
}

LoadResult LoadRecord(const RecordFile& file, uint8_t* bytes) {
  platform::File f;
  if (f.Open(file.Name, platform::FileMode::Read) != platform::kDosOk) return LoadResult::Missing;
  const bool read = Ok(f.Seek(0), file.Errors) && Ok(f.ReadExact(bytes, file.RecordSize), file.Errors) &&
                    Ok(f.Close(), file.Errors);
  return read ? LoadResult::Read : LoadResult::ReadFailed;
}

bool CreateRecord(const RecordFile& file, const uint8_t* bytes) {
  bool created = false;
  support::GuardedWrite(file.Name, file.Notice, [&] {
    const int rc = platform::CreateNewWithContent(file.Name, bytes, file.RecordSize);
    created = rc != platform::kDosFileExists;
    if (created) Ok(rc, file.Errors);
  });
  return created;
}

}  // namespace game
