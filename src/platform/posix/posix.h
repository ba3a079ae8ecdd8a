// platform/posix/posix.h: what the parts of the posix back end share: the
// sysop's terminal (renderer, raw mode), the keyboard pump and the self-pipe
// that signal handlers write to wake a wait.
#pragma once

#include <poll.h>

#include <vector>

#include "platform/key_decoder.h"

namespace platform::posix {

// ---- the sysop's terminal (terminal.cpp) ----
// The descriptor the local keyboard reads: standard input, or -1 when the
// caller's line owns it (headless).
int KeyboardFd();
bool KeyboardIsTerminal();
// Puts a terminal keyboard into raw mode (no echo, no line editing, no
// signal keys, Enter as CR); does nothing when already raw or not a terminal.
void EnterRawMode();
// The key sequences to decode: the common ones plus the terminal's own from
// terminfo.
const std::vector<KeySequence>& TerminalKeySequences();
// The descriptor a wait polls for the sysop's terminal taking more output,
// while some waits; -1 when none does.
int ScreenPollFd();
// poll() on fds for up to timeoutMs (-1: no limit) that keeps feeding a
// sysop's terminal that fell behind whenever it can take more, until one of
// fds is ready or the time is up. Returns as poll() does for fds.
int PollFeedingScreen(struct pollfd* fds, nfds_t n, int timeoutMs);
// Gives the terminal back from a signal handler: only async-signal-safe calls.
void EmergencyRestoreTerminal() noexcept;

// ---- the local keyboard (keyboard.cpp) ----
// Reads what the keyboard has sent without waiting and decodes it.
void PumpKeyboard();
// The descriptor a wait polls for keys; -1 when there is none or it ended.
int KeyboardPollFd();
// Milliseconds until bytes held back as a possible escape sequence count as
// complete; -1 when nothing is held back.
int KeyboardEscapeWaitMs();
bool KeyQueued();

// ---- signals (process.cpp) ----
// The read end of the self-pipe that the signal handlers write to.
int WakePollFd();
// Empties the self-pipe after a wake.
void DrainWake();
// True once after the sysop's terminal changed its size.
bool TakeResize();
// Installs the handlers that give the terminal back on a crash, and the one
// that notes a change of the terminal's size.
void InstallCrashHandlers();

}  // namespace platform::posix
