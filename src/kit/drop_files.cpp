// kit/drop_files.cpp: the drop-file readers.
//
// Every text reader walks its file line by line in the order of the format,
// assigning each field as soon as it is read. The first number field that
// does not hold a number stops all further reading (the fields read before it
// stay set); the failure is reported once, after the last line, with the
// reader's cannot-read message. A rate field holding a word is the one
// exception: it waits for the port field (see DropReader::Rate).
#include "kit/drop_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/door_info.h"
#include "kit/text_file.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/serial_line.h"

namespace kit {

namespace {

const std::string kBox = "\xFE ";  // the "■ " every start-up message begins with

// Two BELs, the message and a line end on the local console; then the end.
[[noreturn]] void DropFileError(const std::string& message) {
  platform::WriteText("\a\a");
  platform::WriteText(message);
  platform::WriteText("\r\n");
  platform::Halt(0);
}

[[noreturn]] void Stop(DropFailure failure, std::string_view upperName) {
  DropFileError(DropFileMessage(failure, upperName));
}

int16_t Low16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value))); }

// Minutes left as a drop file gives them. More than a day counts as one day:
// some hosts write seconds where minutes belong (WWIV 5's PCBOARD.SYS), and
// no visit lasts longer than a day. Up to a day the number is kept as it is
// (its low 16 bits, as every 16-bit field).
int16_t DayMinutes(int32_t minutes) { return minutes > kMaxDropMinutes ? kMaxDropMinutes : Low16(minutes); }

