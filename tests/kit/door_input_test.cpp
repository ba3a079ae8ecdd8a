// tests/kit/door_input_test.cpp: DoorReadKey's limits, the door clock and
// WaitForByte, on the fake clock.
#include "kit/door_input.h"

#include "common/door_test.h"
#include "kit/door_info.h"
#include "kit/serial_port.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using platform::fake::Fake;
using rqtest::ScreenRow;

// The two colour sequences that the ending message switches between on the caller's line.
const std::string kYellow = "\x1b[0;1;33;40m";
const std::string kGray = "\x1b[0;37;40m";

class DoorInputTest : public rqtest::DoorTest {
 protected:
  // The local screen is started and the window is limited to rows 1 to 23, so rows 24 and 25 stay
  // free for the status line.
  void SetUp() override {
    DoorTest::SetUp();
    platform::ConsoleStartScreen();
    platform::Window(1, 1, 80, 23);
    // This matches the fake clock's start, so minutes used count from zero in every test.
    kit::DoorStartTime = {12, 0, 0};  // the fake clock's start
    kit::DoorInfo.UserName = "Joe Caller";
  }
  // A non-zero BaudRate marks the caller as remote, and ComOpen(1) opens port 1. The ASSERT only
  // returns from this helper, not from the test.
  static void Remote() {
    kit::DoorInfo.BaudRate = 2400;
    kit::ComOpen(1);
    ASSERT_TRUE(kit::SerialPort.PortOpen);
  }
  // Runs DoorReadKey expecting the door to end; returns the exit code.
  static int ReadKeyUntilExit() { return rqtest::ExitCodeOf([] { kit::DoorReadKey(); }); }
  // What the caller saw of an ending message: row 23, yellow, blank line, message.
  static std::string Ending(const std::string& message) {
    // The caller's exact bytes: the cursor moved to row 23 column 1, a colour switch, a blank
    // line, then the message between colour switches.
    return "\x1b[23;1H" + kYellow + kGray + "\r\n" + kYellow + message + kGray + "\r\n" + kYellow;
  }
};

TEST_F(DoorInputTest, AWaitingKeyIsReturnedAtOnceAfterTheStatusRefresh) {
  Remote();
  // A negative time left would end the door if it were checked. The waiting key is returned before
  // any time check.
  kit::DoorInfo.MinutesAllowed = -5;  // no time check while a key is waiting
  platform::fake::TypeKeys("k");
  // The status line is redrawn before the key is returned, shown by the name on row 24.
  EXPECT_EQ(kit::DoorReadKey(), 'k');
  EXPECT_EQ(Fake.TotalWaitedMs, 0u);
  EXPECT_EQ(ScreenRow(24).substr(1, 10), "Joe Caller");
}

TEST_F(DoorInputTest, TheLocalKeyComesBeforeTheCallersByte) {
  Remote();
  platform::fake::CallerSends("C");
  platform::fake::TypeKeys("L");
  // With both waiting, the local key is read first and the caller's byte on the next call.
  EXPECT_EQ(kit::DoorReadKey(), 'L');
  EXPECT_EQ(kit::DoorReadKey(), 'C');
}

TEST_F(DoorInputTest, ACallersByteIsReturnedAsReceived) {
  Remote();
  platform::fake::CallerSends("\xE9", 5000);
  EXPECT_EQ(kit::DoorReadKey(), 0xE9);
  // The read waited for the byte, so the clock stands 5000 ms past noon: 43,200,000 plus 5000 ms
  // within the day.
  EXPECT_EQ(Fake.NowMs % 86400000, 12 * 3600000ULL + 5000);
}

TEST_F(DoorInputTest, ALocalRunNeverAsksForCarrierOrThePort) {
  Fake.Carrier = false;  // no port open, no carrier: neither matters
  platform::fake::CallerSends("C");
  platform::fake::TypeKeys("L", 3000);
  EXPECT_EQ(kit::DoorReadKey(), 'L');
  // One byte is left unread on the line, so a local run never takes the caller's input.
  EXPECT_EQ(Fake.LineInput.size(), 1u);
}

