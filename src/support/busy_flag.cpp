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

void WriteFlagLine(platform::File& flag) {
  CheckFileError(flag.WriteAll(reinterpret_cast<const uint8_t*>(kFlagLine), sizeof kFlagLine - 1));
  CheckFileError(flag.Close());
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
  if (!TryRaiseBusyFlag()) {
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
  write();
  ClearBusyFlag();
}

}  // namespace support
