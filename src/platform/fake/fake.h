// platform/fake/fake.h: controls of the test back end.
//
// The fake platform keeps a virtual clock that advances only when the code
// waits (Delay, WaitForInput), a scripted local keyboard, a loopback caller's
// line that records what was sent, and a record of the plain start-up output.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform::fake {

struct TimedBytes {
  uint64_t AtMs = 0;  // virtual time from which the bytes are available
  std::string Bytes;
};

struct FakeStateRecord {
  // Virtual wall clock: milliseconds since the Unix epoch (UTC is local time).
  uint64_t NowMs = 0;
  std::deque<TimedBytes> Keys;         // local keyboard
  std::deque<TimedBytes> LineInput;    // bytes the caller sends
  std::string LineOutput;              // bytes sent to the caller
  std::string PlainOutput;             // plain start-up lines on the console
  std::string FatalOutput;             // fatal messages for the log and caller of a headless door
  std::string SysopNotes;              // BackendSysopNote's lines, each ending in LF
  bool LineOpen = false;
  bool LineOpenFails = false;          // SerialLineOpen reports an error
  int OfferedFd = -1;                  // SerialLineOfferDescriptor
  bool OfferedTelnet = false;
  bool Carrier = true;
  uint64_t CarrierLostAtMs = 0;         // when not 0: the caller hangs up at this virtual time
  bool ClearToSend = true;
  int32_t LineRate = 0;
  int LineDataBits = 0, LineParity = 0, LineStopBits = 0;
  bool Hangup = false;                 // SIGHUP/SIGTERM arrived
  bool ScreenStarted = false;
  bool ScreenHeadless = false;         // SetLocalScreenHeadless
  bool CallerPlainUtf8 = false;        // SetCallerPlainUtf8
  bool LocalTerminal = true;           // standard input is a terminal (for the shell)
  bool LineOnStandardIo = false;       // the line, once open, is the door's standard input/output
  bool LeadsOwnTerminal = false;       // LeadsOwnTerminal: started on a host's pty of its own
  int ShellRuns = 0;
  std::function<void()> ShellAction;   // what the "shell" does while it runs
  uint32_t RefreshCount = 0;
  std::vector<std::string> Args;
  std::vector<std::pair<std::string, std::string>> Env;
  // Calls of ConsoleRefresh and flushes (to check that waits flush).
  uint64_t TotalWaitedMs = 0;
  // Called with each local key just before ReadKey hands it over, so that a
  // scripted visit can look at the screen the key answers.
  std::function<void(uint8_t)> OnReadKey;
};
extern FakeStateRecord Fake;

// Resets the fake platform and the console; the clock is set to
// 1994-10-04 12:00:00 unless a test sets another.
void ResetFake();
void SetClock(int year, int month, int day, int hour, int minute, int second);
void AdvanceMs(uint64_t ms);
// Keys typed at the local keyboard, available after delayMs of virtual time.
void TypeKeys(const std::string& keys, uint64_t delayMs = 0);
// Bytes the caller sends, available after delayMs of virtual time.
void CallerSends(const std::string& bytes, uint64_t delayMs = 0);
void SetArgs(const std::vector<std::string>& args);
void SetEnv(const std::string& name, const std::string& value);

}  // namespace platform::fake
