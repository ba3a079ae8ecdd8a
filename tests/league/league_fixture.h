// tests/league/league_fixture.h: a snapshot and a table written by hand (their
// checksums computed apart from the code under test, with zlib's crc32), and
// the records they hold.
#pragma once

#include <string>

#include "league/league_table.h"
#include "league/snapshot.h"

namespace rqtest {

inline const std::string kSnapshotText =
    "RQLEAGUE SNAPSHOT 1\n"
    "charset CP437\n"
    "league Fido Hangman\n"
    "board 2:250/1\n"
    "board-name The Rope Board\n"
    "sequence 42\n"
    "period 2026-12\n"
    "places 2\n"
    "place-name Alice Smith\n"
    "place-score 12345\n"
    "place-name Bob\n"
    "place-score 900\n"
    "champions 1\n"
    "champion-month 2026-11\n"
    "champion-name Carol\n"
    "champion-score 5000\n"
    "checksum AB01B901\n";

inline league::Snapshot SampleSnapshot() {
  league::Snapshot s;
  s.League = "Fido Hangman";
  s.Board = "2:250/1";
  s.BoardName = "The Rope Board";
  s.Sequence = 42;
  s.Year = 2026;
  s.Month = 12;
  s.TopTen = {{"Alice Smith", 12345}, {"Bob", 900}};
  s.HallOfFame = {{2026, 11, "Carol", 5000}};
  return s;
}

inline const std::string kTableText =
    "RQLEAGUE TABLE 1\n"
    "charset CP437\n"
    "league Fido Hangman\n"
    "sequence 7\n"
    "made 2026-12-13 06:40\n"
    "period 2026-12\n"
    "places 2\n"
    "place-name Alice Smith\n"
    "place-board 2:250/1\n"
    "place-board-name The Rope Board\n"
    "place-score 12345\n"
    "place-name Dave\n"
    "place-board 2:250/2\n"
    "place-board-name Gallows Hill\n"
    "place-score 900\n"
    "months 1\n"
    "month 2026-11\n"
    "month-name Carol\n"
    "month-board 2:250/1\n"
    "month-board-name The Rope Board\n"
    "month-score 5000\n"
    "members 2\n"
    "member-board 2:250/1\n"
    "member-board-name The Rope Board\n"
    "member-last 2026-12-12\n"
    "member-board 2:250/2\n"
    "member-board-name Gallows Hill\n"
    "member-last 2026-12-01\n"
    "checksum 8FE1CD27\n";

inline league::LeagueTable SampleLeagueTable() {
  league::LeagueTable t;
  t.League = "Fido Hangman";
  t.Sequence = 7;
  t.MadeAt = "2026-12-13 06:40";
  t.Year = 2026;
  t.Month = 12;
  t.Current = {{"Alice Smith", "2:250/1", "The Rope Board", 12345}, {"Dave", "2:250/2", "Gallows Hill", 900}};
  t.Months = {{2026, 11, {"Carol", "2:250/1", "The Rope Board", 5000}}};
  t.Members = {{"2:250/1", "The Rope Board", "2026-12-12"}, {"2:250/2", "Gallows Hill", "2026-12-01"}};
  return t;
}

// text with its checksum line replaced by a fresh one over what comes before
// it (text without a checksum line is sealed as it is).
std::string Reseal(std::string text);

// The first line of text (after the first) that starts with key + " ", made
// key + " " + value.
std::string WithLine(std::string text, const std::string& key, const std::string& value);

}  // namespace rqtest
