// game/record_file.h: files of fixed-size records without a header: the
// player file and the word file.
//
// Records are read by a 16-bit, 1-based record number and written at their
// own 0-based position under the busy flag (a silent 5-second wait when
// another node holds it). Once a file has been opened, a failed seek, read or
// write stops the program with a fatal file error.
#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

// The number of whole records in the file; 0 when it cannot be opened.
int32_t CountRecords(const char* name, size_t recordSize);
// Reads record n into bytes. Record numbers are 16-bit: record 32,768 wraps
// to -32,768 and is read from position 32,767. Reading past the end is 100.
void ReadRecord(const char* name, int16_t n, uint8_t* bytes, size_t recordSize);
// Writes bytes at 0-based record position, under the busy flag.
void WriteRecord(const char* name, int64_t position, const uint8_t* bytes, size_t recordSize);

}  // namespace game
