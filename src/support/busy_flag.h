// support/busy_flag.h: the flag file that keeps nodes from rewriting a shared
// data file at the same moment.
//
// The flag is "data/busy.$$$" in the door's working directory, holding one
// line "BUSY BUSY BUSY" CR LF; only its existence matters. Every writer of the
// player file, the word file and the score files goes through GuardedWrite.
// The flag is advisory: readers ignore it. Creating, writing, closing or
// deleting the flag file fails as a fatal file error (platform::RunError).
//
// The flag alone cannot keep two nodes apart: a node that stalls for five
// seconds has its flag taken over. So while a node has the flag raised it
// also holds an exclusive lock on "data/busy.lck" (an open-file-description
// lock, dropped by the kernel when the node dies). The flag keeps its notices,
// its one wait and its take-over; the lock is what makes the writes one at a
// time. The lock file stays in place: removing it would let two nodes lock
// two different files.
#pragma once

#include <functional>
#include <string_view>

namespace support {

constexpr const char* kBusyFlagName = "data/busy.$$$";
constexpr const char* kBusyLockName = "data/busy.lck";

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
// Then the node waits for the lock (a node it took the flag over from may
// still be writing), write() runs, the flag is removed and the lock dropped.
// guardedName is the data file's name as the writer opens it
// ("data\Stats.Dat"); it is only shown.
//
// A GuardedWrite inside write() runs at once under the same flag and lock, so
// a read-modify-write of a shared file is one GuardedWrite around the read,
// the change and the write. If write() stops the program (a fatal file error,
// a full disk), the flag and the lock are taken down before it ends, so that
// no other node waits for a flag that nobody holds.
void GuardedWrite(std::string_view guardedName, WaitNotice notice, const std::function<void()>& write);

}  // namespace support
