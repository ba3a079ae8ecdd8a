// tests/league/snapshot_test.cpp: the board's snapshot written and read, its
// checksum, its line ends and every refusal.
#include "league/snapshot.h"

#include <gtest/gtest.h>

#include <string>

#include "league/league_fixture.h"
#include "league/league_text.h"

namespace {

using rqtest::kSnapshotText;
using rqtest::Reseal;
using rqtest::SampleSnapshot;
using rqtest::WithLine;

// The snapshot with two neighbouring lines swapped, resealed.
std::string Swapped(const std::string& first, const std::string& second) {
  std::string text = kSnapshotText;
  // Replacing the joined pair with the same bytes in the other order keeps every other line in
  // place. Reseal then recomputes the checksum, so the decoder refuses the file only for its field
  // order.
  text.replace(text.find(first + second), first.size() + second.size(), second + first);
  return Reseal(text);
}

// Compares every field the decoder fills. The ASSERT on each table's size leaves this helper
// before the loop could index past the shorter table, while the EXPECTs go on and report each
// differing entry with its index.
void ExpectSame(const league::Snapshot& a, const league::Snapshot& b) {
  EXPECT_EQ(a.League, b.League);
  EXPECT_EQ(a.Board, b.Board);
  EXPECT_EQ(a.BoardName, b.BoardName);
  EXPECT_EQ(a.Sequence, b.Sequence);
  EXPECT_EQ(a.Year, b.Year);
  EXPECT_EQ(a.Month, b.Month);
  ASSERT_EQ(a.TopTen.size(), b.TopTen.size());
  for (size_t i = 0; i < a.TopTen.size(); ++i) {
    EXPECT_EQ(a.TopTen[i].Name, b.TopTen[i].Name) << i;
    EXPECT_EQ(a.TopTen[i].Score, b.TopTen[i].Score) << i;
  }
  ASSERT_EQ(a.HallOfFame.size(), b.HallOfFame.size());
  for (size_t i = 0; i < a.HallOfFame.size(); ++i) {
    EXPECT_EQ(a.HallOfFame[i].Year, b.HallOfFame[i].Year) << i;
    EXPECT_EQ(a.HallOfFame[i].Month, b.HallOfFame[i].Month) << i;
    EXPECT_EQ(a.HallOfFame[i].Name, b.HallOfFame[i].Name) << i;
    EXPECT_EQ(a.HallOfFame[i].Score, b.HallOfFame[i].Score) << i;
  }
}

TEST(LeagueChecksum, IsTheCrc32OfZipAndZlib) {
  // 0xCBF43926 is the well-known CRC-32 check value for the nine digits, and the empty input gives
  // 0.
  EXPECT_EQ(league::Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(league::Crc32(""), 0u);
  // Continued over pieces, it is the CRC of the whole.
  EXPECT_EQ(league::Crc32("6789", league::Crc32("12345")), 0xCBF43926u);
}

// The encoder must produce the fixture text byte for byte, so this test and the read test pin the
// format in both directions.
TEST(Snapshot, WritesTheFileAsLaidOut) { EXPECT_EQ(league::EncodeSnapshot(SampleSnapshot()), kSnapshotText); }

TEST(Snapshot, ReadsTheFileWithAnyLineEnds) {
  std::string crlf, cr, mixed;
  int n = 0;
  for (const char c : kSnapshotText) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
    // Mixed line ends cycle by count: the 1st newline becomes "\r", the 2nd stays "\n", the 3rd
    // becomes "\r\n", then it repeats, so all three kinds occur in one file.
    mixed += c == '\n' ? std::string(++n % 3 == 0 ? "\r\n" : n % 3 == 1 ? "\r" : "\n") : std::string(1, c);
  }
  std::string unended = kSnapshotText;
  // Dropping the final newline leaves the checksum line at the very end of the file with no line
  // end.
  unended.pop_back();
  // An empty reason means success, and each variant must then read back to the same record as the
  // sample.
  for (const std::string& text : {kSnapshotText, crlf, cr, mixed, unended}) {
    league::Snapshot read;
    ASSERT_EQ(league::DecodeSnapshot(text, read), "") << text;
    ExpectSame(read, SampleSnapshot());
  }
}

TEST(Snapshot, FullTablesGoRoundTrip) {
  league::Snapshot s = SampleSnapshot();
  // Sequence at its 32-bit maximum, ten places and twelve champions are the largest value and
  // counts the refusal cases below still accept.
  s.Sequence = 4294967295u;
  s.TopTen.clear();
  for (int i = 0; i < 10; ++i) s.TopTen.push_back({"Player " + std::to_string(i), 2147483647 - i});
  // The lowest score is written as -2147483647 - 1 because 2147483648 is not an int literal; the
  // places then reach both ends of the 32-bit range.
  s.TopTen.back().Score = -2147483647 - 1;
  s.HallOfFame.clear();
  for (int m = 1; m <= 12; ++m) s.HallOfFame.push_back({2025, static_cast<uint8_t>(m), "Champ", m * 1000});
  league::Snapshot read;
  ASSERT_EQ(league::DecodeSnapshot(league::EncodeSnapshot(s), read), "");
  ExpectSame(read, s);
}

TEST(Snapshot, NamesAreCleanedAndCutToTheirFields) {
  league::Snapshot s = SampleSnapshot();
  // ESC, CR and LF each come back as a space, giving "Eve [2J  X" (10 bytes). With the 40 e's, the
  // name is cut to 30 bytes, leaving 20 e's.
  s.TopTen[0].Name = std::string("Eve\x1b[2J\r\nX") + std::string(40, 'e');
  s.BoardName = std::string(50, 'B');
  s.TopTen.resize(12, {"Extra", 1});  // beyond the ten places
  // The 50-byte board name must come back cut to 40, and only ten of the twelve places may come
  // back.
  const std::string text = league::EncodeSnapshot(s);
  league::Snapshot read;
  ASSERT_EQ(league::DecodeSnapshot(text, read), "");
  EXPECT_EQ(read.TopTen[0].Name, ("Eve [2J  X" + std::string(40, 'e')).substr(0, 30));
  EXPECT_EQ(read.BoardName, std::string(40, 'B'));
  EXPECT_EQ(read.TopTen.size(), 10u);

  // A file from elsewhere with longer names and control bytes is read cut
  // and cleaned as well.
  const std::string foreign = Reseal(WithLine(kSnapshotText, "place-name", std::string(60, 'x') + "\x07"));
  // The line is resealed, so only its bytes are at issue: 60 x's and a BEL read back as the first
  // 30 x's.
  ASSERT_EQ(league::DecodeSnapshot(foreign, read), "");
  EXPECT_EQ(read.TopTen[0].Name, std::string(30, 'x'));
  // The explicit length keeps exactly the six bytes A, l, 0x01, i, c, e, and the control byte
  // reads back as a space.
  const std::string bell = Reseal(WithLine(kSnapshotText, "place-name", std::string("Al\x01ice", 6)));
  ASSERT_EQ(league::DecodeSnapshot(bell, read), "");
  EXPECT_EQ(read.TopTen[0].Name, "Al ice");
}

TEST(Snapshot, RefusesEveryBrokenFile) {
  // body is the text up to the last "checksum" line, that is, the file without its checksum line.
  const std::string body = kSnapshotText.substr(0, kSnapshotText.rfind("checksum"));
  // Each case gives the bytes and the exact reason DecodeSnapshot must return. Resealed cases
  // carry a good checksum, so they reach the check of their one bad field. The empty-line case
  // splices at byte 34, the length of the two header lines (20 + 14). A wrong "places" count shows
  // up as the first line whose key is not the expected one.
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  } const kCases[] = {
      {"empty", "", "the file is empty"},
      {"another kind", Reseal("RQLEAGUE TABLE 1\n" + body.substr(body.find('\n') + 1)), "not a league snapshot"},
      {"not ours", "From: someone\nHello\n", "not a league snapshot"},
      {"a newer version", Reseal("RQLEAGUE SNAPSHOT 2\n" + body.substr(body.find('\n') + 1)),
       "version 2 is not known here (this is version 1)"},
      {"another character set", Reseal(WithLine(kSnapshotText, "charset", "UTF-8")), "the character set is not CP437"},
      {"a changed byte", WithLine(kSnapshotText, "place-score", "99999"),
       "the checksum does not match (the file was changed or cut)"},
      {"cut before the checksum", body, "the file is cut short (no checksum at its end)"},
      {"cut in the middle", kSnapshotText.substr(0, 120), "the file is cut short (no checksum at its end)"},
      {"a bad checksum line", body + "checksum 12345\n", "the checksum line is not 8 hexadecimal digits"},
      {"a checksum in other digits", body + "checksum 0xAB01B9\n", "the checksum line is not 8 hexadecimal digits"},
      {"something after the checksum", kSnapshotText + "\n", "the file is cut short (no checksum at its end)"},
      {"an overlong line", Reseal(WithLine(kSnapshotText, "board-name", std::string(300, 'x'))),
       "line 5 is longer than 255 bytes"},
      {"an overlong file", Reseal(body + std::string(9000, '\n')), "the file is longer than 8192 bytes"},
      {"a blank league", Reseal(WithLine(kSnapshotText, "league", "   ")), "\"league\" is blank"},
      {"a point address", Reseal(WithLine(kSnapshotText, "board", "2:250/1.5")),
       "\"board\" is not an address zone:net/node"},
      {"zone 0", Reseal(WithLine(kSnapshotText, "board", "0:250/1")), "\"board\" is not an address zone:net/node"},
      {"a leading zero", Reseal(WithLine(kSnapshotText, "board", "2:0250/1")),
       "\"board\" is not an address zone:net/node"},
      {"a node above 65535", Reseal(WithLine(kSnapshotText, "board", "2:250/65536")),
       "\"board\" is not an address zone:net/node"},
      {"a negative sequence", Reseal(WithLine(kSnapshotText, "sequence", "-1")),
       "\"sequence\" is not a number from 0 to 4294967295"},
      {"a sequence too large", Reseal(WithLine(kSnapshotText, "sequence", "4294967296")),
       "\"sequence\" is not a number from 0 to 4294967295"},
      {"a sequence with a sign", Reseal(WithLine(kSnapshotText, "sequence", "+42")),
       "\"sequence\" is not a number from 0 to 4294967295"},
      {"month 13", Reseal(WithLine(kSnapshotText, "period", "2026-13")), "\"period\" is not a month YYYY-MM"},
      {"a day in the period", Reseal(WithLine(kSnapshotText, "period", "2026-12-01")),
       "\"period\" is not a month YYYY-MM"},
      {"eleven places", Reseal(WithLine(kSnapshotText, "places", "11")), "\"places\" is not a number from 0 to 10"},
      {"fewer places than counted", Reseal(WithLine(kSnapshotText, "places", "3")), "line 13 is not \"place-name\""},
      {"more places than counted", Reseal(WithLine(kSnapshotText, "places", "1")), "line 11 is not \"champions\""},
      {"a score too large", Reseal(WithLine(kSnapshotText, "place-score", "2147483648")),
       "\"place-score\" is not a number from -2147483648 to 2147483647"},
      {"a score with a fraction", Reseal(WithLine(kSnapshotText, "place-score", "12.5")),
       "\"place-score\" is not a number from -2147483648 to 2147483647"},
      {"a score with a blank", Reseal(WithLine(kSnapshotText, "place-score", "12 345")),
       "\"place-score\" is not a number from -2147483648 to 2147483647"},
      {"a blank player", Reseal(WithLine(kSnapshotText, "place-name", "")), "\"place-name\" is blank"},
      {"thirteen champions", Reseal(WithLine(kSnapshotText, "champions", "13")),
       "\"champions\" is not a number from 0 to 12"},
      {"a champion without a month", Reseal(WithLine(kSnapshotText, "champion-month", "November")),
       "\"champion-month\" is not a month YYYY-MM"},
      {"a field missing at the end", Reseal(body.substr(0, body.rfind("champion-score"))),
       "\"champion-score\" is missing"},
      {"a line more", Reseal(body + "extra 1\n"), "line 17 is more than the file should hold"},
      {"fields out of order", Swapped("board 2:250/1\n", "board-name The Rope Board\n"), "line 4 is not \"board\""},
      {"an empty line among the fields", Reseal("RQLEAGUE SNAPSHOT 1\ncharset CP437\n\n" + body.substr(34)),
       "line 3 is not \"league\""},
  };
  for (const Case& c : kCases) {
    // Every read starts from a filled record with Sequence 7. After a refusal it must still be 7,
    // so the decoder may not write into the record before the whole file passes.
    league::Snapshot read = SampleSnapshot();
    read.Sequence = 7;
    EXPECT_EQ(league::DecodeSnapshot(c.text, read), c.reason) << c.what;
    EXPECT_EQ(read.Sequence, 7u) << c.what << ": a refused file leaves the record as it was";
  }
}

}  // namespace
