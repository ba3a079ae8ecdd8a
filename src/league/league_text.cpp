// league/league_text.cpp: lines, checksum, addresses and names of the
// league's files.
#include "league/league_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace league {

namespace {

// Builds at compile time the 256-entry table for a byte-at-a-time reflected CRC-32. Entry i is i
// shifted right eight times, xored with the polynomial whenever the dropped bit is 1.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Empty text does not count as digits, so an empty field or a lone "-" fails ParseNumber.
bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A decimal number with an optional '-', no blank, no '+', no leading zero.
bool ParseNumber(std::string_view text, int64_t& number) {
  const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  // A limit of 18 digits keeps every accepted value inside int64_t, so from_chars cannot overflow.
  // Leading zeros are refused: "07" fails, "0" passes.
  if (!IsDigits(digits) || digits.size() > 18 || (digits.size() > 1 && digits[0] == '0')) return false;
  // Example: "-0" has digits "0" but a size of 2, so it fails.
  if (digits == "0" && text.size() != 1) return false;  // no "-0"
  // from_chars parses the whole text, '-' included, and must consume all of it.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Fixed-width digits at text[at, at+n) as a number; -1 when not digits.
int FixedDigits(std::string_view text, size_t at, size_t n) {
  // The bounds are checked before substr, so a short text yields -1 rather than throwing.
  if (at + n > text.size() || !IsDigits(text.substr(at, n))) return -1;
  int value = 0;
  for (size_t i = at; i < at + n; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

bool ValidPeriod(std::string_view text, int& year, int& month) {
  // A field with bad digits gets -1, which fails the range test. Exactly four digits are read, so
  // years run from 1900 to 9999.
  if (text.size() != 7 || text[4] != '-') return false;
  year = FixedDigits(text, 0, 4);
  month = FixedDigits(text, 5, 2);
  return year >= 1900 && month >= 1 && month <= 12;
}

bool ValidStamp(std::string_view text, bool withTime) {
  int year = 0, month = 0;
  // The first seven bytes must form a valid period; the day follows at offset 8.
  if (text.size() != (withTime ? 16u : 10u) || !ValidPeriod(text.substr(0, 7), year, month)) return false;
  if (text[7] != '-') return false;
  // February takes day 29 in any year; no leap-year test is made.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int day = FixedDigits(text, 8, 2);
  if (day < 1 || day > kDays[month - 1]) return false;
  if (!withTime) return true;
  // The hour is at offset 11 and the minute at 14; a non-digit gives -1 and fails. Example:
  // "2024-03-05 23:59" passes, "24:00" fails.
  const int hour = FixedDigits(text, 11, 2), minute = FixedDigits(text, 14, 2);
  return text[10] == ' ' && text[13] == ':' && hour >= 0 && hour < 24 && minute >= 0 && minute < 60;
}

// Gives upper case, zero-padded, most significant nibble first: 0x1A2B becomes "00001A2B".
std::string Hex8(uint32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kHex[value & 15];
  return text;
}

}  // namespace

// The inversion before and after lets calls chain: Crc32(b, Crc32(a)) equals the CRC of a followed
// by b. Open relies on this to checksum the file line by line.
uint32_t Crc32(std::string_view bytes, uint32_t crc) {
  crc = ~crc;
  for (const char b : bytes) crc = kCrcTable[(crc ^ static_cast<uint8_t>(b)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// The text is cut before bytes are replaced, so maxLength counts input bytes. Bytes 128-255 pass
// unchanged.
std::string CleanName(std::string_view text, size_t maxLength) {
  std::string name(text.substr(0, maxLength));
  for (char& c : name) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 32 || b == 127) c = ' ';
  }
  return name;
}

bool ParseAddress(std::string_view text, Address& address) {
  // The colon must come before the first slash, as in "2:250/1". Everything after the slash goes
  // to ParseNumber, so "2:250/1.5" fails.
  const size_t colon = text.find(':'), slash = text.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) return false;
  int64_t zone = 0, net = 0, node = 0;
  if (!ParseNumber(text.substr(0, colon), zone) || !ParseNumber(text.substr(colon + 1, slash - colon - 1), net) ||
      !ParseNumber(text.substr(slash + 1), node)) {
    return false;
  }
  // Zone 0 is refused, while net and node may be 0. The range test runs on int64_t before the
  // casts, so the uint16_t casts never wrap.
  if (zone < 1 || zone > 65535 || net < 0 || net > 65535 || node < 0 || node > 65535) return false;
  address = {static_cast<uint16_t>(zone), static_cast<uint16_t>(net), static_cast<uint16_t>(node)};
  return true;
}

std::string AddressText(const Address& address) {
  return std::to_string(address.Zone) + ":" + std::to_string(address.Net) + "/" + std::to_string(address.Node);
}

// If neither text parses they go in byte order; if only one parses, it comes first. The order is
// numeric: "1:2/10" comes before "1:10/1" because net 2 is less than 10.
bool AddressBefore(std::string_view a, std::string_view b) {
  Address x, y;
  const bool okA = ParseAddress(a, x), okB = ParseAddress(b, y);
  if (okA != okB) return okA;
  if (!okA) return a < b;
  if (x.Zone != y.Zone) return x.Zone < y.Zone;
  if (x.Net != y.Net) return x.Net < y.Net;
  return x.Node < y.Node;
}

std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < bytes.size();) {
    // find_first_of returns npos past the last line end; min clamps that to the size, so a last
    // line without an end is kept whole.
    const size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    lines.push_back(bytes.substr(at, end - at));
    // CR LF counts as one end, so "a\r\nb" gives two lines, while "a\n\nb" keeps its empty middle
    // line. A text ending in a line end gives no empty last line.
    at = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// The month is zero-padded to two digits and the year is not: 2024 and 3 give "2024-03".
std::string PeriodText(int16_t year, uint8_t month) {
  std::string text = std::to_string(year) + "-";
  if (month < 10) text += '0';
  return text + std::to_string(month);
}

// The constructor writes the charset line so that every file has it second, where Open expects it.
LineWriter::LineWriter(std::string_view firstLine) {
  text_.append(firstLine).append("\n");
  Put("charset", kCharset);
}

void LineWriter::Put(std::string_view key, std::string_view value) {
  // Nothing is escaped: a value holding a line end would split the line, which is why callers pass
  // names through CleanName.
  text_.append(key).append(" ").append(value).append("\n");
}

void LineWriter::Put(std::string_view key, int64_t value) { Put(key, std::to_string(value)); }

// The checksum covers every byte of text_, each line with its LF. That matches what Open
// recomputes from the split lines plus one LF each.
std::string LineWriter::Seal() {
  const uint32_t crc = Crc32(text_);
  return text_ + "checksum " + Hex8(crc) + "\n";
}

// Only the first reason is kept. Later calls still return false but leave why_ as it is.
bool LineReader::Fail(std::string why) {
  if (why_.empty()) why_ = std::move(why);
  return false;
}

// Resets all state, so a reader can be opened again. Checks run in this order: size, line lengths,
// first line, checksum, charset. On success lines_ holds only the key lines between charset and
// checksum.
bool LineReader::Open(std::string_view bytes, std::string_view kind, int version, size_t maxBytes) {
  lines_.clear();
  next_ = 0;
  why_.clear();
  // Refusing empty bytes here also ensures SplitLines returns at least one line, so lines[0]
  // exists.
  if (bytes.empty()) return Fail("the file is empty");
  if (bytes.size() > maxBytes) return Fail("the file is longer than " + std::to_string(maxBytes) + " bytes");
  const std::vector<std::string_view> lines = SplitLines(bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() > kMaxLineLength) {
      return Fail("line " + std::to_string(i + 1) + " is longer than " + std::to_string(kMaxLineLength) + " bytes");
    }
  }
  const std::string first = "RQLEAGUE " + std::string(kind) + " ";
  if (lines[0].substr(0, first.size()) != first) {
    return Fail("not a league " + std::string(kind == "TABLE" ? "table" : "snapshot"));
  }
  if (lines[0].substr(first.size()) != std::to_string(version)) {
    return Fail("version " + CleanName(lines[0].substr(first.size()), 20) + " is not known here (this is version " +
                std::to_string(version) + ")");
  }
  const std::string_view last = lines.back();
  // At least the first line, the charset line and the checksum line must be present.
  if (lines.size() < 3 || last.substr(0, 9) != "checksum ")
    return Fail("the file is cut short (no checksum at its end)");
  const std::string_view sum = last.substr(9);
  uint32_t stated = 0;
  // Base-16 from_chars takes hex digits in either case. Requiring exactly 8 characters, all
  // consumed, refuses any extra bytes.
  const auto parsed = std::from_chars(sum.data(), sum.data() + sum.size(), stated, 16);
  if (sum.size() != 8 || parsed.ec != std::errc() || parsed.ptr != sum.data() + sum.size()) {
    return Fail("the checksum line is not 8 hexadecimal digits");
  }
  uint32_t crc = 0;
  // Each line's CRC is chained with a single LF, so a file with CR LF or lone CR ends checks the
  // same as with LF ends. The checksum line itself is left out.
  for (size_t i = 0; i + 1 < lines.size(); ++i) crc = Crc32("\n", Crc32(lines[i], crc));
  if (crc != stated) return Fail("the checksum does not match (the file was changed or cut)");
  if (lines[1] != "charset " + std::string(kCharset)) return Fail("the character set is not CP437");
  // lines_ holds views into bytes, so the bytes given to Open must outlive every Take call.
  lines_.assign(lines.begin() + 2, lines.end() - 1);
  return true;
}

// A reader that has already failed takes nothing more. The key must be followed by one blank; the
// rest of the line, which may be empty, is the value. Reported line numbers add 3: one for
// counting from one and two for the header lines.
bool LineReader::Take(std::string_view key, std::string& value) {
  if (!why_.empty()) return false;
  if (next_ >= lines_.size()) return Fail("\"" + std::string(key) + "\" is missing");
  const std::string_view line = lines_[next_];
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ') {
    return Fail("line " + std::to_string(next_ + 3) + " is not \"" + std::string(key) + "\"");
  }
  value = std::string(line.substr(key.size() + 1));
  ++next_;
  return true;
}

bool LineReader::TakeName(std::string_view key, size_t maxLength, std::string& name) {
  std::string value;
  if (!Take(key, value)) return false;
  name = CleanName(value, maxLength);
  // A name that is all blanks after cleaning, or empty, is refused, so a name of control bytes
  // alone cannot pass.
  if (name.find_first_not_of(' ') == std::string::npos) return Fail("\"" + std::string(key) + "\" is blank");
  return true;
}

bool LineReader::TakeNumber(std::string_view key, int64_t min, int64_t max, int64_t& number) {
  std::string value;
  if (!Take(key, value)) return false;
  // A malformed number and one out of bounds get the same message; for example, places 101 fails
  // against 0 to 100.
  if (!ParseNumber(value, number) || number < min || number > max) {
    return Fail("\"" + std::string(key) + "\" is not a number from " + std::to_string(min) + " to " +
                std::to_string(max));
  }
  return true;
}

bool LineReader::TakeAddress(std::string_view key, std::string& address) {
  Address parsed;
  // Keeps the text as written. ParseAddress allows no sign, blank or leading zero, so the text
  // already equals what AddressText would produce.
  if (!Take(key, address)) return false;
  if (!ParseAddress(address, parsed)) return Fail("\"" + std::string(key) + "\" is not an address zone:net/node");
  return true;
}

bool LineReader::TakePeriod(std::string_view key, int16_t& year, uint8_t& month) {
  std::string value;
  if (!Take(key, value)) return false;
  int y = 0, m = 0;
  if (!ValidPeriod(value, y, m)) return Fail("\"" + std::string(key) + "\" is not a month YYYY-MM");
  // ValidPeriod limits the year to four digits and the month to 1-12, so both casts keep their
  // values.
  year = static_cast<int16_t>(y);
  month = static_cast<uint8_t>(m);
  return true;
}

bool LineReader::TakeStamp(std::string_view key, bool withTime, std::string& stamp) {
  // The stamp stays as the text read; only its shape and ranges are checked.
  if (!Take(key, stamp)) return false;
  if (!ValidStamp(stamp, withTime)) {
    return Fail("\"" + std::string(key) + "\" is not a date " + (withTime ? "YYYY-MM-DD HH:MM" : "YYYY-MM-DD"));
  }
  return true;
}

bool LineReader::AtEnd() {
  if (!why_.empty()) return false;
  // Lines left over mean the file holds more than its counts said. The number reported is that of
  // the first extra line.
  if (next_ != lines_.size()) return Fail("line " + std::to_string(next_ + 3) + " is more than the file should hold");
  return true;
}

}  // namespace league
