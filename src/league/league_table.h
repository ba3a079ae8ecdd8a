// league/league_table.h: what the hub sends every member board: the league's
// table, as one sealed text file.
//
// The file, one field a line (see league_text.h for lines and checksum):
//   RQLEAGUE TABLE 1
//   charset CP437
//   league <league name>
//   sequence <0-4294967295, grows with every table the hub makes>
//   made <YYYY-MM-DD HH:MM, the hub's clock, UTC>
//   period <YYYY-MM, the current month>
//   places <0-100>, then per line: place-name, place-board <zone:net/node>,
//                                  place-board-name, place-score
//   months <0-24>, then per month:  month <YYYY-MM>, month-name, month-board,
//                                  month-board-name, month-score
//   members <0-5000>, then per board: member-board, member-board-name,
//                                    member-last <YYYY-MM-DD, hub's clock>
//   checksum <CRC-32, 8 hex digits>
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/snapshot.h"

namespace league {

constexpr size_t kMaxTablePlaces = 100;  // the top of the merged places
constexpr size_t kMaxTableMonths = 24;   // two years of champions
constexpr size_t kMaxMembers = 5000;
constexpr size_t kMaxTableBytes = 1 << 20;

struct TableLine {
  std::string Name, Board, BoardName;
  int32_t Score = 0;
};
struct TableMonth {
  int16_t Year = 0;
  uint8_t Month = 0;
  TableLine Champion;
};
struct Member {
  std::string Board, BoardName;
  std::string LastSnapshot;  // "YYYY-MM-DD": when the hub last took one of its snapshots
};
struct LeagueTable {
  std::string League;
  uint32_t Sequence = 0;  // the hub's own growing number
  std::string MadeAt;     // "YYYY-MM-DD HH:MM", hub's clock, UTC
  int16_t Year = 0;       // the current month
  uint8_t Month = 0;
  std::vector<TableLine> Current;  // score descending, then board address, then name
  std::vector<TableMonth> Months;  // the months before it, newest first
  std::vector<Member> Members;     // by board address
};

// The file's bytes, checksum included; names cleaned and cut, lists cut to
// their bounds.
std::string EncodeLeagueTable(const LeagueTable& table);
// "" when bytes are a sound table (then out holds it), else the reason.
std::string DecodeLeagueTable(std::string_view bytes, LeagueTable& out);

// The order of the table's lines: score descending, then the board's address,
// then the name (bytes).
bool TableLineBefore(const TableLine& a, const TableLine& b);

}  // namespace league
