// game/web_files.h: the scores as files for the board's website.
//
// With ROPEQUEST_WEB_DIR set, the end of a visit that writes the bulletin
// also writes the top ten, the monthly champions (and the league's table,
// when one is held) into that directory: "ropequest.html" (a fragment for a
// page of the board's own, its first line the comment a Synchronet pages
// directory takes as the menu title), "ropequest-page.html" (the same in a
// complete page with a dark stylesheet of its own) and "ropequest.json"
// (the same data for the sysop's own pages). Each file is put in place whole,
// so a web server never serves half of one. Names are CP437 bytes in the
// data files: they go out in UTF-8, control bytes as blanks as on the
// screens, escaped so that any name shows as its characters and nothing
// else. A failure costs the sysop one line and the visit nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

constexpr const char* kWebDirVariable = "ROPEQUEST_WEB_DIR";
constexpr const char* kWebFragmentFile = "ropequest.html";
constexpr const char* kWebPageFile = "ropequest-page.html";
constexpr const char* kWebJsonFile = "ropequest.json";
// The JSON file's "version": raised when a field changes its meaning or goes.
constexpr int kWebJsonVersion = 1;

// Texts are CP437 bytes as the data files hold them.
struct WebPlace {
  std::string Name;
  long double Score = 0;
};
struct WebLeaguePlace {
  std::string Name;
  std::string BoardName;
  long double Score = 0;
};
// The league's current table as the board holds it.
struct WebLeague {
  std::string Name;
  std::string MadeAt;  // when the hub made the table, "YYYY-MM-DD HH:MM" UTC
  std::vector<WebLeaguePlace> Current;  // in the table's order
};
struct WebScores {
  std::string BoardName;
  std::string Written;   // ISO 8601 local time with its offset from UTC
  std::string Month;     // the period's month, "Jan" to "Dec" as the hall of fame holds it
  std::array<WebPlace, 10> TopTen;      // places 1 to 10, placeholders "No-One" included
  std::array<WebPlace, 12> Champions;   // January to December, placeholders "No-one" included
  std::optional<WebLeague> League;
};

// The scores of this moment: the top ten and hall of fame in memory, the
// board's name from the configuration, the clock, and the league's table
// held in the data directory when the board is in a league.
WebScores CurrentWebScores();

// A CP437 name as UTF-8 text, every control byte (0-31, 127) a blank.
std::string WebText(std::string_view cp437);
// UTF-8 text safe in HTML text and attribute values: & < > " ' escaped.
std::string HtmlEscape(std::string_view text);

// The three files' bytes.
std::string WebFragmentText(const WebScores& scores);
std::string WebPageText(const WebScores& scores);
std::string WebJsonText(const WebScores& scores);

// Writes the three files into the directory ROPEQUEST_WEB_DIR names, each
// replaced whole; nothing at all when the variable is unset or empty. A file
// that cannot be written is one line for the sysop (never the caller) and
// the rest are left alone.
void WriteWebFiles();

}  // namespace game
