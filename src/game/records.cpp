// game/records.cpp: field-by-field encoding of the game's data records.
#include "game/records.h"

#include <algorithm>
#include <cstring>

#include "support/real48.h"

namespace game {

namespace {

// Field offsets and sizes of each layout; the static_asserts pin every
// record to its size on disk.
namespace player {
// Each text field is a length byte followed by its characters, and each real takes six bytes. So
// Name runs 2..32 (30 characters), the two scores run 33..38 and 39..44, the three 16-bit counts
// run 45..50, LastPlayed runs 51..59, and 100 reserved bytes end the 160-byte record.
constexpr size_t kIndex = 0, kName = 2, kTotalScore = 33, kTodayScore = 39, kWordsPlayed = 45,
                 kWordsAllowed = 47, kMinutesToday = 49, kLastPlayed = 51, kReserved = 60;
constexpr size_t kLastPlayedLength = 8;
static_assert(kName + 1 + kPlayerNameLength == kTotalScore);
static_assert(kLastPlayed + 1 + kLastPlayedLength == kReserved);
static_assert(kReserved + 100 == kPlayerRecordSize);
}  // namespace player

namespace word {
// Number is a 32-bit value in bytes 0..3; the word's length byte is at 4, with its characters
// right after it and filling the record.
constexpr size_t kNumber = 0, kWord = 4;
static_assert(kWord + 1 + kWordLength == kWordRecordSize);
}  // namespace word

namespace stats {
// BellsOn is one byte and SysopLevel a 32-bit value in bytes 1..4. DayHighName holds 255
// characters, which is why CreatedMonth starts as late as 269. The two spare entries repeat the
// pattern name (31 bytes), real (6), date (11).
constexpr size_t kBellsOn = 0, kSysopLevel = 1, kTurns = 5, kDayHighScore = 7, kDayHighName = 13,
                 kCreatedMonth = 269, kDayDate = 280, kSpareCount = 291, kSpareName1 = 293,
                 kSpareScore1 = 324, kSpareDate1 = 330, kSpareName2 = 341, kSpareScore2 = 372,
                 kSpareDate2 = 378, kReserved = 389;
constexpr size_t kNameLength = 255, kMonthLength = 10, kDateLength = 10, kSpareNameLength = 30;
static_assert(kDayHighName + 1 + kNameLength == kCreatedMonth);
static_assert(kCreatedMonth + 1 + kMonthLength == kDayDate);
static_assert(kDayDate + 1 + kDateLength == kSpareCount);
static_assert(kSpareName1 + 1 + kSpareNameLength == kSpareScore1);
static_assert(kSpareScore1 + 6 == kSpareDate1 && kSpareDate1 + 1 + kDateLength == kSpareName2);
static_assert(kSpareName2 + 1 + kSpareNameLength == kSpareScore2);
static_assert(kSpareScore2 + 6 == kSpareDate2 && kSpareDate2 + 1 + kDateLength == kReserved);
static_assert(kReserved + 100 == kStatsRecordSize);
}  // namespace stats

namespace topten {
// Ten names of 31 bytes each fill 0..309, ten six-byte scores fill 310..369, and 100 reserved
// bytes end the record at 470.
constexpr size_t kTopNames = 0, kNameLength = 30, kTopScores = 310, kReserved = 370;
static_assert(kTopNames + 10 * (1 + kNameLength) == kTopScores);
static_assert(kTopScores + 10 * 6 == kReserved && kReserved + 100 == kTopTenRecordSize);
}  // namespace topten

namespace halloffame {
// The month is a length byte and three characters, then twelve 31-byte names from 4 to 375 and
// twelve scores from 376 to 447.
constexpr size_t kMonth = 0, kMonthLength = 3, kChampNames = 4, kNameLength = 30, kChampScores = 376,
                 kReserved = 448;
static_assert(kMonth + 1 + kMonthLength == kChampNames);
static_assert(kChampNames + 12 * (1 + kNameLength) == kChampScores);
static_assert(kChampScores + 12 * 6 == kReserved && kReserved + 100 == kHallOfFameRecordSize);
}  // namespace halloffame

// Writes fields into a zeroed record buffer, each at its own offset.
struct Writer {
  uint8_t* bytes;

