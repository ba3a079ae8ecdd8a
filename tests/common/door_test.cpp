// tests/common/door_test.cpp: the fixture base of the unit tests.
#include "common/door_test.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/serial_port.h"
#include "platform/console.h"
#include "platform/process.h"

namespace rqtest {

// Each test runs in a fresh, empty directory made by mkdtemp, so relative names like CHAIN.TXT and
// Door.Sys never meet another test's files. The previous directory is saved so that TearDown can
// return to it.
void DoorTest::SetUp() {
  ResetAllRecords();
  char tmpl[] = "/tmp/rqtest.XXXXXX";
  dir_ = ::mkdtemp(tmpl);
  oldDir_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir_);
}

void DoorTest::TearDown() {
  std::filesystem::current_path(oldDir_);
  // The directory is left before it is removed, and everything the test wrote is removed with it.
  std::filesystem::remove_all(dir_);
}

// Returns the file's bytes unchanged, with no line-end translation.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A ProgramExit gives its code; any other exception goes on to the caller.
int ExitCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const platform::ProgramExit& e) {
    return e.Code;
  }
  return kReturned;
}

// Opens the local screen with a window over rows 1 to 23, a start time of 12:00:00 and 2400 baud
// on port 1. The ASSERT ends only this helper, not the test that called it.
void StartRemoteDoor() {
  platform::ConsoleStartScreen();
  platform::Window(1, 1, 80, 23);
  kit::DoorStartTime = {12, 0, 0};
  kit::DoorInfo.BaudRate = 2400;
  kit::ComOpen(1);
  ASSERT_TRUE(kit::SerialPort.PortOpen);
}

std::string ScreenRow(int y) {
  std::string row;
  // Builds the text of screen row y from column 1 to the last column.
  for (int x = 1; x <= platform::kScreenColumns; ++x) row.push_back(static_cast<char>(platform::CellChar(x, y)));
  return row;
}

}  // namespace rqtest