TEST_F(DoorInputTest, TheIdleLimitEndsTheDoorAfter183SecondsAndAPause) {
  Remote();
  EXPECT_EQ(ReadKeyUntilExit(), 0);
  // Three intervals of 61 whole seconds, then the 1000 ms pause.
  EXPECT_EQ(Fake.TotalWaitedMs, 184000u);
  EXPECT_EQ(Fake.LineOutput, Ending("Keyboard input time has expired!"));
  EXPECT_EQ(ScreenRow(22).substr(0, 32), "Keyboard input time has expired!");
  EXPECT_EQ(platform::CellAttr(1, 22), 14);
  // The wait blocked: one wake-up a second, not a spin.
  EXPECT_LT(Fake.RefreshCount, 200u);
}

TEST_F(DoorInputTest, TheTimeLimitEndsTheDoorWhenNoMinuteIsLeft) {
  Remote();
  kit::DoorInfo.MinutesAllowed = 2;
  EXPECT_EQ(ReadKeyUntilExit(), 0);
  // Two allowed minutes: 120,000 ms of waiting, then the 1000 ms pause, gives 121,000 ms.
  EXPECT_EQ(Fake.TotalWaitedMs, 121000u);
  EXPECT_EQ(Fake.LineOutput, Ending("Sorry, your time has expired!"));
}

TEST_F(DoorInputTest, ATimeLimitAlreadyUsedUpEndsTheDoorInTheFirstPass) {
  // A local run with no minutes left: the first pass ends the door before any wait.
  kit::DoorInfo.MinutesAllowed = 0;
  EXPECT_EQ(ReadKeyUntilExit(), 0);
  EXPECT_EQ(Fake.TotalWaitedMs, 1000u);  // only the pause
  EXPECT_EQ(ScreenRow(22).substr(0, 29), "Sorry, your time has expired!");
}

TEST_F(DoorInputTest, LostCarrierEndsTheDoorWithoutAPause) {
  Remote();
  Fake.Carrier = false;
  platform::fake::CallerSends("x");
  EXPECT_EQ(ReadKeyUntilExit(), 0);
  // Loss of carrier ends the door without the 1000 ms pause of the time limits.
  EXPECT_EQ(Fake.TotalWaitedMs, 0u);
  EXPECT_EQ(ScreenRow(22).substr(0, 44), "Loss of Carrier Detected!  Returning to BBS!");
}

TEST_F(DoorInputTest, AHangUpWhileWaitingIsCarrierLoss) {
  Remote();
  Fake.Hangup = true;
  EXPECT_EQ(ReadKeyUntilExit(), 0);
  EXPECT_EQ(Fake.TotalWaitedMs, 0u);
  EXPECT_EQ(ScreenRow(22).substr(0, 25), "Loss of Carrier Detected!");
}

TEST_F(DoorInputTest, AHangUpInALocalRunEndsQuietly) {
  Fake.Hangup = true;
  EXPECT_EQ(ReadKeyUntilExit(), 0);
  EXPECT_EQ(ScreenRow(22), std::string(80, ' '));
  EXPECT_EQ(Fake.TotalWaitedMs, 0u);
}

TEST_F(DoorInputTest, ASysopKeyRestartsTheIdleCountAndIsNotPassedOn) {
  Remote();
  // The sysop key at 100 s adds 5 minutes (60 becomes 65) and restarts the idle count. The
  // caller's byte 150 s later is therefore within the 183 s limit.
  platform::fake::TypeKeys(std::string("\0\x41", 2), 100000);  // F7 after 100 s
  platform::fake::CallerSends("x", 250000);                     // 150 s later
  EXPECT_EQ(kit::DoorReadKey(), 'x');
  EXPECT_EQ(kit::DoorInfo.MinutesAllowed, 65);
  // Refreshed at the restart and each minute after it (222 s: 3 minutes used).
  EXPECT_EQ(ScreenRow(25).substr(65, 14), "Time Left : 62");
}

