// kit/serial_port.h: the caller's serial line: receive ring, flow control, carrier.
//
// Received bytes pass through ComIsr, which takes XON and XOFF out of the
// stream and stores the rest in the 1024-byte ring; the game reads the ring
// through ComCharReady and ComReadByte. On Linux ComIsr is not an interrupt:
// it drains the platform's line whenever the door looks at the ring, and at
// least once per timer tick while the door is sending.
//
// The UART's addresses, interrupt vector, controller mask, divisor and
// register values are still worked out as a PC would need them and kept in
// SerialPortState, but nothing is done with them: the platform's line
// (serial device, pty, stdio or socket) stands in for the UART.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kit {

constexpr uint16_t kRxRingSize = 1024;
// Ticks (about 18.2 a second) that one byte may wait for CTS and the transmitter.
constexpr int32_t kSendBudgetTicks = 2160;

struct SerialPortStateRecord {
  bool PortOpen = false;
  uint16_t BasePort = 0;
  uint16_t IrqVector = 0;
  uint16_t IrqMask = 0;
  bool SlavePic = false;
  uint16_t PicBase = 0x20;
  std::array<uint8_t, kRxRingSize> RxBuffer{};
  uint16_t RxTail = 0;
  uint16_t RxHead = 0;
  bool XoffHeld = false;
  // The register values a UART would have been given.
  uint16_t Divisor = 0;      // by ComSetBaud: 115200 div rate
  uint8_t LineControl = 0;   // by ComSetLine
  uint8_t FifoControl = 0;   // by ComSetFifo
  // Why the last ComOpen could not open the line (port and device named);
  // empty when it opened or was never tried.
  std::string LineError;
  // Tick at which ComSendByte last serviced the receive side.
  uint16_t LastRxPollTick = 0;
  bool RxPolledOnce = false;
};
extern SerialPortStateRecord SerialPort;

// Opens port 1-4 (ignored when already open or out of range). A line that
// cannot be opened leaves PortOpen false and says why in LineError.
void ComOpen(int16_t port);
// Closes the port; DTR stays up so the BBS keeps the call.
void ComClose();
void ComSetParams(int32_t rate, int16_t dataBits, int16_t parity, int16_t stopBits);
void ComSetBaud(int32_t rate);
void ComSetLine(int16_t dataBits, int16_t parity, int16_t stopBits);
void ComSetFifo(int16_t trigger);
bool ComCharReady();
// The oldest unread byte; 255 when the ring is empty.
uint8_t ComReadByte();
// Data carrier detect. Also false once the line has hung up or SIGHUP or
// SIGTERM arrived: the door treats all of these as the caller gone.
bool ComCarrier();
// Sends one byte with CTS and XON/XOFF flow control; drops it when CTS or the
// transmitter do not let it go within the send budget. The line carries it in
// the caller's character set (see caller_charset.h).
void ComSendByte(uint8_t b);
// Moves what the line has received into the ring (the interrupt handler's
// work), a UTF-8 caller's characters as their CP437 bytes.
void ComIsr();

// DoorInit's check after ComOpen: a remote caller (BaudRate not 0) whose line
// could not be opened is a start-up error (two BELs and a message on the
// local console, exit code 0); a local run goes on without the port.
void ComStopIfLineMissing();

}  // namespace kit
