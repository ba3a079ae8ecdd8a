// game/record_file.h: the game's data files, each a run of fixed-size
// records without a header: the player file, the word file and the three
// single-record score files.
//
// What differs between the files is data (RecordFile): the name, the record
// size, whether an I/O error once the file is open stops the program or is
// ignored, what a writer does when it finds the busy flag raised, and whether
// a write creates a file that has gone missing. The operations are the same
// for every file: count, read one record by its 16-bit record number, scan
// many records in large blocks, write one record under the busy flag, load
// a single-record file or create it with its defaults.
//
// A read-modify-write that must not interleave with other nodes runs inside
// one support::GuardedWrite and uses HeldWriteRecord, which assumes the flag
// is already raised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "support/busy_flag.h"

namespace game {

// How a file's I/O errors are treated once it has been opened.
enum class OnError { Ignore, Stop };

struct RecordFile {
  const char* Name;            // the DOS name as opened; also shown in the waiting line
  size_t RecordSize;
  OnError Errors;
  support::WaitNotice Notice;  // what a write does when it finds the flag raised
  bool CreatedByWrite;         // a write that finds the file missing creates it
};

// Record numbers are 16-bit and 1-based: at most 32,768 records are reachable.
constexpr int32_t kMaxRecordNumber = 32768;

// The number of whole records in the file; 0 when it cannot be opened.
int32_t CountRecords(const RecordFile& file);

// Reads record n into bytes (RecordSize of them). Record numbers are 16-bit:
// record 32,768 wraps to -32,768 and is read from position 32,767. Reading
// past the end is error 100. False when an ignored error stopped the read.
bool ReadRecord(const RecordFile& file, int16_t n, uint8_t* bytes);

// Reads records from..to (1-based; to is cut at 32,768) in a few large reads
// and hands them to visit a block at a time: visit(first, bytes, count) gets
// records first..first + count - 1 back to back, and returns false to stop
// the scan. Gives the results of reading the records one by one with
// ReadRecord: a record missing at the end is error 100 when the scan reaches
// it, not before. False when an ignored error ended the scan.
using BlockVisitor = std::function<bool(int32_t first, const uint8_t* bytes, size_t count)>;
bool ScanRecordBlocks(const RecordFile& file, int32_t from, int32_t to, const BlockVisitor& visit);

// The same scan one record at a time: visit(n, bytes) for each record in
// file order, until it returns false.
template <typename Visit>
bool ScanRecords(const RecordFile& file, int32_t from, int32_t to, Visit visit) {
  return ScanRecordBlocks(file, from, to, [&](int32_t first, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (!visit(first + static_cast<int32_t>(i), bytes + i * file.RecordSize)) return false;
    }
    return true;
  });
}

// Writes one record at its 0-based position, under the busy flag; notice
// says what to do when another node holds it.
void WriteRecord(const RecordFile& file, int64_t position, const uint8_t* bytes, support::WaitNotice notice);
inline void WriteRecord(const RecordFile& file, int64_t position, const uint8_t* bytes) {
  WriteRecord(file, position, bytes, file.Notice);
}

// What a held write leaves of the file after its record: all of it, or
// nothing (the file ends with the record).
enum class AfterRecord { Kept, Cut };
// The write step alone, for a caller that holds the flag: one record at its
// 0-based position. With AfterRecord::Cut the file ends after the record, so
// a single-record file written at position 0 holds exactly that record.
void HeldWriteRecord(const RecordFile& file, int64_t position, const uint8_t* bytes,
                     AfterRecord after = AfterRecord::Kept);

// A single-record file at start-up: reads its record into bytes when the
// file can be opened. Missing leaves the creation to the caller, which gives
// its record the defaults and calls CreateRecord; ReadFailed is an ignored
// error.
enum class LoadResult { Read, ReadFailed, Missing };
LoadResult LoadRecord(const RecordFile& file, uint8_t* bytes);
// Creates a missing single-record file holding bytes, under the busy flag.
// False when another node created it meanwhile: it is left as that node
// wrote it (never overwritten with defaults), for the caller to read.
bool CreateRecord(const RecordFile& file, const uint8_t* bytes);

}  // namespace game
