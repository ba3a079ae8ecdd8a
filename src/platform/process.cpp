// platform/process.cpp: the exit model shared by both back ends.
#include "platform/process.h"

#include <string>

#include "platform/console.h"

namespace platform {

namespace {

void (*exitProc)() = nullptr;

}  // namespace

const char* DosErrorText(int code) {
  switch (code) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "file access denied";
    case 100: return "disk read error";
    case 101: return "disk write error";
    case 103: return "file not open";
    default: return "file error";
  }
}

void Halt(int code) { throw ProgramExit{code}; }

void RunError(int code) {
  const std::string text = "\r\nRuntime error " + std::to_string(code) + " (" + DosErrorText(code) + ")\r\n";
  WriteText(text);
  if (!Console.PlainMode) BackendFatalText(text);
  Halt(code);
}

void SetExitProc(void (*proc)()) { exitProc = proc; }

int RunProgram(const std::function<void()>& body) {
  int code = 0;
  try {
    body();
  } catch (const ProgramExit& e) {
    code = e.Code;
  }
  // The exit procedure removes itself before it runs, so it runs once even
  // when it ends the program again (a Halt inside it keeps the first code).
  if (auto* proc = exitProc) {
    exitProc = nullptr;
    try {
      proc();
    } catch (const ProgramExit&) {
    }
  }
  ConsoleShutdown();
  return code;
}

}  // namespace platform
