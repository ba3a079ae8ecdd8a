// support/version.h: the release's version, as the title screen, the exit
// screen, the status line, the converter's banner and its Door.Sys show it.
// The build reads it from here for `--version` and for the package, so a new
// release changes this one line.
#pragma once

#include <string_view>

namespace support {

constexpr std::string_view kVersionText = "v1.1";

}  // namespace support
