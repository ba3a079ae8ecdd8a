// game/word_builder.h: turning a plain list of words into a word file.
//
// Used by the sysop's tool mkwords: the door draws its words from
// "RpQuest.Wrd", whose records hold upper-case words of 1 to 16 letters A-Z.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct WordFilterOptions {
  int MinLength = 1;
  int MaxLength = 16;            // never more than the 16 a record holds
  bool SkipCapitalised = false;  // leave out entries with a capital (names, abbreviations)
};

// The words of a plain text list, one entry per line (blanks around it and
// CR LF line ends allowed), made upper case; entries that are not all
// letters A-Z or whose length is outside the options are left out, and so is
// every repetition of a word already taken. The order of the list is kept.
std::vector<std::string> FilterWords(std::string_view list, const WordFilterOptions& options);

// Writes words as a word file, record i holding Number i. Returns a DOS
// error number (0 on success).
int WriteWordFile(std::string_view dosPath, const std::vector<std::string>& words);

}  // namespace game
