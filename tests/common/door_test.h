// tests/common/door_test.h: the fixture base of the unit tests.
//
// Resets every program-wide record and the fake platform, and runs the test
// in a fresh temporary directory (data files are real files there).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/program_records.h"

namespace rqtest {

class DoorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The temporary directory the test runs in.
  std::string dir_;

 private:
  std::string oldDir_;
};

// A remote caller at 2400 bits per second on an open COM1 and the door's
// screen ready (window rows 1-23, clock started at the fake clock's 12:00:00),
// as DoorInit leaves them.
void StartRemoteDoor();

// What ExitCodeOf gives when the body returned instead of ending the program.
inline constexpr int kReturned = -1;

// Runs body and returns the exit code it ended the program with (Halt,
// RunError, the kit's limits), or kReturned when it returned.
int ExitCodeOf(const std::function<void()>& body);

// The bytes of a file as a string; empty when it cannot be read.
std::string FileText(const std::string& path);

// The local screen's row y (1-based) as text, CP437 bytes.
std::string ScreenRow(int y);

}  // namespace rqtest
