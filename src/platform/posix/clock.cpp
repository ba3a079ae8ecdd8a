// platform/posix/clock.cpp: the wall clock, the 18.2 Hz tick and the waits.
//
// Waits block in poll(): on the keyboard, the caller's line and the
// self-pipe of the signal handlers, so an idle door costs no CPU. Before
// blocking they bring the sysop's screen and the caller's line up to date.
#include "platform/clock.h"

#include <poll.h>
#include <time.h>

#include <climits>
#include <ctime>

#include "platform/console.h"
#include "platform/posix/posix.h"
#include "platform/serial_line.h"

namespace platform {

namespace {

struct Now {
  std::tm Local{};
  long Nanoseconds = 0;
};

Now ReadWallClock() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  Now now;
  ::localtime_r(&ts.tv_sec, &now.Local);
  now.Nanoseconds = ts.tv_nsec;
  return now;
}

void FlushOutput() {
  ConsoleRefresh();
  SerialLineFlush();
}

}  // namespace

LocalStamp GetLocalStamp() {
  const Now now = ReadWallClock();
  LocalStamp stamp;
  stamp.Date = {static_cast<uint16_t>(now.Local.tm_year + 1900), static_cast<uint16_t>(now.Local.tm_mon + 1),
                static_cast<uint16_t>(now.Local.tm_mday), static_cast<uint16_t>(now.Local.tm_wday)};
  stamp.Time = {static_cast<uint16_t>(now.Local.tm_hour), static_cast<uint16_t>(now.Local.tm_min),
                static_cast<uint16_t>(now.Local.tm_sec), static_cast<uint16_t>(now.Nanoseconds / 10000000)};
  stamp.UtcOffsetMinutes = static_cast<int32_t>(now.Local.tm_gmtoff / 60);
  return stamp;
}

TimeOfDay GetTime() { return GetLocalStamp().Time; }

CalendarDate GetDate() { return GetLocalStamp().Date; }

uint64_t MonotonicMs() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

int64_t UnixTime() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec);
}

uint16_t BiosTicks() {
  // The PC's timer counts 1573040 ticks a day.
  return static_cast<uint16_t>(MonotonicMs() * 1573040ULL / 86400000ULL);
}

void Delay(uint32_t ms) {
  FlushOutput();
  const uint64_t until = MonotonicMs() + ms;
  for (uint64_t now = MonotonicMs(); now < until; now = MonotonicMs()) {
    posix::PollFeedingScreen(nullptr, 0, static_cast<int>(until - now));
  }
}

void WaitForInput(uint32_t maxMs) {
  FlushOutput();
  posix::PumpKeyboard();
  if (posix::KeyQueued()) return;
  struct pollfd fds[3];
  nfds_t n = 0;
  const int wake = posix::WakePollFd();
  if (wake >= 0) fds[n++] = {wake, POLLIN, 0};
  if (const int keys = posix::KeyboardPollFd(); keys >= 0) fds[n++] = {keys, POLLIN, 0};
  if (const int line = SerialLinePollFd(); line >= 0) fds[n++] = {line, POLLIN, 0};
  int timeout = maxMs > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(maxMs);
  const int escape = posix::KeyboardEscapeWaitMs();
  if (escape >= 0 && escape < timeout) timeout = escape;
  if (posix::PollFeedingScreen(fds, n, timeout) > 0 && wake >= 0 && (fds[0].revents & POLLIN) != 0)
    posix::DrainWake();
  posix::PumpKeyboard();
}

}  // namespace platform
