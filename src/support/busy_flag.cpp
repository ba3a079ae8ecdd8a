// support/busy_flag.cpp: the shared-data busy flag and the writers' protocol.
#include "support/busy_flag.h"

#include <string>

#include "kit/terminal_output.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/file_routines.h"
#include "support/output.h"

namespace support {

namespace {

constexpr char kFlagLine[] = "BUSY BUSY BUSY\r\n";
constexpr uint32_t kTakeOverWaitMs = 5000;
// A create that finds the flag taken, with the flag gone by the time we look
// again, raced a node removing it: try again a few times before counting the
// flag as held.
constexpr int kRaiseAttempts = 3;

// Writes the flag's line and closes it. A flag that cannot be written (a
// full disk) is removed again before the program stops: an empty flag left
// behind would make every other node wait for nobody.
void WriteFlagLine(platform::File& flag) {
  int rc = flag.WriteAll(reinterpret_cast<const uint8_t*>(kFlagLine), sizeof kFlagLine - 1);
  const int closeRc = flag.Close();
  if (rc == platform::kDosOk) rc = closeRc;
  if (rc == platform::kDosOk) return;
  platform::EraseFile(kBusyFlagName);
  platform::RunError(rc);
}

// Test and raise in one step: creates the flag only when it is absent.
// False when another node holds it.
bool TryRaiseBusyFlag() {
  for (int attempt = 0; attempt < kRaiseAttempts; ++attempt) {
    platform::File flag;
    const int rc = flag.CreateNew(kBusyFlagName);
    if (rc == platform::kDosOk) {
      WriteFlagLine(flag);
      return true;
    }
    if (rc != platform::kDosFileExists) platform::RunError(rc);
    if (BusyFlagExists()) return false;
  }
  // Other nodes keep raising and lowering it: it is held.
  return false;
}

// GuardedWrites of this node now running: the outermost one holds the flag
// and the lock for those inside it.
int holdDepth = 0;

// The flag protocol: test and raise, or wait once and take the flag over.
void RaiseFlag(std::string_view guardedName, WaitNotice notice) {
  if (TryRaiseBusyFlag()) return;
  if (notice == WaitNotice::Shown) {
    NewLine();
    kit::ColRed();
    PrintLn("Waiting to access " + std::string(guardedName));
  }
  if (notice != WaitNotice::SkipWait) platform::Delay(kTakeOverWaitMs);
  // The holder is presumed gone: take the flag over, even if another node
  // raised it again meanwhile.
  ClearBusyFlag();
  SetBusyFlag();
}

// Takes this node's flag down while the program stops: errors are not
// reported again, the fatal error already was.
void TakeDownFlagQuietly() { platform::EraseFile(kBusyFlagName); }

}  // namespace

bool BusyFlagExists() { return FileExists(kBusyFlagName); }

void SetBusyFlag() {
  platform::File flag;
  CheckFileError(flag.Create(kBusyFlagName));
  WriteFlagLine(flag);
}

void ClearBusyFlag() {
  if (!FileExists(kBusyFlagName)) return;
  const int rc = platform::EraseFile(kBusyFlagName);
  // Another node may have removed it since we looked: that is no error.
  if (rc != platform::kDosFileNotFound) CheckFileError(rc);
}

void GuardedWrite(std::string_view guardedName, WaitNotice notice, const std::function<void()>& write) {
  // The flag, its lock and the data file are looked up in one directory:
  // read it once.
  platform::LookupScope scope;
  if (holdDepth > 0) {
    write();
    return;
  }
  RaiseFlag(guardedName, notice);
  // The lock file's descriptor lives as long as this call: closing it on
  // any way out, a fatal error included, drops the lock.
  platform::File lock;
  try {
    CheckFileError(lock.OpenOrCreate(kBusyLockName));
    // A node whose flag we took over may still be writing: its lock says so.
    CheckFileError(lock.LockExclusive());
    ++holdDepth;
    write();
    holdDepth = 0;
  } catch (...) {
    holdDepth = 0;
    TakeDownFlagQuietly();
    throw;
  }
  ClearBusyFlag();
  CheckFileError(lock.Close());
}

}  // namespace support
