// platform/clock.h: date, time of day, the 18.2 Hz tick and waiting.
//
// Waiting never spins: Delay and WaitForInput block (posix: poll) and, under
// the fake clock, advance virtual time at once. Both first bring the sysop's
// screen and the caller's line up to date (renderer refresh, output flush).
#pragma once

#include <cstdint>

namespace platform {

struct TimeOfDay {
  uint16_t Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};
struct CalendarDate {
  uint16_t Year = 1994, Month = 1, Day = 1, DayOfWeek = 0;
};

TimeOfDay GetTime();
CalendarDate GetDate();
// The local date and time read at one instant, with the local time's offset
// from UTC: a time stamp for files read outside the door.
struct LocalStamp {
  CalendarDate Date;
  TimeOfDay Time;
  int32_t UtcOffsetMinutes = 0;
};
LocalStamp GetLocalStamp();
// Low word of the BIOS tick counter: about 18.2 increments a second.
uint16_t BiosTicks();
// Milliseconds of a monotonic clock (for measuring, not for the limits).
uint64_t MonotonicMs();
// Seconds since 1970-01-01 00:00 UTC on the wall clock (the league's hub
// ages its members by it).
int64_t UnixTime();

// Waits ms milliseconds.
void Delay(uint32_t ms);
// Waits until a local key or a byte on the caller's line may be ready, a
// signal arrived (see process.h), or maxMs milliseconds have passed.
void WaitForInput(uint32_t maxMs);

}  // namespace platform
