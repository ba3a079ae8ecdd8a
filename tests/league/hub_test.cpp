// tests/league/hub_test.cpp: HUB.CFG, the merge and ageing on fixed times,
// and runs of the hub over real boxes.
#include "league/hub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/door_test.h"
#include "league/league_fixture.h"
#include "league/league_text.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using league::UtcSeconds;

// Seconds in one day; the merge and run tests place a board's last snapshot whole days before the
// hub's time so it lands on either side of the 14- and 60-day limits.
constexpr int64_t kDay = 86400;

// Builds a Fido Hangman snapshot for one board and period; the board name is made as "Board " plus
// the address, which lets the member lists below be checked, and the sequence is 1 unless a test
// needs several snapshots of one board.
league::Snapshot Board(const std::string& board, int year, int month, std::vector<league::Place> places,
                       uint32_t sequence = 1) {
  league::Snapshot s;
  s.League = "Fido Hangman";
  s.Board = board;
  s.BoardName = "Board " + board;
  s.Sequence = sequence;
  s.Year = static_cast<int16_t>(year);
  s.Month = static_cast<uint8_t>(month);
  s.TopTen = std::move(places);
  return s;
}

// Flattens table lines to "Name@Board=Score " with a trailing space each, so a whole ordering is
// compared as one string and an empty list gives an empty string.
std::string Places(const std::vector<league::TableLine>& lines) {
  std::string text;
  for (const auto& l : lines) text += l.Name + "@" + l.Board + "=" + std::to_string(l.Score) + " ";
  return text;
}

// One "YYYY-MM:Name@Board=Score " per month, e.g. "2026-11:Eve@2:250/4=800 ", in the order the
// table holds them.
std::string Months(const std::vector<league::TableMonth>& months) {
  std::string text;
  for (const auto& m : months) {
    text += league::PeriodText(m.Year, m.Month) + ":" + m.Champion.Name + "@" + m.Champion.Board + "=" +
            std::to_string(m.Champion.Score) + " ";
  }
  return text;
}

// One "address(date of last snapshot) " per member, in table order.
std::string MemberList(const std::vector<league::Member>& members) {
  std::string text;
  for (const auto& m : members) text += m.Board + "(" + m.LastSnapshot + ") ";
  return text;
}

