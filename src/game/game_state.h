// game/game_state.h: GameState, the word being played.
//
// PickWord (word_list) fills Word and InWord; the play loop owns the rest.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// A set of the letters A to Z; other characters are never members.
struct LetterSet {
  uint32_t Bits = 0;

  static bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
  bool Has(char c) const { return IsLetter(c) && (Bits >> (c - 'A') & 1u) != 0; }
  void Add(char c) {
    if (IsLetter(c)) Bits |= 1u << (c - 'A');
  }
  void Clear() { Bits = 0; }
  bool Empty() const { return Bits == 0; }
};

struct GameStateRecord {
  std::string Word;         // at most 16 characters
  LetterSet InWord;         // letters that occur in Word
  LetterSet Guessed;        // letters tried in this word
  uint8_t WordLength = 0;
  uint8_t Found = 0;        // letter positions revealed
  uint8_t Wrong = 0;        // wrong guesses, also the figure stage shown
  uint8_t WordColumn = 0;   // column just left of the word's first letter, row 12
  bool FigureA = false;     // true: figure A for this word, false: figure B
  bool WordDone = false;
  bool QuitWord = false;
};
extern GameStateRecord GameState;

}  // namespace game
