// tests/league/league_table_test.cpp: the hub's table written and read, and
// every refusal.
#include "league/league_table.h"

#include <gtest/gtest.h>

#include <string>

#include "league/league_fixture.h"

namespace {

using rqtest::kTableText;
using rqtest::Reseal;
using rqtest::SampleLeagueTable;
using rqtest::WithLine;

// Writes every field of a table, one line per place, month and member, so two tables compare as
// one text that shows which field differs.
std::string Lines(const league::LeagueTable& t) {
  std::string text = t.League + "|" + std::to_string(t.Sequence) + "|" + t.MadeAt + "|" + std::to_string(t.Year) + "-" +
                     std::to_string(t.Month) + "\n";
  for (const auto& l : t.Current)
    text += "P " + l.Name + "|" + l.Board + "|" + l.BoardName + "|" + std::to_string(l.Score) + "\n";
  for (const auto& m : t.Months) {
    text += "M " + std::to_string(m.Year) + "-" + std::to_string(m.Month) + " " + m.Champion.Name + "|" +
            m.Champion.Board + "|" + m.Champion.BoardName + "|" + std::to_string(m.Champion.Score) + "\n";
  }
  for (const auto& m : t.Members) text += "B " + m.Board + "|" + m.BoardName + "|" + m.LastSnapshot + "\n";
  return text;
}

// The encoder must produce the hand-written text byte for byte, checksum line included.
TEST(LeagueTable, WritesTheFileAsLaidOut) { EXPECT_EQ(league::EncodeLeagueTable(SampleLeagueTable()), kTableText); }

TEST(LeagueTable, ReadsWhatWasWritten) {
  std::string crlf;
  // Every \n becomes \r\n, while the checksum line keeps the value that was computed for the LF
  // text.
  for (const char c : kTableText) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Both endings must decode to the same table, so the checksum as checked does not depend on the
  // line ends.
  for (const std::string& text : {kTableText, crlf}) {
    league::LeagueTable read;
    ASSERT_EQ(league::DecodeLeagueTable(text, read), "");
    EXPECT_EQ(Lines(read), Lines(SampleLeagueTable()));
  }
  // A table with no places, months or members must also survive writing and reading.
  league::LeagueTable empty = SampleLeagueTable();
  empty.Current.clear();
  empty.Months.clear();
  empty.Members.clear();
  league::LeagueTable read;
  ASSERT_EQ(league::DecodeLeagueTable(league::EncodeLeagueTable(empty), read), "");
  EXPECT_EQ(Lines(read), Lines(empty));
}

// 150 places and 30 months come back as 100 and 24; since the decoder refuses a count above those
// bounds, the cut is made when writing.
TEST(LeagueTable, ListsAreCutToTheirBounds) {
  league::LeagueTable t = SampleLeagueTable();
  t.Current.assign(150, {"Player", "2:250/1", "Board", 10});
  t.Months.assign(30, {2020, 1, {"Champ", "2:250/1", "Board", 10}});
  league::LeagueTable read;
  ASSERT_EQ(league::DecodeLeagueTable(league::EncodeLeagueTable(t), read), "");
  EXPECT_EQ(read.Current.size(), 100u);
  EXPECT_EQ(read.Months.size(), 24u);
}

// Scores go high to low, then addresses by their numbers (zone, net, node), then names.
TEST(LeagueTable, LinesAreOrderedByScoreThenBoardThenName) {
  using L = league::TableLine;
  struct Case {
    L a, b;
    bool before;
  } const kCases[] = {
      {{"Zed", "9:9/9", "", 200}, {"Amy", "1:1/1", "", 100}, true},       // score first
      {{"Zed", "2:250/1", "", 100}, {"Amy", "2:250/2", "", 100}, true},   // then the address
      {{"Zed", "2:99/1", "", 100}, {"Amy", "2:250/1", "", 100}, true},    // numbers, not text
      {{"Zed", "1:300/1", "", 100}, {"Amy", "2:1/1", "", 100}, true},     // zone before net
      {{"Amy", "2:250/1", "", 100}, {"Zed", "2:250/1", "", 100}, true},   // then the name
      {{"Amy", "2:250/1", "", 100}, {"Amy", "2:250/1", "", 100}, false},  // equal
  };
  // For each strict case the reverse must be false too, so the order is strict and equal lines
  // compare neither way.
  for (const Case& c : kCases) {
    EXPECT_EQ(league::TableLineBefore(c.a, c.b), c.before) << c.a.Name << " " << c.a.Board;
    if (c.before) {
      EXPECT_FALSE(league::TableLineBefore(c.b, c.a)) << c.a.Name << " " << c.a.Board;
    }
  }
}

TEST(LeagueTable, RefusesEveryBrokenFile) {
  // body is the text up to its checksum line, for the cases that change it and reseal.
  const std::string body = kTableText.substr(0, kTableText.rfind("checksum"));
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  } const kCases[] = {
      {"a snapshot", Reseal("RQLEAGUE SNAPSHOT 1\n" + body.substr(body.find('\n') + 1)), "not a league table"},
      {"a newer version", Reseal("RQLEAGUE TABLE 10\n" + body.substr(body.find('\n') + 1)),
       "version 10 is not known here (this is version 1)"},
      {"a changed byte", WithLine(kTableText, "member-last", "2026-12-13"),
       "the checksum does not match (the file was changed or cut)"},
      {"cut short", kTableText.substr(0, kTableText.size() / 2), "the file is cut short (no checksum at its end)"},
      {"no time in made", Reseal(WithLine(kTableText, "made", "2026-12-13")),
       "\"made\" is not a date YYYY-MM-DD HH:MM"},
      {"hour 24", Reseal(WithLine(kTableText, "made", "2026-12-13 24:00")), "\"made\" is not a date YYYY-MM-DD HH:MM"},
      {"day 32", Reseal(WithLine(kTableText, "member-last", "2026-12-32")), "\"member-last\" is not a date YYYY-MM-DD"},
      {"101 places", Reseal(WithLine(kTableText, "places", "101")), "\"places\" is not a number from 0 to 100"},
      {"25 months", Reseal(WithLine(kTableText, "months", "25")), "\"months\" is not a number from 0 to 24"},
      {"5001 members", Reseal(WithLine(kTableText, "members", "5001")), "\"members\" is not a number from 0 to 5000"},
      {"a place without its board", Reseal(WithLine(kTableText, "place-board", "The Rope Board")),
       "\"place-board\" is not an address zone:net/node"},
      {"a month without its champion", Reseal(WithLine(kTableText, "month-name", "")), "\"month-name\" is blank"},
      {"a member cut off", Reseal(body.substr(0, body.rfind("member-last"))), "\"member-last\" is missing"},
      {"a line more", Reseal(body + "member-board 2:250/3\n"), "line 29 is more than the file should hold"},
      {"an overlong file", Reseal(body + std::string((1 << 20) + 1, '\n')), "the file is longer than 1048576 bytes"},
  };
  for (const Case& c : kCases) {
    league::LeagueTable read;
    EXPECT_EQ(league::DecodeLeagueTable(c.text, read), c.reason) << c.what;
  }
}

}  // namespace
