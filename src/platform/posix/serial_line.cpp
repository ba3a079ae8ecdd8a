// platform/posix/serial_line.cpp: the caller's line on Linux.
//
// ROPEQUEST_COM<n> chooses the line of COM port n (platform/line_setting.h):
// standard input and output unless it names a serial device or pty (raw,
// HUPCL off so DTR stays up), an inherited descriptor (fd:N speaks telnet on
// a socket, rawfd:N plain bytes) or a port to connect to (tcp:). When it is
// not set, a descriptor that the drop file names and the door inherited is
// the line (SerialLineOfferDescriptor).
// Carrier is DCD where the device has modem lines; otherwise the line has
// carrier until it hangs up (end of input, peer closed, pty master gone).
// A line on the door's own standard input or output makes the local screen
// headless: that terminal is the caller's, not the sysop's.
// Output is queued and written by SerialLineFlush, which the platform calls
// before every wait, and whenever the queue is full.
#include "platform/serial_line.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/console.h"
#include "platform/line_setting.h"
#include "platform/process.h"
#include "platform/telnet.h"

namespace platform {

namespace {

enum class OpenKind { None, Device, Stdio, Descriptor };

// Large enough that a whole screen (a board is about 6 KB) leaves in one write.
constexpr size_t kQueueLimit = 16384;
// A write that makes no progress for the send budget (2160 ticks of the PC
// timer, about 119 s) gives up and drops what is queued.
constexpr int64_t kStallLimitMs = 2160LL * 1000 * 65536 / 1193182;
// How long a tcp: line waits for the host to take its connection.
constexpr int64_t kConnectLimitMs = 10000;

struct LineRecord {
  OpenKind Kind = OpenKind::None;
  int InFd = -1;
  int OutFd = -1;
  bool OwnFd = false;      // opened here: closed by SerialLineClose
  bool Socket = false;     // send/recv instead of write/read
  bool Telnet = false;     // telnet commands filtered in, IAC doubled out
  bool ModemLines = false;
  bool HungUp = false;
  bool InTermiosSaved = false;
  termios SavedInTermios{};
  int SavedInFlags = -1;
  int SavedOutFlags = -1;
  TelnetState TelnetIn = TelnetState::Data;
  std::string Queue;
  // CTS as last read, and when (modem lines are read at most once a tick).
  bool Cts = true;
  int64_t CtsReadMs = -1;
};
LineRecord Line;

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string ErrorText(const std::string& device, int error) { return device + ": " + std::strerror(error); }

void MakeRaw(termios& t, bool modem) {
  cfmakeraw(&t);
  if (modem) {
    // Modem lines are read with TIOCMGET; the driver must not act on them:
    // no hang-up on close (DTR stays up), no blocking for DCD, CTS by hand.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= static_cast<tcflag_t>(~(HUPCL | CRTSCTS));
  }
  t.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | IXANY));
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

// Puts a terminal descriptor into raw mode, keeping its old settings for Close.
bool SetUpTerminal(int fd, bool modem, const std::string& device, std::string& error) {
  if (tcgetattr(fd, &Line.SavedInTermios) != 0) {
    error = ErrorText(device, errno);
    return false;
  }
  Line.InTermiosSaved = true;
  termios t = Line.SavedInTermios;
  MakeRaw(t, modem);
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    error = ErrorText(device, errno);
    return false;
  }
  int lines = 0;
  Line.ModemLines = modem && ioctl(fd, TIOCMGET, &lines) == 0;
  return true;
}

bool SetNonBlocking(int fd, int& saved) {
  saved = fcntl(fd, F_GETFL);
  return saved != -1 && fcntl(fd, F_SETFL, saved | O_NONBLOCK) == 0;
}

void RestoreAndForget() {
  if (Line.InTermiosSaved) {
    termios t = Line.SavedInTermios;
    if (Line.Kind == OpenKind::Device) t.c_cflag &= static_cast<tcflag_t>(~HUPCL);
    tcsetattr(Line.InFd, TCSANOW, &t);
  }
  if (Line.SavedInFlags != -1) fcntl(Line.InFd, F_SETFL, Line.SavedInFlags);
  if (Line.SavedOutFlags != -1 && Line.OutFd != Line.InFd) fcntl(Line.OutFd, F_SETFL, Line.SavedOutFlags);
  if (Line.OwnFd) close(Line.InFd);
  Line = {};
}

