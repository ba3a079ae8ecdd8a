// tests/kit/serial_port_test.cpp: the serial driver over the loopback line:
// port table, register values, the receive ring, XON/XOFF, CTS and the send
// budget on the virtual clock.
#include "kit/serial_port.h"

#include "common/door_test.h"
#include "kit/door_info.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using platform::fake::Fake;
using rqtest::DoorTest;

// Each test starts from DoorTest's reset records, so the port is closed, the fake line has carrier
// and CTS, and the virtual clock is at its start.
class SerialPortTest : public DoorTest {
 protected:
  // Later steps depend on an open port: with the port closed, ComSetParams and ComSendByte change
  // nothing (see the 0, 5 and -1 case below).
  void OpenCom1() {
    kit::ComOpen(1);
    ASSERT_TRUE(kit::SerialPort.PortOpen);
  }
  // Loops on ComCharReady rather than on a sentinel value, because ComReadByte returns 255 both
  // for an empty ring and for a received 0xFF byte.
  std::string ReadAll() {
    std::string got;
    while (kit::ComCharReady()) got.push_back(static_cast<char>(kit::ComReadByte()));
    return got;
  }
};

// IRQ 0 keeps the port's default: vector 0x0C and mask 0x10 for COM1 and COM3, 0x0B and 0x08 for
// COM2 and COM4. An override below 8 uses the first PIC: IRQ 5 gives 0x08+5 = 0x0D and mask 1<<5 =
// 0x20. From 8 up it uses the second PIC at 0xA0: IRQ 10 gives 0x70+2 = 0x72 and mask 1<<2 = 0x04.
TEST_F(SerialPortTest, PortTableAndIrqOverride) {
  struct {
    int16_t port, irq;
    uint16_t base, vector, mask;
    bool slave;
    uint16_t picBase;
  } const kCases[] = {
      {1, 0, 0x3F8, 0x0C, 0x10, false, 0x20}, {2, 0, 0x2F8, 0x0B, 0x08, false, 0x20},
      {3, 0, 0x3E8, 0x0C, 0x10, false, 0x20}, {4, 0, 0x2E8, 0x0B, 0x08, false, 0x20},
      {2, 5, 0x2F8, 0x0D, 0x20, false, 0x20}, {1, 10, 0x3F8, 0x72, 0x04, true, 0xA0},
      {3, 7, 0x3E8, 0x0F, 0x80, false, 0x20}, {4, 15, 0x2E8, 0x77, 0x80, true, 0xA0},
      {1, 8, 0x3F8, 0x70, 0x01, true, 0xA0},
  };
  for (const auto& c : kCases) {
    // Each case must begin closed, because ComOpen on a port that is already open changes nothing.
    rqtest::ResetAllRecords();
    kit::DoorInfo.IrqOverride = c.irq;
    kit::ComOpen(c.port);
    SCOPED_TRACE("COM" + std::to_string(c.port) + " IRQ " + std::to_string(c.irq));
    EXPECT_TRUE(kit::SerialPort.PortOpen);
    EXPECT_TRUE(Fake.LineOpen);
    EXPECT_EQ(kit::SerialPort.BasePort, c.base);
    EXPECT_EQ(kit::SerialPort.IrqVector, c.vector);
    EXPECT_EQ(kit::SerialPort.IrqMask, c.mask);
    EXPECT_EQ(kit::SerialPort.SlavePic, c.slave);
    EXPECT_EQ(kit::SerialPort.PicBase, c.picBase);
    // 0xC1 is what ComSetFifo(14) yields below, so opening sets a 14-byte trigger.
    EXPECT_EQ(kit::SerialPort.FifoControl, 0xC1);
  }
}

TEST_F(SerialPortTest, PortsOutsideOneToFourAreNotOpenedAndParamsThenDoNothing) {
  for (const int16_t port : {int16_t{0}, int16_t{5}, int16_t{-1}}) {
    kit::ComOpen(port);
    EXPECT_FALSE(kit::SerialPort.PortOpen);
    EXPECT_FALSE(Fake.LineOpen);
  }
  // No port is open here, so neither the fake line's rate nor the divisor may change, and a sent
  // byte goes nowhere.
  kit::ComSetParams(2400, 8, 0, 1);
  EXPECT_EQ(Fake.LineRate, 0);
  EXPECT_EQ(kit::SerialPort.Divisor, 0);
  kit::ComSendByte('x');
  EXPECT_EQ(Fake.LineOutput, "");
}

