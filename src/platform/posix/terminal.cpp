// platform/posix/terminal.cpp: the sysop's terminal: plain start-up lines,
// the renderer that mirrors the console's cell buffer, raw keyboard mode and
// giving the terminal back.
//
// Capabilities come from terminfo (tinfo): the cell buffer already is the
// screen model, so a curses library's own screen would only be a second copy,
// and curses insists on the alternate screen, which would wipe the door's last
// picture at the end. The renderer keeps a copy of what the terminal shows and
// sends only the cells that changed, once per ConsoleRefresh. A terminal type
// terminfo does not know (hosts set TERM=pc3) gets the built-in ANSI/VT100
// strings every terminal emulator of today understands, and the sysop is told
// once on standard error.
//
// The sysop's terminal never holds the door up: it is written without
// waiting, through a descriptor of its own opened non-blocking. What it does
// not take at once waits, and until it has taken all of that no new frame is
// sent; the frames in between are dropped, and the next frame brings the
// terminal from the picture it then shows to the console's. A terminal that
// nobody reads costs the caller nothing.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/posix/posix.h"
#include "platform/screen_renderer.h"
#include "platform/serial_line.h"
#include "platform/text_colours.h"

// term.h defines many lower-case macros (lines, columns, bell ...): it comes
// last, and only the functions setupterm, tigetstr, tigetnum, tigetflag,
// tiparm and tputs are used from it.
#include <term.h>

namespace platform {

namespace {

constexpr int kOut = 1;  // the sysop's terminal, when standard output is one

struct TerminalRecord {
  bool Headless = false;           // the caller's line owns standard input/output
  bool CallerUtf8 = false;         // the caller's terminal reads UTF-8
  bool TermInfoTried = false;
  bool TermInfoReady = false;      // a usable TERM with cursor addressing
  std::string TermInfoNotice;      // what the sysop is told about TERM, once, when the screen starts
  bool Drawing = false;            // screen mode: the renderer owns the terminal
  bool Suspended = false;          // a child program has the terminal
  bool RawMode = false;
  bool Finished = false;           // ConsoleShutdown ran: the terminal stays as given back
  bool SavedModesValid = false;
  struct termios SavedModes {};
  TerminalProfile Profile;         // size, margins and the strings that drive it
  ScreenRendererRecord Screen;     // what the terminal shows
  std::string Plain;               // plain start-up text not yet written
  std::string CallerPlain;         // the same text for a caller on standard output
  std::string SysopNotes;          // lines for the sysop, written once the screen is given back
  bool PlainLineOpen = false;      // plain text was written after the last line end
  int PlainAttr = 7;               // colour of the plain text on the terminal (7: its normal colours)
  std::string Out;                 // renderer output being built
  std::string Pending;             // output the sysop's terminal has not taken yet
  bool OwnFdTried = false;
  int OwnFd = -1;                  // the terminal opened anew, non-blocking; -1: standard output
  bool ScreenGone = false;         // writing failed: the terminal is gone
  bool GaveUp = false;             // output was dropped when the terminal was given back
  std::vector<KeySequence> Keys;
  bool KeysReady = false;
};
TerminalRecord Term;

struct CapsRecord {
  bool BuiltIn = false;  // the ANSI/VT100 strings below, not terminfo's: nothing goes through tinfo
  std::string Cup, Sgr0, Setaf, Setab, Setf, Setb, Bold, Blink, Rev, Civis, Cnorm, Clear, Bel;
  int Colours = 0;
  bool AutoMargin = true, EatNewline = true;
};
CapsRecord Caps;

// What an ANSI terminal (the PC's ANSI.SYS, a VT100 and every emulator since)
// takes: 8 colours with bold for the bright ones, blink, cursor hiding; the
// cursor is addressed by PutCursorAddress, colours by PutAttribute. The
// newline glitch is not assumed, so the bottom-right cell is left alone.
CapsRecord BuiltInCaps() {
  CapsRecord c;
  c.BuiltIn = true;
  c.Sgr0 = "\x1b[0m";
  c.Bold = "\x1b[1m";
  c.Blink = "\x1b[5m";
  c.Rev = "\x1b[7m";
  c.Civis = "\x1b[?25l";
  c.Cnorm = "\x1b[?25h";
  c.Clear = "\x1b[H\x1b[2J";
  c.Bel = "\a";
  c.Colours = 8;
  c.AutoMargin = true;
  c.EatNewline = false;
  return c;
}

// How long the end of the door (and the shell key) gives a terminal that
// fell behind to take the rest and the last picture; what it has not taken
// by then is dropped.
constexpr uint64_t kGiveBackWaitMs = 500;

// What a crash handler writes before it gives the terminal modes back; kept
// up to date after every refresh, as nothing may be built in a handler.
char emergencyText[256];
volatile size_t emergencyLength = 0;
volatile int emergencyFd = kOut;

void WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w > 0) {
      data += w;
      n -= static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN) {
      struct pollfd p = {fd, POLLOUT, 0};
      ::poll(&p, 1, 1000);
    } else {
      return;  // the terminal is gone: nothing more to show
    }
  }
}

