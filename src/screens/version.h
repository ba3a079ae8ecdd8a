// screens/version.h: the program's version, as the title screen, the exit
// screen and the status line show it. It is also the release's version:
// the build reads it from here for `--version` and for the package, so a new
// release changes this one line.
#pragma once

#include <string_view>

namespace screens {

constexpr std::string_view kVersionText = "v1.1";

}  // namespace screens
