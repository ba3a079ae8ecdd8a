// apps/mkwords.cpp: makes the door's word file "RpQuest.Wrd" from a plain
// list of words, one per line.
//
//   mkwords [--min-length N] [--max-length N] [--skip-capitalised] LIST [WORDFILE]
//   mkwords --help | --version
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/word_builder.h"
#include "game/word_list.h"
#include "info_options.h"
#include "platform/files.h"

namespace {

// The usage text goes to stdout for --help and to stderr, through Usage, for a wrong command line.
constexpr const char* kUsage =
    "Usage: mkwords [--min-length N] [--max-length N] [--skip-capitalised] LIST [WORDFILE]\n"
    "       mkwords --help | --version\n"
    "\n"
    "Makes the door's word file (default RpQuest.Wrd) from LIST, one word per line:\n"
    "words are made upper case; only words of the letters A-Z and of 1 to 16\n"
    "letters are kept, each once. --skip-capitalised leaves out entries with a\n"
    "capital letter (names, abbreviations). The door draws from at most 32,768\n"
    "words. See mkwords(1).\n";

// Prints the usage on stderr and returns 2, the exit code for a wrong command line; failures to
// read, filter or write give 1 instead.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (apps::AnswerInfoOption(argc, argv, "mkwords", kUsage)) return 0;
  game::WordFilterOptions options;
  // The word file keeps game::kWordFileName unless a second positional argument replaces it.
  std::string list, output = game::kWordFileName;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option takes a value only when another argument follows, so a trailing "--min-length"
    // falls through to the unknown-option branch; atoi gives 0 for text that is not a number, with
    // no error.
    if ((arg == "--min-length" || arg == "--max-length") && i + 1 < argc) {
      (arg == "--min-length" ? options.MinLength : options.MaxLength) = std::atoi(argv[++i]);
    } else if (arg == "--skip-capitalised") {
      options.SkipCapitalised = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (positional == 0) {
      list = arg;
      ++positional;
    } else if (positional == 1) {
      output = arg;
      ++positional;
    } else {
      return Usage();
    }
  }
  // LIST is required; WORDFILE is optional, and a third positional argument is refused above.
  if (positional == 0) return Usage();

  std::string text;
  if (const int rc = platform::ReadWholeFile(list, text); rc != platform::kDosOk) {
    std::fprintf(stderr, "mkwords: cannot read %s (DOS error %d)\n", list.c_str(), rc);
    return 1;
  }
  const auto words = game::FilterWords(text, options);
  // An empty result is refused before WriteWordFile runs, so no word file is written for it.
  if (words.empty()) {
    std::fprintf(stderr, "mkwords: %s holds no usable word; a word file without words stops the door\n",
                 list.c_str());
    return 1;
  }
  // The limit is inclusive: exactly kMaxWords words are written, while one more stops the program
  // with nothing written.
  if (words.size() > static_cast<size_t>(game::kMaxWords)) {
    std::fprintf(stderr,
                 "mkwords: %zu words, but the door draws from at most %d records; narrow the list\n"
                 "(for example with --min-length, --max-length or --skip-capitalised)\n",
                 words.size(), game::kMaxWords);
    return 1;
  }
  if (const int rc = game::WriteWordFile(output, words); rc != platform::kDosOk) {
    std::fprintf(stderr, "mkwords: cannot write %s (DOS error %d)\n", output.c_str(), rc);
    return 1;
  }
  std::printf("%s: %zu words\n", output.c_str(), words.size());
  return 0;
}
