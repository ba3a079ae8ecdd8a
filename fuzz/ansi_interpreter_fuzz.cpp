// fuzz/ansi_interpreter_fuzz.cpp: the local ANSI interpreter on arbitrary bytes.
//
// Whatever the door sends, the interpreter must keep the cursor inside the
// door's window (rows 1-23), never touch the status rows below it, and never
// hold more than 255 characters of an unfinished sequence.
#include <cstdint>
#include <cstdlib>

#include "common/program_records.h"
#include "kit/ansi_interpreter.h"
#include "platform/console.h"
#include "platform/fake/fake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rqtest::ResetAllRecords();
  platform::ConsoleStartScreen();
  platform::Window(1, 1, 80, 23);
  for (int x = 1; x <= 80; ++x) {
    platform::SetCell(x, 24, 'S', 0x70);
    platform::SetCell(x, 25, 'T', 0x70);
  }
  for (size_t i = 0; i < size; ++i) {
    kit::LocalAnsiChar(data[i]);
    const auto& c = platform::Console;
    if (c.CursorX < 1 || c.CursorX > 80 || c.CursorY < 1 || c.CursorY > 23) std::abort();
    if (kit::AnsiInterpreter.EscapeBuffer.size() > 255) std::abort();
  }
  for (int x = 1; x <= 80; ++x) {
    if (platform::CellChar(x, 24) != 'S' || platform::CellAttr(x, 24) != 0x70) std::abort();
    if (platform::CellChar(x, 25) != 'T' || platform::CellAttr(x, 25) != 0x70) std::abort();
  }
  return 0;
}