  // Little-endian, low byte first: -2 is stored as FE FF.
  void Int16(size_t at, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    bytes[at] = static_cast<uint8_t>(u & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(u >> 8);
  }
  void Int32(size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(u >> (8 * i) & 0xFF);
  }
  // The real is written as the bytes EncodeReal48 returns, which is the six bytes each layout
  // allots to a score.
  void Real(size_t at, long double v) {
    const support::Real48Bytes r = support::EncodeReal48(v);
    std::copy(r.begin(), r.end(), bytes + at);
  }
  // A length byte and `length` character bytes; a longer text is cut.
  void Text(size_t at, size_t length, const std::string& text) {
    const size_t n = std::min(text.size(), length);
    bytes[at] = static_cast<uint8_t>(n);
    std::memcpy(bytes + at + 1, text.data(), n);
  }
};

struct Reader {
  const uint8_t* bytes;

  // This reverses Writer::Int16: bytes FE FF combine to 0xFFFE, which reads back as -2.
  int16_t Int16(size_t at) const {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8));
  }
  int32_t Int32(size_t at) const {
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= uint32_t{bytes[at + i]} << (8 * i);
    return static_cast<int32_t>(u);
  }
  long double Real(size_t at) const { return support::DecodeReal48(bytes + at); }
  // A length byte larger than the field is clamped to the field.
  std::string Text(size_t at, size_t length) const {
    // Clamping keeps the read inside the field even with a damaged length byte: a length of 200 in
    // a 30-character field yields just the 30 stored characters.
    const size_t n = std::min<size_t>(bytes[at], length);
    return std::string(reinterpret_cast<const char*>(bytes + at + 1), n);
  }
};

}  // namespace

PlayerBytes EncodePlayer(const PlayerRecord& r) {
  using namespace player;
  // The value-initialised array is all zeros, so the reserved bytes and the unused tails of both
  // texts are written as 0.
  PlayerBytes out{};
  Writer w{out.data()};
  w.Int16(kIndex, r.Index);
  w.Text(kName, kPlayerNameLength, r.Name);
  w.Real(kTotalScore, r.TotalScore);
  w.Real(kTodayScore, r.TodayScore);
  w.Int16(kWordsPlayed, r.WordsPlayed);
  w.Int16(kWordsAllowed, r.WordsAllowed);
  w.Int16(kMinutesToday, r.MinutesToday);
  w.Text(kLastPlayed, kLastPlayedLength, r.LastPlayed);
  return out;
}

PlayerRecord DecodePlayer(const PlayerBytes& bytes) {
  using namespace player;
  const Reader rd{bytes.data()};
  PlayerRecord r;
  r.Index = rd.Int16(kIndex);
  r.Name = rd.Text(kName, kPlayerNameLength);
  r.TotalScore = rd.Real(kTotalScore);
  r.TodayScore = rd.Real(kTodayScore);
  r.WordsPlayed = rd.Int16(kWordsPlayed);
  r.WordsAllowed = rd.Int16(kWordsAllowed);
  r.MinutesToday = rd.Int16(kMinutesToday);
  r.LastPlayed = rd.Text(kLastPlayed, kLastPlayedLength);
  return r;
}

// Reads the name straight from the raw record, with the same clamp as Reader::Text, so a scan can
// compare names without decoding the two reals and the other fields of every record.
std::string_view PlayerView::Name() const {
  const size_t n = std::min<size_t>(bytes[player::kName], kPlayerNameLength);
  return std::string_view(reinterpret_cast<const char*>(bytes + player::kName + 1), n);
}

long double PlayerView::TotalScore() const { return support::DecodeReal48(bytes + player::kTotalScore); }

// The view holds only a pointer, so the record's 160 bytes are copied into the array that
// DecodePlayer takes.
PlayerRecord PlayerView::Decode() const {
  PlayerBytes copy;
  std::copy(bytes, bytes + kPlayerRecordSize, copy.begin());
  return DecodePlayer(copy);
}

WordBytes EncodeWord(const WordRecord& r) {
  WordBytes out{};
  Writer w{out.data()};
  // The stored number keeps its full 32 bits, and the word is cut to kWordLength characters.
  w.Int32(word::kNumber, r.Number);
  w.Text(word::kWord, kWordLength, r.Word);
  return out;
}

WordRecord DecodeWord(const WordBytes& bytes) {
  const Reader rd{bytes.data()};
  WordRecord r;
  r.Number = rd.Int32(word::kNumber);
  r.Word = rd.Text(word::kWord, kWordLength);
  return r;
}

