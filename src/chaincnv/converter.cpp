// chaincnv/converter.cpp: the CHAIN.TXT to DOOR.SYS conversion.
//
// Where CHAIN.TXT has no DOOR.SYS field, Door.Sys gets a fixed value or the
// current date or time; numbers are kept as signed 16-bit values, as the
// converter always did, so an out-of-range seconds count wraps.
#include "chaincnv/converter.h"

#include <array>
#include <cstdint>
#include <string>

#include "kit/ansi_codes.h"
#include "kit/text_file.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/format.h"
#include "support/version.h"

namespace chaincnv {

ChainFieldsRecord ChainFields;
DoorSysFieldsRecord DoorSysFields;

namespace {

const char* const kChainName = "Chain.Txt";
const char* const kDoorSysName = "Door.Sys";
const std::string kMark = "\xF0 ";  // the "≡ " in front of every message

using kit::kCyan, kit::kLightBlue, kit::kLightCyan, kit::kLightGray, kit::kRed, kit::kWhite;

// The console's text colour: the foreground changes, the background stays.
void TextColor(int16_t color) {
  platform::SetTextAttr(static_cast<uint8_t>((platform::GetTextAttr() & 0x70) | (color & 0x8F)));
}

void Say(int16_t color, std::string_view text) {
  TextColor(color);
  platform::WriteText(text);
}

// "≡ " in red, the text in light blue, then back to light gray.
void SayStep(std::string_view text) {
  Say(kRed, kMark);
  Say(kLightBlue, text);
  platform::WriteText("\r\n");
  TextColor(kLightGray);
}

// A number as the converter keeps it: the low 16 bits, signed.
int16_t Wrap16(int32_t n) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(n))); }

std::string WithoutMinus(std::string text) {
  if (!text.empty() && text.front() == '-') text.erase(0, 1);
  return text;
}

// DOOR.SYS line 14: the sysop's setting, or the placeholder. A line end in
// the setting would shift every later line, so the value stops there.
std::string LogonSecret() {
  std::string secret = platform::GetEnv(kLogonSecretVariable);
  if (const auto end = secret.find_first_of("\r\n\x1A"); end != std::string::npos) secret.resize(end);
  if (secret.size() > 255) secret.resize(255);
  return secret.empty() ? kDefaultLogonSecret : secret;
}

}  // namespace

std::string NowTimeStr() {
  const platform::TimeOfDay now = platform::GetTime();
  return support::TwoDigits(support::NumToStr(now.Hour)) + ":" + support::TwoDigits(support::NumToStr(now.Minute)) +
         ":" + support::TwoDigits(support::NumToStr(now.Second));
}

void ReadChainFile() {
  ChainFields = {};
  platform::File file;
  if (file.Open(kChainName, platform::FileMode::Read) != platform::kDosOk) {
    platform::WriteText("\a\a\a\a\a\r\n");
    platform::WriteText(kMark + "Chain.Txt not found!\r\n");
    platform::Delay(2500);
    return;
  }
  SayStep("Reading Chain.Txt");
  // Read errors are not reported: what could be read is used.
  std::string bytes;
  file.ReadToEnd(bytes);
  file.Close();
  kit::TextFile text(std::move(bytes));
  for (std::string& line : ChainFields.Lines) line = text.ReadLine();
}

void BuildDoorSysFields() {
  ReadChainFile();
  ChainFieldsRecord& chain = ChainFields;
  // WWIV's rate of a local caller.
  if (chain.Line(20) == "KB") chain.Line(20) = "0";
  // The port: COM0: for a local caller, COMn: for a port number 1-10.
  if (chain.Line(20) == "0") {
    chain.Line(21) = "COM0:";
  } else {
    for (int port = 1; port <= 10; ++port) {
      if (chain.Line(21) == support::NumToStr(port)) {
        chain.Line(21) = "COM" + chain.Line(21) + ":";
        break;
      }
    }
  }
  chain.Line(32) = "1";  // node number
  if (chain.Line(15) == "0") {  // not a remote caller
    chain.Line(20) = "0";
    chain.Line(21) = "COM0:";
  }
  chain.Line(8) = support::TodayStr();

  DoorSysFieldsRecord& out = DoorSysFields;
  // StrToNum stops at the first character that is not part of a number, so
  // WWIV's "2700.000" gives 2700 seconds.
  const int16_t seconds = Wrap16(support::StrToNum(chain.Line(16)));
  out.SecondsLeft = WithoutMinus(support::NumToStr(seconds));
  out.MinutesLeft = WithoutMinus(support::NumToStr(static_cast<int16_t>(seconds / 60)));
  out.Graphics = chain.Line(14) == "1" ? "GR" : "NG";
  out.LogonSecret = LogonSecret();
  out.ExpirationDate = support::TodayStr();
  out.BirthDate = support::TodayStr();
  out.EventTime = NowTimeStr();
  out.NewFilesScanDate = support::TodayStr();
  out.CallTime = NowTimeStr();
  out.LastCallTime = NowTimeStr();

  WriteDoorSysFile();
}

