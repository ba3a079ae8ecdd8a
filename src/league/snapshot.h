// league/snapshot.h: what a board sends its league's hub: the board's top
// ten and hall of fame at the end of a visit, as one sealed text file.
//
// The file, one field a line (see league_text.h for lines and checksum):
//   RQLEAGUE SNAPSHOT 1
//   charset CP437
//   league <league name>
//   board <zone:net/node>
//   board-name <the board's name>
//   sequence <0-4294967295, grows with every snapshot of the board>
//   period <YYYY-MM, the month the top ten is played for>
//   places <0-10>, then per place:   place-name <name>, place-score <score>
//   champions <0-12>, then per month: champion-month <YYYY-MM>,
//                                     champion-name <name>, champion-score <score>
//   checksum <CRC-32, 8 hex digits>
// Scores are whole numbers (-2147483648 to 2147483647).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace league {

// Field lengths: longer names are cut to them, on writing and on reading.
constexpr size_t kLeagueNameLength = 40;
constexpr size_t kBoardNameLength = 40;
constexpr size_t kPlayerNameLength = 30;  // as the door's player file holds them
constexpr size_t kMaxPlaces = 10;
constexpr size_t kMaxChampions = 12;  // the board's hall of fame: one a month
constexpr size_t kMaxSnapshotBytes = 8192;

struct Place {
  std::string Name;  // CP437 bytes
  int32_t Score = 0;
};
struct MonthChampion {
  int16_t Year = 0;
  uint8_t Month = 0;
  std::string Name;
  int32_t Score = 0;
};
struct Snapshot {
  std::string League, Board /* "zone:net/node" */, BoardName;
  uint32_t Sequence = 0;
  int16_t Year = 0;  // the period of the top ten
  uint8_t Month = 0;
  std::vector<Place> TopTen;              // the places that hold a player, in table order
  std::vector<MonthChampion> HallOfFame;  // the months that have a champion
};

// The file's bytes, checksum included. Names are cleaned and cut to their
// fields; places and champions beyond their counts are left out.
std::string EncodeSnapshot(const Snapshot& snapshot);
// "" when bytes are a sound snapshot (then out holds it), else the reason.
std::string DecodeSnapshot(std::string_view bytes, Snapshot& out);

}  // namespace league
