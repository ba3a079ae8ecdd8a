// league/league_text.h: the text form shared by the league's files (the
// board's snapshot, the hub's table): lines of "key value", the CRC-32 that
// seals them, the board addresses and the names they carry.
//
// A file is written with LF line ends; a reader takes LF, CR LF and a lone CR
// alike (mail gates and editors change them, and mix them). Its first line
// names the kind and the version ("RQLEAGUE SNAPSHOT 1"), the second states
// the character set ("charset CP437": names are CP437 bytes as the door keeps
// them), the last is "checksum XXXXXXXX": the CRC-32 (as zip and zlib compute
// it) of the lines before it, each taken with one LF end, which in a file as
// written are exactly the bytes before the checksum line. Nothing may follow
// the checksum line but its line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace league {

constexpr std::string_view kCharset = "CP437";
// Longest line a reader takes, its line end not counted.
constexpr size_t kMaxLineLength = 255;

// The CRC-32 of bytes (reflected polynomial 0xEDB88320), continuing from crc
// as returned by an earlier call.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

// A name from a file or for a file: each control byte (0-31, 127) becomes a
// blank and the text is cut to maxLength bytes. So no name can break a line
// of the file or drive a caller's terminal.
std::string CleanName(std::string_view text, size_t maxLength);

// An FTN address "zone:net/node" (zone 1-65535, net and node 0-65535).
struct Address {
  uint16_t Zone = 0, Net = 0, Node = 0;
};
// True when text is an address in this form, with no sign, blank or leading
// zero; address gets its numbers.
bool ParseAddress(std::string_view text, Address& address);
std::string AddressText(const Address& address);
// Orders addresses by zone, net, node; texts that are no address come last.
bool AddressBefore(std::string_view a, std::string_view b);

// Writes a file of lines: the first line, then key value lines, then Seal().
class LineWriter {
 public:
  explicit LineWriter(std::string_view firstLine);
  void Put(std::string_view key, std::string_view value);
  void Put(std::string_view key, int64_t value);
  // The file's bytes with the checksum line added.
  std::string Seal();

 private:
  std::string text_;
};

// Reads a file of lines after Open() has checked its size, its line lengths,
// its first line, its character set and its checksum. Each Take* reads the
// next line, which must carry the key; on a mismatch it returns false and
// Why() says what was wrong (the first fault found is kept).
class LineReader {
 public:
  // kind: "SNAPSHOT" or "TABLE"; version: the one this reader knows.
  bool Open(std::string_view bytes, std::string_view kind, int version, size_t maxBytes);
  bool Take(std::string_view key, std::string& value);
  bool TakeName(std::string_view key, size_t maxLength, std::string& name);
  bool TakeNumber(std::string_view key, int64_t min, int64_t max, int64_t& number);
  bool TakeAddress(std::string_view key, std::string& address);
  // "YYYY-MM": a year 1900-9999 and a month 1-12.
  bool TakePeriod(std::string_view key, int16_t& year, uint8_t& month);
  // "YYYY-MM-DD" or, with time, "YYYY-MM-DD HH:MM"; kept as the text.
  bool TakeStamp(std::string_view key, bool withTime, std::string& stamp);
  // True when every line before the checksum has been taken; else Why().
  bool AtEnd();
  bool Fail(std::string why);
  const std::string& Why() const { return why_; }

 private:
  std::vector<std::string_view> lines_;  // the lines between the charset and the checksum
  size_t next_ = 0;
  std::string why_;
};

// The lines of a text ended by LF, CR LF or a lone CR, in any mix; a last
// line may lack its end.
std::vector<std::string_view> SplitLines(std::string_view bytes);

// "YYYY-MM" for a period.
std::string PeriodText(int16_t year, uint8_t month);

}  // namespace league