// The sysop's terminal for writing without waiting. Opened anew by its name,
// it is a descriptor of the door's own: making it non-blocking does not touch
// the standard output that the shell the door was started from shares.
int ScreenFd() {
  if (!Term.OwnFdTried) {
    Term.OwnFdTried = true;
    if (const char* path = ::ttyname(kOut)) Term.OwnFd = ::open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    emergencyFd = Term.OwnFd >= 0 ? Term.OwnFd : kOut;
  }
  return Term.OwnFd >= 0 ? Term.OwnFd : kOut;
}

// Writes what the terminal takes now, without waiting. A terminal the door
// may not open by its name (another user's) is standard output, made
// non-blocking for this one write only.
ssize_t WriteNow(const char* data, size_t n) {
  const int fd = ScreenFd();
  if (fd != kOut) return ::write(fd, data, n);
  const int flags = ::fcntl(kOut, F_GETFL);
  const bool toggle = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (toggle) ::fcntl(kOut, F_SETFL, flags | O_NONBLOCK);
  const ssize_t w = ::write(kOut, data, n);
  const int saved = errno;
  if (toggle) ::fcntl(kOut, F_SETFL, flags);
  errno = saved;
  return w;
}

// Sends as much of the waiting output as the terminal takes now; true when
// nothing waits any more.
bool WritePending() {
  while (!Term.Pending.empty() && !Term.ScreenGone) {
    const ssize_t w = WriteNow(Term.Pending.data(), Term.Pending.size());
    if (w > 0) {
      Term.Pending.erase(0, static_cast<size_t>(w));
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return false;
    } else {
      Term.ScreenGone = true;  // nothing more to show
    }
  }
  if (Term.ScreenGone) Term.Pending.clear();
  return true;
}

// Queues text for the sysop's terminal behind what already waits, and sends
// what the terminal takes now.
void SendToScreen(const std::string& text) {
  Term.Pending += text;
  WritePending();
}

// Gives a terminal that fell behind until the time given to take what
// waits; true when it took everything.
bool DrainScreenUntil(uint64_t untilMs) {
  while (!WritePending()) {
    const uint64_t now = MonotonicMs();
    if (now >= untilMs) return false;
    struct pollfd p = {ScreenFd(), POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(untilMs - now));
  }
  return true;
}

std::string* tputsTarget = nullptr;
int AppendChar(int c) {
  tputsTarget->push_back(static_cast<char>(c));
  return c;
}

// Appends a capability string, its padding taken care of by tputs.
void Put(std::string& out, const char* cap) {
  if (cap == nullptr || *cap == '\0') return;
  if (Caps.BuiltIn) {
    out += cap;
    return;
  }
  tputsTarget = &out;
  tputs(cap, 1, AppendChar);
}
void Put(std::string& out, const std::string& cap) { Put(out, cap.c_str()); }

