// platform/serial_line.h: the caller's line (serial device, pty, stdio or an
// inherited socket), below the kit's serial driver.
//
// The kit keeps the driver's rules (receive ring, XON/XOFF, CTS budget); this
// seam only moves bytes and reports the line's state. Output is queued and
// written out by SerialLineFlush, which the platform calls before every wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A descriptor that the drop file names as the caller's line (-1: none),
// with telnet rules (on a socket) or as a plain serial line. SerialLineOpen
// takes it when ROPEQUEST_COM<port> is not set and the door inherited it.
void SerialLineOfferDescriptor(int fd, bool telnet);
// Opens the line for COM port 1-4 as chosen by ROPEQUEST_COM<port>
// (platform/line_setting.h) or the offered descriptor, and says whether the
// caller is on standard input and output (SetLocalScreenHeadless). On
// failure returns false and a description naming the device.
bool SerialLineOpen(int port, std::string& error);
// Closes the line, leaving DTR up so the BBS keeps the call.
void SerialLineClose();
bool SerialLineIsOpen();
void SerialLineSetRate(int32_t rate);
void SerialLineSetFormat(int dataBits, int parity, int stopBits);
// Takes up to max received bytes without waiting (telnet negotiation already
// removed); returns how many.
size_t SerialLineReceive(uint8_t* buffer, size_t max);
bool SerialLineCarrier();
bool SerialLineClearToSend();
// Queues one byte for sending; false when the line cannot take it now.
bool SerialLineSend(uint8_t b);
void SerialLineFlush();
// The descriptor on which received bytes for the caller's line show up, for
// the platform's waits to poll (POLLIN); -1 when there is none. Once the line
// has ended (end of input, hang-up) it must be -1 too: a descriptor at its end
// would wake every poll at once and turn each wait into a spin.
int SerialLinePollFd();

}  // namespace platform
