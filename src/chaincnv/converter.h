// chaincnv/converter.h: turns WWIV's CHAIN.TXT into a 52-line DOOR.SYS.
//
// Works in the current directory: reads "Chain.Txt" (any letter case),
// writes "Door.Sys" with CR LF line ends, then shows its banner. All output
// goes to the local console; the program never touches a serial line.
#pragma once

#include <array>
#include <string>

namespace chaincnv {

constexpr int kChainLines = 32;
constexpr int kDoorSysLines = 52;

// The first 32 lines of Chain.Txt; lines past its end are empty.
struct ChainFieldsRecord {
  std::array<std::string, kChainLines> Lines{};
  // Line n, counted from 1.
  std::string& Line(int n) { return Lines[static_cast<size_t>(n - 1)]; }
};
extern ChainFieldsRecord ChainFields;

// The Door.Sys texts that do not come straight from a Chain.Txt line.
struct DoorSysFieldsRecord {
  std::string SecondsLeft;       // line 18
  std::string MinutesLeft;       // line 19
  std::string Graphics;          // line 20: "GR" or "NG"
  std::string LogonSecret;       // line 14
  std::string ExpirationDate;    // line 25
  std::string BirthDate;         // line 32
  std::string EventTime;         // line 37
  std::string NewFilesScanDate;  // line 43
  std::string CallTime;          // line 44
  std::string LastCallTime;      // line 45
};
extern DoorSysFieldsRecord DoorSysFields;

// The sysop's setting for DOOR.SYS line 14, the caller's log-on secret, which
// CHAIN.TXT does not carry. Unset (or empty): kDefaultLogonSecret.
inline constexpr const char* kLogonSecretVariable = "ROPEQUEST_DOORSYS_PASSWORD";
inline constexpr const char* kDefaultLogonSecret = "ZEBRAFOX";

// Opens and reads Chain.Txt into ChainFields; a missing file beeps, says so,
// waits 2.5 seconds and leaves every field empty.
void ReadChainFile();
// ReadChainFile, the conversion rules, DoorSysFields, then WriteDoorSysFile.
void BuildDoorSysFields();
// The 52 lines of Door.Sys, without their line ends.
std::array<std::string, kDoorSysLines> DoorSysLines();
// Replaces Door.Sys with the 52 lines; a Door.Sys that cannot be created or
// removed ends the program with the DOS error number.
void WriteDoorSysFile();
void ShowConverterBanner();
// The time of day as hh:mm:ss.
std::string NowTimeStr();
// The whole program: conversion, then the banner.
void RunConverter();

}  // namespace chaincnv
