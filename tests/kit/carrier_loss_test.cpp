// tests/kit/carrier_loss_test.cpp: a caller who hangs up while the door waits,
// at each kind of wait: the key wait, the timed read of ANSI detection, a
// send held by XOFF, and both chats. The door ends at once, runs its exit
// handler and sends no closing notice.
#include <functional>

#include "common/door_test.h"
#include "kit/door_info.h"
#include "kit/door_init.h"
#include "kit/door_input.h"
#include "kit/serial_port.h"
#include "kit/status_line.h"
#include "kit/sysop_keys.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using platform::fake::Fake;
using rqtest::ScreenRow;

const std::string kF10{'\0', '\x44'};
constexpr char kCarrierMessage[] = "Loss of Carrier Detected!  Returning to BBS!";

class CarrierLossTest : public rqtest::DoorTest {
 protected:
  // A caller at baud on COM1 and the door's screen ready, as DoorInit
  // leaves them.
  void StartDoor(int32_t baud, bool ansi) {
    kit::DoorInfo.UserName = "Ann Caller";
    kit::DoorInfo.BaudRate = baud;
    kit::DoorInfo.AnsiEnabled = ansi;
    kit::ComOpen(1);
    ASSERT_TRUE(kit::SerialPort.PortOpen);
    const platform::TimeOfDay now = platform::GetTime();
    kit::DoorStartTime = {now.Hour, now.Minute, now.Second};
    kit::ConfigLoaded = true;
    platform::ConsoleStartScreen();
    platform::Window(1, 1, 80, 23);
    kit::UpdateStatusLine(true);
    start_ = Fake.NowMs;
  }
  // Runs body as the program, the exit handler included; the exit code.
  int Run(const std::function<void()>& body) {
    platform::SetExitProc(kit::DoorExitHandler);
    return platform::RunProgram(body);
  }
  uint64_t Elapsed() const { return Fake.NowMs - start_; }
  static bool Sent(const std::string& text) { return Fake.LineOutput.find(text) != std::string::npos; }

  uint64_t start_ = 0;
};

TEST_F(CarrierLossTest, WhileWaitingForAKey) {
  StartDoor(2400, true);
  Fake.CarrierLostAtMs = Fake.NowMs + 10000;
  EXPECT_EQ(Run([] { kit::DoorReadKey(); }), 0);
  // Seen when it happens, not after the idle limit; no 1 s pause after it.
  EXPECT_GE(Elapsed(), 10000u);
  EXPECT_LT(Elapsed(), 11100u);
  EXPECT_EQ(ScreenRow(22).substr(0, 44), kCarrierMessage);
  EXPECT_FALSE(Sent("Come back soon"));
  EXPECT_FALSE(Sent("Returning you to the BBS"));
  EXPECT_FALSE(Fake.LineOpen);  // the exit handler closed the port
  EXPECT_EQ(ScreenRow(24), std::string(80, ' '));
}

TEST_F(CarrierLossTest, WhileDetectingAnsiTheDoorEndsSilently) {
  StartDoor(1200, false);
  Fake.CarrierLostAtMs = Fake.NowMs + 2000;
  EXPECT_EQ(Run([] { kit::DetectAnsi(); }), 0);
  EXPECT_GE(Elapsed(), 2000u);
  EXPECT_LT(Elapsed(), 2200u);
  EXPECT_EQ(Fake.LineOutput, "\x1b[6n\b \b\b \b\b \b\b \b");
  EXPECT_FALSE(Fake.LineOpen);
}

TEST_F(CarrierLossTest, ASendHeldByXoffGoesOutWhenTheCarrierDrops) {
  StartDoor(2400, true);
  platform::fake::CallerSends("\x13");
  EXPECT_FALSE(kit::ComCharReady());
  Fake.CarrierLostAtMs = Fake.NowMs + 5000;
  kit::ComSendByte('Z');
  EXPECT_EQ(Fake.LineOutput, "Z");
  EXPECT_GE(Elapsed(), 5000u);
  EXPECT_LT(Elapsed(), 5100u);
}

TEST_F(CarrierLossTest, DuringASplitScreenChat) {
  StartDoor(2400, true);
  platform::fake::TypeKeys(kF10 + "hello");
  Fake.CarrierLostAtMs = Fake.NowMs + 3000;
  EXPECT_EQ(Run([] { kit::DoorReadKey(); }), 0);
  EXPECT_GE(Elapsed(), 3000u);
  EXPECT_LT(Elapsed(), 4100u);
  EXPECT_TRUE(Sent(" Chat Mode "));
  EXPECT_EQ(ScreenRow(22).substr(0, 44), kCarrierMessage);
  EXPECT_FALSE(Sent("Come back soon"));
}

TEST_F(CarrierLossTest, DuringALineChatTheDoorEndsSilently) {
  StartDoor(2400, false);
  platform::fake::TypeKeys(kF10);
  Fake.CarrierLostAtMs = Fake.NowMs + 8000;  // after the 3 s of ANSI detection
  EXPECT_EQ(Run([] { kit::DoorReadKey(); }), 0);
  EXPECT_GE(Elapsed(), 8000u);
  EXPECT_LT(Elapsed(), 9100u);
  EXPECT_TRUE(Sent("Chat mode entered.........."));
  EXPECT_FALSE(Sent("Chat mode ended"));
  EXPECT_FALSE(Sent("Loss of Carrier"));
  EXPECT_FALSE(Sent("Come back soon"));
}

}  // namespace
