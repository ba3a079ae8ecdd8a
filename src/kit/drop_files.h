// kit/drop_files.h: the drop files that BBSes write for a door.
//
// One reader per BBS family; ReadDoorConfig calls the one its BBS type names.
// A reader fills the caller fields of DoorInfo from the file in
// DoorInfo.DropPath, or writes its message on the local console (two BELs,
// the message, a line end) and ends the program with exit code 0. Fields a
// format does not carry keep the values they had.
//
// Text drop files are read line by line (kit/text_file.h): a line ends at CR,
// CR LF or a lone LF, so files written by a BBS on Linux read too, and file
// names are found whatever their letter case.
//
// Hosts write these files in their own ways, and the readers take them as
// written: minutes left beyond a day count as one day; a NUL byte or
// trailing blanks end a name; a rate that is a word names a remote caller
// when a port is named; DOOR.SYS and SFDOORS.DAT are also read in the
// shapes that lack a line (see ReadDoorSys, ReadSfdoorsDat).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

void ReadDoorSys();      // GAP: DOOR.SYS
void ReadDorinfoDef();   // RBBS: DORINFO1.DEF, or the one DORINFOn.DEF there is
void ReadCallinfoBbs();  // WC: CALLINFO.BBS
void ReadSfdoorsDat();   // SF: SFDOORS.DAT
void ReadChainTxt();     // WWIV: CHAIN.TXT
void ReadTribbsSys();    // TRIBBS: TRIBBS.SYS
void ReadPcboardSys();   // PCB: PCBOARD.SYS and the USERS file
// DOOR32: DOOR32.SYS, the file current hosts write. Its handle (line 2), when
// the caller is remote, is offered to the caller's line: a descriptor the
// door inherited is the line, with telnet rules for comm type 2.
void ReadDoor32Sys();

// The rate of a remote caller whose drop file gives no rate: a DOOR32.SYS
// rate of 0, a rate field holding a word (Synchronet's PCBOARD.SYS writes
// "Telne" for Telnet) with a port named, a CALLINFO.BBS rate code beyond
// the table's.
constexpr int32_t kUnknownRemoteRate = 115200;
constexpr int32_t kDoor32UnknownRate = kUnknownRemoteRate;

// Minutes left beyond a day count as one day.
constexpr int16_t kMaxDropMinutes = 1440;

// The DORINFO file ReadDorinfoDef reads, upper case: DORINFO1.DEF, or, when
// that is missing and the drop directory holds exactly one other DORINFOn.DEF
// (hosts name the file after the node), that one.
std::string DorinfoFileName();
// A DORINFO graphics line: ANSI for any number but 0.
bool DorinfoGraphicsAnsi(const std::string& line);

enum class DropFailure { NotFound, CannotOpen, CannotRead };
// The message a reader writes when its file (upperName: "DOOR.SYS", "USERS",
// ...) is missing, cannot be opened or cannot be read; it names the file with
// the upper-cased DropPath in front.
std::string DropFileMessage(DropFailure failure, std::string_view upperName);

// True when the name is not empty and the file can be opened for reading and
// writing (a read-only file counts as missing); the file is closed at once.
bool DropFileExists(std::string_view fileName);
// A copy with a-z turned into A-Z; every other character unchanged.
std::string KitUpperCase(std::string_view text);
// Removes blanks (character 32 only) from the start, then from the end.
void TrimSpaces(std::string& text);

// The port number of a port text such as "COM2:": its fourth character as a
// decimal digit; 0 when that is not a digit or the text is shorter.
int16_t PortFromText(std::string_view text);
// A WWIV seconds count: a whole number, or one with a fraction ("2700.000"),
// of which the whole-number part is taken. False when the text holds no
// number at all.
bool ParseSecondsText(std::string_view text, int32_t& seconds);

}  // namespace kit
