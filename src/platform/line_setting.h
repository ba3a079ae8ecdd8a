// platform/line_setting.h: what ROPEQUEST_COM<n> says COM port n is.
//
// The value names the caller's line:
//   unset, empty or "stdio"  standard input and output (how Linux BBSes start
//                            native doors: the caller on a pty or a pipe)
//   a path                   a serial device or pty
//   fd:N                     an inherited descriptor; a socket speaks telnet
//   rawfd:N                  an inherited descriptor carrying plain bytes
//   tcp:HOST:PORT, tcp:PORT  a connection the door opens to a port the host
//                            listens on (127.0.0.1 when no host is given)
// A serial device is used only when its path is given: nobody may guess that
// /dev/ttyS0 is a modem (on many machines it is the system console).
// Portable: the posix line opens what this parses, the unit tests check it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class LineKind { Stdio, Device, TelnetFd, RawFd, Tcp, Invalid };

struct LineSetting {
  LineKind Kind = LineKind::Stdio;
  std::string Value;  // the setting as given, for messages
  std::string Path;   // Device
  int Fd = -1;        // TelnetFd, RawFd
  std::string Host;   // Tcp
  std::string Port;   // Tcp
  std::string Error;  // Invalid: what is wrong with the value
};

// Parses one value of ROPEQUEST_COM<n>; an empty value is stdio.
LineSetting ParseLineSetting(std::string_view value);
// The name of the variable for COM port n: "ROPEQUEST_COM<n>".
std::string LineVariable(int port);
// True when ROPEQUEST_COM<port> is set to something other than an empty text.
bool LineSettingGiven(int port);
// True when the caller is presumably on standard input and output before
// the drop file has named a port: no ROPEQUEST_COM1-4 names another line.
bool CallerPresumedOnStdio();

}  // namespace platform