std::array<std::string, kDoorSysLines> DoorSysLines() {
  ChainFieldsRecord& chain = ChainFields;
  const DoorSysFieldsRecord& f = DoorSysFields;
  return {
      chain.Line(21),                               // 1 serial port
      chain.Line(20),                               // 2 connection rate
      chain.Line(30),                               // 3 parity / data bits
      chain.Line(32),                               // 4 node number
      chain.Line(31),                               // 5 port rate
      "Y",                                          // 6 screen display
      "N",                                          // 7 printer
      "N",                                          // 8 page bell
      "N",                                          // 9 caller alarm
      chain.Line(2),                                // 10 full name: WWIV's alias
      "Somewhere, USA",                             // 11 calling from
      "555 555-5555",                               // 12 home phone
      "555 555-5555",                               // 13 data phone
      f.LogonSecret,                                // 14 log-on secret
      chain.Line(11),                               // 15 security level
      "1",                                          // 16 times on
      chain.Line(8),                                // 17 last date called: today
      f.SecondsLeft,                                // 18
      f.MinutesLeft,                                // 19
      f.Graphics,                                   // 20
      chain.Line(10),                               // 21 page length
      "N",                                          // 22 expert mode
      "1,2,3,4,5",                                  // 23 conferences
      "5",                                          // 24 conference exited from
      f.ExpirationDate,                             // 25
      chain.Line(1),                                // 26 user record number
      "Z",                                          // 27 default protocol
      chain.Line(27),                               // 28 total uploads
      chain.Line(29),                               // 29 total downloads
      "10",                                         // 30 daily download total
      "10",                                         // 31 daily download limit
      f.BirthDate,                                  // 32
      chain.Line(18),                               // 33 main directory
      chain.Line(17),                               // 34 general directory
      chain.Line(23),                               // 35 sysop name
      chain.Line(2),                                // 36 alias
      f.EventTime,                                  // 37
      "N",                                          // 38 error-correcting connection
      "N",                                          // 39 ANSI in a non-graphics mode
      "Y",                                          // 40 record locking
      "14",                                         // 41 default colour
      "10",                                         // 42 time credits
      f.NewFilesScanDate,                           // 43
      f.CallTime,                                   // 44
      f.LastCallTime,                               // 45
      "10",                                         // 46 daily file limit
      "1",                                          // 47 files downloaded today
      chain.Line(26),                               // 48 total uploaded
      chain.Line(28),                               // 49 total downloaded
      "Lanternly's CHAINCNV " + std::string(support::kVersionText) + " is the BEST!!",  // 50 comment
      "1",                                          // 51 doors opened
      "10",                                         // 52 messages left
  };
}

void WriteDoorSysFile() {
  // Any old Door.Sys goes first; failing that, the program stops here.
  {
    platform::File old;
    if (const int rc = old.Create(kDoorSysName); rc != platform::kDosOk) platform::RunError(rc);
    if (const int rc = old.Close(); rc != platform::kDosOk) platform::RunError(rc);
    if (const int rc = platform::EraseFile(kDoorSysName); rc != platform::kDosOk) platform::RunError(rc);
  }
  SayStep("Writing Door.Sys");
  platform::File file;
  if (const int rc = file.Create(kDoorSysName); rc != platform::kDosOk) platform::RunError(rc);
  std::string text;
  for (const std::string& line : DoorSysLines()) text += line + "\r\n";
  // Write errors are not reported.
  file.WriteAll(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  file.Close();
}

void ShowConverterBanner() {
  platform::WriteText("\r\n");
  Say(kRed, kMark);
  Say(kCyan, "Lanternly's CHAINCNV");
  Say(kLightCyan, " " + std::string(support::kVersionText));
  platform::WriteText("\r\n");
  Say(kRed, kMark);
  Say(kCyan, "Rebuilt for Linux BBSes by the RopeQuest crew; free to share");
  platform::WriteText("\r\n");
  Say(kRed, kMark);
  Say(kCyan, "Compiled ");
  Say(kWhite, ": ");
  Say(kLightCyan, "12/05/93");
  platform::WriteText("\r\n");
}

void RunConverter() {
  BuildDoorSysFields();
  ShowConverterBanner();
}

}  // namespace chaincnv