// A text field that is a name. A NUL byte ends it (hosts that write C
// strings pad with NULs), and so do trailing blanks.
std::string NameField(std::string_view text) {
  std::string name(text.substr(0, text.find('\0')));
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// A text drop file being read. After the first failed read every later read
// does nothing and leaves its field as it was.
class DropReader {
 public:
  explicit DropReader(std::string bytes) : file_(std::move(bytes)) {}

  void Fail() { ok_ = false; }
  bool Ok() const { return ok_; }

  // Skips lines that the format does not use.
  void Skip(int lines = 1) {
    for (int i = 0; i < lines && ok_; ++i) file_.ReadLine();
  }
  // A whole line as text (at most 255 characters kept).
  bool Text(std::string& field) {
    if (!ok_) return false;
    field = file_.ReadLine();
    return true;
  }
  // A number field; false (and the reading stops) when it holds no number.
  bool Number(int32_t& field) {
    if (!ok_) return false;
    int32_t value = 0;
    if (!file_.ReadNumber(value)) {
      ok_ = false;
      return false;
    }
    field = value;
    return true;
  }
  // A number field kept in 16 bits: the low 16 bits of the number read.
  bool Number16(int16_t& field) {
    int32_t value = 0;
    if (!Number(value)) return false;
    field = Low16(value);
    return true;
  }
  // A minutes-left field: more than a day counts as one day.
  bool Minutes(int16_t& field) {
    int32_t value = 0;
    if (!Number(value)) return false;
    field = DayMinutes(value);
    return true;
  }
  // A line holding a name (see NameField).
  bool Name(std::string& field) {
    if (!ok_) return false;
    field = NameField(file_.ReadLine());
    return true;
  }
  // A rate field. A word that is not a number (a host that writes its kind
  // of connection there, "Telnet") is no read failure yet: it leaves
  // wordRate set, and SettleRate decides once the port is known.
  bool Rate(int32_t& field, bool& wordRate) {
    wordRate = false;
    if (!ok_) return false;
    const std::string word = file_.ReadWord();
    int32_t value = 0;  // the end of the file reads as 0
    if (!word.empty() && ParseInteger(word, value) != 0) {
      wordRate = true;
      return true;
    }
    field = value;
    return true;
  }
  // A rate that was a word: with a port named the caller is remote at
  // kUnknownRemoteRate; without one the file cannot be read.
  void SettleRate(bool wordRate, int16_t port, int32_t& field) {
    if (!ok_ || !wordRate) return;
    if (port > 0)
      field = kUnknownRemoteRate;
    else
      ok_ = false;
  }
  // The raw word of a number field, for fields with their own number rules.
  bool Word(std::string& word) {
    if (!ok_) return false;
    word = file_.ReadWord();
    return true;
  }

 private:
  TextFile file_;
  bool ok_ = true;
};

// How every text drop file is loaded: the existence test, then opening and
// reading the whole file. existName and openName are the spellings the reader uses
// for the two steps; upperName is the name shown in messages.
std::string LoadTextDropFile(std::string_view existName, std::string_view openName, std::string_view upperName,
                             bool& readOk) {
  const std::string dropPath = DoorInfo.DropPath;
  if (!DropFileExists(dropPath + std::string(existName))) Stop(DropFailure::NotFound, upperName);
  platform::File file;
  if (file.Open(dropPath + std::string(openName), platform::FileMode::Read) != platform::kDosOk)
    Stop(DropFailure::CannotOpen, upperName);
  std::string bytes;
  readOk = true;
  if (file.ReadToEnd(bytes) != platform::kDosOk) {
    // A disk error: nothing of the file is taken.
    readOk = false;
    bytes.clear();
  }
  if (file.Close() != platform::kDosOk) readOk = false;
  return bytes;
}

// A field is "exactly" a fixed word: same length, same letter case.
bool Is(const std::string& line, std::string_view word) { return line == word; }

// The first count lines of a text drop file (fewer when it is shorter), for
// the readers that tell a file's shape before reading it.
std::vector<std::string> LeadingLines(const std::string& bytes, size_t count) {
  TextFile file(bytes);
  std::vector<std::string> lines;
  while (lines.size() < count && !file.AtEnd()) lines.push_back(file.ReadLine());
  return lines;
}

// Icy Board writes DOOR.SYS without line 5 (the locked rate): 51 lines, each
// one after line 4 a line early. Such a file is known by its line 19, where
// the minutes belong: it holds line 20's graphics word, GR or NG. No file in
// the full layout has a word there (its minutes would not read as a number).
bool DoorSysLacksLine5(const std::string& bytes) {
  const std::vector<std::string> lines = LeadingLines(bytes, 19);
  return lines.size() == 19 && (Is(lines[18], "GR") || Is(lines[18], "NG"));
}

bool IsTrueOrFalse(const std::string& line) { return Is(line, "TRUE") || Is(line, "FALSE"); }

// Telegard writes SFDOORS.DAT without the rate line (line 5 of the full
// layout): 19 lines, the port on line 5 and the rate last, on line 19. Such
// a file is known by its shape: line 9 holds the graphics word (TRUE or
// FALSE) that the full layout has on line 10, and line 10 holds neither
// (there it is the security level).
bool SfdoorsLacksRateLine(const std::string& bytes) {
  const std::vector<std::string> lines = LeadingLines(bytes, 10);
  return lines.size() == 10 && IsTrueOrFalse(lines[8]) && !IsTrueOrFalse(lines[9]);
}

}  // namespace

std::string DropFileMessage(DropFailure failure, std::string_view upperName) {
  const std::string path = KitUpperCase(DoorInfo.DropPath) + std::string(upperName);
  switch (failure) {
    case DropFailure::NotFound:
      return kBox + "ERROR: " + path + " not found!";
    case DropFailure::CannotOpen:
      return kBox + "ERROR opening file:  " + path + "!";
    case DropFailure::CannotRead:
      // DOOR.SYS words it its own way; it and the DORINFO files end without "!".
      if (upperName == "DOOR.SYS") return kBox + "ERROR: Could not read from file: " + path;
      if (upperName.substr(0, 7) == "DORINFO") return kBox + "ERROR reading from file: " + path;
      return kBox + "ERROR reading from file: " + path + "!";
  }
  return {};
}