// Each date is checked three ways: the seconds computed from it, the minute text of those seconds,
// and the date text alone; 2000-02-29 covers a leap day, and 2100-03-01 a year that is not leap,
// with seconds past the 32-bit range.
TEST(LeagueTime, DatesAndSecondsAgree) {
  struct Case {
    int y, mo, d, h, mi;
    int64_t seconds;
    const char* text;
  } const kCases[] = {
      {1970, 1, 1, 0, 0, 0, "1970-01-01 00:00"},
      {2000, 2, 29, 23, 59, 951868740, "2000-02-29 23:59"},
      {2026, 12, 13, 6, 40, 1797144000, "2026-12-13 06:40"},
      {2100, 3, 1, 0, 0, 4107542400, "2100-03-01 00:00"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(UtcSeconds(c.y, c.mo, c.d, c.h, c.mi), c.seconds) << c.text;
    // Adding 59 seconds must leave the minute unchanged, so UtcText drops the seconds rather than
    // rounding them.
    EXPECT_EQ(league::UtcText(c.seconds + 59, true), c.text);
    // With false only the date is written, the first 10 characters of the full text.
    EXPECT_EQ(league::UtcText(c.seconds, false), std::string(c.text).substr(0, 10));
  }
}

// Read writes the text to hub.cfg in the current directory and returns ReadHubSettings' error
// text, which is empty on success.
class HubSettingsTest : public rqtest::DoorTest {
 protected:
  std::string Read(const std::string& text, league::HubSettings& settings) {
    // Binary mode keeps each test's \r\n as given, so it is the reader's own handling of such
    // endings that gets tested.
    std::ofstream("hub.cfg", std::ios::binary) << text;
    return league::ReadHubSettings("hub.cfg", settings);
  }
};

TEST_F(HubSettingsTest, ReadsLeagueDataAndMembers) {
  league::HubSettings s;
  // The expectations show a key in any case, a leading tab, runs of spaces between fields and a
  // comment after spaces all accepted, while a '#' inside the data path is kept as part of the
  // value.
  ASSERT_EQ(Read("# the league's hub\r\n"
                 "League = Fido Hangman   # as the boards give it\n"
                 "data=/var/lib/rq#hub\n"
                 "\n"
                 "member = 2:250/1  in/1 /spool/out/1\n"
                 "\tmember = 2:250/2 in/2 out/2\n",
                 s),
            "");
  EXPECT_EQ(s.League, "Fido Hangman");
  EXPECT_EQ(s.Data, "/var/lib/rq#hub");
  ASSERT_EQ(s.Members.size(), 2u);
  EXPECT_EQ(s.Members[0].Board, "2:250/1");
  EXPECT_EQ(s.Members[0].Inbox, "in/1");
  EXPECT_EQ(s.Members[0].Outbox, "/spool/out/1");
  EXPECT_EQ(s.Members[1].Outbox, "out/2");
  // Relative paths are the file's own directory's.
  fs::create_directories("etc");
  std::ofstream("etc/hub.cfg") << "league = L\ndata = hub\nmember = 1:1/1 in out\n";
  // The same settings object is read into again; Members[0] becoming etc/in shows the earlier
  // read's members are not kept ahead of the new one.
  ASSERT_EQ(league::ReadHubSettings("etc/hub.cfg", s), "");
  // "data = hub" in etc/hub.cfg yields etc/hub, while an absolute outbox such as /spool/out/1
  // above stays as written.
  EXPECT_EQ(s.Data, "etc/hub");
  EXPECT_EQ(s.Members[0].Inbox, "etc/in");
}

TEST_F(HubSettingsTest, RefusesWhatItCannotUse) {
  const std::string ok = "league = L\ndata = hub\n";
  struct Case {
    std::string text;
    const char* reason;
  } const kCases[] = {
      {ok, "hub.cfg: no \"member\" line"},
      {"data = hub\nmember = 1:1/1 a b\n", "hub.cfg: no \"league\" line"},
      {"league = L\nmember = 1:1/1 a b\n", "hub.cfg: no \"data\" line"},
      {ok + "member = 1:1/1 a\n", "hub.cfg line 3: a member is \"ADDRESS INBOX OUTBOX\""},
      {ok + "member = 1:1/1 a b c\n", "hub.cfg line 3: a member is \"ADDRESS INBOX OUTBOX\""},
      {ok + "member = 1:1 a b\n", "hub.cfg line 3: \"1:1\" is not an address zone:net/node"},
      {ok + "member = 1:1/1 a b\nmember = 1:1/1 c d\n", "hub.cfg line 4: the member 1:1/1 is listed twice"},
      {ok + "league = M\n", "hub.cfg line 3: a second \"league\""},
      {ok + "data = x\n", "hub.cfg line 3: a second \"data\""},
      {ok + "members = 1:1/1 a b\n", "hub.cfg line 3: unknown key \"members\""},
      {ok + "member 1:1/1 a b\n", "hub.cfg line 3: not \"key = value\""},
      {ok + "league =\n", "hub.cfg line 3: \"league\" has no value"},
      {"league = " + std::string(41, 'L') + "\n",
       "hub.cfg line 1: the league's name is longer than 40 characters or holds control characters"},
  };
  for (const auto& c : kCases) {
    // Each case reads into a fresh HubSettings, so no earlier case's members or keys count as
    // already given.
    league::HubSettings s;
    EXPECT_EQ(Read(c.text, s), c.reason) << c.text;
  }
  league::HubSettings s;
  // A file that cannot be opened gives an error naming it twice, as the prefix and inside the
  // reason.
  EXPECT_EQ(league::ReadHubSettings("missing.cfg", s), "missing.cfg: cannot read missing.cfg (file not found)");
}

TEST(HubMerge, PlacesOfFreshBoardsOfTheHubsMonthInTableOrder) {
  const int64_t now = UtcSeconds(2026, 12, 20, 12, 0);
  // The boards sit on both sides of each limit: 2:250/2 is one second short of 14 days silent and
  // keeps its places, 2:250/3 at exactly 14 days loses them, 2:250/4 and 2:250/5 report other
  // months, and 2:250/6 and 2:250/7 straddle 60 days.
  const std::vector<league::KeptBoard> boards = {
      {Board("2:250/10", 2026, 12, {{"Alice", 500}, {"Bob", 300}}), now - kDay},
      {Board("2:250/2", 2026, 12, {{"Carl", 500}, {"Abe", 500}}), now - 14 * kDay + 1},  // 1 s short of 14 days
      {Board("2:250/3", 2026, 12, {{"Dan", 900}}), now - 14 * kDay},                     // silent 14 days
      {Board("2:250/4", 2026, 11, {{"Eve", 800}}), now - 3600},                          // still November there
      {Board("2:250/5", 2027, 1, {{"Fay", 950}}), now - 3600},                           // a clock ahead
      {Board("2:250/6", 2026, 12, {{"Gus", 1000}}), now - 60 * kDay},                    // silent 60 days
      {Board("2:250/7", 2026, 12, {{"Hal", 990}}), now - 60 * kDay + 1},
  };
  const league::LeagueTable t = league::MergeLeagueTable("Fido Hangman", boards, league::LeagueTable{}, now);
  EXPECT_EQ(t.League, "Fido Hangman");
  // From an empty previous table the first sequence is 1; the next test shows the previous
  // sequence plus one.
  EXPECT_EQ(t.Sequence, 1u);
  EXPECT_EQ(t.MadeAt, "2026-12-20 12:00");
  // The period is the month of the hub's own time, not that of any board's snapshot.
  EXPECT_EQ(league::PeriodText(t.Year, t.Month), "2026-12");
  // Equal scores of 500 go by address compared as numbers, so 2:250/2 precedes 2:250/10, and then
  // by name, so Abe precedes Carl; 2:250/3, /4, /5, /6 and /7 give no places.
  EXPECT_EQ(Places(t.Current), "Abe@2:250/2=500 Carl@2:250/2=500 Alice@2:250/10=500 Bob@2:250/10=300 ");
  // A fresh board still on November gives that month its champion, Eve with 800; the board a month
  // ahead adds nothing here.
  EXPECT_EQ(Months(t.Months), "2026-11:Eve@2:250/4=800 ");
  // Members are the boards heard within 60 days, stale ones included, sorted by address number;
  // 2:250/6 at exactly 60 days is dropped, and 2:250/7, heard 60 days less one second before
  // 2026-12-20 12:00, shows 2026-10-21.
  EXPECT_EQ(MemberList(t.Members),
            "2:250/2(2026-12-06) 2:250/3(2026-12-06) 2:250/4(2026-12-20) 2:250/5(2026-12-20) "
            "2:250/7(2026-10-21) 2:250/10(2026-12-19) ");
  // A member's board name comes from its snapshot's board name.
  EXPECT_EQ(t.Members[0].BoardName, "Board 2:250/2");
}

TEST(HubMerge, MonthsNameTheBestChampionAndKeepTheHistory) {
  const int64_t now = UtcSeconds(2027, 1, 2, 0, 0);
  league::LeagueTable previous;
  previous.Sequence = 41;
  previous.Year = 2026;
  previous.Month = 12;
  previous.Current = {{"Ann", "2:250/1", "Rope", 700}, {"Ben", "2:250/2", "Hill", 600}};
  previous.Months = {{2026, 11, {"Old", "2:250/2", "Hill", 400}}};
  // A key counts months as year*12 + month - 1, so 2026*12+9 is 2026-10 and 2025*12+1 is 2025-02:
  // 21 months, which with 2026-11 and 2025-01 make 23 carried months.
  for (int key = 2026 * 12 + 9; key >= 2025 * 12 + 1; --key) {  // 2026-10 back to 2025-02
    previous.Months.push_back(
        {static_cast<int16_t>(key / 12), static_cast<uint8_t>(key % 12 + 1), {"Past", "1:1/1", "X", 7}});
  }
  previous.Months.push_back({2025, 1, {"Ancient", "1:1/1", "X", 5}});

  // Both boards are already in January 2027, so December 2026 reaches the hub only through their
  // halls of fame and the previous table's places.
  league::Snapshot a = Board("2:250/1", 2027, 1, {{"Ann", 20}}, 9);
  a.HallOfFame = {{2026, 12, "Ann", 750}, {2026, 11, "Kim", 300}};
  league::Snapshot b = Board("2:250/2", 2027, 1, {{"Ben", 10}}, 5);
  b.HallOfFame = {{2026, 12, "Ben", 650}, {2027, 1, "Ben", 99999}};  // the running month is not a past champion
  const league::LeagueTable t =
      league::MergeLeagueTable("Fido Hangman", {{a, now - kDay}, {b, now - kDay}}, previous, now);
  EXPECT_EQ(t.Sequence, 42u);
  // The 23 carried months plus the December just ended make 24.
  ASSERT_EQ(t.Months.size(), 24u);
  // December goes to Ann's hall-of-fame 750, above Ben's 650 and the 700 the previous table held
  // for her; November keeps Old's 400 over Kim's 300.
  EXPECT_EQ(Months({t.Months[0], t.Months[1], t.Months[2], t.Months[23]}),
            "2026-12:Ann@2:250/1=750 2026-11:Old@2:250/2=400 2026-10:Past@1:1/1=7 2025-01:Ancient@1:1/1=5 ");
  // The current places are January's, from the snapshots alone; the previous table's December
  // places are gone.
  EXPECT_EQ(Places(t.Current), "Ann@2:250/1=20 Ben@2:250/2=10 ");

  // Twenty-five months: the oldest falls off.
  previous.Months.push_back({2024, 12, {"Older", "1:1/1", "X", 5}});
  // With no boards at all, December's champion comes from the previous table's top current place,
  // Ann at 700.
  const league::LeagueTable u = league::MergeLeagueTable("Fido Hangman", {}, previous, now);
  // 24 carried months plus December would be 25; the list stays at 24, so 2024-12 drops and
  // 2025-01 is last.
  ASSERT_EQ(u.Months.size(), 24u);
  EXPECT_EQ(Months({u.Months[0], u.Months[23]}), "2026-12:Ann@2:250/1=700 2025-01:Ancient@1:1/1=5 ");
}

// Three member boards with their boxes under the test's directory.
class HubRunTest : public rqtest::DoorTest {
 protected:
  // Each member's boxes are the relative directories in1/out1 to in3/out3, and the hub keeps its
  // data under hub.
  void SetUp() override {
    DoorTest::SetUp();
    settings_.League = "Fido Hangman";
    settings_.Data = "hub";
    for (const char* board : {"2:250/1", "2:250/2", "2:250/3"}) {
      // board[6] is the last character of these seven-character addresses, the node digit 1, 2 or
      // 3.
      const std::string n(1, board[6]);
      settings_.Members.push_back({board, "in" + n, "out" + n});
      fs::create_directories("in" + n);
      fs::create_directories("out" + n);
    }
  }
  // A snapshot of a member arriving in its inbox as file name.
  void Arrive(int member, const league::Snapshot& s, const std::string& name = "") {
    // Without a name the file is named as SnapshotFileName gives for the board and sequence; a
    // given name lets a test drop in a copy such as a .1 duplicate.
    const std::string file = name.empty() ? league::SnapshotFileName(s.Board, s.Sequence) : name;
    std::ofstream(settings_.Members[static_cast<size_t>(member)].Inbox + "/" + file, std::ios::binary)
        << league::EncodeSnapshot(s);
  }
  // An error text from RunHub fails the test, but the run's record is returned either way.
  league::HubRun Run(int64_t now) {
    league::HubRun run;
    EXPECT_EQ(league::RunHub(settings_, now, run), "");
    return run;
  }
  // Expects exactly one file in the outbox, decodes it and checks its name against TableFileName
  // of its sequence; the ageing test calls this after several tables were written, so only the
  // newest is left in an outbox.
  static league::LeagueTable Outbox(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names.size(), 1u) << dir;
    league::LeagueTable t;
    if (names.size() == 1) {
      EXPECT_EQ(league::DecodeLeagueTable(rqtest::FileText(dir + "/" + names[0]), t), "") << names[0];
      EXPECT_EQ(names[0], league::TableFileName(t.Sequence));
    }
    return t;
  }
  league::HubSettings settings_;
  // 2026-12-13 06:40, which is 1797144000 seconds, as in the time test.
  const int64_t now_ = UtcSeconds(2026, 12, 13, 6, 40);
};

