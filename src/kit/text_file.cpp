// kit/text_file.cpp: line and number reading for BBS text files.
#include "kit/text_file.h"

#include <limits>

namespace kit {

namespace {
constexpr char kCtrlZ = 26;

bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }
bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

TextFile::TextFile(std::string bytes) : data_(std::move(bytes)) {
  // Ctrl-Z ends the file.
  if (const auto z = data_.find(kCtrlZ); z != std::string::npos) data_.resize(z);
}

void TextFile::SkipLineEnd() {
  if (pos_ >= data_.size()) return;
  // CR LF, a lone CR and a lone LF each count as one line end; LF followed by CR counts as two.
  if (data_[pos_] == '\r') {
    ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  } else if (data_[pos_] == '\n') {
    ++pos_;
  }
}

std::string TextFile::ReadLine() {
  std::string line;
  while (pos_ < data_.size() && !IsLineEnd(data_[pos_])) {
    // Characters past the 255th are consumed but not kept, so the next read still starts on the
    // next line.
    if (line.size() < 255) line.push_back(data_[pos_]);
    ++pos_;
  }
  SkipLineEnd();
  return line;
}

std::string TextFile::ReadWord() {
  while (pos_ < data_.size() && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) ++pos_;
  std::string word;
  while (pos_ < data_.size() && !IsBlank(data_[pos_]) && !IsLineEnd(data_[pos_])) {
    word.push_back(data_[pos_]);
    ++pos_;
  }
  // The rest of the line is skipped, as a read of a number followed by the
  // end of that line.
  while (pos_ < data_.size() && !IsLineEnd(data_[pos_])) ++pos_;
  SkipLineEnd();
  return word;
}

bool TextFile::ReadNumber(int32_t& value) {
  value = 0;
  const std::string word = ReadWord();
  // After that skipping, the word can be empty only at the end of the data.
  if (word.empty()) return true;  // end of file: 0
  int32_t parsed = 0;
  if (ParseInteger(word, parsed) != 0) return false;
  value = parsed;
  return true;
}

int ParseInteger(std::string_view text, int32_t& value) {
  value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  // The limit is 2147483648 for a negative number and 2147483647 otherwise, so "-2147483648"
  // parses and "2147483648" fails.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  // Nothing after the sign or "$" fails at one past the end; for example, "-" returns 2.
  if (i >= text.size()) return static_cast<int>(i) + 1;
  int64_t acc = 0;
  for (; i < text.size(); ++i) {
    const int d = hex ? HexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    // Returns the 1-based position of the bad character; for example, "12a" returns 3.
    if (d < 0) return static_cast<int>(i) + 1;
    acc = acc * (hex ? 16 : 10) + d;
    // Hexadecimal texts may spell the whole 32-bit pattern ($FFFFFFFF is -1).
    if (hex ? acc > 0xFFFFFFFFLL : acc > limit) return static_cast<int>(i) + 1;
  }
  if (hex) {
    // "$FFFFFFFF" gives 4294967295, reinterpreted as -1; "-$1" negates 1 modulo 2^32, also giving
    // -1.
    value = static_cast<int32_t>(static_cast<uint32_t>(acc));
    if (negative) value = static_cast<int32_t>(0u - static_cast<uint32_t>(value));
  } else {
    value = static_cast<int32_t>(negative ? -acc : acc);
  }
  return 0;
}

}  // namespace kit
