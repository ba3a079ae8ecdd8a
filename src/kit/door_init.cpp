// kit/door_init.cpp: DoorInit, ReadDoorConfig and DoorExitHandler.
#include "kit/door_init.h"

#include <string>
#include <string_view>

#include "kit/caller_charset.h"
#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/drop_files.h"
#include "kit/multitasker.h"
#include "kit/serial_port.h"
#include "kit/status_line.h"
#include "kit/terminal_output.h"
#include "kit/text_file.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/line_setting.h"
#include "platform/process.h"

namespace kit {

bool ConfigLoaded = false;

namespace {

// The closing notice: an indented line in three colours, then a line in
// yellow. The first line's three texts appear only when the configuration
// was read.
constexpr std::string_view kNoticeIndent = "           ";
constexpr std::string_view kNoticeFirst = "Thanks for playing ";
constexpr std::string_view kNoticeSecond = "RopeQuest";
constexpr std::string_view kNoticeThird = "!  Returning you to the BBS...";
constexpr std::string_view kNoticeLine = "           The RopeQuest door has closed.  Come back soon!";

// A start-up message on the local console: "■ " and a line end around it.
void ConsoleMessage(std::string_view text) {
  platform::WriteText("\xFE ");
  platform::WriteText(text);
  platform::WriteText("\r\n");
}

// A start-up error: two BELs and the message, then the end of the program.
[[noreturn]] void StartupError(std::string_view text) {
  platform::WriteText("\a\a");
  ConsoleMessage(text);
  platform::Halt(0);
}

bool LocalLogonRequested() {
  return platform::ParamCount() >= 2 && KitUpperCase(platform::ParamStr(2)) == "/L";
}

void LocalLogon() {
  ConsoleMessage("Local Logon");
  do {
    platform::WriteText("\xFE Please enter your name: ");
    DoorInfo.UserName = CutText(platform::ReadConsoleLine(static_cast<int>(kMaxText)));
  } while (DoorInfo.UserName.empty());
}

// The BBS type keywords in the order they are tested, with their readers.
struct BbsType {
  std::string_view keyword;
  void (*reader)();
};
constexpr BbsType kBbsTypes[] = {
    {"GAP", ReadDoorSys},     {"PCB", ReadPcboardSys},  {"SF", ReadSfdoorsDat},  {"RBBS", ReadDorinfoDef},
    {"WC", ReadCallinfoBbs},  {"TRIBBS", ReadTribbsSys}, {"WWIV", ReadChainTxt},  {"DOOR32", ReadDoor32Sys},
};

// The rate counted for a caller on a host's pty (see CallerOnHostPty).
constexpr int32_t kHostPtyRate = 115200;

// A DOOR32.SYS that says local (comm type 0) is written by a host whose
// caller is on a pty the host started the door on (Synchronet's Standard
// I/O): the door then leads the session of that terminal, which a sysop's
// own terminal never is. A line named in the environment is the caller's
// instead, and the caller there is local as the file says.
bool CallerOnHostPty(const BbsType& type) {
  return type.reader == ReadDoor32Sys && DoorInfo.BaudRate == 0 && platform::LeadsOwnTerminal() &&
         platform::CallerPresumedOnStdio();
}

// Settings a host gives one start of the door in its environment.
constexpr char kDropPathVariable[] = "ROPEQUEST_DROP_PATH";    // the drop directory, over line 2
constexpr char kPlayerNameVariable[] = "ROPEQUEST_PLAYER_NAME";  // "real" (default) or "alias"

// Whether players are found by the drop file's alias instead of the real
// name: on hosts where users type any real name they like, two of them may
// share one. An unknown value is a start-up error rather than a guess.
bool PlayersByAlias() {
  const std::string value = KitUpperCase(platform::GetEnv(kPlayerNameVariable));
  if (value.empty() || value == "REAL") return false;
  if (value == "ALIAS") return true;
  StartupError("ERROR: Unknown player name '" + platform::GetEnv(kPlayerNameVariable) + "' in " +
               kPlayerNameVariable + "!");
}

// The nonstandard interrupt line of the second argument; a text that is not
// a number counts as 0.
void ReadIrqArgument() {
  if (platform::ParamCount() < 2) return;
  int32_t irq = 0;
  if (ParseInteger(platform::ParamStr(2), irq) != 0) irq = 0;
  if (irq < 0 || irq > 15) StartupError("ERROR: Invalid Nonstandard IRQ!");
  DoorInfo.IrqOverride = static_cast<int16_t>(irq);
}

void WriteClosingNotice() {
  DoorSetColor(kLightGreen, kBlack);
  DoorWrite(kNoticeIndent);
  if (ConfigLoaded) {
    DoorSetColor(kLightBlue, kBlack);
    DoorWrite(kNoticeFirst);
    DoorSetColor(kLightRed, Blinking(kBlack));
    DoorWrite(kNoticeSecond);
    DoorSetColor(kLightGreen, kBlack);
    DoorWriteLn(kNoticeThird);
  } else {
    DoorWriteLn("");
  }
  DoorSetColor(kYellow, kBlack);
  DoorWriteLn(kNoticeLine);
  DoorSetColor(kLightGray, kBlack);
  platform::Delay(2000);
}

}  // namespace

void ReadDoorConfig() {
  if (platform::ParamCount() < 1) StartupError("ERROR: Config file name not specified on command line!");
  ConfigLoaded = true;
  const std::string name = platform::ParamStr(1);

  std::string bytes;
  if (platform::ReadWholeFile(name, bytes) != platform::kDosOk) {
    ConfigLoaded = false;
    StartupError("ERROR: Unable to open file '" + name + "'!");
  }
  TextFile file(std::move(bytes));
  const std::string bbsType = file.ReadLine();
  DoorInfo.DropPath = file.ReadLine();
  // One configuration serves every node: the host names this start's drop
  // directory, which it keeps per node.
  if (const std::string dropPath = platform::GetEnv(kDropPathVariable); !dropPath.empty())
    DoorInfo.DropPath = CutText(dropPath);
  DoorInfo.BbsName = file.ReadLine();
  DoorInfo.SysopName = file.ReadLine();
  int32_t lockedBaud = 0;
  if (!file.ReadNumber(lockedBaud)) {
    ConfigLoaded = false;
    StartupError("Error in configuration file '" + name + "'!");
  }
  DoorInfo.LockedBaud = lockedBaud;

  if (LocalLogonRequested()) {
    // No drop file: the caller is the sysop at the keyboard, with the
    // initial values of a local run.
    LocalLogon();
    return;
  }

  if (DoorInfo.DropPath.empty() || DoorInfo.DropPath.back() != '\\') DoorInfo.DropPath = CutText(DoorInfo.DropPath + '\\');

  const std::string upperType = KitUpperCase(bbsType);
  const BbsType* match = nullptr;
  for (const BbsType& type : kBbsTypes)
    if (upperType == type.keyword) {
      match = &type;
      break;
    }
  if (match == nullptr) {
    ConfigLoaded = false;
    StartupError("Error in configuration--invalid BBS type '" + upperType + "'!");
  }
  const bool byAlias = PlayersByAlias();
  match->reader();
  if (CallerOnHostPty(*match)) {
    // A remote caller on standard input and output (COM1's default line).
    DoorInfo.BaudRate = kHostPtyRate;
    DoorInfo.ComPort = 1;
  }
  // Formats without an alias have copied the name into it; a file that
  // leaves the alias empty keeps the real name.
  if (byAlias && !DoorInfo.UserAlias.empty()) DoorInfo.UserName = DoorInfo.UserAlias;

  if (DoorInfo.LockedBaud != 0) ConsoleMessage("Serial port locked at: " + std::to_string(DoorInfo.LockedBaud));
}

void DoorInit() {
  MultitaskerKind = DetectMultitasker();
  ConfigLoaded = false;
  platform::SetExitProc(DoorExitHandler);
  // Until the caller's line is open, a start that is not a local logon has
  // its caller on standard input and output unless the environment names
  // another line: start-up messages then reach the host's log and the
  // caller as plain lines, and the terminal there is not taken for the
  // sysop's.
  platform::SetLocalScreenHeadless(!LocalLogonRequested() && platform::CallerPresumedOnStdio());
  // First, so that the start-up messages reach a UTF-8 caller in UTF-8.
  std::string charset;
  if (!ReadCallerCharset(charset)) StartupError("ERROR: Unknown character set '" + charset + "' in ROPEQUEST_CHARSET!");
  // The local screen is the platform's colour cell buffer: VideoSegment
  // keeps its colour value.
  ReadDoorConfig();

  const std::string& name = DoorInfo.UserName;
  DoorInfo.FirstName = name.substr(0, name.find(' '));

  ReadIrqArgument();

  if (DoorInfo.BaudRate != 0) {
    ComOpen(DoorInfo.ComPort);
    ComStopIfLineMissing();
  } else {
    // A local caller sits at the door's own terminal and nothing is ever
    // sent on a line: none is opened, so that standard input and output (the
    // default line) stay the caller's screen and keyboard.
    platform::SetLocalScreenHeadless(false);
  }
  ComSetParams(DoorInfo.LockedBaud != 0 ? DoorInfo.LockedBaud : DoorInfo.BaudRate, 8, 0, 1);

  const platform::TimeOfDay now = platform::GetTime();
  DoorStartTime = {now.Hour, now.Minute, now.Second};

  // The door's screen: rows 1-23 for the door, 24-25 for the status line.
  platform::ConsoleStartScreen();
  platform::SetTextAttr(Attribute(kLightGray, kBlack));
  platform::Window(1, 1, 80, 25);
  platform::ClrScr();
  platform::Window(1, 1, 80, 23);
  UpdateStatusLine(true);
  // Before the first screen: the auto setting asks the caller's terminal.
  DetectCallerCharset();
}

void DoorExitHandler() {
  // A caller who hung up gets no notice and the door no pause. A start-up
  // that ended before the caller's line was opened still shows the notice
  // on the local screen.
  const bool callerGone = platform::HangupSignalled() || (DoorInfo.BaudRate != 0 && SerialPort.PortOpen && !ComCarrier());
  if (!callerGone) WriteClosingNotice();
  DoorSetColor(kLightGray, kBlack);
  ComClose();
  platform::SetTextAttr(Attribute(kLightGray, kBlack));
  platform::Window(1, 24, 80, 25);
  platform::ClrScr();
  platform::SetExitProc(nullptr);
}

}  // namespace kit