TEST_F(SerialPortTest, OpeningTwiceKeepsTheRingAndCloseLeavesXoffAlone) {
  OpenCom1();
  // The trailing XOFF is taken out of the stream and only sets XoffHeld, so the ring holds just
  // "ab".
  platform::fake::CallerSends("ab\x13");
  EXPECT_TRUE(kit::ComCharReady());
  kit::ComOpen(2);  // already open: nothing happens
  EXPECT_EQ(kit::SerialPort.BasePort, 0x3F8);
  EXPECT_EQ(ReadAll(), "ab");
  kit::ComClose();
  EXPECT_FALSE(kit::SerialPort.PortOpen);
  EXPECT_FALSE(Fake.LineOpen);
  // Closing clears the FIFO register but leaves XoffHeld set.
  EXPECT_EQ(kit::SerialPort.FifoControl, 0);
  EXPECT_TRUE(kit::SerialPort.XoffHeld);
  kit::ComClose();  // closed: nothing happens
}

TEST_F(SerialPortTest, BaudDivisorLineAndFifoValues) {
  OpenCom1();
  struct {
    int32_t rate;
    uint16_t divisor;
    int32_t lineRate;
  } const kRates[] = {{2400, 48, 2400},   {9600, 12, 9600},     {19200, 6, 19200},
                      {38400, 3, 38400},  {57600, 2, 57600},    {28800, 4, 28800},
                      {14400, 8, 14400},  {115200, 1, 115200},  {33600, 3, 38400}};
  // The divisor is 115200 / rate in integer division. 33600 gives 3 (3.43 truncated), so the line
  // actually runs at 115200 / 3 = 38400.
  for (const auto& c : kRates) {
    kit::ComSetBaud(c.rate);
    EXPECT_EQ(kit::SerialPort.Divisor, c.divisor) << c.rate;
    EXPECT_EQ(Fake.LineRate, c.lineRate) << c.rate;
  }
  kit::ComSetBaud(2400);
  kit::ComSetBaud(0);  // a local logon: the divisor stays
  EXPECT_EQ(kit::SerialPort.Divisor, 48);
  EXPECT_EQ(Fake.LineRate, 2400);

  // The expected value is data bits minus 5, plus 0x04 for two stop bits, plus 0x18 for parity 1
  // or 0x08 for parity 2. For example {7,2,2} gives 2 + 0x04 + 0x08 = 0x0E.
  struct {
    int16_t data, parity, stop;
    uint8_t value;
  } const kLines[] = {{8, 0, 1, 0x03}, {7, 1, 1, 0x1A}, {7, 2, 2, 0x0E}, {5, 0, 1, 0x00}, {6, 2, 1, 0x09}};
  for (const auto& c : kLines) {
    kit::ComSetLine(c.data, c.parity, c.stop);
    EXPECT_EQ(kit::SerialPort.LineControl, c.value) << c.data << c.parity << c.stop;
    EXPECT_EQ(Fake.LineDataBits, c.data);
    EXPECT_EQ(Fake.LineParity, c.parity);
    EXPECT_EQ(Fake.LineStopBits, c.stop);
  }
  kit::ComSetLine(8, 0, 1);
  // One out-of-range field rejects the whole call: the register and the fake line keep the 8,0,1
  // set just before.
  for (auto [data, parity, stop] : {std::tuple<int16_t, int16_t, int16_t>{4, 0, 1}, {9, 0, 1}, {8, 3, 1}, {8, -1, 1}, {8, 0, 0}, {8, 0, 3}}) {
    kit::ComSetLine(data, parity, stop);
    EXPECT_EQ(kit::SerialPort.LineControl, 0x03);
    EXPECT_EQ(Fake.LineDataBits, 8);
  }

  // Only the triggers 1, 4, 8 and 14 are accepted, giving 0x01, 0x41, 0x81 and 0xC1. Any other
  // count, 0 included, writes 0x00.
  struct {
    int16_t trigger;
    uint8_t value;
  } const kFifo[] = {{1, 0x01}, {4, 0x41}, {8, 0x81}, {14, 0xC1}, {0, 0x00}, {2, 0x00}, {16, 0x00}};
  for (const auto& c : kFifo) {
    kit::ComSetFifo(c.trigger);
    EXPECT_EQ(kit::SerialPort.FifoControl, c.value) << c.trigger;
  }

  kit::ComSetParams(19200, 8, 0, 1);
  EXPECT_EQ(kit::SerialPort.Divisor, 6);
  EXPECT_EQ(kit::SerialPort.LineControl, 0x03);
}