bool OpenDevice(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = ErrorText(path, errno);
    return false;
  }
  Line.Kind = OpenKind::Device;
  Line.InFd = Line.OutFd = fd;
  Line.OwnFd = true;
  if (!isatty(fd)) {
    error = path + ": not a serial device";
    return false;
  }
  return SetUpTerminal(fd, true, path, error);
}

bool OpenStdio(std::string& error) {
  Line.Kind = OpenKind::Stdio;
  Line.InFd = STDIN_FILENO;
  Line.OutFd = STDOUT_FILENO;
  if (!SetNonBlocking(Line.InFd, Line.SavedInFlags) || !SetNonBlocking(Line.OutFd, Line.SavedOutFlags)) {
    error = ErrorText("stdio", errno);
    return false;
  }
  if (isatty(Line.InFd) && !SetUpTerminal(Line.InFd, false, "stdio", error)) return false;
  return true;
}

// An inherited descriptor: telnet rules on a socket when asked for, plain
// bytes otherwise; a terminal is set raw with its modem lines read.
bool OpenDescriptor(int fd, bool telnet, const std::string& name, std::string& error) {
  Line.Kind = OpenKind::Descriptor;
  Line.InFd = Line.OutFd = fd;
  if (!SetNonBlocking(Line.InFd, Line.SavedInFlags)) {
    error = ErrorText(name, errno);
    return false;
  }
  struct stat st {};
  Line.Socket = fstat(Line.InFd, &st) == 0 && S_ISSOCK(st.st_mode);
  Line.Telnet = telnet && Line.Socket;
  if (isatty(Line.InFd) && !SetUpTerminal(Line.InFd, true, name, error)) return false;
  return true;
}

// One connection attempt to one address, given up at deadline (monotonic
// ms): a host that never takes the connection (its listen queue full, the
// address dropping every packet) would otherwise hold the door for the
// kernel's two minutes of retries. The socket, or -1 and the reason in error.
int ConnectBy(const addrinfo& a, int64_t deadline, int& error) {
  const int fd = socket(a.ai_family, a.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a.ai_protocol);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  if (connect(fd, a.ai_addr, a.ai_addrlen) == 0) return fd;
  error = errno;
  while (error == EINPROGRESS || error == EINTR) {
    const int64_t left = deadline - NowMs();
    if (left <= 0 || HangupSignalled()) {
      error = left <= 0 ? ETIMEDOUT : EINTR;
      break;
    }
    pollfd p{fd, POLLOUT, 0};
    const int rc = poll(&p, 1, static_cast<int>(left));
    if (rc < 0) {
      error = errno;
      continue;
    }
    if (rc == 0) continue;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error == 0) return fd;
  }
  close(fd);
  return -1;
}

// Connects to a port the host listens on; plain bytes both ways. A host
// that has not taken the connection within kConnectLimitMs is a line that
// cannot be opened.
bool OpenTcp(const LineSetting& setting, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int rc = getaddrinfo(setting.Host.c_str(), setting.Port.c_str(), &hints, &found); rc != 0) {
    error = setting.Value + ": " + gai_strerror(rc);
    return false;
  }
  const int64_t deadline = NowMs() + kConnectLimitMs;
  int fd = -1;
  int lastError = ETIMEDOUT;
  for (const addrinfo* a = found; a != nullptr && fd < 0 && NowMs() < deadline; a = a->ai_next)
    fd = ConnectBy(*a, deadline, lastError);
  freeaddrinfo(found);
  if (fd < 0) {
    error = ErrorText(setting.Value, lastError);
    return false;
  }
  Line.Kind = OpenKind::Descriptor;
  Line.InFd = Line.OutFd = fd;
  Line.OwnFd = true;
  Line.Socket = true;
  if (!SetNonBlocking(fd, Line.SavedInFlags)) {
    error = ErrorText(setting.Value, errno);
    return false;
  }
  return true;
}