bool DropFileExists(std::string_view fileName) {
  if (fileName.empty()) return false;
  platform::File file;
  if (file.Open(fileName, platform::FileMode::ReadWrite) != platform::kDosOk) return false;
  file.Close();
  return true;
}

std::string KitUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return upper;
}

void TrimSpaces(std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(0, first);
  text.erase(text.find_last_not_of(' ') + 1);
}

int16_t PortFromText(std::string_view text) {
  if (text.size() < 4) return 0;
  const char digit = text[3];
  return digit >= '0' && digit <= '9' ? static_cast<int16_t>(digit - '0') : 0;
}

bool ParseSecondsText(std::string_view text, int32_t& seconds) {
  seconds = 0;
  if (text.empty()) return false;
  if (ParseInteger(text, seconds) == 0) return true;
  // WWIV writes the seconds left with a fraction ("2700.000"): take the
  // whole-number part when everything after the point is digits.
  const auto point = text.find('.');
  if (point == std::string_view::npos) return false;
  const std::string_view whole = text.substr(0, point);
  for (const char ch : text.substr(point + 1))
    if (ch < '0' || ch > '9') return false;
  if (whole.empty() || whole.back() < '0' || whole.back() > '9' || whole.find('$') != std::string_view::npos)
    return false;
  return ParseInteger(whole, seconds) == 0;
}

// The line numbers are those of the full layout; a file that lacks line 5
// has every later line one early, and fields past a file's end (a DOOR.SYS
// of 20 or 31 lines) keep their values.
void ReadDoorSys() {
  bool readOk = true;
  std::string bytes = LoadTextDropFile("door.sys", "door.sys", "DOOR.SYS", readOk);
  const bool lacksLine5 = DoorSysLacksLine5(bytes);
  DropReader in(std::move(bytes));
  if (!readOk) in.Fail();
  std::string line;
  if (in.Text(line)) DoorInfo.ComPort = PortFromText(line);  // 1
  if (in.Ok()) {
    if (DoorInfo.ComPort != 0) {
      bool wordRate = false;
      in.Rate(DoorInfo.BaudRate, wordRate);  // 2
      in.SettleRate(wordRate, DoorInfo.ComPort, DoorInfo.BaudRate);
    } else {
      in.Skip();
      DoorInfo.BaudRate = 0;
    }
  }
  in.Skip();                            // 3
  in.Number16(DoorInfo.NodeNumber);     // 4
  in.Skip(lacksLine5 ? 4 : 5);          // 5-9
  in.Name(DoorInfo.UserName);                    // 10
  if (in.Text(line)) DoorInfo.UserCity = line;   // 11
  if (in.Text(line)) DoorInfo.UserPhone = line;  // 12
  in.Skip(2);                                    // 13-14
  in.Number16(DoorInfo.SecurityLevel);           // 15
  in.Skip(3);                                    // 16-18
  in.Minutes(DoorInfo.MinutesAllowed);           // 19
  if (in.Text(line)) DoorInfo.AnsiEnabled = Is(line, "GR");  // 20
  in.Skip(15);                                               // 21-35
  in.Name(DoorInfo.UserAlias);                               // 36
  in.Skip();                                                 // 37
  if (in.Text(line) && Is(line, "Y")) DoorInfo.ErrorCorrecting = true;  // 38
  if (!in.Ok()) Stop(DropFailure::CannotRead, "DOOR.SYS");
}

