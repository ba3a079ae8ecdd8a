// support/busy_flag.h: the flag file that keeps nodes from rewriting a shared
// data file at the same moment.
//
// The flag is "data/busy.$$$" in the door's working directory, holding one
// line "BUSY BUSY BUSY" CR LF; only its existence matters. Every writer of the
// player file, the word file and the score files goes through GuardedWrite.
// The flag is advisory: readers ignore it. Creating, writing, closing or
// deleting the flag file fails as a fatal file error (platform::RunError).
#pragma once

#include <functional>
#include <string_view>

namespace support {

constexpr const char* kBusyFlagName = "data/busy.$$$";

// True when the flag file exists at the moment of the call.
bool BusyFlagExists();
// Creates the flag file (or empties an existing one) and writes its line.
void SetBusyFlag();
// Deletes the flag file when it exists; nothing otherwise.
void ClearBusyFlag();

// What a writer does when it finds the flag raised by another node.
enum class WaitNotice {
  None,      // wait 5 seconds silently, then take the flag over
  Shown,     // NewLine, then "Waiting to access <file>" in red, wait, take over
  SkipWait,  // no message, no wait: the flag is taken over at once (top-ten rebuild)
};

// One write of a shared data file. Testing for the flag and raising it are
// one indivisible step (the flag is created only if absent), so two nodes
// testing at the same moment cannot both go ahead. A node that finds the flag
// raised shows the notice, waits once (5000 ms), removes the flag and raises
// it as its own whatever happened meanwhile: the waiter never waits twice.
// Then write() runs and the flag is removed. guardedName is the data file's
// name as the writer opens it ("data\Stats.Dat"); it is only shown.
void GuardedWrite(std::string_view guardedName, WaitNotice notice, const std::function<void()>& write);

}  // namespace support