std::string Cap(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// The capabilities of the sysop's terminal: terminfo's for TERM, the
// built-in ones when terminfo has no such type (or TERM is not set); none for
// a type known to have no cursor addressing (dumb), where nothing is drawn.
bool LoadTermInfo() {
  if (Term.TermInfoTried) return Term.TermInfoReady;
  Term.TermInfoTried = true;
  const char* env = std::getenv("TERM");
  const std::string name = env != nullptr ? env : "";
  const std::string cannotDraw = "TERM=" + name + " cannot place the cursor: the local screen is not drawn";
  if (name == "dumb") {
    Term.TermInfoNotice = cannotDraw;
    return false;
  }
  int err = 0;
  if (name.empty() || setupterm(name.c_str(), kOut, &err) != 0) {
    Caps = BuiltInCaps();
    Term.TermInfoNotice = name.empty() ? std::string("TERM is not set: the local screen uses ANSI sequences")
                                       : "terminal type '" + name +
                                             "' is not in terminfo: the local screen uses ANSI sequences";
    Term.TermInfoReady = true;
    return true;
  }
  Caps.Cup = Cap("cup");
  Caps.Sgr0 = Cap("sgr0");
  Caps.Setaf = Cap("setaf");
  Caps.Setab = Cap("setab");
  Caps.Setf = Cap("setf");
  Caps.Setb = Cap("setb");
  Caps.Bold = Cap("bold");
  Caps.Blink = Cap("blink");
  Caps.Rev = Cap("rev");
  Caps.Civis = Cap("civis");
  Caps.Cnorm = Cap("cnorm");
  Caps.Clear = Cap("clear");
  Caps.Bel = Cap("bel");
  if (Caps.Bel.empty()) Caps.Bel.assign(1, '\a');
  Caps.Colours = tigetnum("colors");
  if (Caps.Colours < 0) Caps.Colours = 0;
  Caps.AutoMargin = tigetflag("am") > 0;
  Caps.EatNewline = tigetflag("xenl") > 0;
  Term.TermInfoReady = !Caps.Cup.empty() && !Caps.Clear.empty();
  if (!Term.TermInfoReady) Term.TermInfoNotice = cannotDraw;
  return Term.TermInfoReady;
}

// Tells the sysop once, on standard error, what became of TERM, when the
// local screen starts on the sysop's terminal.
void SayTermInfoNotice() {
  if (Term.TermInfoNotice.empty()) return;
  const std::string line = Term.TermInfoNotice + "\n";
  Term.TermInfoNotice.clear();
  WriteAll(2, line.data(), line.size());
}

// Whether descriptor fd (1 or 2) is a terminal, asked once.
bool IsTerminal(int fd) {
  static int answers[3] = {-1, -1, -1};
  if (answers[fd] < 0) answers[fd] = ::isatty(fd) ? 1 : 0;
  return answers[fd] == 1;
}

bool ShouldDraw() { return !Term.Headless && IsTerminal(kOut) && LoadTermInfo(); }

int PlainFd() { return (!Term.Headless && IsTerminal(kOut)) ? kOut : 2; }

// With the caller on standard output, the host's log is standard error,
// unless that is the caller's terminal too (a host that runs the door on a
// pty gives it all three descriptors): then the caller's copy is all.
bool LogIsCallers() {
  static int answer = -1;
  if (answer < 0) {
    struct stat out {}, err {};
    answer = ::fstat(kOut, &out) == 0 && ::fstat(2, &err) == 0 &&
                     (S_ISCHR(out.st_mode) ? out.st_rdev == err.st_rdev
                                           : out.st_dev == err.st_dev && out.st_ino == err.st_ino)
                 ? 1
                 : 0;
  }
  return answer == 1;
}

void FlushPlain() {
  if (!Term.Plain.empty() && !(Term.Headless && LogIsCallers())) {
    if (PlainFd() == kOut) {
      SendToScreen(Term.Plain);
    } else {
      WriteAll(PlainFd(), Term.Plain.data(), Term.Plain.size());
    }
  }
  Term.Plain.clear();
  if (!Term.CallerPlain.empty()) WriteAll(kOut, Term.CallerPlain.data(), Term.CallerPlain.size());
  Term.CallerPlain.clear();
}

// The caller's copy of a plain line: CP437 bytes (or their UTF-8 for a
// caller whose terminal reads that) as the caller's terminal shows them,
// lines ending in CR LF, and no bells, colours or other control codes, which
// a terminal the door has not prepared would show as garbage.
void AppendCallerPlain(std::string& out, uint8_t c) {
  if (c == '\n') {
    out += "\r\n";
  } else if (c >= 0x80 && Term.CallerUtf8) {
    AppendCp437AsUtf8(out, c);
  } else if (c >= 32 && c != 127) {
    out.push_back(static_cast<char>(c));
  }
}

void PutCursorAddress(std::string& out, int row, int column) {
  if (Caps.BuiltIn) {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    return;
  }
  Put(out, tiparm(Caps.Cup.c_str(), row, column));
}

void PutAttribute(std::string& out, uint8_t attr) {
  Put(out, Caps.Sgr0);
  const TerminalAttribute t = MapAttribute(attr, Caps.Colours);
  if (t.Blink) Put(out, Caps.Blink);
  if (t.Bold) Put(out, Caps.Bold);
  if (Caps.BuiltIn) {
    out += "\x1b[3" + std::to_string(t.Foreground) + ";4" + std::to_string(t.Background) + "m";
  } else if (Caps.Colours >= 8 && !Caps.Setaf.empty() && !Caps.Setab.empty()) {
    Put(out, tiparm(Caps.Setaf.c_str(), t.Foreground));
    Put(out, tiparm(Caps.Setab.c_str(), t.Background));
  } else if (Caps.Colours >= 8 && !Caps.Setf.empty() && !Caps.Setb.empty()) {
    // setf and setb count colours the PC's way.
    Put(out, tiparm(Caps.Setf.c_str(), attr & 7));
    Put(out, tiparm(Caps.Setb.c_str(), (attr >> 4) & 7));
  } else if ((attr & 0x70) != 0) {
    Put(out, Caps.Rev);  // no colours: a coloured background shows reversed
  }
}

void PutCursorShown(std::string& out, bool visible) { Put(out, visible ? Caps.Cnorm : Caps.Civis); }
void PutBell(std::string& out) { Put(out, Caps.Bel); }

// The profile of the terminal: its size now and the capability strings.
void SetUpProfile() {
  struct winsize ws {};
  TerminalProfile& p = Term.Profile;
  if (::ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    p.Rows = ws.ws_row;
    p.Columns = ws.ws_col;
  } else {
    p.Rows = kScreenRows;
    p.Columns = kScreenColumns;
  }
  p.AutoMargin = Caps.AutoMargin;
  p.EatNewline = Caps.EatNewline;
  p.MoveCursor = PutCursorAddress;
  p.SetAttribute = PutAttribute;
  p.ShowCursor = PutCursorShown;
  p.RingBell = PutBell;
}

// The row just below the last row of the picture that shows anything.
int RowBelowPicture() {
  int last = 0;
  for (int y = 1; y <= kScreenRows; ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      const uint8_t c = CellChar(x, y);
      const bool blankGlyph = c == ' ' || c == 0 || c == 0xFF;
      if (!blankGlyph || (CellAttr(x, y) & 0x70) != 0) {
        last = y;
        break;
      }
    }
  }
  return last + 1;
}

