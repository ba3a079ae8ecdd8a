// kit/sysop_keys.h: the sysop's keys at the local keyboard, chat and shell.
//
// Every local key passes through ReadLocalKey: ordinary keys go to the game
// as if the caller had typed them, extended keys are sysop functions: F6/F7
// take or give five minutes, F9 ends the door, F10 opens a chat, Home toggles
// the status line's help and Alt+D drops to a shell where the sysop allows it. Chat comes in two forms,
// a split screen for an ANSI caller and a line form for the others; both, and
// the shell, put the caller's screen back afterwards from a saved copy of
// the local screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/console.h"

namespace kit {

struct SysopKeysStateRecord {
  // True while SysopChat runs: a second F10 is then ignored.
  bool InChat = false;
  // Whole local screens (character and attribute per cell) taken on entry to
  // the shell and to chat.
  std::array<uint8_t, platform::kScreenBytes> ShellScreenSave{};
  std::array<uint8_t, platform::kScreenBytes> ChatScreenSave{};
  // Up to four screen rows: the split-screen chat's scrolling and the row
  // being typed.
  std::array<uint8_t, 4 * platform::kScreenColumns * 2> ChatLineBuffer{};
};
extern SysopKeysStateRecord SysopKeys;

// The two halves of the split-screen chat.
enum class ChatHalf { Sysop, Caller };

// Reads one local key. An ordinary key is returned as its character; an
// extended key (0 and a scan code) is carried out and 0 is returned.
uint8_t ReadLocalKey();
// Runs a chat until the sysop presses ESC; both screens are put back after.
void SysopChat();
// True when the caller's terminal answers an ANSI cursor-position request;
// always true for a local logon.
bool DetectAnsi();
// Alt+D: the sysop's shell; the caller is told and waits.
void DosShell();
// Whether Alt+D opens the shell: only when the sysop has turned it on
// (ROPEQUEST_SHELL=1) and the local terminal is the sysop's own, never the
// caller's line. Otherwise the key does nothing.
bool ShellEnabled();
// Sends rows 1-23 of a saved screen to both screens, with colour codes for an
// ANSI caller (row 23 only to column 78, so nothing scrolls).
void RepaintFromSave(std::span<const uint8_t> copy);

// Steps of the split-screen chat: moves the half's last four rows to its top
// and clears the rest; takes the last word of a full row to the next row.
void ChatScrollHalf(ChatHalf half);
std::string ChatWrapWord(const std::string& line, uint8_t k);
// Step of the line chat: writes k, moving the last word to a new line when
// the cursor stands in column 80.
void ChatPutChar(uint8_t k);

}  // namespace kit