TEST_F(SerialPortTest, EmptyRingReadsAs255AndAReceived255IsAByte) {
  OpenCom1();
  EXPECT_FALSE(kit::ComCharReady());
  // An empty ring reads as 255, just like a real 0xFF byte, which is why callers check
  // ComCharReady first.
  EXPECT_EQ(kit::ComReadByte(), 255);
  platform::fake::CallerSends(std::string("\xFF\x00", 2));
  EXPECT_TRUE(kit::ComCharReady());
  EXPECT_EQ(kit::ComReadByte(), 255);
  EXPECT_TRUE(kit::ComCharReady());
  EXPECT_EQ(kit::ComReadByte(), 0);
  EXPECT_FALSE(kit::ComCharReady());
}

TEST_F(SerialPortTest, RingWrapsAndHolds1023UnreadBytes) {
  OpenCom1();
  // Move the indices near the end of the ring, then wrap across it.
  platform::fake::CallerSends(std::string(1000, 'x'));
  EXPECT_EQ(ReadAll(), std::string(1000, 'x'));
  // Reading until empty leaves the head at 1000, not back at 0, so the next batch has to cross the
  // end of the 1024-slot ring.
  EXPECT_EQ(kit::SerialPort.RxHead, 1000);
  std::string text;
  for (int i = 0; i < 1023; ++i) text.push_back(static_cast<char>('a' + i % 26));
  platform::fake::CallerSends(text);
  EXPECT_TRUE(kit::ComCharReady());
  // 1000 + 1023 = 2023, and 2023 % 1024 = 999. The tail sits one slot behind the head, which is
  // the fullest state the ring can still tell apart from empty.
  EXPECT_EQ(kit::SerialPort.RxTail, (1000 + 1023) % 1024);
  EXPECT_EQ(ReadAll(), text);
  EXPECT_EQ(kit::ComReadByte(), 255);
}

TEST_F(SerialPortTest, The1024thUnreadByteCatchesUpWithTheHeadAndEverythingIsLost) {
  OpenCom1();
  platform::fake::CallerSends("abc");
  EXPECT_EQ(kit::ComReadByte(), 'a');
  // After 'a' is read, "bc" is still unread, and 1022 more make 1024. The tail wraps onto the
  // head, so the ring looks empty and all of it is lost.
  platform::fake::CallerSends(std::string(1022, 'y'));  // 1024 unread now
  EXPECT_FALSE(kit::ComCharReady());
  EXPECT_EQ(kit::ComReadByte(), 255);
  platform::fake::CallerSends("z");  // the ring goes on from where it is
  EXPECT_EQ(ReadAll(), "z");
}

TEST_F(SerialPortTest, XonAndXoffNeverReachTheRing) {
  OpenCom1();
  // XOFF and XON are removed wherever they fall. The final XON clears the hold set by the XOFF
  // just before it.
  platform::fake::CallerSends("A\x13" "B\x11" "C\x13\x11");
  EXPECT_EQ(ReadAll(), "ABC");
  EXPECT_FALSE(kit::SerialPort.XoffHeld);
  platform::fake::CallerSends("\x13");
  EXPECT_FALSE(kit::ComCharReady());
  EXPECT_TRUE(kit::SerialPort.XoffHeld);
}

TEST_F(SerialPortTest, XoffHoldsOutputUntilXonArrives) {
  OpenCom1();
  platform::fake::CallerSends("\x13");
  platform::fake::CallerSends("\x11", 30000);  // 30 s later
  const uint64_t start = Fake.NowMs;
  // The send waits on the virtual clock until the XON 30 s later. The 100 ms upper bound shows the
  // wait polls often.
  kit::ComSendByte('H');
  EXPECT_EQ(Fake.LineOutput, "H");
  EXPECT_GE(Fake.NowMs - start, 30000u);
  EXPECT_LT(Fake.NowMs - start, 30100u);
  EXPECT_FALSE(kit::ComCharReady());
}

TEST_F(SerialPortTest, XoffHoldsLongerThanTheSendBudget) {
  OpenCom1();
  platform::fake::CallerSends("\x13");
  platform::fake::CallerSends("\x11", 600000);  // ten minutes
  // Ten minutes is far beyond the roughly 118.7 s CTS budget, yet the byte still goes out: the
  // XOFF wait is not cut off by that budget.
  kit::ComSendByte('H');
  EXPECT_EQ(Fake.LineOutput, "H");
}

TEST_F(SerialPortTest, AnyOtherByteReleasesXoffAndIsKept) {
  OpenCom1();
  platform::fake::CallerSends("\x13");
  // Any byte other than XON also ends the hold. Unlike XON, it is stored in the ring.
  platform::fake::CallerSends("q", 2000);
  kit::ComSendByte('H');
  kit::ComSendByte('i');
  EXPECT_EQ(Fake.LineOutput, "Hi");
  EXPECT_EQ(ReadAll(), "q");
}

