// game/word_list.cpp: the word file "RpQuest.Wrd" and the choice of a word.
#include "game/word_list.h"

#include "game/game_state.h"
#include "game/random.h"
#include "platform/files.h"
#include "support/file_routines.h"

namespace game {

WordRecord CurrentWord;
int32_t WordCount = 0;

void OpenWordList() {
  platform::File f;
  if (f.Open(kWordFileName, platform::FileMode::Read) != platform::kDosOk) {
    CurrentWord = WordRecord{0, "ANIMATE"};
    platform::File created;
    support::CheckFileError(created.Create(kWordFileName));
    support::CheckFileError(created.Close());
    WriteWord(CurrentWord);
  } else {
    f.Close();
  }
  CountWords();
}

void CountWords() { WordCount = CountRecords(kWordFile); }

void ReadWord(int16_t n) {
  WordBytes bytes{};
  ReadRecord(kWordFile, n, bytes.data());
  CurrentWord = DecodeWord(bytes);
}

void WriteWord(const WordRecord& record) {
  const WordBytes bytes = EncodeWord(record);
  WriteRecord(kWordFile, record.Number, bytes.data());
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
