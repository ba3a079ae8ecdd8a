// tests/game/records_test.cpp: the byte layouts of the game's data records,
// against fixtures written out from the record tables.
#include "game/records.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/data_fixture.h"

namespace {

using rqtest::Bytes;
using rqtest::Put;
using rqtest::PutText;
using rqtest::DefaultStatsBytes;

// Widens a fixed record into a byte vector so EXPECT_EQ can compare it with a fixture and print
// any bytes that differ.
template <size_t N>
Bytes ToVector(const std::array<uint8_t, N>& a) {
  return Bytes(a.begin(), a.end());
}
// Copies a fixture into the fixed array that a decoder takes; the array starts zeroed, so a vector
// shorter than N leaves its tail bytes zero.
template <size_t N>
std::array<uint8_t, N> ToArray(const Bytes& b) {
  std::array<uint8_t, N> a{};
  std::copy(b.begin(), b.end(), a.begin());
  return a;
}

TEST(Records, PlayerRecordLayout) {
  const Bytes expected =
      rqtest::PlayerBytesFor(5, "Joe Caller", rqtest::kReal700, rqtest::kReal100, 3, 10, 30, "10/04/94");
  game::PlayerRecord r;
  r.Index = 5;
  r.Name = "Joe Caller";
  r.TotalScore = 700;
  r.TodayScore = 100;
  r.WordsPlayed = 3;
  r.WordsAllowed = 10;
  r.MinutesToday = 30;
  r.LastPlayed = "10/04/94";
  EXPECT_EQ(ToVector(game::EncodePlayer(r)), expected);

  const game::PlayerRecord d = game::DecodePlayer(ToArray<160>(expected));
  EXPECT_EQ(d.Index, 5);
  EXPECT_EQ(d.Name, "Joe Caller");
  EXPECT_EQ(d.TotalScore, 700);
  EXPECT_EQ(d.TodayScore, 100);
  EXPECT_EQ(d.WordsPlayed, 3);
  EXPECT_EQ(d.WordsAllowed, 10);
  EXPECT_EQ(d.MinutesToday, 30);
  EXPECT_EQ(d.LastPlayed, "10/04/94");
}

TEST(Records, NegativeAndLargeIntegersAreLittleEndianTwosComplement) {
  // Every other byte stays zero, so the round trip at the end also shows that zero bytes decode to
  // values that encode back to zeros, including the six-byte scores and the empty texts.
  Bytes b(160, 0);
  Put(b, 0, {0xFF, 0x7F});   // Index 32767
  Put(b, 45, {0xFE, 0xFF});  // WordsPlayed -2
  Put(b, 49, {0x00, 0x80});  // MinutesToday -32768
  const game::PlayerRecord d = game::DecodePlayer(ToArray<160>(b));
  EXPECT_EQ(d.Index, 32767);
  EXPECT_EQ(d.WordsPlayed, -2);
  EXPECT_EQ(d.MinutesToday, -32768);
  EXPECT_EQ(ToVector(game::EncodePlayer(d)), b);

  // SysopLevel is four bytes at offset 1, after the flag byte at 0; -100 as a 32-bit value is
  // 0xFFFFFF9C, written low byte first.
  game::StatsRecord s;
  s.SysopLevel = -100;  // 9C FF FF FF
  const auto sb = game::EncodeStats(s);
  EXPECT_EQ(Bytes(sb.begin() + 1, sb.begin() + 5), (Bytes{0x9C, 0xFF, 0xFF, 0xFF}));
}

TEST(Records, TextLengthBytesAreClampedAndTheRestIgnored) {
  struct Case {
    size_t offset;        // of the length byte in a player record
    uint8_t lengthByte;
    size_t expectedLength;
  } const kCases[] = {
      {2, 30, 30},    // Name: full field
      {2, 31, 30},    // one too many
      {2, 255, 30},   // damaged
      {51, 9, 8},     // LastPlayed
      {51, 200, 8},
  };
  for (const auto& c : kCases) {
    // The filler 'x' makes every clamped text a run of x's, so only its length is checked: Name
    // holds at most 30 characters after its length byte at 2, and LastPlayed at most 8 after its
    // length byte at 51.
    Bytes b(160, 'x');
    b[c.offset] = c.lengthByte;
    const game::PlayerRecord d = game::DecodePlayer(ToArray<160>(b));
    const std::string& text = c.offset == 2 ? d.Name : d.LastPlayed;
    EXPECT_EQ(text, std::string(c.expectedLength, 'x')) << "offset " << c.offset << " length " << int{c.lengthByte};
  }
  // Bytes after the length are not part of the text.
  Bytes b(160, 0);
  // Name's characters start at offset 3, so the Z's at 6 lie inside the 30-character field but
  // past its length of 3.
  PutText(b, 2, "Ann");
  Put(b, 6, {'Z', 'Z', 'Z'});
  EXPECT_EQ(game::DecodePlayer(ToArray<160>(b)).Name, "Ann");
}

TEST(Records, LongTextsAreCutToTheirFieldAndUnusedBytesWrittenAsZero) {
  game::PlayerRecord r;
  r.Name = std::string(40, 'N');
  r.LastPlayed = "Never";
  const auto b = game::EncodePlayer(r);
  // A 40-character name is cut to 30: the length byte says 30 and the last character sits at 32,
  // the end of the field.
  EXPECT_EQ(b[2], 30);
  EXPECT_EQ(b[32], 'N');
  EXPECT_EQ(b[33], 0);  // TotalScore 0 begins right after the field
  EXPECT_EQ(b[51], 5);
  // "Never" fills 52 to 56; everything from 57 to the end of the 160 bytes, the rest of that field
  // and the padding, is written as zero.
  EXPECT_TRUE(std::all_of(b.begin() + 57, b.end(), [](uint8_t v) { return v == 0; }));
}

TEST(Records, WordRecordLayout) {
  Bytes expected(21, 0);
  Put(expected, 0, {0x39, 0x30, 0, 0});  // Number 12345
  PutText(expected, 4, "HANGMAN");
  const game::WordRecord r{12345, "HANGMAN"};
  EXPECT_EQ(ToVector(game::EncodeWord(r)), expected);
  const game::WordRecord d = game::DecodeWord(ToArray<21>(expected));
  EXPECT_EQ(d.Number, 12345);
  EXPECT_EQ(d.Word, "HANGMAN");

  // The word field holds 16 characters after its length byte at 4, so a length of 17 decodes as
  // 16.
  Bytes damaged(21, 'Q');
  damaged[4] = 17;
  EXPECT_EQ(game::DecodeWord(ToArray<21>(damaged)).Word, std::string(16, 'Q'));
}

TEST(Records, StatsRecordLayoutAndDefaults) {
  game::StatsRecord r;
  r.CreatedMonth = "Oct";
  EXPECT_EQ(ToVector(game::EncodeStats(r)), DefaultStatsBytes());

  // Starts from the default bytes and changes one field per line; fields not set here keep their
  // defaults, which the last checks read back.
  Bytes b = DefaultStatsBytes();
  Put(b, 0, {0});
  Put(b, 1, {0xE8, 0x03, 0, 0});  // SysopLevel 1000
  Put(b, 5, {0x0F, 0x27});        // Turns 9999
  Put(b, 7, rqtest::kReal5000);
  PutText(b, 13, std::string(255, 'H'));
  PutText(b, 280, "10/03/94");
  Put(b, 291, {10, 0});
  const game::StatsRecord d = game::DecodeStats(ToArray<489>(b));
  EXPECT_FALSE(d.BellsOn);
  EXPECT_EQ(d.SysopLevel, 1000);
  EXPECT_EQ(d.Turns, 9999);
  EXPECT_EQ(d.DayHighScore, 5000);
  EXPECT_EQ(d.DayHighName, std::string(255, 'H'));
  EXPECT_EQ(d.CreatedMonth, "Oct");
  EXPECT_EQ(d.DayDate, "10/03/94");
  EXPECT_EQ(d.SpareCount, 10);
  EXPECT_EQ(d.SpareName1, "No-One");
  EXPECT_EQ(d.SpareDate2, "00/00/00");
  EXPECT_EQ(ToVector(game::EncodeStats(d)), b);
}

TEST(Records, TopTenLayoutAndDefaults) {
  Bytes expected(470, 0);
  for (size_t i = 0; i < 10; ++i) PutText(expected, i * 31, "No-One");
  EXPECT_EQ(ToVector(game::EncodeTopTen(game::TopTenRecord{})), expected);

  // The encoder zeroes unused text bytes, so the old placeholder's characters must be cleared
  // before a shorter name goes in, or the round trip would fail.
  std::fill(expected.begin(), expected.begin() + 31, 0);
  PutText(expected, 0, "Ann");
  // Scores follow the ten 31-byte name slots: place 0 at 310, place 9 at 310 + 9 * 6 = 364, six
  // bytes each.
  Put(expected, 310, rqtest::kReal900);
  std::fill(expected.begin() + 9 * 31, expected.begin() + 10 * 31, 0);
  PutText(expected, 9 * 31, "Zed");
  Put(expected, 310 + 9 * 6, rqtest::kReal100);
  const game::TopTenRecord d = game::DecodeTopTen(ToArray<470>(expected));
  EXPECT_EQ(d.TopNames[0], "Ann");
  EXPECT_EQ(d.TopScores[0], 900);
  EXPECT_EQ(d.TopNames[1], "No-One");
  EXPECT_EQ(d.TopNames[9], "Zed");
  EXPECT_EQ(d.TopScores[9], 100);
  EXPECT_EQ(ToVector(game::EncodeTopTen(d)), expected);
}

TEST(Records, HallOfFameLayoutAndDefaults) {
  Bytes expected(548, 0);
  PutText(expected, 0, "Oct");
  // Month takes a length byte and 3 characters, so the twelve 31-byte champion slots run from 4 to
  // 375 and the six-byte scores begin at 376.
  for (size_t i = 0; i < 12; ++i) PutText(expected, 4 + i * 31, "No-one");  // small o
  game::HallOfFameRecord r;
  r.Month = "Oct";
  EXPECT_EQ(ToVector(game::EncodeHallOfFame(r)), expected);

  // Slot 8 is cleared before a shorter name is written, as in the top-ten test; its score lands at
  // 376 + 8 * 6 = 424.
  std::fill(expected.begin() + 4 + 8 * 31, expected.begin() + 4 + 9 * 31, 0);
  PutText(expected, 4 + 8 * 31, "Sue");  // September's champion
  Put(expected, 376 + 8 * 6, rqtest::kReal5700);
  const game::HallOfFameRecord d = game::DecodeHallOfFame(ToArray<548>(expected));
  EXPECT_EQ(d.Month, "Oct");
  EXPECT_EQ(d.ChampNames[8], "Sue");
  EXPECT_EQ(d.ChampScores[8], 5700);
  EXPECT_EQ(d.ChampNames[0], "No-one");
  EXPECT_EQ(ToVector(game::EncodeHallOfFame(d)), expected);
}

TEST(Records, AnyBytesDecodeWithoutFault) {
  // Damaged records of every kind: all 0xFF and all 0x80 bytes.
  for (uint8_t fill : {uint8_t{0xFF}, uint8_t{0x80}}) {
    const game::PlayerRecord p = game::DecodePlayer(ToArray<160>(Bytes(160, fill)));
    EXPECT_EQ(p.Name.size(), 30u);
    const game::StatsRecord s = game::DecodeStats(ToArray<489>(Bytes(489, fill)));
    // DayHighName can hold 255 characters, so neither 255 nor 128 is clamped and the length equals
    // the fill byte.
    EXPECT_EQ(s.DayHighName.size(), size_t{fill});
    // DayDate, Month and the top-ten names clamp to 10, 3 and 30 characters.
    EXPECT_EQ(s.DayDate.size(), 10u);
    const game::HallOfFameRecord h = game::DecodeHallOfFame(ToArray<548>(Bytes(548, fill)));
    EXPECT_EQ(h.Month.size(), 3u);
    const game::TopTenRecord t = game::DecodeTopTen(ToArray<470>(Bytes(470, fill)));
    EXPECT_EQ(t.TopNames[9].size(), 30u);
  }
}

}  // namespace
