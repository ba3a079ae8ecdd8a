// kit/door_info.h: DoorInfo, the one record of the caller and the connection.
//
// Filled by the kit at start-up (configuration file, drop file or local
// logon) and read by every other part of the door.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

// Texts are CP437 bytes of at most 255 characters.
constexpr size_t kMaxText = 255;

struct DoorInfoRecord {
  std::string UserName;
  std::string FirstName;
  std::string DoorTitle;
  std::string UserCity;
  std::string UserPhone;
  bool AnsiEnabled = true;
  int16_t SecurityLevel = 0;
  int32_t BaudRate = 0;  // 0: a local run
  int16_t MinutesAllowed = 60;
  std::string BbsName;
  std::string SysopName;
  int32_t LockedBaud = 0;
  std::string DropPath;
  std::string UserAlias;
  bool ErrorCorrecting = false;
  int16_t NodeNumber = 1;
  int16_t IrqOverride = 0;
  int16_t ComPort = 0;
};
extern DoorInfoRecord DoorInfo;

// Cuts a text to the 255 characters a text field holds.
inline std::string CutText(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

}  // namespace kit
