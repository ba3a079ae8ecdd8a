// kit/serial_port.cpp: the serial driver over the platform's caller's line.
#include "kit/serial_port.h"

#include "kit/caller_charset.h"
#include "kit/door_info.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/serial_line.h"

namespace kit {

SerialPortStateRecord SerialPort;

namespace {

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
// How long one pass of a send wait sleeps: well under a tick, so the budget
// is counted tick by tick.
constexpr uint32_t kSendPollMs = 10;

struct StandardPort {
  uint16_t Base;
  uint16_t Irq;
  uint16_t Vector;
  uint16_t Mask;
};
constexpr StandardPort kStandardPorts[4] = {
    {0x3F8, 4, 0x0C, 0x10},
    {0x2F8, 3, 0x0B, 0x08},
    {0x3E8, 4, 0x0C, 0x10},
    {0x2E8, 3, 0x0B, 0x08},
};

// Ticks left of one byte's send budget; the tick counter's low word wraps.
struct SendBudget {
  uint16_t Last = platform::BiosTicks();
  int32_t Left = kSendBudgetTicks;
  // Takes the ticks passed since the last look; false once the budget is gone.
  bool Spend() {
    const uint16_t now = platform::BiosTicks();
    if (now != Last) {
      Left -= static_cast<uint16_t>(now - Last);
      Last = now;
    }
    return Left > 0;
  }
};

// While the door is sending it does not look at the ring; service the
// receive side once per tick so an XOFF is seen as soon as the interrupt
// would have seen it.
void ServiceReceiveWhileSending() {
  const uint16_t now = platform::BiosTicks();
  if (SerialPort.RxPolledOnce && now == SerialPort.LastRxPollTick) return;
  SerialPort.RxPolledOnce = true;
  SerialPort.LastRxPollTick = now;
  ComIsr();
}

}  // namespace

void ComIsr() {
  if (!SerialPort.PortOpen) return;
  uint8_t buffer[256];
  for (;;) {
    const size_t n = platform::SerialLineReceive(buffer, sizeof buffer);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t b = buffer[i];
      if (b == kXoff) {
        SerialPort.XoffHeld = true;
      } else if (b == kXon) {
        SerialPort.XoffHeld = false;
      } else {
        // No overflow test: 1024 bytes more than were read bring the tail
        // round to the head and the ring reads as empty.
        SerialPort.XoffHeld = false;
        uint8_t passed[kMaxHeldReport + 1];
        const size_t count = PassCallerByte(b, passed);  // a late answer to the character-set question is no key
        for (size_t j = 0; j < count; ++j) {
          uint8_t key = 0;
          if (!DecodeFromCaller(passed[j], key)) continue;  // a UTF-8 caller's unfinished or foreign character
          SerialPort.RxBuffer[SerialPort.RxTail] = key;
          SerialPort.RxTail = static_cast<uint16_t>((SerialPort.RxTail + 1) % kRxRingSize);
        }
      }
    }
    if (n < sizeof buffer) return;
  }
}

void ComOpen(int16_t port) {
  if (SerialPort.PortOpen || port < 1 || port > 4) return;
  const StandardPort& standard = kStandardPorts[port - 1];
  const int16_t irq = DoorInfo.IrqOverride;
  SerialPort.SlavePic = irq > 7;
  SerialPort.PicBase = SerialPort.SlavePic ? 0xA0 : 0x20;
  SerialPort.BasePort = standard.Base;
  if (irq == 0) {
    SerialPort.IrqVector = standard.Vector;
    SerialPort.IrqMask = standard.Mask;
  } else {
    SerialPort.IrqMask = static_cast<uint16_t>(1u << (irq % 8));
    SerialPort.IrqVector = static_cast<uint16_t>(irq <= 7 ? irq + 8 : irq + 0x68);
  }

  std::string error;
  if (!platform::SerialLineOpen(port, error)) {
    SerialPort.LineError = "COM" + std::to_string(port) + " (" + error + ")";
    return;
  }
  SerialPort.LineError.clear();
  SerialPort.RxHead = 0;
  SerialPort.RxTail = 0;
  SerialPort.RxPolledOnce = false;
  ComSetFifo(14);
  SerialPort.PortOpen = true;
}