// Text that leaves the terminal in its normal state with the cursor at the
// given row (1-based, below the picture), scrolling when it is off screen.
std::string LeaveText(int row) {
  std::string out;
  Put(out, Caps.Sgr0);
  Put(out, Caps.Cnorm);
  if (row <= Term.Profile.Rows) {
    PutCursorAddress(out, row - 1, 0);
  } else {
    PutCursorAddress(out, Term.Profile.Rows - 1, 0);
    out += "\r\n";
  }
  return out;
}

void UpdateEmergencyText() {
  const std::string text = LeaveText(RowBelowPicture());
  emergencyLength = 0;
  if (text.size() <= sizeof(emergencyText)) {
    std::memcpy(emergencyText, text.data(), text.size());
    emergencyLength = text.size();
  }
}

void RestoreModes() {
  // A terminal that did not take the door's output is not waited for.
  if (Term.RawMode && Term.SavedModesValid) ::tcsetattr(0, Term.GaveUp ? TCSANOW : TCSADRAIN, &Term.SavedModes);
  Term.RawMode = false;
}

// Brings the terminal up to date before it is handed back or lent, giving
// one that fell behind a short while; then appends the text given.
void CatchUpScreen(const std::string& then) {
  const uint64_t until = MonotonicMs() + kGiveBackWaitMs;
  if (DrainScreenUntil(until)) ConsoleRefresh();
  Term.Pending += then;
  if (!DrainScreenUntil(until)) Term.GaveUp = true;
  Term.Pending.clear();  // not taken in time: dropped
}