StatsBytes EncodeStats(const StatsRecord& r) {
  using namespace stats;
  StatsBytes out{};
  Writer w{out.data()};
  // BellsOn is stored as 1 or 0; DecodeStats counts any nonzero byte as on.
  out[kBellsOn] = r.BellsOn ? 1 : 0;
  w.Int32(kSysopLevel, r.SysopLevel);
  w.Int16(kTurns, r.Turns);
  w.Real(kDayHighScore, r.DayHighScore);
  w.Text(kDayHighName, kNameLength, r.DayHighName);
  w.Text(kCreatedMonth, kMonthLength, r.CreatedMonth);
  w.Text(kDayDate, kDateLength, r.DayDate);
  w.Int16(kSpareCount, r.SpareCount);
  w.Text(kSpareName1, kSpareNameLength, r.SpareName1);
  w.Real(kSpareScore1, r.SpareScore1);
  w.Text(kSpareDate1, kDateLength, r.SpareDate1);
  w.Text(kSpareName2, kSpareNameLength, r.SpareName2);
  w.Real(kSpareScore2, r.SpareScore2);
  w.Text(kSpareDate2, kDateLength, r.SpareDate2);
  return out;
}

StatsRecord DecodeStats(const StatsBytes& bytes) {
  using namespace stats;
  const Reader rd{bytes.data()};
  StatsRecord r;
  r.BellsOn = bytes[kBellsOn] != 0;
  r.SysopLevel = rd.Int32(kSysopLevel);
  r.Turns = rd.Int16(kTurns);
  r.DayHighScore = rd.Real(kDayHighScore);
  r.DayHighName = rd.Text(kDayHighName, kNameLength);
  r.CreatedMonth = rd.Text(kCreatedMonth, kMonthLength);
  r.DayDate = rd.Text(kDayDate, kDateLength);
  r.SpareCount = rd.Int16(kSpareCount);
  r.SpareName1 = rd.Text(kSpareName1, kSpareNameLength);
  r.SpareScore1 = rd.Real(kSpareScore1);
  r.SpareDate1 = rd.Text(kSpareDate1, kDateLength);
  r.SpareName2 = rd.Text(kSpareName2, kSpareNameLength);
  r.SpareScore2 = rd.Real(kSpareScore2);
  r.SpareDate2 = rd.Text(kSpareDate2, kDateLength);
  return r;
}

TopTenBytes EncodeTopTen(const TopTenRecord& r) {
  using namespace topten;
  TopTenBytes out{};
  Writer w{out.data()};
  // Entry i has its name at 31 × i and its score at 310 + 6 × i. For i = 9, the name takes
  // 279..309 and the score 364..369, just before the reserved bytes.
  for (size_t i = 0; i < 10; ++i) {
    w.Text(kTopNames + i * (1 + kNameLength), kNameLength, r.TopNames[i]);
    w.Real(kTopScores + i * 6, r.TopScores[i]);
  }
  return out;
}

TopTenRecord DecodeTopTen(const TopTenBytes& bytes) {
  using namespace topten;
  const Reader rd{bytes.data()};
  TopTenRecord r;
  for (size_t i = 0; i < 10; ++i) {
    // Each name and score comes back in the same slot it was written to, so the order of the ten
    // entries is kept as stored.
    r.TopNames[i] = rd.Text(kTopNames + i * (1 + kNameLength), kNameLength);
    r.TopScores[i] = rd.Real(kTopScores + i * 6);
  }
  return r;
}

HallOfFameBytes EncodeHallOfFame(const HallOfFameRecord& r) {
  using namespace halloffame;
  HallOfFameBytes out{};
  Writer w{out.data()};
  w.Text(kMonth, kMonthLength, r.Month);
  // Entry i has its name at 4 + 31 × i and its score at 376 + 6 × i. For i = 11, the name is at
  // 345 and the score takes 442..447.
  for (size_t i = 0; i < 12; ++i) {
    w.Text(kChampNames + i * (1 + kNameLength), kNameLength, r.ChampNames[i]);
    w.Real(kChampScores + i * 6, r.ChampScores[i]);
  }
  return out;
}

HallOfFameRecord DecodeHallOfFame(const HallOfFameBytes& bytes) {
  using namespace halloffame;
  const Reader rd{bytes.data()};
  HallOfFameRecord r;
  // The month reads back cut to three characters, as EncodeHallOfFame stored it.
  r.Month = rd.Text(kMonth, kMonthLength);
  for (size_t i = 0; i < 12; ++i) {
    r.ChampNames[i] = rd.Text(kChampNames + i * (1 + kNameLength), kNameLength);
    r.ChampScores[i] = rd.Real(kChampScores + i * 6);
  }
  return r;
}

}  // namespace game