TEST_F(DoorInputTest, TheStatusLineTicksOnceAMinuteWhileWaiting) {
  platform::fake::TypeKeys("k", 125000);
  EXPECT_EQ(kit::DoorReadKey(), 'k');
  // After 125 s, two whole minutes were used, and 60 − 2 = 58 minutes are left.
  EXPECT_EQ(ScreenRow(24).substr(65, 14), "Time On  :   2");
  EXPECT_EQ(ScreenRow(25).substr(65, 14), "Time Left : 58");
}

TEST_F(DoorInputTest, MinutesUsedAcrossMidnightAndBeyondADay) {
  struct {
    int startH, startM, startS;
    uint64_t laterMs;
    int16_t used;
  } const cases[] = {
      {23, 59, 30, 120000, 2},                // 23:59:30 to 00:01:30
      {12, 0, 0, 59999, 0},                    // whole minutes only
      {12, 0, 0, 60000, 1},
      {12, 0, 0, 25ULL * 3600000, 60},        // a day and an hour: one hour
  };
  for (const auto& c : cases) {
    platform::fake::SetClock(1994, 10, 4, c.startH, c.startM, c.startS);
    kit::DoorStartTime = {static_cast<uint16_t>(c.startH), static_cast<uint16_t>(c.startM),
                          static_cast<uint16_t>(c.startS)};
    platform::fake::AdvanceMs(c.laterMs);
    // 23:59:30 plus 120 s is 00:01:30, two minutes across midnight. Only whole minutes count
    // (59,999 ms is 0). 25 hours count as one hour, so the day itself is lost.
    EXPECT_EQ(kit::MinutesUsed(), c.used) << c.startH << ":" << c.startM << " +" << c.laterMs;
    kit::DoorInfo.MinutesAllowed = 30;
    EXPECT_EQ(kit::MinutesLeft(), 30 - c.used);
  }
}

// The argument is in seconds, counted in ticks of about 55 ms. Three seconds are 54 ticks, so the
// bounds are 53 × 54 = 2862 ms and 55 × 55 + 50 = 3075 ms.
TEST_F(DoorInputTest, WaitForByteReturnsAByteOrMinusOneAfterTheTicks) {
  Remote();
  platform::fake::CallerSends("\x1b", 1000);
  // The byte arrives after 1000 ms and is returned as its value (27) without waiting out the
  // ticks.
  EXPECT_EQ(kit::WaitForByte(3), 27);
  EXPECT_EQ(Fake.TotalWaitedMs, 1000u);

  const uint64_t before = Fake.TotalWaitedMs;
  EXPECT_EQ(kit::WaitForByte(3), -1);
  const uint64_t waited = Fake.TotalWaitedMs - before;
  EXPECT_GE(waited, 53u * 54);  // 54 ticks of about 55 ms
  EXPECT_LE(waited, 55u * 55 + 50);
}

TEST_F(DoorInputTest, WaitForByteWithZeroSecondsGivesUpAtTheFirstTick) {
  Remote();
  // Zero seconds still waits at most one tick before giving up.
  EXPECT_EQ(kit::WaitForByte(0), -1);
  EXPECT_LE(Fake.TotalWaitedMs, 100u);
}

TEST_F(DoorInputTest, WaitForByteEndsTheDoorSilentlyWithoutCarrier) {
  Remote();
  Fake.Carrier = false;
  // Without carrier, WaitForByte ends the door with code 0 and writes nothing to the line.
  EXPECT_EQ(rqtest::ExitCodeOf([] { kit::WaitForByte(3); }), 0);
  EXPECT_EQ(Fake.LineOutput, "");
}

}  // namespace