void StopDrawing() {
  if (!Term.Drawing) return;
  emergencyLength = 0;
  CatchUpScreen(LeaveText(RowBelowPicture()));
  Term.Drawing = false;
}

void RestoreAtExit() { posix::EmergencyRestoreTerminal(); }

// Plain lines on a terminal keep the colours they were written in (the
// converter's banner, a message in yellow); every line ends in the terminal's
// normal colours, so a log or the next program's output is never tinted.
void SetPlainColour(uint8_t attr) {
  if (attr == Term.PlainAttr || !LoadTermInfo()) return;
  if (attr == 7) {
    Put(Term.Plain, Caps.Sgr0);
  } else {
    PutAttribute(Term.Plain, attr);
  }
  Term.PlainAttr = attr;
}

}  // namespace

// ---- the console back end ----

void BackendPlainChar(uint8_t c) {
  const bool toTerminal = IsTerminal(PlainFd());
  Term.PlainLineOpen = c != '\n';
  if (Term.Headless) AppendCallerPlain(Term.CallerPlain, c);
  switch (c) {
    case '\r':
      if (toTerminal) Term.Plain.push_back('\r');
      return;
    case '\n':
      SetPlainColour(7);
      Term.Plain.push_back('\n');
      FlushPlain();
      return;
    case 7:
      if (toTerminal) {
        Term.Plain.push_back('\a');
        FlushPlain();
      }
      return;
    case 8:
      if (toTerminal) {
        Term.Plain.push_back('\b');
      } else {
        // A log has no cursor: the character left of it is taken back instead.
        while (!Term.Plain.empty() && (static_cast<uint8_t>(Term.Plain.back()) & 0xC0) == 0x80) Term.Plain.pop_back();
        if (!Term.Plain.empty() && Term.Plain.back() != '\n') Term.Plain.pop_back();
      }
      return;
    default:
      if (toTerminal) SetPlainColour(Console.TextAttr);
      AppendCp437AsUtf8(Term.Plain, c);
  }
}

void ConsoleStartScreen() {
  Console.PlainMode = false;
  if (IsTerminal(PlainFd())) SetPlainColour(7);
  FlushPlain();
  const bool draw = ShouldDraw();
  if (!Term.Headless && IsTerminal(kOut)) SayTermInfoNotice();
  if (!draw || Term.Drawing || Term.Finished) return;
  posix::EnterRawMode();
  posix::InstallCrashHandlers();
  SetUpProfile();
  std::string out;
  Put(out, Caps.Sgr0);
  Put(out, Caps.Clear);
  SendToScreen(out);
  InvalidateScreen(Term.Screen);
  Term.Screen.BellsRung = Console.BellCount;
  Term.Drawing = true;
  Term.Suspended = false;
  ConsoleRefresh();
}

