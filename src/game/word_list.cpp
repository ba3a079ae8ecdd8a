// game/word_list.cpp: the word file "RpQuest.Wrd" and the choice of a word.
#include "game/word_list.h"

#include "game/game_state.h"
#include "game/random.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/busy_flag.h"

namespace game {

WordRecord CurrentWord;
int32_t WordCount = 0;

namespace {

void Check(int rc) {
  if (rc != platform::kDosOk) platform::RunError(rc);
}

}  // namespace

void OpenWordList() {
  platform::File f;
  if (f.Open(kWordFileName, platform::FileMode::Read) != platform::kDosOk) {
    CurrentWord = WordRecord{0, "ANIMATE"};
    platform::File created;
    Check(created.Create(kWordFileName));
    Check(created.Close());
    WriteWord(CurrentWord);
  } else {
    f.Close();
  }
  CountWords();
}

void CountWords() {
  platform::File f;
  int64_t size = 0;
  if (f.Open(kWordFileName, platform::FileMode::Read) != platform::kDosOk || f.Size(size) != platform::kDosOk) {
    WordCount = 0;
    return;
  }
  WordCount = static_cast<int32_t>(size / static_cast<int64_t>(kWordRecordSize));
  f.Close();
}

void ReadWord(int16_t n) {
  // Record numbers are 16-bit: record 32,768 wraps to -32,768 and is read
  // from position 32,767.
  const auto position = static_cast<int64_t>(static_cast<uint16_t>(static_cast<int32_t>(n) - 1));
  platform::File f;
  Check(f.Open(kWordFileName, platform::FileMode::Read));
  Check(f.Seek(position * static_cast<int64_t>(kWordRecordSize)));
  WordBytes bytes{};
  Check(f.ReadExact(bytes.data(), bytes.size()));
  Check(f.Close());
  CurrentWord = DecodeWord(bytes);
}

void WriteWord(const WordRecord& record) {
  const WordBytes bytes = EncodeWord(record);
  support::GuardedWrite(kWordFileName, support::WaitNotice::None, [&] {
    platform::File f;
    Check(f.Open(kWordFileName, platform::FileMode::ReadWrite));
    Check(f.Seek(static_cast<int64_t>(record.Number) * static_cast<int64_t>(kWordRecordSize)));
    Check(f.WriteAll(bytes.data(), bytes.size()));
    Check(f.Close());
  });
}

void PickWord() {
  CountWords();
  // Only the first 32,768 records can be reached; a longer file still plays
  // (its first 32,768 words) instead of failing on an unreachable record.
  const int32_t reachable = WordCount < kMaxWords ? WordCount : kMaxWords;
  const int32_t r = Random(reachable);
  ReadWord(static_cast<int16_t>(r + 1));
  GameState.Word = CurrentWord.Word;
  for (char c : GameState.Word) GameState.InWord.Add(c);
}

}  // namespace game