// True when descriptor a and descriptor b are the same file or terminal.
// /dev/tty is the controlling terminal under another device number: two
// terminals that are the controlling terminal of one session are one.
bool SameFile(int a, int b) {
  struct stat sa {}, sb {};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) {
    if (sa.st_rdev == sb.st_rdev) return true;
    const pid_t session = isatty(a) ? tcgetsid(a) : -1;
    return session != -1 && isatty(b) && tcgetsid(b) == session;
  }
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The caller is on the door's standard input or output: the terminal there
// is the caller's, so the sysop's screen is not drawn on it and its keys are
// not the sysop's.
bool OnStandardIo() {
  if (Line.Kind == OpenKind::Stdio || Line.InFd <= STDERR_FILENO) return true;
  return SameFile(Line.InFd, STDIN_FILENO) || SameFile(Line.InFd, STDOUT_FILENO);
}

// A descriptor the door inherited from its parent: open, and not one of the
// door's own (those are all opened close-on-exec).
bool Inherited(int fd) {
  const int flags = fd >= 0 ? fcntl(fd, F_GETFD) : -1;
  return flags != -1 && (flags & FD_CLOEXEC) == 0;
}

// The descriptor a drop file named (DOOR32.SYS), -1 for none.
struct OfferRecord {
  int Fd = -1;
  bool Telnet = false;
};
OfferRecord Offer;

void HangUp() {
  Line.HungUp = true;
  Line.Queue.clear();
}

ssize_t WriteSome(const char* data, size_t size) {
  if (Line.Socket) return send(Line.OutFd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  return write(Line.OutFd, data, size);
}

// Reads the line's modem status (DCD, CTS); false when it cannot be read.
bool ModemStatus(int& lines) { return ioctl(Line.InFd, TIOCMGET, &lines) == 0; }

}  // namespace

void SerialLineOfferDescriptor(int fd, bool telnet) { Offer = {fd, telnet}; }

bool SerialLineOpen(int port, std::string& error) {
  if (Line.Kind != OpenKind::None) SerialLineClose();
  std::signal(SIGPIPE, SIG_IGN);
  const LineSetting setting = ParseLineSetting(GetEnv(LineVariable(port).c_str()));
  bool ok = false;
  if (!LineSettingGiven(port) && Inherited(Offer.Fd)) {
    ok = OpenDescriptor(Offer.Fd, Offer.Telnet, "descriptor " + std::to_string(Offer.Fd), error);
  } else {
    switch (setting.Kind) {
      case LineKind::Stdio: ok = OpenStdio(error); break;
      case LineKind::Device: ok = OpenDevice(setting.Path, error); break;
      case LineKind::TelnetFd: ok = OpenDescriptor(setting.Fd, true, setting.Value, error); break;
      case LineKind::RawFd: ok = OpenDescriptor(setting.Fd, false, setting.Value, error); break;
      case LineKind::Tcp: ok = OpenTcp(setting, error); break;
      case LineKind::Invalid: error = setting.Error; break;
    }
  }
  if (!ok) {
    RestoreAndForget();
    return false;
  }
  SetLocalScreenHeadless(OnStandardIo());
  return true;
}

void SerialLineClose() {
  if (Line.Kind == OpenKind::None) return;
  SerialLineFlush();
  RestoreAndForget();
}

bool SerialLineIsOpen() { return Line.Kind != OpenKind::None; }

int SerialLinePollFd() { return Line.Kind != OpenKind::None && !Line.HungUp ? Line.InFd : -1; }

void SerialLineSetRate(int32_t rate) {
  if (!Line.InTermiosSaved || Line.Kind == OpenKind::Stdio) return;
  struct {
    int32_t Rate;
    speed_t Speed;
  } const kSpeeds[] = {{50, B50},       {75, B75},       {110, B110},       {134, B134},     {150, B150},
                       {200, B200},     {300, B300},     {600, B600},       {1200, B1200},   {1800, B1800},
                       {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200}, {38400, B38400},
                       {57600, B57600}, {115200, B115200}};
  for (const auto& s : kSpeeds) {
    if (s.Rate != rate) continue;
    termios t{};
    if (tcgetattr(Line.InFd, &t) != 0) return;
    cfsetispeed(&t, s.Speed);
    cfsetospeed(&t, s.Speed);
    tcsetattr(Line.InFd, TCSANOW, &t);
    return;
  }
  // A rate termios has no constant for (14400, 28800, ...) leaves the line at
  // the rate the BBS gave it.
}

