// tests/game/league_link_test.cpp: the board's side of the league: no
// league.cfg, a wrong one, the table taken from the inbox and stored, the
// snapshot sent at the end of a visit, and the league screen in the
// high-score sequence.
#include "game/league_link.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/door_test.h"
#include "game/game_fixture.h"
#include "game/menus.h"
#include "game/score_screens.h"
#include "game/score_tables.h"
#include "league/exchange.h"
#include "league/league_table.h"
#include "league/snapshot.h"
#include "platform/fake/fake.h"

namespace {

using namespace rqtest;
using platform::fake::Fake;
namespace fs = std::filesystem;

// These are screen attributes as AttrAt reports them: the foreground colour is in the low four
// bits, over a black background.
constexpr uint8_t kWhite = 0x0F, kLightBlue = 0x09, kCyan = 0x03, kYellow = 0x0E;

// This configuration joins: the board is a zone:net/node address, and outbox and inbox name the
// directories that SetUp creates.
const std::string kLeagueCfg =
    "league = Gallows League\n"
    "board = 2:250/17\n"
    "name = The Gallows BBS\n"
    "outbox = out\n"
    "inbox = in\n";

void WriteText(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// Only regular files are listed, so the in/bad directory of set-aside tables never shows up in
// FilesIn("in"). A missing directory gives an empty list.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (!fs::is_directory(dir)) return names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The league name matches the one in kLeagueCfg, since a table under another name is set aside.
// MadeAt is the text the league screen shows after "Made".
league::LeagueTable Table(uint32_t sequence, std::vector<league::TableLine> current = {}) {
  league::LeagueTable table;
  table.League = "Gallows League";
  table.Sequence = sequence;
  table.MadeAt = "2026-12-13 06:40";
  table.Year = 2026;
  table.Month = 12;
  table.Current = std::move(current);
  return table;
}

// The encoded table is dropped into the inbox under the name TableFileName gives its sequence, the
// way a delivered table would arrive.
void PutTable(const league::LeagueTable& table) {
  WriteText("in/" + league::TableFileName(table.Sequence), league::EncodeLeagueTable(table));
}

class LeagueLinkTest : public DoorTest {
 protected:
  // All three directories must exist before Join, because an outbox that is not a directory makes
  // the door play without the league.
  void SetUp() override {
    DoorTest::SetUp();
    fs::create_directory("data");
    fs::create_directory("out");
    fs::create_directory("in");
  }
  // The ASSERT leaves only Join, not the test, and the sysop notes are printed with the failure to
  // show why joining was refused. Each call runs StartLeague again, which takes whatever tables
  // are in the inbox at that moment.
  void Join() {
    WriteText("league.cfg", kLeagueCfg);
    game::StartLeague();
    ASSERT_TRUE(game::LeagueLink.Settings.Joined) << Fake.SysopNotes;
  }
  // 0 stands for no stored table. The tests use only sequences of 3 and up, so 0 cannot be
  // mistaken for one of them.
  uint32_t StoredSequence() {
    league::LeagueTable table;
    return game::LoadLeagueTable(table) ? table.Sequence : 0;
  }
};

// Without league.cfg the inbox is left as it was, and not even the lock file appears in data.
TEST_F(LeagueLinkTest, WithoutLeagueCfgNothingIsReadWrittenOrSaid) {
  PutTable(Table(3));
  game::StartLeague();
  game::SendLeagueSnapshot();
  EXPECT_FALSE(game::LeagueLink.Settings.Joined);
  EXPECT_EQ(FilesIn("data"), std::vector<std::string>{});
  EXPECT_EQ(FilesIn("out"), std::vector<std::string>{});
  EXPECT_EQ(FilesIn("in"), std::vector<std::string>{league::TableFileName(3)});
  EXPECT_EQ(Fake.SysopNotes, "");
  EXPECT_EQ(Fake.LineOutput, "");
}

TEST_F(LeagueLinkTest, AWrongLeagueCfgIsToldToTheSysopOnceAndTheDoorPlaysWithoutTheLeague) {
  struct {
    std::string cfg;
    std::string note;
  } const kCases[] = {
      {"league = Gallows League\nboard = 2:250\n",
       "League: league.cfg line 2: \"board\" is not an address zone:net/node; the door plays without the league\n"},
      {"league = Gallows League\nboard = 2:250/17\nname = N\noutbox = nowhere\ninbox = in\n",
       "League: league.cfg: outbox \"nowhere\" is not a directory; the door plays without the league\n"},
  };
  // Each case clears the notes and sets up a remote caller, so exactly one note is expected per
  // case, and any output to the caller would show in LineOutput.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cfg);
    Fake.SysopNotes.clear();
    StartRemoteDoor();
    WriteText("league.cfg", c.cfg);
    PutTable(Table(3));
    game::StartLeague();
    game::SendLeagueSnapshot();
    EXPECT_FALSE(game::LeagueLink.Settings.Joined);
    EXPECT_EQ(Fake.SysopNotes, c.note);
    EXPECT_EQ(Fake.LineOutput, "") << "nothing reaches the caller";
    EXPECT_EQ(FilesIn("out"), std::vector<std::string>{});
    EXPECT_EQ(FilesIn("data"), std::vector<std::string>{});
  }
}

TEST_F(LeagueLinkTest, TheNewestTableIsStoredAndOlderOnesAreDeleted) {
  PutTable(Table(5));
  PutTable(Table(3));
  // Both tables are in the inbox at once. Only the higher sequence, 5, is stored, both files are
  // deleted, and busy.lck is the writers' lock file left in data.
  Join();
  EXPECT_EQ(StoredSequence(), 5u);
  EXPECT_EQ(FilesIn("in"), std::vector<std::string>{});
  EXPECT_EQ(FilesIn("data"), (std::vector<std::string>{"League.Tbl", "busy.lck"}));

  // One at or below the held sequence changes nothing and is deleted; a
  // higher one replaces the stored table.
  PutTable(Table(4));
  Join();
  EXPECT_EQ(StoredSequence(), 5u);
  EXPECT_EQ(FilesIn("in"), std::vector<std::string>{});
  PutTable(Table(9));
  Join();
  EXPECT_EQ(StoredSequence(), 9u);
  EXPECT_EQ(Fake.SysopNotes, "");
}

// Table 8 has a higher sequence than the stored 5 but another league's name, and table 7 is cut in
// half; neither one replaces the stored table.
TEST_F(LeagueLinkTest, ABrokenOrForeignTableIsSetAsideAndNeverStored) {
  PutTable(Table(5));
  Join();
  league::LeagueTable other = Table(8);
  other.League = "Another League";
  PutTable(other);
  std::string cut = league::EncodeLeagueTable(Table(7));
  WriteText("in/" + league::TableFileName(7), cut.substr(0, cut.size() / 2));
  Join();
  EXPECT_EQ(StoredSequence(), 5u);
  EXPECT_EQ(FilesIn("in"), std::vector<std::string>{});
  EXPECT_EQ(FilesIn("in/bad").size(), 4u) << "both files with their reasons";
  EXPECT_NE(Fake.SysopNotes, "") << "the sysop hears of the files set aside";
  EXPECT_EQ(Fake.LineOutput, "");
}

TEST_F(LeagueLinkTest, ASnapshotCarriesTheTopTenAndTheHallOfFame) {
  // The clock is in March 2026 and Month is "Mar", so index m of ChampNames is month m + 1. Months
  // before March hold this year's champions, and March and later hold last year's, as the expected
  // years below show.
  platform::fake::SetClock(2026, 3, 15, 12, 0, 0);
  Join();
  game::TopTen.TopNames[0] = "Ann";
  game::TopTen.TopScores[0] = 12500;
  game::TopTen.TopNames[1] = "Bob";
  game::TopTen.TopScores[1] = 0;
  game::HallOfFame.Month = "Mar";
  game::HallOfFame.ChampNames[0] = "Cy";  // January: this year
  game::HallOfFame.ChampScores[0] = 3300;
  game::HallOfFame.ChampNames[2] = "Di";  // March is being played: last year's
  game::HallOfFame.ChampScores[2] = 400;
  game::HallOfFame.ChampNames[5] = "No-One";  // a month crowned without players
  game::HallOfFame.ChampNames[11] = "Ed";
  game::HallOfFame.ChampScores[11] = 1e12L;  // beyond a score's range
  game::SendLeagueSnapshot();

  const std::vector<std::string> sent = FilesIn("out");
  ASSERT_EQ(sent.size(), 1u);
  league::Snapshot s;
  ASSERT_EQ(league::DecodeSnapshot(FileText("out/" + sent[0]), s), "");
  EXPECT_EQ(s.League, "Gallows League");
  EXPECT_EQ(s.Board, "2:250/17");
  EXPECT_EQ(s.BoardName, "The Gallows BBS");
  EXPECT_EQ(s.Year, 2026);
  EXPECT_EQ(s.Month, 3);
  // The seconds of 2026-03-15 12:00 since 1970: the first number of a board.
  EXPECT_EQ(s.Sequence, 1773576000u);
  EXPECT_EQ(sent[0], league::SnapshotFileName("2:250/17", s.Sequence));
  // Bob's score of 0 does not keep him out of the list.
  ASSERT_EQ(s.TopTen.size(), 2u) << "the placeholders are no players";
  EXPECT_EQ(s.TopTen[0].Name, "Ann");
  EXPECT_EQ(s.TopTen[0].Score, 12500);
  EXPECT_EQ(s.TopTen[1].Name, "Bob");
  struct {
    int16_t year;
    uint8_t month;
    const char* name;
    int32_t score;
  } const kChampions[] = {{2026, 1, "Cy", 3300}, {2025, 3, "Di", 400}, {2025, 12, "Ed", 2147483647}};
  // The champions arrive in the order of their month indexes. Ed's 1e12 arrives as 2147483647, the
  // largest 32-bit score, and the "No-One" of June is not sent.
  ASSERT_EQ(s.HallOfFame.size(), std::size(kChampions));
  for (size_t i = 0; i < std::size(kChampions); ++i) {
    EXPECT_EQ(s.HallOfFame[i].Year, kChampions[i].year);
    EXPECT_EQ(s.HallOfFame[i].Month, kChampions[i].month);
    EXPECT_EQ(s.HallOfFame[i].Name, kChampions[i].name);
    EXPECT_EQ(s.HallOfFame[i].Score, kChampions[i].score);
  }

  // The next visit's snapshot replaces the unsent one, one number higher
  // within the same second.
  game::SendLeagueSnapshot();
  // There is still one file: the second snapshot took the place of the first, unsent one.
  const std::vector<std::string> next = FilesIn("out");
  ASSERT_EQ(next.size(), 1u);
  ASSERT_EQ(league::DecodeSnapshot(FileText("out/" + next[0]), s), "");
  EXPECT_EQ(s.Sequence, 1773576001u);
  EXPECT_EQ(FileText("data/LeagSeq.Dat"), std::string("\x41\x9F\xB6\x69", 4));
  EXPECT_EQ(Fake.SysopNotes, "");
}

TEST_F(LeagueLinkTest, TheSequenceOnlyGrowsAndNeverFallsBelowTheClock) {
  platform::fake::SetClock(2026, 3, 15, 12, 0, 0);
  struct {
    uint32_t stored;
    uint32_t next;
  } const kCases[] = {
      {0, 1773576000u},            // a data directory started afresh
      {1773575000u, 1773576000u},  // older than the clock
      {1773576000u, 1773576001u},  // two visits in one second
      {4000000000u, 4000000001u},  // a clock set back
      {0xFFFFFFFFu, 0xFFFFFFFFu},  // the end of the numbers
  };
  // The cases fit max(clock, stored + 1), never passing 0xFFFFFFFF. 1773575000 + 1 is below the
  // clock's 1773576000, so the clock wins; 4000000000 is above it, so it just grows by one.
  for (const auto& c : kCases) EXPECT_EQ(game::NextLeagueSequence(c.stored), c.next) << c.stored;
}

TEST_F(LeagueLinkTest, TheLeagueScreenShowsTheStoredTable) {
  std::vector<league::TableLine> lines = {
      {"Ann", "2:250/1", "Alpha BBS", 1234567},
      {"Maximilian Throckmorton", "2:250/2", "Bravo: a board whose name is long", 900},
      {"Eve\x1b[2J", "2:250/3", "C\x07harlie", 12},
  };
  // Ann, Maximilian, Eve, P0 to P5 and Neg fill the ten places, so P6 is an eleventh line.
  for (int i = 0; i < 6; ++i) lines.push_back({"P" + std::to_string(i), "2:250/4", "Delta", 1});
  lines.push_back({"Neg", "2:250/5", "Echo", -123456});
  lines.push_back({"P6", "2:250/4", "Delta", 1});
  PutTable(Table(4, lines));
  Join();
  // The space answers the screen's key wait. RunsToTheEnd is true because ShowLeague returns
  // before the stop mark is read.
  TypeKeysThenStop(" ");
  EXPECT_TRUE(RunsToTheEnd([] { game::ShowLeague(); }));
  EXPECT_EQ(TextOnScreen(35, 5, 11), "L E A G U E");
  EXPECT_EQ(TextOnScreen(13, 9, 15), "Gallows League ");
  EXPECT_EQ(AttrAt(13, 9), kYellow);
  EXPECT_EQ(TextOnScreen(42, 9, 25), "Made 2026-12-13 06:40 UTC");
  EXPECT_EQ(AttrAt(42, 9), kCyan);
  // The rows show the table in stored order: Neg at -123,456 stays in tenth place, above P6's 1.
  // Names are cut to 20 columns and boards to 16, the ESC and BEL bytes show as spaces, scores are
  // right-aligned with commas, and only first place is white.
  struct {
    int row;
    const char* name;   // 20 columns from 15
    const char* board;  // 16 columns from 36
    const char* score;  // 14 columns from 53
    uint8_t attr;
  } const kRows[] = {
      {12, "Ann                 ", "Alpha BBS       ", "     1,234,567", kWhite},
      {13, "Maximilian Throckmor", "Bravo: a board w", "           900", kLightBlue},
      {14, "Eve [2J             ", "C harlie        ", "            12", kLightBlue},
      {20, "P5                  ", "Delta           ", "             1", kLightBlue},
      {21, "Neg                 ", "Echo            ", "      -123,456", kLightBlue},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(TextOnScreen(15, r.row, 20), r.name);
    EXPECT_EQ(AttrAt(15, r.row), r.attr);
    EXPECT_EQ(TextOnScreen(36, r.row, 16), r.board);
    EXPECT_EQ(AttrAt(36, r.row), kCyan);
    EXPECT_EQ(TextOnScreen(53, r.row, 14), r.score);
    // The attribute is read at column 66, the last column of the score field, where the digits
    // end.
    EXPECT_EQ(AttrAt(66, r.row), r.attr);
  }
  // Place numbers sit right-aligned in columns 12 and 13.
  EXPECT_EQ(TextOnScreen(12, 12, 2), " 1");
  EXPECT_EQ(TextOnScreen(12, 21, 2), "10");
  EXPECT_EQ(TextOnScreen(15, 22, 2), "  ") << "the eleventh place is not shown";
}

// The board has joined but nothing is stored: the league name still shows, and the "Made" field is
// blank.
TEST_F(LeagueLinkTest, BeforeTheFirstTableTheScreenSaysSo) {
  Join();
  TypeKeysThenStop(" ");
  EXPECT_TRUE(RunsToTheEnd([] { game::ShowLeague(); }));
  EXPECT_EQ(TextOnScreen(13, 9, 14), "Gallows League");
  EXPECT_EQ(TextOnScreen(42, 9, 25), std::string(25, ' '));
  EXPECT_EQ(TextOnScreen(15, 12, 31), "No league table has arrived yet");
}

class LeagueMenusTest : public LeagueLinkTest {
 protected:
  void SetUp() override {
    LeagueLinkTest::SetUp();
    LoadAliceAtTheMenus();
  }
};

// The joined loop runs false, then true, and once Join has run the board stays joined for both
// menus. Without the league the menu itself reads the stop mark. With it, the league screen reads
// the mark and stays on screen. Either way the program ends instead of returning.
TEST_F(LeagueMenusTest, HShowsTheLeagueAfterTheChampionsOnlyWithALeague) {
  // The keys: H, past the high scores and the champions; the stop mark is
  // read by whatever comes next.
  for (const bool joined : {false, true}) {
    SCOPED_TRACE(joined);
    if (joined) Join();
    for (const bool limitMenu : {false, true}) {
      TypeKeysThenStop("h  ");
      EXPECT_FALSE(RunsToTheEnd([limitMenu] {
        if (limitMenu) {
          game::LimitMenu();
        } else {
          game::MainMenu();
        }
      }));
      EXPECT_EQ(TextOnScreen(35, 5, 11) == "L E A G U E", joined) << "limit menu " << limitMenu;
    }
  }
}

}  // namespace
