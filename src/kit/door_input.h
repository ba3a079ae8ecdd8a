// kit/door_input.h: key input with the door's watchdog, and the door clock.
//
// Every key the game reads comes through DoorReadKey. While it waits it keeps
// the status line's clock current and ends the door when the caller has been
// idle for about three minutes, when the caller's time is used up, or when a
// remote caller's carrier is gone. The wait blocks; it never spins.
#pragma once

#include <cstdint>

namespace kit {

// Time of day at which the door started (hundredths are not kept).
struct DoorStartTimeRecord {
  uint16_t Hour = 0, Minute = 0, Second = 0;
};
extern DoorStartTimeRecord DoorStartTime;

// Seconds from mark to now (both seconds of the day); a clock that passed
// midnight adds one day.
int32_t ElapsedSeconds(int32_t mark, int32_t now);
// The clock's seconds since midnight now.
int32_t SecondsOfDay();

// Whole minutes since DoorStartTime.
int16_t MinutesUsed();
// MinutesAllowed - MinutesUsed; may be zero or negative.
int16_t MinutesLeft();
// Waits for one key: a caller's byte as received, or a local key. Extended
// local keys are sysop functions and never returned.
uint8_t DoorReadKey();
// The next received byte (0-255) within about seconds, or -1.
int16_t WaitForByte(int16_t seconds);

}  // namespace kit