void ReadDorinfoDef() {
  const std::string name = DorinfoFileName();
  bool readOk = true;
  DropReader in(LoadTextDropFile(name, name, name, readOk));
  if (!readOk) in.Fail();
  std::string line;
  in.Skip(3);                                                    // 1-3
  if (in.Text(line)) DoorInfo.ComPort = PortFromText(line);      // 4
  bool wordRate = false;
  in.Rate(DoorInfo.BaudRate, wordRate);                          // 5
  in.SettleRate(wordRate, DoorInfo.ComPort, DoorInfo.BaudRate);
  in.Skip();                                                     // 6
  std::string firstName;
  if (in.Name(firstName)) DoorInfo.UserName = firstName;         // 7
  if (in.Name(line)) {                                           // 8
    DoorInfo.UserName = NameField(CutText(firstName + " " + line));  // no blank after a lone first name
    DoorInfo.UserAlias = DoorInfo.UserName;
  }
  if (in.Text(line)) DoorInfo.UserCity = line;                   // 9
  if (in.Text(line)) DoorInfo.AnsiEnabled = DorinfoGraphicsAnsi(line);  // 10
  in.Number16(DoorInfo.SecurityLevel);                                  // 11
  in.Minutes(DoorInfo.MinutesAllowed);                                  // 12
  if (!in.Ok()) Stop(DropFailure::CannotRead, name);
}

std::string DorinfoFileName() {
  const std::string& dropPath = DoorInfo.DropPath;
  if (DropFileExists(dropPath + "dorinfo1.def")) return "DORINFO1.DEF";
  std::vector<std::string> others;
  for (const std::string& found : platform::FindFileNames(dropPath + "dorinfo*.def")) {
    const std::string upper = KitUpperCase(found);
    const std::string node = upper.substr(7, upper.size() - 11);  // between DORINFO and .DEF
    const bool nodeName = !node.empty() && node != "1" &&
                          std::all_of(node.begin(), node.end(), [](char ch) {
                            return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z');
                          });
    if (nodeName) others.push_back(upper);
  }
  return others.size() == 1 ? others.front() : "DORINFO1.DEF";
}

bool DorinfoGraphicsAnsi(const std::string& line) {
  std::string value = line;
  TrimSpaces(value);
  int32_t graphics = 0;
  return ParseInteger(value, graphics) == 0 && !value.empty() && graphics != 0;
}

void ReadDoor32Sys() {
  bool readOk = true;
  DropReader in(LoadTextDropFile("door32.sys", "door32.sys", "DOOR32.SYS", readOk));
  if (!readOk) in.Fail();
  int32_t commType = 0;
  if (in.Number(commType)) DoorInfo.ComPort = commType == 0 ? 0 : 1;  // 1: 0 local, 1 serial, 2 telnet
  int32_t handle = -1;
  // 2: the line's descriptor; the caller's line when the door inherited it.
  if (in.Number(handle)) platform::SerialLineOfferDescriptor(commType != 0 && handle >= 0 ? handle : -1, commType == 2);
  int32_t rate = 0;
  if (in.Number(rate)) {  // 3
    // A remote caller whose host writes no rate is still remote (a rate of
    // 0 means a local run to the rest of the door).
    DoorInfo.BaudRate = commType == 0 ? 0 : (rate > 0 ? rate : kDoor32UnknownRate);
  }
  in.Skip(2);  // 4-5: the BBS's name and version, the caller's record number
  std::string line;
  in.Name(DoorInfo.UserName);                    // 6
  in.Name(DoorInfo.UserAlias);                   // 7
  in.Number16(DoorInfo.SecurityLevel);           // 8
  in.Minutes(DoorInfo.MinutesAllowed);           // 9
  int32_t emulation = 0;
  if (in.Number(emulation)) DoorInfo.AnsiEnabled = emulation >= 1;  // 10: 0 none, 1 ANSI, 2 and above more
  in.Number16(DoorInfo.NodeNumber);                                 // 11
  if (!in.Ok()) Stop(DropFailure::CannotRead, "DOOR32.SYS");
}

