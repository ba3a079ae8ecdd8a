// tests/game/word_list_test.cpp: the word file, the word draw and the
// program's random generator.
#include "game/word_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/door_test.h"
#include "game/data_fixture.h"
#include "game/game_state.h"
#include "game/random.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using rqtest::Bytes;
using rqtest::ExitCodeOf;

// A word file of count records: record i holds Number i and a word made of
// the letters of i (so that each record can be recognised).
void WriteWordFile(int32_t count) {
  Bytes file(static_cast<size_t>(count) * 21, 0);
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = static_cast<size_t>(i) * 21;
    rqtest::Put(file, at, {static_cast<uint8_t>(i & 0xFF), static_cast<uint8_t>(i >> 8 & 0xFF), 0, 0});
    std::string word;
    for (int32_t v = i; word.empty() || v > 0; v /= 26) word.push_back(static_cast<char>('A' + v % 26));
    rqtest::PutText(file, at + 4, word);
  }
  rqtest::WriteFileBytes("RpQuest.Wrd", file);
}

class WordListTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    std::filesystem::create_directory("data");  // for the busy flag
  }
};

TEST_F(WordListTest, MissingFileIsCreatedWithAnimate) {
  game::OpenWordList();
  Bytes expected(21, 0);
  rqtest::Put(expected, 0, {0, 0, 0, 0, 7, 'A', 'N', 'I', 'M', 'A', 'T', 'E'});
  EXPECT_EQ(rqtest::ReadFileBytes("RpQuest.Wrd"), expected);
  EXPECT_EQ(game::WordCount, 1);
  EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));
}

TEST_F(WordListTest, ExistingFileIsCountedAndLeftAlone) {
  WriteWordFile(3);
  rqtest::WriteFileBytes("RpQuest.Wrd", [] {
    Bytes b = rqtest::ReadFileBytes("RpQuest.Wrd");
    b.push_back(0x55);  // a torn record is not counted
    return b;
  }());
  game::OpenWordList();
  EXPECT_EQ(game::WordCount, 3);
  EXPECT_EQ(std::filesystem::file_size("RpQuest.Wrd"), 64u);
  std::filesystem::remove("RpQuest.Wrd");
  game::CountWords();
  EXPECT_EQ(game::WordCount, 0);
}

TEST_F(WordListTest, OneWordFilePlaysThatWordEveryTime) {
  game::OpenWordList();
  game::RandomizeWith(7);
  for (int i = 0; i < 20; ++i) {
    game::GameState = {};
    game::PickWord();
    EXPECT_EQ(game::GameState.Word, "ANIMATE");
  }
  // Its letters: A, N, I, M, T, E and no others.
  EXPECT_EQ(game::GameState.InWord.Bits, (1u << 0) | (1u << 13) | (1u << 8) | (1u << 12) | (1u << 19) | (1u << 4));
}

TEST_F(WordListTest, LettersOutsideAToZNeverJoinTheSet) {
  Bytes file(21, 0);
  rqtest::PutText(file, 4, "A-b1Z");
  rqtest::WriteFileBytes("RpQuest.Wrd", file);
  game::PickWord();
  EXPECT_EQ(game::GameState.Word, "A-b1Z");
  EXPECT_EQ(game::GameState.InWord.Bits, (1u << 0) | (1u << 25));
}

TEST_F(WordListTest, EmptyOrMissingWordFileStopsAtTheDraw) {
  rqtest::WriteFileBytes("RpQuest.Wrd", {});
  game::OpenWordList();
  EXPECT_EQ(game::WordCount, 0);
  EXPECT_EQ(ExitCodeOf([] { game::PickWord(); }), 100);
  std::filesystem::remove("RpQuest.Wrd");
  EXPECT_EQ(ExitCodeOf([] { game::PickWord(); }), 2);
}

TEST_F(WordListTest, EveryRecordOfAFullFileIsReachable) {
  WriteWordFile(game::kMaxWords);
  game::CountWords();
  EXPECT_EQ(game::WordCount, 32768);
  game::ReadWord(1);
  EXPECT_EQ(game::CurrentWord.Number, 0);
  game::ReadWord(static_cast<int16_t>(-32768));  // record 32,768
  EXPECT_EQ(game::CurrentWord.Number, 32767);
  // Draws spread over the whole file, its last quarter included.
  game::RandomizeWith(1);
  int32_t highest = 0;
  for (int i = 0; i < 200; ++i) {
    game::GameState = {};
    game::PickWord();
    highest = std::max(highest, game::CurrentWord.Number);
  }
  EXPECT_GT(highest, 3 * 32768 / 4);
}

TEST_F(WordListTest, WordsBeyondTheReachableRecordsAreNeverDrawn) {
  WriteWordFile(40000);
  game::RandomizeWith(3);
  for (int i = 0; i < 300; ++i) {
    game::GameState = {};
    game::PickWord();
    ASSERT_LT(game::CurrentWord.Number, 32768);
  }
}

TEST_F(WordListTest, RandomDrawsAreUniformAndInRange) {
  game::RandomizeWith(12345);
  EXPECT_EQ(game::Random(0), 0);
  EXPECT_EQ(game::Random(-5), 0);
  EXPECT_EQ(game::Random(1), 0);
  // Chi-square over 7 values: 70,000 draws, 6 degrees of freedom; 22.46 is
  // the 0.1% point, so a fair generator fails this once in a thousand seeds
  // (and this seed is fixed).
  int counts[7] = {};
  for (int i = 0; i < 70000; ++i) {
    const int32_t r = game::Random(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
    ++counts[r];
  }
  double chi = 0;
  for (int c : counts) chi += (c - 10000.0) * (c - 10000.0) / 10000.0;
  EXPECT_LT(chi, 22.46);
  // The figure choice: both values of Random(2) + 1 come up.
  std::set<int32_t> figures;
  for (int i = 0; i < 50; ++i) figures.insert(game::Random(2) + 1);
  EXPECT_EQ(figures, (std::set<int32_t>{1, 2}));
}

TEST_F(WordListTest, RandomizeSeedsFromTheTimeOfDay) {
  platform::fake::SetClock(1994, 10, 4, 9, 15, 0);
  game::Randomize();
  EXPECT_TRUE(game::RandomState.Seeded);
  const int32_t a = game::Random(1 << 30);
  platform::fake::SetClock(1994, 10, 4, 9, 15, 1);
  game::Randomize();
  const int32_t b = game::Random(1 << 30);
  EXPECT_NE(a, b);
}

}  // namespace
