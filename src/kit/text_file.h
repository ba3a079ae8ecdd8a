// kit/text_file.h: reading the text files that BBSes and sysops write
// (configuration file, drop files, Chain.Txt).
//
// A line ends at CR (an LF right after it belongs to the line end) or at a
// lone LF, so files written on Linux read line by line too; Ctrl-Z ends the
// file. At the end of the file texts read as empty and numbers as 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

class TextFile {
 public:
  // Takes the whole file's bytes.
  explicit TextFile(std::string bytes);

  // The rest of the current line (at most 255 characters kept), then past its
  // line end.
  std::string ReadLine();
  // A whole number: skips blanks, tabs and line ends, takes the characters up
  // to the next blank, tab or line end and skips the rest of that line.
  // Returns false (value 0) when they do not form a number; at the end of the
  // file the value is 0 and the read succeeds.
  bool ReadNumber(int32_t& value);
  // The next number's raw word (same skipping rules), without converting it.
  std::string ReadWord();
  bool AtEnd() const { return pos_ >= data_.size(); }

 private:
  void SkipLineEnd();
  std::string data_;
  size_t pos_ = 0;
};

// Turbo Pascal's Val for a 32-bit integer: optional blanks, sign, decimal
// digits or "$" and hex digits. Returns 0 on success, else the 1-based
// position of the offending character (value then 0).
int ParseInteger(std::string_view text, int32_t& value);

}  // namespace kit
