// tests/support/busy_flag_test.cpp: the flag file and the writers' protocol
// on the fake clock.
#include "support/busy_flag.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "common/door_test.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/fake/fake.h"
#include "platform/process.h"
#include "support/file_routines.h"

namespace {

using namespace std::chrono_literals;
using platform::fake::Fake;
using support::WaitNotice;

namespace fs = std::filesystem;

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
      seen.flagBytes = rqtest::FileText("data/busy.$$$");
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
  EXPECT_FALSE(support::BusyFlagExists());
  // Only the lock file stays.
  EXPECT_EQ(std::distance(fs::directory_iterator("data"), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists("data/busy.lck"));
}

TEST_F(BusyFlagTest, TheThreeRoutines) {
  EXPECT_FALSE(support::BusyFlagExists());
  support::ClearBusyFlag();  // nothing there: nothing happens
  support::SetBusyFlag();
  EXPECT_TRUE(support::BusyFlagExists());
  EXPECT_EQ(rqtest::FileText("data/busy.$$$"), "BUSY BUSY BUSY\r\n");
  OtherNodeRaises();
  support::SetBusyFlag();  // an existing flag is emptied and rewritten
  EXPECT_EQ(rqtest::FileText("data/busy.$$$"), "BUSY BUSY BUSY\r\n");
  support::ClearBusyFlag();
  EXPECT_FALSE(support::BusyFlagExists());
}

// Another node's hold of the lock file: its own open file description, as a
// separate process would have.
class OtherNodeLock {
 public:
  OtherNodeLock() : fd_(::open("data/busy.lck", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {}
  ~OtherNodeLock() { ::close(fd_); }
  // Takes the lock without waiting; false when someone holds it.
  bool TryLock() { return Set(F_WRLCK); }
  void Unlock() { Set(F_UNLCK); }

 private:
  bool Set(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
  int fd_;
};

TEST_F(BusyFlagTest, ANodeThatTookTheFlagOverWaitsForTheStalledNodesLock) {
  // The stalled node holds the lock and its flag; it finishes only after the
  // waiter has taken its flag over, and then the waiter writes.
  OtherNodeRaises();
  OtherNodeLock stalled;
  ASSERT_TRUE(stalled.TryLock());
  std::atomic<bool> stalledDone = false;
  std::thread stalledNode([&] {
    // Until the waiter has the flag (bounded, should it never come).
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (rqtest::FileText("data/busy.$$$") != "BUSY BUSY BUSY\r\n" && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(100ms);  // the waiter is blocked on the lock now
    stalledDone = true;
    stalled.Unlock();
  });
  const WriteSeen seen = Guarded(WaitNotice::Shown);
  stalledNode.join();
  EXPECT_TRUE(seen.ran);
  EXPECT_TRUE(stalledDone) << "wrote while the stalled node still held the lock";
  EXPECT_EQ(Fake.TotalWaitedMs, 5000u);  // the flag's one wait, as before
  EXPECT_EQ(rqtest::ScreenRow(2), "Waiting to access data\\Stats.Dat" + std::string(48, ' '));
  EXPECT_FALSE(fs::exists("data/busy.$$$"));
  EXPECT_TRUE(stalled.TryLock()) << "the lock was left held";
}

TEST_F(BusyFlagTest, AGuardedWriteInsideAnotherRunsUnderTheSameFlagAndLock) {
  bool inner = false;
  support::GuardedWrite("data\\Stats.Dat", WaitNotice::Shown, [&] {
    support::GuardedWrite("data\\RpQuest.Dat", WaitNotice::None, [&] {
      inner = true;
      EXPECT_TRUE(fs::exists("data/busy.$$$"));
    });
    EXPECT_TRUE(fs::exists("data/busy.$$$"));  // still ours until the outer write ends
    EXPECT_FALSE(OtherNodeLock().TryLock());
  });
  EXPECT_TRUE(inner);
  EXPECT_EQ(Fake.TotalWaitedMs, 0u);
  EXPECT_FALSE(fs::exists("data/busy.$$$"));
  EXPECT_TRUE(OtherNodeLock().TryLock());
}

// A file-size limit of 0 makes every write to a file fail as a full disk
// does (EFBIG, DOS error 101), while creating files still works.
class FullDisk {
 public:
  FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = old_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  struct rlimit old_ {};
  sighandler_t oldHandler_;
};

TEST_F(BusyFlagTest, AWriteThatFailsTakesItsFlagAndLockDownBeforeTheProgramStops) {
  const struct {
    const char* what;
    bool flagAlreadyRaised;  // another node's flag: the take-over write fails
    bool dataWriteFails;     // the flag is written, the data file is not
  } kCases[] = {
      {"full disk at the flag", false, false},
      {"full disk at the taken-over flag", true, false},
      {"full disk at the data file", false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.flagAlreadyRaised) OtherNodeRaises();
    bool wrote = false;
    int code = rqtest::kReturned;
    {
      std::unique_ptr<FullDisk> full;
      if (!c.dataWriteFails) full = std::make_unique<FullDisk>();
      code = rqtest::ExitCodeOf([&] {
        support::GuardedWrite("data\\RpQuest.Dat", WaitNotice::None, [&] {
          FullDisk fullNow;
          platform::File f;
          ASSERT_EQ(f.Create("data\\RpQuest.Dat"), platform::kDosOk);
          wrote = true;
          support::CheckFileError(f.WriteAll(reinterpret_cast<const uint8_t*>("x"), 1));
        });
      });
    }
    EXPECT_EQ(code, 101);
    EXPECT_EQ(wrote, c.dataWriteFails);
    EXPECT_FALSE(fs::exists("data/busy.$$$"));
    EXPECT_TRUE(OtherNodeLock().TryLock());
    fs::remove("data/RpQuest.Dat");
  }
}

TEST_F(BusyFlagTest, AMissingDataFolderIsAFatalFileError) {
  fs::remove("data");
  bool wrote = false;
  const auto write = [&] { support::GuardedWrite("data\\RpQuest.Dat", WaitNotice::None, [&] { wrote = true; }); };
  EXPECT_EQ(rqtest::ExitCodeOf(write), 3);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(rqtest::ExitCodeOf(support::SetBusyFlag), 3);
}

}  // namespace
