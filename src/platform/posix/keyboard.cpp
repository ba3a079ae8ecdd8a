// platform/posix/keyboard.cpp: the sysop's keyboard: raw bytes from standard
// input, decoded to PC keys, with a short wait that tells a lone ESC from the
// start of a key sequence.
#include "platform/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/posix/posix.h"
#include "platform/process.h"
#include "platform/serial_line.h"

namespace platform {

namespace {

// How long bytes that may begin a key sequence wait for the rest before
// they count as typed keys (a lone ESC becomes the Escape key).
constexpr uint64_t kEscapeWaitMs = 100;

struct KeyboardRecord {
  bool Ended = false;            // end of input, or the terminal is gone
  std::string Pending;           // received bytes not decoded yet
  uint64_t PendingSinceMs = 0;
  std::deque<uint8_t> Keys;      // decoded PC key bytes
  bool SkipLineFeed = false;     // a line ended with CR: an LF right after it belongs to it
};
KeyboardRecord Keyboard;

void ReadAvailable() {
  const int fd = posix::KeyboardFd();
  if (fd < 0 || Keyboard.Ended) return;
  posix::EnterRawMode();
  char buffer[256];
  for (;;) {
    struct pollfd p = {fd, POLLIN, 0};
    const int r = ::poll(&p, 1, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    if ((p.revents & POLLNVAL) != 0) {
      Keyboard.Ended = true;
      return;
    }
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      if (Keyboard.Pending.empty()) Keyboard.PendingSinceMs = MonotonicMs();
      Keyboard.Pending.append(buffer, static_cast<size_t>(n));
      if (static_cast<size_t>(n) < sizeof buffer) return;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      return;
    } else {
      // poll said readable and nothing came: end of input or a hang-up.
      Keyboard.Ended = true;
      return;
    }
  }
}

void Decode() {
  if (Keyboard.Pending.empty()) return;
  const bool ended = Keyboard.Ended || MonotonicMs() - Keyboard.PendingSinceMs >= kEscapeWaitMs;
  const KeyDecodeResult r = DecodeKeyBytes(Keyboard.Pending, ended, posix::TerminalKeySequences());
  for (const char c : r.Keys) Keyboard.Keys.push_back(static_cast<uint8_t>(c));
  Keyboard.Pending.erase(0, r.Consumed);
  if (Keyboard.SkipLineFeed && !Keyboard.Keys.empty()) {
    if (Keyboard.Keys.front() == '\n') Keyboard.Keys.pop_front();
    Keyboard.SkipLineFeed = false;
  }
}

uint8_t TakeKey() {
  const uint8_t k = Keyboard.Keys.front();
  Keyboard.Keys.pop_front();
  return k;
}

// True when no key can come any more: no keyboard, or its input ended.
bool KeyboardGone() { return posix::KeyboardPollFd() < 0 && Keyboard.Pending.empty(); }

// Waits for keyboard bytes (or a signal) only; the caller's line is left to
// the waits of the door.
void WaitForKeyboard() {
  ConsoleRefresh();
  SerialLineFlush();
  struct pollfd fds[2];
  nfds_t n = 0;
  const int wake = posix::WakePollFd();
  if (wake >= 0) fds[n++] = {wake, POLLIN, 0};
  const int fd = posix::KeyboardPollFd();
  if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
  const int timeout = posix::KeyboardEscapeWaitMs();
  if (posix::PollFeedingScreen(fds, n, timeout) > 0 && wake >= 0 && (fds[0].revents & POLLIN) != 0)
    posix::DrainWake();
}

}  // namespace

namespace posix {

void PumpKeyboard() {
  ReadAvailable();
  Decode();
}

int KeyboardPollFd() {
  const int fd = KeyboardFd();
  if (fd < 0 || Keyboard.Ended) return -1;
  EnterRawMode();
  return fd;
}

int KeyboardEscapeWaitMs() {
  if (Keyboard.Pending.empty()) return -1;
  const uint64_t waited = MonotonicMs() - Keyboard.PendingSinceMs;
  return waited >= kEscapeWaitMs ? 0 : static_cast<int>(kEscapeWaitMs - waited);
}

bool KeyQueued() { return !Keyboard.Keys.empty(); }

}  // namespace posix

bool KeyPressed() {
  posix::PumpKeyboard();
  return !Keyboard.Keys.empty();
}

// Without a keyboard (or after its input ended) there is nothing to wait
// for: Enter is returned, so that a prompt waiting for the sysop ends.
uint8_t ReadKey() {
  for (;;) {
    posix::PumpKeyboard();
    if (!Keyboard.Keys.empty()) return TakeKey();
    if (KeyboardGone()) return '\r';
    WaitForKeyboard();
  }
}

// The local logon prompt's line editor. When the keyboard's input has ended
// (a script piped in, or no keyboard at all) and nothing was typed, nobody can
// ever answer: the door ends (exit code 0) instead of asking forever. So does
// a SIGHUP or SIGTERM while it waits.
std::string ReadConsoleLine(int maxLength) {
  std::string line;
  for (;;) {
    posix::PumpKeyboard();
    while (!Keyboard.Keys.empty()) {
      const uint8_t k = TakeKey();
      if (k == 0) {
        if (!Keyboard.Keys.empty()) TakeKey();  // an extended key does nothing here
        continue;
      }
      if (k == '\r' || k == '\n') {
        if (k == '\r' && !Keyboard.Keys.empty()) {
          if (Keyboard.Keys.front() == '\n') Keyboard.Keys.pop_front();
        } else {
          Keyboard.SkipLineFeed = k == '\r';
        }
        WriteText("\r\n");
        ConsoleRefresh();
        return line;
      }
      if (k == 8) {
        if (!line.empty()) {
          line.pop_back();
          WriteText("\b \b");
        }
      } else if (k >= 32 && static_cast<int>(line.size()) < maxLength) {
        line.push_back(static_cast<char>(k));
        WriteChar(k);
      }
    }
    if (KeyboardGone()) {
      if (line.empty()) Halt(0);
      WriteText("\r\n");
      ConsoleRefresh();
      return line;
    }
    if (HangupSignalled()) Halt(0);
    WaitForKeyboard();
  }
}

}  // namespace platform