void ReadCallinfoBbs() {
  bool readOk = true;
  DropReader in(LoadTextDropFile("callinfo.bbs", "callinfo.bbs", "CALLINFO.BBS", readOk));
  if (!readOk) in.Fail();
  std::string line;
  if (in.Name(line)) {  // 1
    DoorInfo.UserName = line;
    DoorInfo.UserAlias = line;
  }
  // A code beyond the table (Synchronet writes 6 for 38400 and 7 for faster
  // lines) names a remote caller when line 29 names a port.
  bool beyondTable = false;
  if (in.Text(line)) {  // 2: a rate code; anything that is not a number is code 0
    int32_t code = 0;
    if (ParseInteger(line, code) != 0) code = 0;
    beyondTable = code > 5;
    switch (code) {
      case 0: DoorInfo.BaudRate = 2400; break;
      case 1: DoorInfo.BaudRate = 300; break;
      case 2: DoorInfo.BaudRate = 1200; break;
      case 3: DoorInfo.BaudRate = 9600; break;
      case 4: DoorInfo.BaudRate = 19200; break;
      case 5: DoorInfo.BaudRate = 0; break;
      default: break;
    }
  }
  if (in.Text(line)) DoorInfo.UserCity = line;                  // 3
  in.Number16(DoorInfo.SecurityLevel);                          // 4
  in.Minutes(DoorInfo.MinutesAllowed);                          // 5
  if (in.Text(line)) DoorInfo.AnsiEnabled = Is(line, "COLOR");  // 6
  in.Skip(10);                                                  // 7-16
  if (in.Text(line)) DoorInfo.UserPhone = line;                 // 17
  in.Skip(11);                                                  // 18-28
  if (in.Text(line)) {                                          // 29
    DoorInfo.ComPort = PortFromText(line);
    if (beyondTable && DoorInfo.ComPort > 0 && DoorInfo.BaudRate == 0) DoorInfo.BaudRate = kUnknownRemoteRate;
  }
  in.Skip(3);                                                   // 30-32
  if (in.Text(line) && !Is(line, "Normal Connection")) DoorInfo.ErrorCorrecting = true;  // 33
  in.Skip();                                                                            // 34
  in.Number16(DoorInfo.NodeNumber);                                                     // 35
  if (!in.Ok()) Stop(DropFailure::CannotRead, "CALLINFO.BBS");
}

// The line numbers are those of the full layout; the file without the rate
// line (Telegard's) is read field for field in its own order.
void ReadSfdoorsDat() {
  bool readOk = true;
  std::string bytes = LoadTextDropFile("sfdoors.dat", "sfdoors.dat", "SFDOORS.DAT", readOk);
  const bool lacksRateLine = SfdoorsLacksRateLine(bytes);
  DropReader in(std::move(bytes));
  if (!readOk) in.Fail();
  std::string line;
  in.Skip();            // 1
  if (in.Name(line)) {  // 2
    DoorInfo.UserName = line;
    DoorInfo.UserAlias = line;
  }
  in.Skip(2);  // 3-4
  bool wordRate = false;
  if (lacksRateLine) {  // Telegard's own line numbers
    in.Number16(DoorInfo.ComPort);                               // 5
    in.Minutes(DoorInfo.MinutesAllowed);                         // 6
    in.Skip(2);                                                  // 7-8
    if (in.Text(line)) DoorInfo.AnsiEnabled = Is(line, "TRUE");  // 9
    in.Number16(DoorInfo.SecurityLevel);                         // 10
    in.Skip(8);                                                  // 11-18
    in.Rate(DoorInfo.BaudRate, wordRate);                        // 19: the rate, 0 for a local caller
    in.SettleRate(wordRate, DoorInfo.ComPort, DoorInfo.BaudRate);
    if (!in.Ok()) Stop(DropFailure::CannotRead, "SFDOORS.DAT");
    return;
  }
  in.Rate(DoorInfo.BaudRate, wordRate);                        // 5
  in.Number16(DoorInfo.ComPort);                               // 6
  in.SettleRate(wordRate, DoorInfo.ComPort, DoorInfo.BaudRate);
  in.Minutes(DoorInfo.MinutesAllowed);                         // 7
  in.Skip(2);                                                  // 8-9
  if (in.Text(line)) DoorInfo.AnsiEnabled = Is(line, "TRUE");  // 10
  in.Number16(DoorInfo.SecurityLevel);                         // 11
  in.Skip(9);                                                  // 12-20
  if (in.Text(line) && Is(line, "TRUE")) DoorInfo.ErrorCorrecting = true;  // 21
  in.Skip(2);                                                              // 22-23
  in.Number16(DoorInfo.NodeNumber);                                        // 24
  if (!in.Ok()) Stop(DropFailure::CannotRead, "SFDOORS.DAT");
}

