// game/word_list.h: the word file "RpQuest.Wrd" and the choice of a word.
//
// The word file lives in the door's working directory; it is written only
// when it is created with its one default word.
#pragma once

#include <cstdint>

#include "game/record_file.h"
#include "game/records.h"

namespace game {

constexpr const char* kWordFileName = "RpQuest.Wrd";
// Record numbers are 16-bit: at most 32,768 words can be drawn.
constexpr int32_t kMaxWords = kMaxRecordNumber;
// Errors once open stop the program; a writer that finds the flag waits
// silently; only OpenWordList creates the file.
constexpr RecordFile kWordFile{kWordFileName, kWordRecordSize, OnError::Stop, support::WaitNotice::None, false};

// The word record buffer.
extern WordRecord CurrentWord;
// The number of records in the word file (0 when it cannot be opened).
extern int32_t WordCount;

// Makes sure the word file exists (creating the one-word "ANIMATE" file) and
// counts it.
void OpenWordList();
void CountWords();
// Reads record n (1-based, 16-bit) into CurrentWord.
void ReadWord(int16_t n);
// Writes record at the position of its Number, under the busy flag.
void WriteWord(const WordRecord& record);
// Draws the word of a new game: sets GameState.Word and adds its letters to
// GameState.InWord (the caller has emptied GameState).
void PickWord();

}  // namespace game