void SerialLineSetFormat(int dataBits, int parity, int stopBits) {
  if (!Line.InTermiosSaved || Line.Kind == OpenKind::Stdio) return;
  termios t{};
  if (tcgetattr(Line.InFd, &t) != 0) return;
  constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  t.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB | PARODD | CSTOPB));
  t.c_cflag |= kSizes[dataBits - 5];
  if (parity == 1) t.c_cflag |= PARENB;
  if (parity == 2) t.c_cflag |= PARENB | PARODD;
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  tcsetattr(Line.InFd, TCSANOW, &t);
}

size_t SerialLineReceive(uint8_t* buffer, size_t max) {
  if (Line.Kind == OpenKind::None || Line.HungUp || max == 0) return 0;
  for (;;) {
    const ssize_t n = Line.Socket ? recv(Line.InFd, buffer, max, MSG_DONTWAIT) : read(Line.InFd, buffer, max);
    if (n > 0) {
      if (!Line.Telnet) return static_cast<size_t>(n);
      const size_t kept = TelnetDecode(Line.TelnetIn, buffer, static_cast<size_t>(n), buffer);
      // Pure negotiation: look for data behind it before reporting none.
      if (kept > 0 || static_cast<size_t>(n) < max) return kept;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    HangUp();  // end of input, or the line failed (EIO once a pty's master is gone)
    return 0;
  }
}

bool SerialLineCarrier() {
  if (Line.Kind == OpenKind::None || Line.HungUp) return false;
  if (Line.ModemLines) {
    int lines = 0;
    if (ModemStatus(lines)) return (lines & TIOCM_CAR) != 0;
  }
  pollfd fds[2] = {{Line.InFd, POLLIN | POLLRDHUP, 0}, {Line.OutFd, 0, 0}};
  const nfds_t count = Line.OutFd != Line.InFd ? 2 : 1;
  if (poll(fds, count, 0) < 0) return true;
  const short in = fds[0].revents;
  // Input still waiting keeps the line up until it has been read; then the
  // end of input shows again.
  if ((in & (POLLERR | POLLNVAL)) || ((in & (POLLHUP | POLLRDHUP)) && !(in & POLLIN))) HangUp();
  if (count == 2 && (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL))) HangUp();
  if (!Line.HungUp && Line.Socket && (in & POLLRDHUP)) {
    char peek;
    if (recv(Line.InFd, &peek, 1, MSG_PEEK | MSG_DONTWAIT) == 0) HangUp();
  }
  return !Line.HungUp;
}

bool SerialLineClearToSend() {
  if (!Line.ModemLines || Line.HungUp) return true;
  // One look at the modem lines per tick: a look per byte would cost a
  // system call per byte sent.
  const int64_t now = NowMs();
  if (Line.Cts && Line.CtsReadMs >= 0 && now - Line.CtsReadMs < 55) return true;
  int lines = 0;
  Line.Cts = !ModemStatus(lines) || (lines & TIOCM_CTS) != 0;
  Line.CtsReadMs = now;
  return Line.Cts;
}

bool SerialLineSend(uint8_t b) {
  if (Line.Kind == OpenKind::None) return false;
  if (Line.HungUp) return true;  // nobody is listening: the byte goes nowhere at once
  if (Line.Queue.size() + 2 > kQueueLimit) SerialLineFlush();
  if (Line.Telnet) {
    TelnetEncode(b, Line.Queue);
  } else {
    Line.Queue.push_back(static_cast<char>(b));
  }
  return true;
}

void SerialLineFlush() {
  if (Line.Kind == OpenKind::None || Line.Queue.empty()) return;
  if (Line.HungUp) {
    Line.Queue.clear();
    return;
  }
  size_t done = 0;
  int64_t lastProgress = NowMs();
  while (done < Line.Queue.size()) {
    const ssize_t n = WriteSome(Line.Queue.data() + done, Line.Queue.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      lastProgress = NowMs();
      continue;
    }
    if (n < 0 && errno == EINTR) {
      if (HangupSignalled()) break;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The caller is not taking bytes: wait for room, within the budget.
      const int64_t left = kStallLimitMs - (NowMs() - lastProgress);
      if (left <= 0) break;
      pollfd fd{Line.OutFd, POLLOUT, 0};
      if (poll(&fd, 1, static_cast<int>(left)) < 0 && errno == EINTR && HangupSignalled()) break;
      continue;
    }
    HangUp();  // EPIPE, ECONNRESET, EIO: the caller is gone
    return;
  }
  Line.Queue.clear();
}

}  // namespace platform
