// kit/serial_port.cpp: the serial driver over the platform's caller's line.
#include "kit/serial_port.h"

#include "platform/serial_line.h"

namespace kit {

SerialPortStateRecord SerialPort;

namespace {
constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
constexpr uint16_t kRingSize = 1024;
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
        SerialPort.XoffHeld = false;
        SerialPort.RxBuffer[SerialPort.RxTail] = b;
        SerialPort.RxTail = static_cast<uint16_t>((SerialPort.RxTail + 1) % kRingSize);
      }
    }
    if (n < sizeof buffer) return;
  }
}

void ComOpen(int16_t port) {
  if (SerialPort.PortOpen || port < 1 || port > 4) return;
  std::string error;
  if (!platform::SerialLineOpen(port, error)) return;
  SerialPort.RxHead = 0;
  SerialPort.RxTail = 0;
  SerialPort.PortOpen = true;
}

void ComClose() {
  if (!SerialPort.PortOpen) return;
  SerialPort.PortOpen = false;
  platform::SerialLineClose();
}

void ComSetParams(int32_t rate, int16_t dataBits, int16_t parity, int16_t stopBits) {
  if (!SerialPort.PortOpen) return;
  ComSetBaud(rate);
  ComSetLine(dataBits, parity, stopBits);
}

void ComSetBaud(int32_t rate) {
  if (rate == 0) return;
  platform::SerialLineSetRate(rate);
}

void ComSetLine(int16_t dataBits, int16_t parity, int16_t stopBits) {
  if (dataBits < 5 || dataBits > 8 || parity < 0 || parity > 2 || stopBits < 1 || stopBits > 2) return;
  platform::SerialLineSetFormat(dataBits, parity, stopBits);
}

void ComSetFifo(int16_t) {}

bool ComCharReady() {
  ComIsr();
  return SerialPort.RxHead != SerialPort.RxTail;
}

uint8_t ComReadByte() {
  ComIsr();
  if (SerialPort.RxHead == SerialPort.RxTail) return 255;
  const uint8_t b = SerialPort.RxBuffer[SerialPort.RxHead];
  SerialPort.RxHead = static_cast<uint16_t>((SerialPort.RxHead + 1) % kRingSize);
  return b;
}

bool ComCarrier() { return SerialPort.PortOpen && platform::SerialLineCarrier(); }

void ComSendByte(uint8_t b) {
  if (!SerialPort.PortOpen) return;
  platform::SerialLineSend(b);
}

}  // namespace kit