TEST_F(HubRunTest, TakesTheNewestSnapshotOfEachBoardAndWritesTheTableToEveryMember) {
  Arrive(0, Board("2:250/1", 2026, 12, {{"Ann", 300}}, 4));
  Arrive(0, Board("2:250/1", 2026, 12, {{"Ann", 500}}, 6));
  Arrive(0, Board("2:250/1", 2026, 12, {{"Ann", 400}}, 5));
  Arrive(1, Board("2:250/2", 2026, 12, {{"Ben", 450}}, 1));
  const league::HubRun run = Run(now_);
  // Board 1's sequence 6 is taken over 4 and 5 although 5 was written last; those two count as
  // ignored, and board 2's one snapshot is the second taken.
  EXPECT_EQ(run.SnapshotsTaken, 2);
  EXPECT_EQ(run.SnapshotsIgnored, 2);
  EXPECT_TRUE(run.TableWritten);
  EXPECT_EQ(run.TableSequence, 1u);
  EXPECT_TRUE(run.Notes.empty());
  // Board 3 sent nothing and still gets the table in out3.
  for (const char* out : {"out1", "out2", "out3"}) {
    const league::LeagueTable t = Outbox(out);
    EXPECT_EQ(Places(t.Current), "Ann@2:250/1=500 Ben@2:250/2=450 ") << out;
    EXPECT_EQ(MemberList(t.Members), "2:250/1(2026-12-13) 2:250/2(2026-12-13) ");
  }
  // Both the taken and the ignored files leave the inboxes.
  EXPECT_TRUE(fs::is_empty("in1"));
  EXPECT_TRUE(fs::is_empty("in2"));
  // received lists each board with the hub time its snapshot was taken, 1797144000 for now_.
  EXPECT_EQ(rqtest::FileText("hub/received"), "2:250/1 1797144000\n2:250/2 1797144000\n");
  // A board's kept snapshot is stored in hub/boards under its address with ':' and '/' made '_',
  // encoded as it arrived.
  EXPECT_EQ(rqtest::FileText("hub/boards/2_250_1.snp"),
            league::EncodeSnapshot(Board("2:250/1", 2026, 12, {{"Ann", 500}}, 6)));
  EXPECT_TRUE(fs::exists("hub/hub.lck"));
}