void ReadChainTxt() {
  bool readOk = true;
  DropReader in(LoadTextDropFile("CHAIN.TXT", "CHAIN.TXT", "CHAIN.TXT", readOk));
  if (!readOk) in.Fail();
  std::string line;
  in.Skip();                                     // 1
  in.Name(DoorInfo.UserAlias);                   // 2
  in.Name(DoorInfo.UserName);                    // 3
  in.Skip(7);                                    // 4-10
  in.Number16(DoorInfo.SecurityLevel);           // 11
  in.Skip(2);                                    // 12-13
  if (in.Text(line)) DoorInfo.AnsiEnabled = Is(line, "1");  // 14
  in.Skip();                                                // 15
  std::string word;
  if (in.Word(word)) {  // 16: seconds left, WWIV writes them as "   2700.000"
    int32_t seconds = 0;
    if (word.empty() || ParseSecondsText(word, seconds))
      DoorInfo.MinutesAllowed = DayMinutes(seconds / 60);
    else
      in.Fail();
  }
  in.Skip(3);  // 17-19
  bool localCaller = false;
  bool wordRate = false;
  if (in.Word(word)) {  // 20: the rate; "KB" is WWIV's local caller
    int32_t rate = 0;
    if (word == "KB") {
      localCaller = true;
      DoorInfo.BaudRate = 0;
    } else if (ParseInteger(word, rate) == 0 || word.empty()) {
      DoorInfo.BaudRate = rate;
    } else {
      wordRate = true;
    }
  }
  // 21: the port; a local caller has none, whatever the line says.
  if (in.Number16(DoorInfo.ComPort) && localCaller) DoorInfo.ComPort = 0;
  in.SettleRate(wordRate, DoorInfo.ComPort, DoorInfo.BaudRate);
  if (!in.Ok()) Stop(DropFailure::CannotRead, "CHAIN.TXT");
}

void ReadTribbsSys() {
  bool readOk = true;
  DropReader in(LoadTextDropFile("tribbs.sys", "TRIBBS.SYS", "TRIBBS.SYS", readOk));
  if (!readOk) in.Fail();
  std::string line;
  in.Skip();                                                // 1
  in.Name(DoorInfo.UserName);                               // 2
  in.Skip();                                                // 3
  in.Number16(DoorInfo.SecurityLevel);                      // 4
  in.Skip();                                                // 5
  if (in.Text(line)) DoorInfo.AnsiEnabled = Is(line, "Y");  // 6
  in.Minutes(DoorInfo.MinutesAllowed);                      // 7
  in.Skip(3);                                               // 8-10
  in.Number16(DoorInfo.NodeNumber);                         // 11
  in.Number16(DoorInfo.ComPort);                            // 12
  bool wordRate = false;
  in.Rate(DoorInfo.BaudRate, wordRate);                     // 13
  in.SettleRate(wordRate, DoorInfo.ComPort, DoorInfo.BaudRate);
  in.Skip(2);                                               // 14-15
  if (in.Text(line) && Is(line, "Y")) DoorInfo.ErrorCorrecting = true;  // 16
  in.Skip(2);                                                           // 17-18
  in.Name(DoorInfo.UserAlias);                                          // 19
  if (!in.Ok()) Stop(DropFailure::CannotRead, "TRIBBS.SYS");
}

