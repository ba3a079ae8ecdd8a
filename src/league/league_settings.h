// league/league_settings.h: "league.cfg", the file by which a board joins a
// league.
//
// The file lives in the door directory. One "key = value" a line; a line
// whose first non-blank character is "#" is a comment, and blank lines are
// skipped. Lines may end in CR LF, CR or LF. Keys, in any letter case:
//   league  the league's name
//   board   this board's FTN address, zone:net/node
//   name    the board's name as the league shows it
//   outbox  the directory the mailer sends to the hub from
//   inbox   the directory the hub's files arrive in
// Every key is needed once; the league's name and the board's name may be as
// long as the league's files carry them (40 characters). No file means no
// league; a file with a wrong, missing, repeated or unknown key means no
// league either, and the reason is for the sysop alone: the door plays on as
// without a league.
#pragma once

#include <string>
#include <string_view>

#include "league/snapshot.h"

namespace league {

constexpr const char* kLeagueSettingsName = "league.cfg";

struct LeagueSettingsRecord {
  bool Joined = false;       // a sound league.cfg was read
  std::string League;        // the league's name
  std::string Board;         // "zone:net/node", without leading zeros
  std::string BoardName;
  std::string Outbox;        // as written in the file
  std::string Inbox;
};

// The FTN address in text as "zone:net/node" without leading zeros, or ""
// when text is no such address (zone 1-65535, net and node 0-65535; no
// point, no domain).
std::string CanonicalBoardAddress(std::string_view text);

// Reads the settings from the file's bytes into settings (Joined set only
// when every key is sound). Returns "" when sound, otherwise one line naming
// what is wrong and where, for the sysop.
std::string ParseLeagueSettings(std::string_view bytes, LeagueSettingsRecord& settings);

// Reads league.cfg from the door directory. No file: settings not joined and
// "" returned. Otherwise as ParseLeagueSettings, and the outbox and inbox
// must be existing directories.
std::string LoadLeagueSettings(LeagueSettingsRecord& settings);

}  // namespace league