TEST_F(HubRunTest, LateDuplicateAndForeignSnapshotsChangeNothing) {
  Arrive(0, Board("2:250/1", 2026, 12, {{"Ann", 500}}, 6));
  Run(now_);
  Arrive(0, Board("2:250/1", 2026, 12, {{"Ann", 900}}, 6), "rq_2_250_1_6.snp.1");  // the same number again
  Arrive(0, Board("2:250/1", 2026, 12, {{"Ann", 100}}, 5));                        // an older one, late
  Arrive(1, Board("2:250/3", 2026, 12, {{"Mallory", 99999}}, 50));                 // for another board
  // Only the first 90 bytes of an encoded snapshot, so the checksum line at its end is missing.
  std::ofstream("in2/rq_2_250_2_7.snp")
      << league::EncodeSnapshot(Board("2:250/2", 2026, 12, {{"B", 1}}, 7)).substr(0, 90);
  const league::HubRun run = Run(now_ + 60);
  // The duplicate sequence 6 and the late 5 are the two ignored; the cut and the foreign files are
  // counted neither way, only noted.
  EXPECT_EQ(run.SnapshotsTaken, 0);
  EXPECT_EQ(run.SnapshotsIgnored, 2);
  // Nothing taken means nothing changed, so no table is written and the sequence stays 1.
  EXPECT_FALSE(run.TableWritten);
  EXPECT_EQ(run.TableSequence, 1u);
  EXPECT_EQ(run.Notes, (std::vector<std::string>{
                           "in2/rq_2_250_2_7.snp: the file is cut short (no checksum at its end)",
                           "in2/rq_2_250_3_50.snp: the snapshot names the board 2:250/3 but came from 2:250/2"}));
  // The foreign file goes to the inbox's bad directory beside a .why file holding the reason and a
  // line end.
  EXPECT_EQ(rqtest::FileText("in2/bad/rq_2_250_3_50.snp.why"),
            "the snapshot names the board 2:250/3 but came from 2:250/2\n");
  EXPECT_EQ(Places(Outbox("out1").Current), "Ann@2:250/1=500 ");
  EXPECT_EQ(Outbox("out3").Sequence, 1u);
  EXPECT_TRUE(fs::is_empty("in1"));
}

