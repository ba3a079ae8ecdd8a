// kit/serial_port.h: the caller's serial line: receive ring, flow control, carrier.
//
// Received bytes pass through ComIsr (drained from the platform's line on every
// poll), which takes XON and XOFF out of the stream; the game reads the
// 1024-byte ring through ComCharReady and ComReadByte.
#pragma once

#include <array>
#include <cstdint>

namespace kit {

struct SerialPortStateRecord {
  bool PortOpen = false;
  uint16_t BasePort = 0;
  uint16_t IrqVector = 0;
  uint16_t IrqMask = 0;
  bool SlavePic = false;
  uint16_t PicBase = 0x20;
  std::array<uint8_t, 1024> RxBuffer{};
  uint16_t RxTail = 0;
  uint16_t RxHead = 0;
  bool XoffHeld = false;
};
extern SerialPortStateRecord SerialPort;

void ComOpen(int16_t port);
void ComClose();
void ComSetParams(int32_t rate, int16_t dataBits, int16_t parity, int16_t stopBits);
void ComSetBaud(int32_t rate);
void ComSetLine(int16_t dataBits, int16_t parity, int16_t stopBits);
void ComSetFifo(int16_t trigger);
bool ComCharReady();
uint8_t ComReadByte();
bool ComCarrier();
void ComSendByte(uint8_t b);
// Drains the line's received bytes into the ring (the interrupt handler's work).
void ComIsr();

}  // namespace kit
