// platform/posix/process.cpp: signals, the sysop's shell, the environment
// and the command line.
//
// SIGHUP and SIGTERM only raise a flag and write to a self-pipe, which wakes
// the wait in progress; the door turns the flag into carrier loss. A crash
// signal gives the terminal back first, then takes its normal course.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/posix/posix.h"
#include "platform/serial_line.h"

namespace platform {

namespace {

volatile sig_atomic_t hangupSignalled = 0;
volatile sig_atomic_t resizeSignalled = 0;
int wakePipe[2] = {-1, -1};
bool crashHandlersInstalled = false;
std::vector<std::string> arguments;

void Wake() {
  if (wakePipe[1] < 0) return;
  const int saved = errno;
  const char b = 1;
  [[maybe_unused]] const ssize_t w = ::write(wakePipe[1], &b, 1);
  errno = saved;
}

void OnHangup(int) {
  hangupSignalled = 1;
  Wake();
}

void OnResize(int) {
  resizeSignalled = 1;
  Wake();
}

void OnCrash(int sig) {
  posix::EmergencyRestoreTerminal();
  // The handler was reset to the default on entry (SA_RESETHAND).
  ::raise(sig);
}

void Handle(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

void EnsureWakePipe() {
  if (wakePipe[0] >= 0) return;
  if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
}

bool Executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

// The command interpreter: COMSPEC, else SHELL, else /bin/sh; one that is
// set but cannot be run (a DOS path left in the environment) is passed over.
std::string ShellPath() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const std::string path = GetEnv(name);
    if (Executable(path)) return path;
  }
  return "/bin/sh";
}

}  // namespace

namespace posix {

int WakePollFd() {
  EnsureWakePipe();
  return wakePipe[0];
}

void DrainWake() {
  char buffer[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool TakeResize() {
  if (!resizeSignalled) return false;
  resizeSignalled = 0;
  return true;
}

void InstallCrashHandlers() {
  if (crashHandlersInstalled) return;
  crashHandlersInstalled = true;
  for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT})
    Handle(sig, OnCrash, SA_RESETHAND | SA_NODEFER);
  EnsureWakePipe();
  Handle(SIGWINCH, OnResize, SA_RESTART);
}

}  // namespace posix

bool HangupSignalled() { return hangupSignalled != 0; }
void ClearHangupSignal() { hangupSignalled = 0; }

void InstallSignalHandlers() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // open() takes the lowest free descriptor: this one.
      if (::open("/dev/null", O_RDWR) < 0) break;
    }
  }
  EnsureWakePipe();
  Handle(SIGHUP, OnHangup, SA_RESTART);
  Handle(SIGTERM, OnHangup, SA_RESTART);
  Handle(SIGPIPE, SIG_IGN, 0);
  posix::InstallCrashHandlers();
}

void IgnoreInterruptKey() { Handle(SIGINT, SIG_IGN, 0); }

bool ShellAvailable() { return posix::KeyboardIsTerminal(); }

void RunShell() {
  // The shell is for the sysop at the local terminal. Without one (standard
  // input is the caller's line, a pipe or nothing) it would go to whoever is
  // on the other end: then no shell is started.
  if (!ShellAvailable()) return;
  // The caller is told before the shell starts, not after it ends.
  SerialLineFlush();
  const std::string shell = ShellPath();
  char dir[PATH_MAX];
  const bool haveDir = ::getcwd(dir, sizeof dir) != nullptr;
  ConsoleSuspend();
  // While the shell runs, the terminal's interrupt keys are meant for it.
  struct sigaction oldInt {}, oldQuit {}, ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // An ignored signal stays ignored across exec: give the child the defaults.
    for (const int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTTOU}) ::signal(sig, SIG_DFL);
    // The shell gets the terminal only: an inherited caller's socket left
    // open in it (or in a program it leaves running) would keep the call up
    // after the door has ended.
    ::close_range(3, ~0U, 0);
    ::execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  // A shell that ended abnormally may leave the terminal to its own process
  // group: take it back before touching the terminal's modes.
  if (::isatty(0) && ::tcgetpgrp(0) != ::getpgrp()) {
    struct sigaction oldTtou {};
    ::sigaction(SIGTTOU, &ignore, &oldTtou);
    ::tcsetpgrp(0, ::getpgrp());
    ::sigaction(SIGTTOU, &oldTtou, nullptr);
  }
  if (haveDir && ::chdir(dir) != 0) {
    // The directory is gone; the door's next file access reports it.
  }
  ConsoleResume();
}

bool LeadsOwnTerminal() {
  const pid_t self = ::getpid();
  return ::getsid(0) == self && ::isatty(STDIN_FILENO) && ::tcgetsid(STDIN_FILENO) == self;
}

std::string GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : std::string();
}

void SetArguments(int argc, char** argv) {
  arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
}

int ParamCount() { return static_cast<int>(arguments.size()); }

std::string ParamStr(int index) {
  if (index < 1 || index > ParamCount()) return {};
  return arguments[static_cast<size_t>(index - 1)];
}

}  // namespace platform