TEST_F(HubRunTest, AgeingOnTheHubsClockMakesANewTable) {
  Arrive(0, Board("2:250/1", 2026, 12, {{"Ann", 500}}, 6));
  Arrive(1, Board("2:250/2", 2026, 12, {{"Ben", 450}}, 1));
  Run(now_);
  Arrive(1, Board("2:250/2", 2026, 12, {{"Ben", 460}}, 2));
  Run(now_ + 5 * kDay);
  // One second before 14 days board 1's places are still fresh and nothing arrived, so no table is
  // written.
  EXPECT_FALSE(Run(now_ + 14 * kDay - 1).TableWritten);
  // At exactly 14 days board 1's places drop out on the hub's clock alone, which writes table 3
  // after the two earlier runs' tables 1 and 2.
  const league::HubRun quiet = Run(now_ + 14 * kDay);
  EXPECT_TRUE(quiet.TableWritten);
  league::LeagueTable t = Outbox("out2");
  EXPECT_EQ(t.Sequence, 3u);
  EXPECT_EQ(Places(t.Current), "Ben@2:250/2=460 ");
  // Board 1 stays a member with its 2026-12-13 date although its places are gone.
  EXPECT_EQ(MemberList(t.Members), "2:250/1(2026-12-13) 2:250/2(2026-12-18) ");
  Run(now_ + 60 * kDay);  // February: no places this month, the first board is off the list
  t = Outbox("out1");
  EXPECT_EQ(t.Sequence, 4u);
  EXPECT_EQ(Places(t.Current), "");
  EXPECT_EQ(MemberList(t.Members), "2:250/2(2026-12-18) ");
  // December's champion is Ben with 460, the top of table 3's places, not Ann's older 500;
  // January, with no places, gets no month line.
  EXPECT_EQ(Months(t.Months), "2026-12:Ben@2:250/2=460 ");
  // Sending again puts it back.
  Arrive(0, Board("2:250/1", 2027, 2, {{"Ann", 5}}, 7));
  Run(now_ + 61 * kDay);
  t = Outbox("out3");
  EXPECT_EQ(Places(t.Current), "Ann@2:250/1=5 ");
  // Its date is the hub's day of receipt, 2027-02-12.
  EXPECT_EQ(MemberList(t.Members), "2:250/1(2027-02-12) 2:250/2(2026-12-18) ");
}

