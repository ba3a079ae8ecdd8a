// kit/sysop_keys.cpp: the sysop function keys.
#include "kit/sysop_keys.h"

#include "kit/door_info.h"
#include "kit/status_line.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace kit {

uint8_t ReadLocalKey() {
  const uint8_t key = platform::ReadKey();
  if (key != 0) return key;
  switch (platform::ReadKey()) {
    case platform::kScanF6:  // take 5 minutes; no lower bound
      DoorInfo.MinutesAllowed = static_cast<int16_t>(DoorInfo.MinutesAllowed - 5);
      UpdateStatusLine(false);
      break;
    case platform::kScanF7:  // give 5 minutes; no upper bound
      DoorInfo.MinutesAllowed = static_cast<int16_t>(DoorInfo.MinutesAllowed + 5);
      UpdateStatusLine(false);
      break;
    case platform::kScanF9:  // end the door; the exit handler says goodbye
      platform::Halt(0);
    case platform::kScanHome:
      StatusLine.StatusHelpMode = !StatusLine.StatusHelpMode;
      UpdateStatusLine(true);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace kit