namespace {

constexpr size_t kPcboardSysSize = 128;
constexpr size_t kUsersRecordSize = 400;

// A blank-padded text field of a PCBoard record, trimmed.
template <size_t N>
std::string FixedText(const std::array<uint8_t, N>& rec, size_t offset, size_t width) {
  std::string text(reinterpret_cast<const char*>(rec.data()) + offset, width);
  TrimSpaces(text);
  return text;
}

// The connection rate of PCBOARD.SYS, its text trimmed. A word there is no
// rate: Synchronet writes its kind of connection ("Telne" for Telnet), which
// with a port named is a remote caller; WWIV writes "Local" for the caller at
// the BBS's own keyboard. A text that is not a number otherwise gives 0.
int32_t PcboardRate(const std::string& text, bool portNamed) {
  int32_t rate = 0;
  if (ParseInteger(text, rate) == 0) return rate;
  const bool word = !text.empty() && KitUpperCase(text) != "LOCAL";
  return word && portNamed ? kUnknownRemoteRate : 0;
}

}  // namespace

void ReadPcboardSys() {
  const std::string dropPath = DoorInfo.DropPath;
  if (!DropFileExists(dropPath + "pcboard.sys")) Stop(DropFailure::NotFound, "PCBOARD.SYS");
  if (!DropFileExists(dropPath + "USERS")) Stop(DropFailure::NotFound, "USERS");

  std::array<uint8_t, kPcboardSysSize> sys{};
  {
    platform::File file;
    if (file.Open(dropPath + "pcboard.sys", platform::FileMode::ReadWrite) != platform::kDosOk)
      Stop(DropFailure::CannotOpen, "PCBOARD.SYS");
    const bool readOk = file.ReadExact(sys.data(), sys.size()) == platform::kDosOk;
    const bool closeOk = file.Close() == platform::kDosOk;
    if (!readOk || !closeOk) Stop(DropFailure::CannotRead, "PCBOARD.SYS");
  }

  // The caller's record number in USERS, counted from 1.
  const int16_t recordNumber = static_cast<int16_t>(static_cast<uint16_t>(sys[23] | (sys[24] << 8)));
  std::array<uint8_t, kUsersRecordSize> user{};
  {
    platform::File file;
    if (file.Open(dropPath + "users", platform::FileMode::ReadWrite) != platform::kDosOk)
      Stop(DropFailure::CannotOpen, "USERS");
    bool ok = recordNumber >= 1 &&
              file.Seek(static_cast<int64_t>(recordNumber - 1) * static_cast<int64_t>(kUsersRecordSize)) ==
                  platform::kDosOk;
    ok = ok && file.ReadExact(user.data(), user.size()) == platform::kDosOk;
    ok = file.Close() == platform::kDosOk && ok;
    if (!ok) Stop(DropFailure::CannotRead, "USERS");
  }

  DoorInfo.ComPort = static_cast<int16_t>(sys[125] - '0');
  DoorInfo.ErrorCorrecting = sys[10] == '1';
  DoorInfo.NodeNumber = sys[111];
  DoorInfo.BaudRate = PcboardRate(FixedText(sys, 18, 5), sys[125] >= '1' && sys[125] <= '9');
  std::string name = NameField(FixedText(sys, 84, 25));
  TrimSpaces(name);
  DoorInfo.UserName = name;
  DoorInfo.UserAlias = DoorInfo.UserName;
  DoorInfo.UserCity = FixedText(user, 25, 24);
  DoorInfo.AnsiEnabled = sys[11] == 'Y';
  DoorInfo.SecurityLevel = user[107];
  DoorInfo.MinutesAllowed = DayMinutes(static_cast<int16_t>(static_cast<uint16_t>(sys[109] | (sys[110] << 8))));
  DoorInfo.UserPhone = FixedText(user, 61, 13);
}

}  // namespace kit
