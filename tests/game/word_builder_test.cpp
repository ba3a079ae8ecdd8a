// tests/game/word_builder_test.cpp: making a word file from a plain list.
#include "game/word_builder.h"

#include <gtest/gtest.h>

#include "common/door_test.h"
#include "game/data_fixture.h"

namespace {

using Words = std::vector<std::string>;

// Each case runs FilterWords on one newline-separated list. With default options, words are
// trimmed and upper-cased. A word is kept only if it is made of the letters A to Z and is 1 to 16
// long. Duplicates that match after upper-casing are kept once.
TEST(WordBuilder, FilterRules) {
  struct Case {
    const char* list;
    game::WordFilterOptions options;
    Words expected;
  } const kCases[] = {
      {"apple\nBanana\ncherry\n", {}, {"APPLE", "BANANA", "CHERRY"}},
      {"apple\r\n  pear \r\n\r\n", {}, {"APPLE", "PEAR"}},                     // CR LF, blanks, empty lines
      {"it's\nco-op\nnaïve\nx2\ntwo words\nok", {}, {"OK"}},                   // only letters A-Z
      {"Polish\npolish\nPOLISH\n", {}, {"POLISH"}},                           // duplicates after upper-casing
      {"a\nabcdefghijklmnop\nabcdefghijklmnopq\n", {}, {"A", "ABCDEFGHIJKLMNOP"}},  // 1 to 16 letters
      {"Aaron\naardvark\nNASA\nzebra\n", {1, 16, true}, {"AARDVARK", "ZEBRA"}},
      {"cat\nhorse\nelephant\nhippopotamus\n", {5, 8, false}, {"HORSE", "ELEPHANT"}},
      {"short\n", {1, 40, false}, {"SHORT"}},
      {"", {}, {}},
  };
  // The raw list is streamed on failure so the failing row can be identified.
  for (const auto& c : kCases) EXPECT_EQ(game::FilterWords(c.list, c.options), c.expected) << c.list;
}

class WordFileWriteTest : public rqtest::DoorTest {};

TEST_F(WordFileWriteTest, RecordsCarryTheirNumber) {
  // Each record is 21 bytes: a 4-byte little-endian record number, a length byte, then the
  // letters, zero-padded. Two words therefore make 42 bytes.
  ASSERT_EQ(game::WriteWordFile("RpQuest.Wrd", {"ANIMATE", "OX"}), 0);
  rqtest::Bytes expected(42, 0);
  rqtest::Put(expected, 0, {0, 0, 0, 0, 7, 'A', 'N', 'I', 'M', 'A', 'T', 'E'});
  rqtest::Put(expected, 21, {1, 0, 0, 0, 2, 'O', 'X'});
  EXPECT_EQ(rqtest::ReadFileBytes("RpQuest.Wrd"), expected);
  // A path into a directory that does not exist makes WriteWordFile return 3 rather than 0.
  EXPECT_EQ(game::WriteWordFile("missing\\RpQuest.Wrd", {"OX"}), 3);
}

}  // namespace