void ConsoleRefresh() {
  FlushPlain();
  // A terminal still taking earlier output gets no new frame yet.
  if (!WritePending() || !Term.Drawing || Term.Suspended) return;
  std::string& out = Term.Out;
  out.clear();
  if (posix::TakeResize()) {
    SetUpProfile();
    InvalidateScreen(Term.Screen);
    Put(out, Caps.Sgr0);
    Put(out, Caps.Clear);
  }
  RenderFrame(Console, Term.Profile, Term.Screen, out);
  if (!out.empty()) SendToScreen(out);
  UpdateEmergencyText();
}

void ConsoleShutdown() {
  // A plain line left open (a prompt the door ended at) is ended, so that
  // what follows starts on a line of its own.
  if (Term.PlainLineOpen && !Term.Drawing) {
    Term.Plain += IsTerminal(PlainFd()) ? "\r\n" : "\n";
    if (Term.Headless) AppendCallerPlain(Term.CallerPlain, '\n');
    Term.PlainLineOpen = false;
  }
  if (!Term.Drawing && IsTerminal(PlainFd())) SetPlainColour(7);
  FlushPlain();
  StopDrawing();
  // Plain lines of a door that never drew get the same while.
  if (!Term.Pending.empty()) CatchUpScreen({});
  RestoreModes();
  if (!Term.SysopNotes.empty()) WriteAll(PlainFd(), Term.SysopNotes.data(), Term.SysopNotes.size());
  Term.SysopNotes.clear();
  Term.Finished = true;
}

void ConsoleSuspend() {
  FlushPlain();
  if (Term.Drawing && !Term.Suspended) {
    std::string out;
    Put(out, Caps.Sgr0);
    Put(out, Caps.Cnorm);
    if (Console.CursorY <= Term.Profile.Rows && Console.CursorX <= Term.Profile.Columns)
      PutCursorAddress(out, Console.CursorY - 1, Console.CursorX - 1);
    emergencyLength = 0;
    CatchUpScreen(out);
    Term.Suspended = true;
  }
  RestoreModes();
}

void ConsoleResume() {
  if (!Term.Headless && Term.SavedModesValid) posix::EnterRawMode();
  if (!Term.Drawing || !Term.Suspended) return;
  Term.Suspended = false;
  SetUpProfile();
  std::string out;
  Put(out, Caps.Sgr0);
  Put(out, Caps.Clear);
  SendToScreen(out);
  InvalidateScreen(Term.Screen);
  ConsoleRefresh();
}

void BackendFatalText(std::string_view text) {
  if (!Term.Headless) return;  // the sysop's terminal shows it
  // The log's lines: the message's own text, each ending in a line feed.
  for (const char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (b == '\n') {
      if (!Term.Plain.empty() && Term.Plain.back() != '\n') Term.Plain.push_back('\n');
    } else if (b >= 32) {
      AppendCp437AsUtf8(Term.Plain, b);
    }
  }
  std::string caller;
  for (const char c : text) AppendCallerPlain(caller, static_cast<uint8_t>(c));
  if (SerialLineIsOpen()) {
    // Behind what the caller's line has queued, in the line's own encoding.
    for (const char c : caller) SerialLineSend(static_cast<uint8_t>(c));
    SerialLineFlush();
  } else {
    Term.CallerPlain += caller;
  }
  FlushPlain();
}

void BackendSysopNote(std::string_view text) {
  std::string line;
  for (const char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 32 && b != 127) AppendCp437AsUtf8(line, b);
  }
  line += IsTerminal(PlainFd()) ? "\r\n" : "\n";
  if (Term.Drawing) {
    Term.SysopNotes += line;
  } else if (!(Term.Headless && LogIsCallers())) {
    FlushPlain();
    WriteAll(PlainFd(), line.data(), line.size());
  }
}

void SetCallerPlainUtf8(bool utf8) { Term.CallerUtf8 = utf8; }

void SetLocalScreenHeadless(bool headless) {
  if (headless && !Term.Headless) {
    FlushPlain();
    StopDrawing();
    RestoreModes();
    Term.SavedModesValid = false;
  }
  Term.Headless = headless;
}