TEST_F(SerialPortTest, CarrierLossReleasesXoff) {
  OpenCom1();
  platform::fake::CallerSends("\x13");
  EXPECT_FALSE(kit::ComCharReady());
  // With carrier gone, the XOFF wait ends at once instead of waiting for XON.
  Fake.Carrier = false;
  const uint64_t start = Fake.NowMs;
  kit::ComSendByte('H');
  EXPECT_EQ(Fake.LineOutput, "H");
  EXPECT_LT(Fake.NowMs - start, 100u);
}

TEST_F(SerialPortTest, XoffArrivingWhileSendingIsSeenWithinATick) {
  OpenCom1();
  kit::ComSendByte('a');
  platform::fake::CallerSends("\x13");
  platform::fake::CallerSends("\x11", 5000);
  // 60 ms exceeds one 1/18.2 s tick (about 55 ms). The XOFF that came in after 'a' is therefore
  // seen before 'b', and 'b' waits for the XON.
  platform::fake::AdvanceMs(60);  // the next tick
  const uint64_t start = Fake.NowMs;
  kit::ComSendByte('b');
  EXPECT_EQ(Fake.LineOutput, "ab");
  EXPECT_GE(Fake.NowMs - start, 4900u);
}

TEST_F(SerialPortTest, CtsHeldLowDropsEachByteAfterTheBudget) {
  OpenCom1();
  Fake.ClearToSend = false;
  const uint64_t start = Fake.NowMs;
  kit::ComSendByte('a');
  const uint64_t spent = Fake.NowMs - start;
  // 2160 ticks of 1/18.2 s: about 118.7 s.
  EXPECT_GE(spent, 118000u);
  EXPECT_LE(spent, 119500u);
  // When the budget runs out, the byte is dropped rather than sent.
  EXPECT_EQ(Fake.LineOutput, "");
  kit::ComSendByte('b');  // a fresh budget for the next byte
  EXPECT_GE(Fake.NowMs - start, 2 * 118000u);
  Fake.ClearToSend = true;
  kit::ComSendByte('c');
  EXPECT_EQ(Fake.LineOutput, "c");
}

TEST_F(SerialPortTest, CarrierFollowsTheLineAndHangupSignals) {
  // ComCarrier is false while no port is open. Once open it follows the line's carrier, and a
  // hangup signal makes it false even with carrier present.
  EXPECT_FALSE(kit::ComCarrier());  // not open
  OpenCom1();
  EXPECT_TRUE(kit::ComCarrier());
  Fake.Carrier = false;
  EXPECT_FALSE(kit::ComCarrier());
  Fake.Carrier = true;
  Fake.Hangup = true;
  EXPECT_FALSE(kit::ComCarrier());
}

TEST_F(SerialPortTest, AMissingLineStopsARemoteCallerButNotALocalRun) {
  // The failed open records a LineError naming the port. With BaudRate 0 the run is local, so
  // ComStopIfLineMissing prints nothing.
  Fake.LineOpenFails = true;
  kit::DoorInfo.BaudRate = 0;
  kit::ComOpen(2);
  EXPECT_FALSE(kit::SerialPort.PortOpen);
  EXPECT_NE(kit::SerialPort.LineError.find("COM2"), std::string::npos);
  kit::ComStopIfLineMissing();  // local: goes on
  EXPECT_EQ(Fake.PlainOutput, "");

  kit::DoorInfo.BaudRate = 2400;
  // ExitCodeOf runs the call, which is expected to end the process, and returns the exit code it
  // ended with.
  EXPECT_EQ(rqtest::ExitCodeOf(kit::ComStopIfLineMissing), 0) << "a remote caller without a line ends the door";
  EXPECT_EQ(Fake.PlainOutput.substr(0, 4), "\a\a\xFE ");
  // The message names the port and, in parentheses, the recorded LineError. It ends with CR LF.
  EXPECT_NE(Fake.PlainOutput.find("COM2 (COM2 (fake line))"), std::string::npos);
  EXPECT_EQ(Fake.PlainOutput.substr(Fake.PlainOutput.size() - 2), "\r\n");

  // A port that did open is no start-up error.
  rqtest::ResetAllRecords();
  kit::DoorInfo.BaudRate = 2400;
  kit::ComOpen(1);
  // The port opened, so there is nothing to stop on and the port stays open.
  kit::ComStopIfLineMissing();
  EXPECT_TRUE(kit::SerialPort.PortOpen);
}

}  // namespace
