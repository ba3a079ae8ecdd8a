// platform/fake/fake.cpp: the test back end of the platform seam.
#include "platform/fake/fake.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/serial_line.h"

namespace platform::fake {

// Shared state of every fake function below; tests set its fields directly, and ResetFake puts it
// back to the defaults declared in the record.
FakeStateRecord Fake;

void SetClock(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // timegm reads the fields as UTC, and NowTm converts back with gmtime_r, so GetTime and GetDate
  // return exactly the fields set here.
  Fake.NowMs = static_cast<uint64_t>(timegm(&tm)) * 1000;
}

void ResetFake() {
  // The record is emptied first, which zeroes NowMs, so the default clock must be set after it;
  // the console buffer is reset too.
  Fake = {};
  SetClock(1994, 10, 4, 12, 0, 0);
  ConsoleReset();
}

// Apart from SetClock, this is the only place virtual time moves, so TotalWaitedMs adds up every
// Delay, WaitForInput and ReadKey catch-up.
void AdvanceMs(uint64_t ms) {
  Fake.NowMs += ms;
  Fake.TotalWaitedMs += ms;
}

void TypeKeys(const std::string& keys, uint64_t delayMs) {
  // The delay counts from the current virtual time, and entries are released strictly in push
  // order, because only the front entry's time is checked.
  Fake.Keys.push_back({Fake.NowMs + delayMs, keys});
}

void CallerSends(const std::string& bytes, uint64_t delayMs) {
  Fake.LineInput.push_back({Fake.NowMs + delayMs, bytes});
}

void SetArgs(const std::vector<std::string>& args) { Fake.Args = args; }

// An existing name is overwritten in place; a new one is appended.
void SetEnv(const std::string& name, const std::string& value) {
  for (auto& [key, held] : Fake.Env) {
    if (key == name) {
      held = value;
      return;
    }
  }
  Fake.Env.emplace_back(name, value);
}

namespace {

bool Ready(const std::deque<TimedBytes>& queue) {
  return !queue.empty() && queue.front().AtMs <= Fake.NowMs;
}

// The caller must have checked that the queue is not empty. Each call takes one byte, and the
// entry is dropped once its last byte is gone.
uint8_t Take(std::deque<TimedBytes>& queue) {
  const uint8_t b = static_cast<uint8_t>(queue.front().Bytes.front());
  queue.front().Bytes.erase(0, 1);
  if (queue.front().Bytes.empty()) queue.pop_front();
  return b;
}

std::tm NowTm() {
  const std::time_t t = static_cast<std::time_t>(Fake.NowMs / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

}  // namespace

}  // namespace platform::fake

namespace platform {

using fake::Fake;

// ---- console back end ----
void BackendPlainChar(uint8_t c) { Fake.PlainOutput.push_back(static_cast<char>(c)); }
// Clearing PlainMode stops later writes from reaching BackendPlainChar.
void ConsoleStartScreen() {
  Console.PlainMode = false;
  Fake.ScreenStarted = true;
}
void ConsoleRefresh() { ++Fake.RefreshCount; }
void ConsoleShutdown() {}
void ConsoleSuspend() {}
void ConsoleResume() {}
void SetLocalScreenHeadless(bool headless) { Fake.ScreenHeadless = headless; }
void SetCallerPlainUtf8(bool utf8) { Fake.CallerPlainUtf8 = utf8; }
// With a drawn screen nothing is recorded, because the real back end would show nothing more
// either.
void BackendFatalText(std::string_view text) {
  if (Fake.ScreenHeadless) Fake.FatalOutput += text;
}

void BackendSysopNote(std::string_view text) {
  Fake.SysopNotes += text;
  Fake.SysopNotes += '\n';
}

// ---- keyboard ----
bool KeyPressed() { return fake::Ready(Fake.Keys); }

// Like a blocking read, a key that is not yet due moves the clock forward to its time. For
// example, with NowMs at 1000 and a key at 1500, the clock advances by 500.
uint8_t ReadKey() {
  if (Fake.Keys.empty()) throw std::runtime_error("fake keyboard: ReadKey with no key scripted");
  if (!fake::Ready(Fake.Keys)) fake::AdvanceMs(Fake.Keys.front().AtMs - Fake.NowMs);
  const uint8_t key = fake::Take(Fake.Keys);
  if (Fake.OnReadKey) Fake.OnReadKey(key);
  return key;
}

// CR or LF ends the line, and BS (8) removes the last kept character. Keys beyond maxLength are
// still read but dropped, and only the closing CR LF is written.
std::string ReadConsoleLine(int maxLength) {
  std::string line;
  for (;;) {
    const uint8_t k = ReadKey();
    if (k == '\r' || k == '\n') break;
    if (k == 8) {
      if (!line.empty()) line.pop_back();
      continue;
    }
    if (static_cast<int>(line.size()) < maxLength) line.push_back(static_cast<char>(k));
  }
  WriteText("\r\n");
  return line;
}

// ---- clock ----
TimeOfDay GetTime() {
  // Hundredths come from the millisecond remainder: at 1234567 ms this gives 567 / 10 = 56.
  const std::tm tm = fake::NowTm();
  return {static_cast<uint16_t>(tm.tm_hour), static_cast<uint16_t>(tm.tm_min),
          static_cast<uint16_t>(tm.tm_sec), static_cast<uint16_t>((Fake.NowMs % 1000) / 10)};
}

CalendarDate GetDate() {
  const std::tm tm = fake::NowTm();
  return {static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint16_t>(tm.tm_mon + 1),
          static_cast<uint16_t>(tm.tm_mday), static_cast<uint16_t>(tm.tm_wday)};
}

LocalStamp GetLocalStamp() { return {GetDate(), GetTime(), 0}; }

// The milliseconds into the UTC day are scaled to ticks, and the cast keeps the low 16 bits. At
// noon, 43200000 ms gives 786520 ticks, which the cast turns into 88.
uint16_t BiosTicks() {
  // 1573040 ticks a day, as the PC's timer counts them.
  return static_cast<uint16_t>((Fake.NowMs % 86400000ULL) * 1573040ULL / 86400000ULL);
}

uint64_t MonotonicMs() { return Fake.NowMs; }

int64_t UnixTime() { return static_cast<int64_t>(Fake.NowMs / 1000); }

// The refresh comes first, as on the real platform, and then time passes with no check for input.
void Delay(uint32_t ms) {
  ConsoleRefresh();
  fake::AdvanceMs(ms);
}

void WaitForInput(uint32_t maxMs) {
  ConsoleRefresh();
  uint64_t until = Fake.NowMs + maxMs;
  // Input that arrives during the wait ends it. Input already there does
  // not: whoever waits has chosen not to read it (a local run never reads the
  // caller's line, WaitForByte never reads the keyboard), and the clock must
  // go on for them.
  if (!Fake.Keys.empty() && Fake.Keys.front().AtMs > Fake.NowMs && Fake.Keys.front().AtMs < until)
    until = Fake.Keys.front().AtMs;
  if (Fake.LineOpen && !Fake.LineInput.empty() && Fake.LineInput.front().AtMs > Fake.NowMs &&
      Fake.LineInput.front().AtMs < until)
    until = Fake.LineInput.front().AtMs;
  // A hang-up ends the wait too, as it wakes poll() on a real line.
  if (Fake.LineOpen && Fake.Carrier && Fake.CarrierLostAtMs > Fake.NowMs && Fake.CarrierLostAtMs < until)
    until = Fake.CarrierLostAtMs;
  // With nothing due before maxMs, the full wait passes. For example, with NowMs at 0, maxMs 1000
  // and a key at 300, the clock advances by 300.
  fake::AdvanceMs(until - Fake.NowMs);
}

// ---- process ----
bool HangupSignalled() { return Fake.Hangup; }
void ClearHangupSignal() { Fake.Hangup = false; }
// A shell needs both a local terminal and a drawn screen.
bool ShellAvailable() { return Fake.LocalTerminal && !Fake.ScreenHeadless; }
void RunShell() {
  ++Fake.ShellRuns;
  if (Fake.ShellAction) Fake.ShellAction();
}
bool LeadsOwnTerminal() { return Fake.LeadsOwnTerminal; }
void InstallSignalHandlers() {}
void IgnoreInterruptKey() {}

std::string GetEnv(const char* name) {
  for (const auto& [key, value] : Fake.Env)
    if (key == name) return value;
  return {};
}

void SetArguments(int, char**) {}
int ParamCount() { return static_cast<int>(Fake.Args.size()); }
// Indexes are 1-based, and any index outside 1..ParamCount gives an empty string.
std::string ParamStr(int index) {
  if (index < 1 || index > ParamCount()) return {};
  return Fake.Args[static_cast<size_t>(index - 1)];
}

// ---- caller's line: a loopback ----
void SerialLineOfferDescriptor(int fd, bool telnet) {
  Fake.OfferedFd = fd;
  Fake.OfferedTelnet = telnet;
}
bool SerialLineOpen(int port, std::string& error) {
  if (Fake.LineOpenFails) {
    // For example, port 2 gives "COM2 (fake line)".
    error = "COM" + std::to_string(port) + " (fake line)";
    return false;
  }
  Fake.LineOpen = true;
  // Opening overrides any earlier SetLocalScreenHeadless with LineOnStandardIo.
  Fake.ScreenHeadless = Fake.LineOnStandardIo;
  return true;
}
void SerialLineClose() { Fake.LineOpen = false; }
bool SerialLineIsOpen() { return Fake.LineOpen; }
void SerialLineSetRate(int32_t rate) { Fake.LineRate = rate; }
void SerialLineSetFormat(int dataBits, int parity, int stopBits) {
  Fake.LineDataBits = dataBits;
  Fake.LineParity = parity;
  Fake.LineStopBits = stopBits;
}
// Copying stops at max or at the first chunk not yet due, so 0 means nothing has arrived yet.
size_t SerialLineReceive(uint8_t* buffer, size_t max) {
  size_t n = 0;
  while (n < max && fake::Ready(Fake.LineInput)) buffer[n++] = fake::Take(Fake.LineInput);
  return n;
}
bool SerialLineCarrier() {
  // Once the hang-up time is reached, Carrier stays false until a test sets it again.
  if (Fake.CarrierLostAtMs != 0 && Fake.NowMs >= Fake.CarrierLostAtMs) Fake.Carrier = false;
  return Fake.Carrier;
}
bool SerialLineClearToSend() { return Fake.ClearToSend; }
bool SerialLineSend(uint8_t b) {
  // A refused byte is not recorded in LineOutput.
  if (!Fake.ClearToSend) return false;
  Fake.LineOutput.push_back(static_cast<char>(b));
  return true;
}
void SerialLineFlush() {}
// There is no descriptor to poll, because waits here run only on the virtual clock.
int SerialLinePollFd() { return -1; }

}  // namespace platform
