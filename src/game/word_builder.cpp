// game/word_builder.cpp: turning a plain list of words into a word file.
#include "game/word_builder.h"

#include <algorithm>
#include <unordered_set>

#include "game/records.h"
#include "platform/files.h"

namespace game {

namespace {

// The six ASCII whitespace bytes; trimming with them also drops the CR that a CR LF line end
// leaves on each entry.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

std::vector<std::string> FilterWords(std::string_view list, const WordFilterOptions& options) {
  // The maximum is held to 0..kWordLength, so a request of 20 becomes the record's limit and a
  // negative one takes nothing; a minimum below 1 becomes 1, so an empty line never passes.
  const auto maxLength = static_cast<size_t>(std::clamp(options.MaxLength, 0, static_cast<int>(kWordLength)));
  const auto minLength = static_cast<size_t>(std::max(options.MinLength, 1));
  std::vector<std::string> words;
  std::unordered_set<std::string> seen;
  size_t start = 0;
  // "<=" lets a last line without a newline be read; a list ending in '\n' yields one more, empty,
  // entry, which the length test drops.
  while (start <= list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view entry = list.substr(start, end - start);
    start = end + 1;
    while (!entry.empty() && IsBlank(entry.front())) entry.remove_prefix(1);
    while (!entry.empty() && IsBlank(entry.back())) entry.remove_suffix(1);
    // Length is judged on the trimmed entry, before its letters are checked.
    if (entry.size() < minLength || entry.size() > maxLength) continue;
    std::string word;
    bool ok = true;
    for (char c : entry) {
      if (c >= 'a' && c <= 'z') {
        word.push_back(static_cast<char>(c - 'a' + 'A'));
      } else if (c >= 'A' && c <= 'Z' && !options.SkipCapitalised) {
        word.push_back(c);
      } else {
        ok = false;
        break;
      }
    }
    // The set keeps only the first occurrence after upper-casing, so "cat" then "CAT" yields one
    // word, at the first one's place.
    if (ok && seen.insert(word).second) words.push_back(std::move(word));
  }
  return words;
}

int WriteWordFile(std::string_view dosPath, const std::vector<std::string>& words) {
  std::string bytes;
  // Record i gets Number i, counting from 0, and each record is kWordRecordSize bytes.
  bytes.reserve(words.size() * kWordRecordSize);
  for (size_t i = 0; i < words.size(); ++i) {
    const WordBytes record = EncodeWord(WordRecord{static_cast<int32_t>(i), words[i]});
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  platform::File f;
  if (const int rc = f.Create(dosPath); rc != platform::kDosOk) return rc;
  if (const int rc = f.WriteAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); rc != platform::kDosOk)
    return rc;
  return f.Close();
}

}  // namespace game
