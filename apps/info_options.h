// apps/info_options.h: --help and --version, answered by every program of
// the package before anything else runs.
//
// Only a first argument that is exactly "--help" or "--version" is taken, so
// every other command line keeps its meaning (the door's first argument is
// its configuration file, the converter ignores its arguments).
#pragma once

#include <cstdio>
#include <cstring>

// The build passes the release's version, read from src/support/version.h.
#ifndef ROPEQUEST_VERSION
#error "ROPEQUEST_VERSION is not defined"
#endif

namespace apps {

// Prints the usage or the version and returns true when the first argument
// asks for one of them; the program then ends with exit code 0.
inline bool AnswerInfoOption(int argc, char** argv, const char* program, const char* usage) {
  if (argc < 2) return false;
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (RopeQuest) %s\n", program, ROPEQUEST_VERSION);
    return true;
  }
  return false;
}

}  // namespace apps
