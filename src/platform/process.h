// platform/process.h: ending the program, the exit procedure, signals, the shell.
//
// The DOS exit model: Halt(code) ends the program from anywhere; the one exit
// procedure runs exactly once on every way out. Halt throws ProgramExit, which
// RunProgram catches; RunError is Halt after a fatal file error.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct ProgramExit {
  int Code = 0;
};

[[noreturn]] void Halt(int code);
// A fatal run-time error (DOS error number as code): a short message on the
// local console, then Halt(code).
[[noreturn]] void RunError(int code);
// The few words that name a DOS error number ("file access denied").
const char* DosErrorText(int code);

// The exit procedure; RunProgram calls it once, whatever ended the program.
void SetExitProc(void (*proc)());
// Runs body; turns a ProgramExit (or a normal return, code 0) into the exit
// code after running the exit procedure once. A Halt inside the exit
// procedure ends it early but keeps the first exit code.
int RunProgram(const std::function<void()>& body);

// True once SIGHUP or SIGTERM arrived (set by a signal handler, read by waits).
bool HangupSignalled();
void ClearHangupSignal();

// Runs the command interpreter for the sysop (the terminal handed over and
// taken back); returns when it ends. Without a local terminal (the caller's
// line on standard input, a pipe) nothing is run.
void RunShell();
// True when there is a local terminal for a shell that is not the caller's
// line: standard input is a terminal and the local screen is not headless.
bool ShellAvailable();

// True when the program leads the session whose controlling terminal is its
// standard input: a host started it on a pty of its own (forkpty, as
// Synchronet's Standard I/O does), so whoever is on that terminal is the
// host's caller. A terminal a sysop works at is led by the sysop's shell or
// terminal multiplexer, never by the door.
bool LeadsOwnTerminal();

// Environment lookup; empty when unset.
std::string GetEnv(const char* name);

// Installs the SIGHUP/SIGTERM handlers (posix) and ignores SIGPIPE. Called
// first thing: it also opens /dev/null on any of descriptors 0-2 that the
// parent left closed, so that no file or line opened later takes their place
// (and gets the sysop's screen or keys).
void InstallSignalHandlers();

// Ctrl-C from the console no longer stops the program (SIGINT ignored), as
// Ctrl-Break is switched off for a DOS program that must not stop halfway.
void IgnoreInterruptKey();

// Command-line arguments after the program name, as DOS ParamStr(1..n).
void SetArguments(int argc, char** argv);
int ParamCount();
std::string ParamStr(int index);

}  // namespace platform