namespace posix {

int KeyboardFd() { return Term.Headless ? -1 : 0; }

bool KeyboardIsTerminal() { return !Term.Headless && ::isatty(0); }

void EnterRawMode() {
  if (Term.RawMode || Term.Finished || !KeyboardIsTerminal()) return;
  struct termios t {};
  if (::tcgetattr(0, &t) != 0) return;
  if (!Term.SavedModesValid) {
    Term.SavedModes = t;
    Term.SavedModesValid = true;
    std::atexit(RestoreAtExit);
  } else {
    t = Term.SavedModes;
  }
  InstallCrashHandlers();
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(0, TCSADRAIN, &t) == 0) Term.RawMode = true;
}

const std::vector<KeySequence>& TerminalKeySequences() {
  if (Term.KeysReady) return Term.Keys;
  Term.KeysReady = true;
  if (LoadTermInfo() && !Caps.BuiltIn) {
    static const struct {
      const char* Name;
      uint8_t Scan;
    } kTermKeys[] = {
        {"kf1", 0x3B},  {"kf2", 0x3C},   {"kf3", 0x3D},   {"kf4", 0x3E},   {"kf5", 0x3F},
        {"kf6", 0x40},  {"kf7", 0x41},   {"kf8", 0x42},   {"kf9", 0x43},   {"kf10", 0x44},
        {"kf11", 0x85}, {"kf12", 0x86},  {"khome", 0x47}, {"kend", 0x4F},  {"kcuu1", 0x48},
        {"kcud1", 0x50}, {"kcub1", 0x4B}, {"kcuf1", 0x4D}, {"kich1", 0x52}, {"kdch1", 0x53},
        {"kpp", 0x49},  {"knp", 0x51},
    };
    for (const auto& k : kTermKeys) {
      const std::string s = Cap(k.Name);
      if (s.size() >= 2 && s[0] == '\x1b') Term.Keys.push_back({s, k.Scan});
    }
  }
  for (auto& k : BuiltInKeySequences()) Term.Keys.push_back(std::move(k));
  return Term.Keys;
}

int ScreenPollFd() { return !Term.Pending.empty() && !Term.ScreenGone ? ScreenFd() : -1; }

int PollFeedingScreen(struct pollfd* fds, nfds_t n, int timeoutMs) {
  const uint64_t until = timeoutMs < 0 ? 0 : MonotonicMs() + static_cast<uint64_t>(timeoutMs);
  for (;;) {
    const int screen = ScreenPollFd();
    if (screen < 0) {
      const uint64_t now = MonotonicMs();
      return ::poll(fds, n, timeoutMs < 0 ? -1 : static_cast<int>(until > now ? until - now : 0));
    }
    std::array<struct pollfd, 8> all{};
    if (n >= all.size()) return ::poll(fds, n, timeoutMs);
    for (nfds_t i = 0; i < n; ++i) all[i] = fds[i];
    all[n] = {screen, POLLOUT, 0};
    const uint64_t now = MonotonicMs();
    const int r = ::poll(all.data(), n + 1, timeoutMs < 0 ? -1 : static_cast<int>(until > now ? until - now : 0));
    for (nfds_t i = 0; i < n; ++i) fds[i].revents = all[i].revents;
    if (r <= 0 || all[n].revents == 0) return r;
    ConsoleRefresh();  // the terminal takes more: the rest, then the picture as it is now
    if (r > 1) return r - 1;
    if (timeoutMs >= 0 && MonotonicMs() >= until) return 0;
  }
}

void EmergencyRestoreTerminal() noexcept {
  if (Term.Drawing && emergencyLength > 0) {
    const size_t n = emergencyLength;
    emergencyLength = 0;
    [[maybe_unused]] const ssize_t w = ::write(emergencyFd, emergencyText, n);
  }
  if (Term.RawMode && Term.SavedModesValid) {
    ::tcsetattr(0, TCSANOW, &Term.SavedModes);
    Term.RawMode = false;
  }
}

}  // namespace posix

}  // namespace platform