TEST_F(HubRunTest, ARunWaitsForTheOneBeforeIt) {
  using namespace std::chrono_literals;
  Run(now_);  // makes the data directory and its lock file
  platform::File held;
  // The test takes the exclusive lock on hub.lck itself, as a run in progress would hold it.
  ASSERT_EQ(held.Open("hub/hub.lck", platform::FileMode::ReadWrite), platform::kDosOk);
  ASSERT_EQ(held.LockExclusive(), platform::kDosOk);
  Arrive(0, Board("2:250/1", 2026, 12, {{"Ann", 500}}, 6));
  std::atomic<bool> done = false;
  std::thread second([&] {
    league::HubRun run;
    EXPECT_EQ(league::RunHub(settings_, now_, run), "");
    done = true;
  });
  // After the pause the second run must neither have finished nor taken the snapshot out of in1,
  // either of which would show it went ahead without the lock.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(done);
  EXPECT_TRUE(fs::exists("in1/rq_2_250_1_6.snp")) << "the second run touched the inbox while the first held the lock";
  ASSERT_EQ(held.Unlock(), platform::kDosOk);
  // join comes after Unlock; the other order would wait forever on a thread that is waiting for
  // the lock.
  second.join();
  EXPECT_TRUE(done);
  // Once the lock is free the waiting run takes the snapshot and writes the table.
  EXPECT_EQ(Places(Outbox("out1").Current), "Ann@2:250/1=500 ");
}

TEST_F(HubRunTest, ABrokenTableOfItsOwnStopsTheHub) {
  Run(now_);
  // One byte after the checksum line means the file no longer ends with it.
  std::ofstream("hub/league.tbl", std::ios::app) << "x";
  league::HubRun run;
  // The hub's own table failing to decode stops the run with that error, prefixed with its path,
  // instead of becoming a note.
  EXPECT_EQ(league::RunHub(settings_, now_, run), "hub/league.tbl: the file is cut short (no checksum at its end)");
}

TEST_F(HubRunTest, AMissingBoxIsNotedAndTheOthersServed) {
  // Board 3's boxes are removed; they are the empty directories SetUp made.
  fs::remove("in3");
  fs::remove("out3");
  Arrive(0, Board("2:250/1", 2026, 12, {{"Ann", 500}}, 6));
  const league::HubRun run = Run(now_);
  // Each missing box is one note prefixed with the member's address, inbox first; boards 1 and 2
  // are still served and table 1 is written.
  EXPECT_EQ(run.Notes, (std::vector<std::string>{"2:250/3: the inbox in3 is not a directory",
                                                 "2:250/3: the outbox out3 is not a directory"}));
  EXPECT_EQ(Outbox("out1").Sequence, 1u);
}

}  // namespace