void ComClose() {
  if (!SerialPort.PortOpen) return;
  SerialPort.PortOpen = false;
  ComSetFifo(0);
  platform::SerialLineClose();
}

void ComSetParams(int32_t rate, int16_t dataBits, int16_t parity, int16_t stopBits) {
  if (!SerialPort.PortOpen) return;
  ComSetBaud(rate);
  ComSetLine(dataBits, parity, stopBits);
}

void ComSetBaud(int32_t rate) {
  if (rate == 0) return;
  const int32_t divisor = 115200 / rate;
  SerialPort.Divisor = static_cast<uint16_t>(divisor);
  // The line runs at the rate the divisor gives (28800 stays 28800, 110
  // becomes 115200 div 1047). A divisor of 0 (rates above 115200) or below
  // would be nonsense on a UART; the line keeps the rate it has.
  if (SerialPort.PortOpen && divisor > 0 && divisor <= 0xFFFF) platform::SerialLineSetRate(115200 / divisor);
}

void ComSetLine(int16_t dataBits, int16_t parity, int16_t stopBits) {
  if (dataBits < 5 || dataBits > 8 || parity < 0 || parity > 2 || stopBits < 1 || stopBits > 2) return;
  uint8_t value = static_cast<uint8_t>(dataBits - 5);
  if (stopBits == 2) value |= 0x04;
  if (parity == 2) value |= 0x08;
  if (parity == 1) value |= 0x18;
  SerialPort.LineControl = value;
  if (SerialPort.PortOpen) platform::SerialLineSetFormat(dataBits, parity, stopBits);
}

void ComSetFifo(int16_t trigger) {
  switch (trigger) {
    case 1: SerialPort.FifoControl = 0x01; break;
    case 4: SerialPort.FifoControl = 0x41; break;
    case 8: SerialPort.FifoControl = 0x81; break;
    case 14: SerialPort.FifoControl = 0xC1; break;
    default: SerialPort.FifoControl = 0x00; break;
  }
}

bool ComCharReady() {
  ComIsr();
  return SerialPort.RxHead != SerialPort.RxTail;
}

uint8_t ComReadByte() {
  if (SerialPort.RxHead == SerialPort.RxTail) ComIsr();
  if (SerialPort.RxHead == SerialPort.RxTail) return 255;
  const uint8_t b = SerialPort.RxBuffer[SerialPort.RxHead];
  SerialPort.RxHead = static_cast<uint16_t>((SerialPort.RxHead + 1) % kRxRingSize);
  return b;
}

bool ComCarrier() {
  if (platform::HangupSignalled()) return false;
  return SerialPort.PortOpen && platform::SerialLineCarrier();
}

void ComSendByte(uint8_t b) {
  if (!SerialPort.PortOpen) return;
  SendBudget budget;
  // Clear to send.
  while (!platform::SerialLineClearToSend()) {
    platform::Delay(kSendPollMs);
    if (!budget.Spend()) return;
  }
  // XOFF: held, without a time limit, until the caller sends any byte or
  // carrier drops.
  ServiceReceiveWhileSending();
  while (SerialPort.XoffHeld && ComCarrier()) {
    platform::Delay(kSendPollMs);
    ComIsr();
  }
  // Transmitter ready (the line's queue takes the byte), on what is left of
  // the same budget. A UTF-8 caller gets the byte's glyph, which may take up
  // to three bytes on the line; they share the one byte's budget.
  uint8_t line[kMaxCallerBytes];
  const size_t count = EncodeForCaller(b, line);
  for (size_t i = 0; i < count; ++i) {
    while (!platform::SerialLineSend(line[i])) {
      platform::Delay(kSendPollMs);
      if (!budget.Spend()) return;
    }
  }
}

void ComStopIfLineMissing() {
  if (SerialPort.PortOpen || SerialPort.LineError.empty() || DoorInfo.BaudRate == 0) return;
  platform::WriteText("\a\a\xFE ERROR: Unable to open " + SerialPort.LineError + "!\r\n");
  platform::Halt(0);
}

}  // namespace kit
