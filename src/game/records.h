// game/records.h: the game's data records and their byte layouts.
//
// Every record is encoded and decoded field by field into a byte array of its
// fixed size (little-endian integers, texts as a length byte plus a fixed run
// of characters, scores as 6-byte reals). A length byte larger than its field
// is clamped when read; bytes past a text's length and reserved bytes are
// written as zero. Default member initialisers are the defaults of a newly
// created file, except the month fields, which the Init routines fill.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The player file "data\RpQuest.Dat": one 160-byte record per player.
struct PlayerRecord {
  int16_t Index = 0;          // the record's own 0-based position in the file
  std::string Name;           // up to 30 characters, case as the BBS gave it
  long double TotalScore = 0;      // points this month
  long double TodayScore = 0;      // points today
  int16_t WordsPlayed = 0;
  int16_t WordsAllowed = 0;
  int16_t MinutesToday = 30;
  std::string LastPlayed = "Never";  // mm/dd/yy of the last new-day reset
};
constexpr size_t kPlayerRecordSize = 160;
constexpr size_t kPlayerNameLength = 30;
using PlayerBytes = std::array<uint8_t, kPlayerRecordSize>;
PlayerBytes EncodePlayer(const PlayerRecord& record);
PlayerRecord DecodePlayer(const PlayerBytes& bytes);

// A player record's bytes as a scan of the file sees them: the fields that
// a scan compares for every record are read straight from the bytes, and
// the whole record is decoded only for the one it keeps.
struct PlayerView {
  const uint8_t* bytes;  // kPlayerRecordSize of them
  std::string_view Name() const;  // a length byte above 30 is clamped
  long double TotalScore() const;
  PlayerRecord Decode() const;
};

// The word file "RpQuest.Wrd": one 21-byte record per word.
struct WordRecord {
  int32_t Number = 0;  // the record's own 0-based position in the file
  std::string Word;    // 1 to 16 characters
};
constexpr size_t kWordRecordSize = 21;
constexpr size_t kWordLength = 16;
using WordBytes = std::array<uint8_t, kWordRecordSize>;
WordBytes EncodeWord(const WordRecord& record);
WordRecord DecodeWord(const WordBytes& bytes);

// "data\Stats.Dat": the game's settings and the day's high score.
struct StatsRecord {
  bool BellsOn = true;
  int32_t SysopLevel = 0;
  int16_t Turns = 10;
  long double DayHighScore = 0;
  std::string DayHighName = "No-One";  // up to 255 characters
  std::string CreatedMonth;            // up to 10; the month of creation
  std::string DayDate;                 // up to 10; mm/dd/yy of the day's record
  int16_t SpareCount = 0;
  std::string SpareName1 = "No-One";   // up to 30
  long double SpareScore1 = 0;
  std::string SpareDate1 = "00/00/00"; // up to 10
  std::string SpareName2 = "No-One";
  long double SpareScore2 = 0;
  std::string SpareDate2 = "00/00/00";
};
constexpr size_t kStatsRecordSize = 489;
using StatsBytes = std::array<uint8_t, kStatsRecordSize>;
StatsBytes EncodeStats(const StatsRecord& record);
StatsRecord DecodeStats(const StatsBytes& bytes);

// The names that stand for nobody in an empty place of the top ten and an
// uncrowned month of the hall of fame (the two files spell them differently).
constexpr const char* kTopTenNobody = "No-One";
constexpr const char* kHallOfFameNobody = "No-one";

// "data\HighScor.Dat": places 1 to 10, in non-increasing order of score.
struct TopTenRecord {
  std::array<std::string, 10> TopNames{kTopTenNobody, kTopTenNobody, kTopTenNobody, kTopTenNobody, kTopTenNobody,
                                       kTopTenNobody, kTopTenNobody, kTopTenNobody, kTopTenNobody, kTopTenNobody};
  std::array<long double, 10> TopScores{};
};
constexpr size_t kTopTenRecordSize = 470;
using TopTenBytes = std::array<uint8_t, kTopTenRecordSize>;
TopTenBytes EncodeTopTen(const TopTenRecord& record);
TopTenRecord DecodeTopTen(const TopTenBytes& bytes);

// "data\HallFame.Dat": the month being played for and one champion per month.
struct HallOfFameRecord {
  std::string Month;  // "Jan" to "Dec", up to 3 characters
  std::array<std::string, 12> ChampNames{kHallOfFameNobody, kHallOfFameNobody, kHallOfFameNobody, kHallOfFameNobody,
                                         kHallOfFameNobody, kHallOfFameNobody, kHallOfFameNobody, kHallOfFameNobody,
                                         kHallOfFameNobody, kHallOfFameNobody, kHallOfFameNobody, kHallOfFameNobody};
  std::array<long double, 12> ChampScores{};
};
constexpr size_t kHallOfFameRecordSize = 548;
using HallOfFameBytes = std::array<uint8_t, kHallOfFameRecordSize>;
HallOfFameBytes EncodeHallOfFame(const HallOfFameRecord& record);
HallOfFameRecord DecodeHallOfFame(const HallOfFameBytes& bytes);

}  // namespace game
