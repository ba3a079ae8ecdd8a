// kit/door_input.cpp: DoorReadKey, the door clock and WaitForByte.
#include "kit/door_input.h"

#include <string_view>

#include "kit/door_info.h"
#include "kit/multitasker.h"
#include "kit/serial_port.h"
#include "kit/status_line.h"
#include "kit/sysop_keys.h"
#include "kit/terminal_output.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace kit {

DoorStartTimeRecord DoorStartTime;

namespace {

constexpr int32_t kSecondsPerDay = 86400;
// A BIOS tick is about 55 ms; waiting less than one never skips a tick.
constexpr uint32_t kTickWaitMs = 50;

bool Remote() { return DoorInfo.BaudRate != 0; }

// Tells the caller why the door ends, on row 23 in yellow, and ends it.
[[noreturn]] void EndDoor(std::string_view message, bool pause) {
  DoorGotoXY(1, 23);
  DoorSetColor(kYellow, kBlack);
  DoorWriteLn("");
  DoorWriteLn(message);
  if (pause) platform::Delay(1000);
  platform::Halt(0);
}

constexpr std::string_view kCarrierLost = "Loss of Carrier Detected!  Returning to BBS!";

// A hang-up or termination signal counts as carrier loss, and so does a
// line that hangs up while the door waits (a closed socket or pty wakes the
// wait at once, so the caller is not kept for the idle limit). A local run
// just ends: there is nobody to tell.
void CheckHangup() {
  if (Remote() && !ComCarrier()) EndDoor(kCarrierLost, false);
  if (platform::HangupSignalled()) platform::Halt(0);
}

bool InputWaiting() { return platform::KeyPressed() || (Remote() && ComCharReady()); }

}  // namespace

int32_t ElapsedSeconds(int32_t mark, int32_t now) {
  return now >= mark ? now - mark : now + kSecondsPerDay - mark;
}

int32_t SecondsOfDay() {
  const platform::TimeOfDay t = platform::GetTime();
  return t.Hour * 3600 + t.Minute * 60 + t.Second;
}

int16_t MinutesUsed() {
  const int32_t start = DoorStartTime.Hour * 3600 + DoorStartTime.Minute * 60 + DoorStartTime.Second;
  return static_cast<int16_t>(ElapsedSeconds(start, SecondsOfDay()) / 60);
}

int16_t MinutesLeft() { return static_cast<int16_t>(DoorInfo.MinutesAllowed - MinutesUsed()); }

uint8_t DoorReadKey() {
  for (;;) {
    int32_t mark = SecondsOfDay();
    UpdateStatusLine(false);
    int idle = 0;
    // Carrier is tested on every call (and after each sysop function key)
    // and on every pass of the wait.
    CheckHangup();

    while (!InputWaiting()) {
      CheckHangup();
      if (ElapsedSeconds(mark, SecondsOfDay()) > 60) {
        UpdateStatusLine(false);
        mark = SecondsOfDay();
        if (++idle >= 3) EndDoor("Keyboard input time has expired!", true);
      }
      if (MinutesLeft() < 1) EndDoor("Sorry, your time has expired!", true);
      // The processor is given away on every pass, multitasker or not.
      ReleaseTimeSlice();
    }

    if (platform::KeyPressed()) {
      const uint8_t key = ReadLocalKey();
      if (key != 0) return key;
      continue;  // a sysop function key: start over
    }
    return ComReadByte();
  }
}

int16_t WaitForByte(int16_t seconds) {
  int16_t ticks = static_cast<int16_t>(18 * seconds);
  uint16_t remembered = platform::BiosTicks();
  for (;;) {
    if (!ComCarrier() || platform::HangupSignalled()) platform::Halt(0);
    if (ComCharReady()) return ComReadByte();
    const uint16_t now = platform::BiosTicks();
    if (now != remembered) {
      --ticks;
      remembered = now;
      if (ticks <= 0) return -1;
    }
    // A local key is not for this wait and would wake it at once, every
    // pass: sleep the tick instead.
    if (platform::KeyPressed()) {
      platform::Delay(kTickWaitMs);
    } else {
      platform::WaitForInput(kTickWaitMs);
    }
  }
}

}  // namespace kit
