// tests/support/busy_flag_test.cpp: the flag file and the writers' protocol
// on the fake clock.
#include "support/busy_flag.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/door_test.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using platform::fake::Fake;
using support::WaitNotice;

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class BusyFlagTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    platform::ConsoleStartScreen();
    platform::Window(1, 1, 80, 23);
    fs::create_directory("data");
  }
  // Another node's flag.
  static void OtherNodeRaises(const char* name = "data/busy.$$$") { std::ofstream(name) << "left behind"; }

  // Runs one guarded write and notes what the write saw.
  struct WriteSeen {
    bool ran = false;
    uint64_t atMs = 0;
    std::string flagBytes;
  };
  static WriteSeen Guarded(WaitNotice notice) {
    WriteSeen seen;
    support::GuardedWrite("data\\Stats.Dat", notice, [&] {
      seen.ran = true;
      seen.atMs = Fake.NowMs;
      seen.flagBytes = FileBytes("data/busy.$$$");
    });
    return seen;
  }
};

TEST_F(BusyFlagTest, WithNoFlagTheWriteRunsAtOnceUnderAFreshFlag) {
  const uint64_t start = Fake.NowMs;
  const WriteSeen seen = Guarded(WaitNotice::Shown);
  EXPECT_TRUE(seen.ran);
  EXPECT_EQ(seen.atMs, start);
  EXPECT_EQ(Fake.TotalWaitedMs, 0u);
  EXPECT_EQ(seen.flagBytes, "BUSY BUSY BUSY\r\n");
  EXPECT_FALSE(fs::exists("data/busy.$$$"));
  EXPECT_EQ(rqtest::ScreenRow(2), std::string(80, ' '));  // no message
}

TEST_F(BusyFlagTest, AFlagFoundIsWaitedForOnceThenTakenOver) {
  const struct {
    WaitNotice notice;
    uint64_t waitMs;
    bool message;
  } kCases[] = {
      {WaitNotice::Shown, 5000, true},
      {WaitNotice::None, 5000, false},
      {WaitNotice::SkipWait, 0, false},  // top-ten rebuild: the flag goes at once
  };
  for (const auto& c : kCases) {
    rqtest::ResetAllRecords();
    platform::ConsoleStartScreen();
    platform::Window(1, 1, 80, 23);
    OtherNodeRaises();
    const uint64_t start = Fake.NowMs;
    const WriteSeen seen = Guarded(c.notice);
    EXPECT_TRUE(seen.ran);
    EXPECT_EQ(seen.atMs - start, c.waitMs);
    EXPECT_EQ(Fake.TotalWaitedMs, c.waitMs);
    EXPECT_EQ(seen.flagBytes, "BUSY BUSY BUSY\r\n");  // the flag is now ours
    EXPECT_FALSE(fs::exists("data/busy.$$$"));
    if (c.message) {
      // NewLine first, then the line in red.
      EXPECT_EQ(rqtest::ScreenRow(1), std::string(80, ' '));
      EXPECT_EQ(rqtest::ScreenRow(2), "Waiting to access data\\Stats.Dat" + std::string(48, ' '));
      EXPECT_EQ(platform::CellAttr(1, 2), 4);
    } else {
      EXPECT_EQ(rqtest::ScreenRow(2), std::string(80, ' '));
    }
  }
}

TEST_F(BusyFlagTest, AFlagOfAnotherSpellingIsSeenAndRemoved) {
  OtherNodeRaises("data/BUSY.$$$");
  EXPECT_TRUE(support::BusyFlagExists());
  const WriteSeen seen = Guarded(WaitNotice::None);
  EXPECT_EQ(Fake.TotalWaitedMs, 5000u);
  EXPECT_TRUE(fs::is_empty("data"));
}

TEST_F(BusyFlagTest, TheThreeRoutines) {
  EXPECT_FALSE(support::BusyFlagExists());
  support::ClearBusyFlag();  // nothing there: nothing happens
  support::SetBusyFlag();
  EXPECT_TRUE(support::BusyFlagExists());
  EXPECT_EQ(FileBytes("data/busy.$$$"), "BUSY BUSY BUSY\r\n");
  OtherNodeRaises();
  support::SetBusyFlag();  // an existing flag is emptied and rewritten
  EXPECT_EQ(FileBytes("data/busy.$$$"), "BUSY BUSY BUSY\r\n");
  support::ClearBusyFlag();
  EXPECT_FALSE(support::BusyFlagExists());
}

TEST_F(BusyFlagTest, AMissingDataFolderIsAFatalFileError) {
  fs::remove("data");
  bool wrote = false;
  try {
    support::GuardedWrite("data\\RpQuest.Dat", WaitNotice::None, [&] { wrote = true; });
    ADD_FAILURE() << "no fatal error";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.Code, 3);
  }
  EXPECT_FALSE(wrote);
  try {
    support::SetBusyFlag();
    ADD_FAILURE() << "no fatal error";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.Code, 3);
  }
}

}  // namespace
