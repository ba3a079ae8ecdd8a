// tests/game/score_tables_test.cpp: the statistics, top-ten and hall-of-fame
// files, the top-ten rebuild, the monthly rollover and the daily bonus.
#include "game/score_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "common/door_test.h"
#include "game/data_fixture.h"
#include "game/player_file.h"
#include "game/visit_state.h"
#include "kit/door_info.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using rqtest::Bytes;
using rqtest::ExitCodeOf;
using rqtest::Put;
using rqtest::PutText;

// Six zero bytes: a score of 0 in the six-byte score fields.
constexpr std::initializer_list<uint8_t> kZero = {0, 0, 0, 0, 0, 0};

// The stats file as a load writes it when none exists: BellsOn set, 10 turns, "No-One" holders
// with "00/00/00" dates for the spares, an empty DayDate and the given month at 269.
Bytes DefaultStatsBytes(const std::string& month) {
  Bytes b(489, 0);
  Put(b, 0, {1});
  Put(b, 5, {10, 0});
  PutText(b, 13, "No-One");
  PutText(b, 269, month);
  PutText(b, 293, "No-One");
  PutText(b, 330, "00/00/00");
  PutText(b, 341, "No-One");
  PutText(b, 378, "00/00/00");
  return b;
}

// A top ten of the given places (name, 6-byte score), the rest "No-One" 0.
Bytes TopTenBytes(const std::vector<std::pair<std::string, std::initializer_list<uint8_t>>>& places) {
  Bytes b(470, 0);
  // Names go in 31-byte slots from 0 and scores in 6-byte slots from 310; places past the list get
  // the "No-One" placeholder and keep zero scores.
  for (size_t i = 0; i < 10; ++i) {
    if (i < places.size()) {
      PutText(b, i * 31, places[i].first);
      Put(b, 310 + i * 6, places[i].second);
    } else {
      PutText(b, i * 31, "No-One");
    }
  }
  return b;
}

// champ = 12 lies past the last month and means no champion, so every slot holds the hall's
// "No-one" and all scores stay zero; otherwise name and score fill slot champ.
Bytes HallOfFameBytes(const std::string& month, size_t champ = 12, const std::string& name = "",
                      std::initializer_list<uint8_t> score = kZero) {
  Bytes b(548, 0);
  PutText(b, 0, month);
  for (size_t i = 0; i < 12; ++i) PutText(b, 4 + i * 31, i == champ ? name : "No-one");
  if (champ < 12) Put(b, 376 + champ * 6, score);
  return b;
}

bool ScreenShows(const std::string& text) {
  // Scans all 25 screen rows for the text anywhere in a row.
  for (int y = 1; y <= 25; ++y)
    if (rqtest::ScreenRow(y).find(text) != std::string::npos) return true;
  return false;
}

class ScoreTablesTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    // The score files live in data, and the caller's name decides which player record later calls
    // find or create.
    std::filesystem::create_directory("data");
    kit::DoorInfo.UserName = "The Caller";
  }
  // A player file: (name, total) in file order.
  static void WritePlayers(const std::vector<std::pair<std::string, std::initializer_list<uint8_t>>>& players) {
    Bytes file;
    for (size_t i = 0; i < players.size(); ++i) {
      // Each record gets its file position as Index and the same today score, word counts, minutes
      // and date, so tests differ only in names and totals.
      const Bytes rec = rqtest::PlayerBytesFor(static_cast<int16_t>(i), players[i].first, players[i].second,
                                               rqtest::kReal100, 2, 10, 25, "10/03/94");
      file.insert(file.end(), rec.begin(), rec.end());
    }
    rqtest::WriteFileBytes("data/RpQuest.Dat", file);
  }
};

TEST_F(ScoreTablesTest, LoadCreatesEachFileWithItsDefaults) {
  game::LoadStats();
  game::LoadTopTen();
  game::LoadHallOfFame();
  // With no files present each load writes its defaults; the month written is "Oct", the current
  // month as these tests run.
  EXPECT_EQ(rqtest::ReadFileBytes("data/Stats.Dat"), DefaultStatsBytes("Oct"));
  EXPECT_EQ(rqtest::ReadFileBytes("data/HighScor.Dat"), TopTenBytes({}));
  EXPECT_EQ(rqtest::ReadFileBytes("data/HallFame.Dat"), HallOfFameBytes("Oct"));
  EXPECT_TRUE(game::Stats.BellsOn);
  EXPECT_EQ(game::Stats.Turns, 10);
  EXPECT_EQ(game::Stats.DayHighName, "No-One");
  EXPECT_EQ(game::Stats.DayDate, "");
  EXPECT_EQ(game::HallOfFame.Month, "Oct");
  // Creating the files leaves no busy flag behind and waits for nothing.
  EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs, 0u);
}

TEST_F(ScoreTablesTest, LoadReadsExistingFiles) {
  Bytes stats = DefaultStatsBytes("Jan");
  Put(stats, 5, {3, 0});
  PutText(stats, 280, "10/03/94");
  rqtest::WriteFileBytes("data/Stats.Dat", stats);
  rqtest::WriteFileBytes("data/HighScor.Dat", TopTenBytes({{"Ann", rqtest::kReal900}}));
  rqtest::WriteFileBytes("data/HallFame.Dat", HallOfFameBytes("Sep", 7, "Sue", rqtest::kReal5700));
  game::LoadStats();
  game::LoadTopTen();
  game::LoadHallOfFame();
  EXPECT_EQ(game::Stats.Turns, 3);
  EXPECT_EQ(game::Stats.CreatedMonth, "Jan");
  EXPECT_EQ(game::Stats.DayDate, "10/03/94");
  EXPECT_EQ(game::TopTen.TopNames[0], "Ann");
  EXPECT_EQ(game::TopTen.TopScores[0], 900);
  EXPECT_EQ(game::HallOfFame.Month, "Sep");
  EXPECT_EQ(game::HallOfFame.ChampNames[7], "Sue");
  EXPECT_EQ(game::HallOfFame.ChampScores[7], 5700);
}

TEST_F(ScoreTablesTest, StatsAndHallOfFameIgnoreErrorsTopTenStops) {
  // Short files: the reads fail past the end.
  rqtest::WriteFileBytes("data/Stats.Dat", Bytes(100, 0x41));
  rqtest::WriteFileBytes("data/HallFame.Dat", Bytes(10, 0x41));
  rqtest::WriteFileBytes("data/HighScor.Dat", Bytes(10, 0x41));
  game::Stats.Turns = 77;
  game::HallOfFame.Month = "Mar";
  game::LoadStats();
  game::LoadHallOfFame();
  EXPECT_EQ(game::Stats.Turns, 77);  // the record in memory stays as it was
  EXPECT_EQ(game::HallOfFame.Month, "Mar");
  // A top ten cut short is fatal: the load ends the program with exit code 100, where the other
  // two loads went on.
  EXPECT_EQ(ExitCodeOf([] { game::LoadTopTen(); }), 100);

  // A top ten that cannot be read at all stops the program too.
  std::filesystem::remove("data/HighScor.Dat");
  // A directory under the file's name cannot be written as a file, and the write ends the program
  // with code 5.
  std::filesystem::create_directory("data/HighScor.Dat");
  EXPECT_EQ(ExitCodeOf([] { game::WriteTopTen(); }), 5);
}

TEST_F(ScoreTablesTest, WriteRecreatesAFileThatAnotherNodeJustDeleted) {
  // A rebuild or rollover on another node deletes a score file and writes
  // it again; a write that finds it gone creates it with its whole record.
  game::Stats.Turns = 4;
  game::TopTen.TopNames[0] = "Ann";
  game::HallOfFame.Month = "Oct";
  game::WriteStats();
  game::WriteTopTen();
  game::WriteHallOfFame();
  // The in-memory stats start from defaults with an empty CreatedMonth, so the file shows an empty
  // month and only Turns changed.
  Bytes stats = DefaultStatsBytes("");
  Put(stats, 5, {4, 0});
  EXPECT_EQ(rqtest::ReadFileBytes("data/Stats.Dat"), stats);
  Bytes top = TopTenBytes({});
  std::fill(top.begin(), top.begin() + 31, 0);
  PutText(top, 0, "Ann");
  EXPECT_EQ(rqtest::ReadFileBytes("data/HighScor.Dat"), top);
  EXPECT_EQ(rqtest::ReadFileBytes("data/HallFame.Dat"), HallOfFameBytes("Oct"));
  // The three files and the writers' lock file, nothing else.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), std::filesystem::directory_iterator()), 4);
  EXPECT_TRUE(std::filesystem::exists("data/busy.lck"));
}

TEST_F(ScoreTablesTest, WriterFindingTheFlagShowsItsLineWaitsAndTakesOver) {
  game::LoadStats();
  // A flag left by another writer: the write shows a waiting line naming the file, the fake
  // platform records 5000 ms of waiting, then the flag is removed and the write goes ahead.
  rqtest::WriteFileBytes("data/busy.$$$", {'X'});
  game::Stats.Turns = 12;
  game::WriteStats();
  EXPECT_TRUE(ScreenShows("Waiting to access data\\Stats.Dat"));
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs, 5000u);
  EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));
  // Byte 5 is the low byte of Turns.
  EXPECT_EQ(rqtest::ReadFileBytes("data/Stats.Dat")[5], 12);
}

TEST_F(ScoreTablesTest, TopTenWriteThatSkipsTheWaitTakesTheFlagOverAtOnce) {
  game::LoadTopTen();
  rqtest::WriteFileBytes("data/busy.$$$", {'X'});
  // SkipWait removes the flag at once with no message and no wait; the default write below waits
  // as WriteStats does.
  game::WriteTopTen(support::WaitNotice::SkipWait);
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs, 0u);
  EXPECT_FALSE(ScreenShows("Waiting to access"));
  EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));

  rqtest::WriteFileBytes("data/busy.$$$", {'X'});
  game::WriteTopTen();
  EXPECT_TRUE(ScreenShows("Waiting to access data\\HighScor.Dat"));
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs, 5000u);
}

TEST_F(ScoreTablesTest, RebuildPutsTheLaterOfEqualTotalsFirst) {
  WritePlayers({{"First", rqtest::kReal900}, {"Second", rqtest::kReal900}, {"Zero", kZero}});
  rqtest::WriteFileBytes("data/busy.$$$", {'X'});  // left behind: no wait during a rebuild
  // Equal totals put the record later in the file first, so Second, read after First, takes place
  // 1; unused places stay "No-One".
  game::RebuildTopTen();
  EXPECT_EQ(rqtest::ReadFileBytes("data/HighScor.Dat"),
            TopTenBytes({{"Second", rqtest::kReal900}, {"First", rqtest::kReal900}, {"Zero", kZero}}));
  EXPECT_EQ(game::TopTen.TopNames[3], "No-One");
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs, 0u);
  EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));
  EXPECT_EQ(game::Player.Name, "");  // the current record is not touched
}

TEST_F(ScoreTablesTest, RebuildKeepsTheTenBestInOrder) {
  // Twelve players with totals 100, 700, 900, 5000, 5700 repeated.
  const std::initializer_list<uint8_t> scores[] = {rqtest::kReal100, rqtest::kReal700, rqtest::kReal900,
                                                   rqtest::kReal5000, rqtest::kReal5700};
  std::vector<std::pair<std::string, std::initializer_list<uint8_t>>> players;
  // Scores cycle through five totals, so P0, P5 and P10 tie at 100 for the last place, and the
  // latest, P10, gets it.
  for (int i = 0; i < 12; ++i) players.emplace_back("P" + std::to_string(i), scores[i % 5]);
  WritePlayers(players);
  game::RebuildTopTen();
  // 5700: P4, P9; 5000: P3, P8; 900: P2, P7; 700: P11, P6, P1; 100: P10 (P5, P0 drop out).
  EXPECT_EQ(rqtest::ReadFileBytes("data/HighScor.Dat"),
            TopTenBytes({{"P9", rqtest::kReal5700},
                         {"P4", rqtest::kReal5700},
                         {"P8", rqtest::kReal5000},
                         {"P3", rqtest::kReal5000},
                         {"P7", rqtest::kReal900},
                         {"P2", rqtest::kReal900},
                         {"P11", rqtest::kReal700},
                         {"P6", rqtest::kReal700},
                         {"P1", rqtest::kReal700},
                         {"P10", rqtest::kReal100}}));
}

TEST_F(ScoreTablesTest, RolloverCrownsTheEndedMonthAndStartsAfresh) {
  WritePlayers({{"Ann", rqtest::kReal700}, {"Bob", rqtest::kReal5700}, {"The Caller", rqtest::kReal900}});
  rqtest::WriteFileBytes("data/HallFame.Dat", HallOfFameBytes("Sep"));
  game::LoadStats();
  const Bytes statsBefore = rqtest::ReadFileBytes("data/Stats.Dat");
  game::LoadTopTen();
  game::LoadHallOfFame();
  // The stored month is September and the current one October, so this rolls over: Bob's 5700, the
  // best total, is crowned in slot 8, the top ten returns to defaults and the player file is cut
  // to one fresh record for the caller.
  game::MonthlyRollover();
  EXPECT_TRUE(game::VisitState.rolledOver);
  EXPECT_TRUE(ScreenShows("Please Hold, Monthly Rollover..."));
  EXPECT_EQ(rqtest::ReadFileBytes("data/HallFame.Dat"), HallOfFameBytes("Oct", 8, "Bob", rqtest::kReal5700));
  EXPECT_EQ(rqtest::ReadFileBytes("data/HighScor.Dat"), TopTenBytes({}));
  EXPECT_EQ(rqtest::ReadFileBytes("data/RpQuest.Dat"),
            rqtest::PlayerBytesFor(0, "The Caller", kZero, kZero, 0, 0, 30, "Never"));
  EXPECT_EQ(game::Player.Index, 0);
  // The stats file is left as the load wrote it.
  EXPECT_EQ(rqtest::ReadFileBytes("data/Stats.Dat"), statsBefore);
  EXPECT_FALSE(std::filesystem::exists("data/busy.$$$"));
}

TEST_F(ScoreTablesTest, RolloverWithNoPlayersCrownsNoOne) {
  rqtest::WriteFileBytes("data/HallFame.Dat", HallOfFameBytes("Sep", 8, "Old", rqtest::kReal100));
  game::LoadTopTen();
  game::LoadHallOfFame();
  game::MonthlyRollover();
  // The top ten's "No-One" (capital O) becomes September's champion.
  EXPECT_EQ(rqtest::ReadFileBytes("data/HallFame.Dat"), HallOfFameBytes("Oct", 8, "No-One", kZero));
}

TEST_F(ScoreTablesTest, RolloverMonthRules) {
  struct Case {
    const char* stored;
    bool rollsOver;
    int crowned;  // index of the month crowned, -1 for none
  } const kCases[] = {
      {"Oct", false, -1},
      {"OCT", false, -1},  // compared without regard to case
      {"oct", false, -1},
      {"Sep", true, 8},
      {"Jan", true, 0},
      {"SEP", true, -1},   // crowning needs the exact name
      {"Xyz", true, -1},
      {"", true, -1},
  };
  for (const auto& c : kCases) {
    // Each case starts from an empty data directory and a cleared visit state, so no case sees
    // another's files.
    game::VisitState = {};
    std::filesystem::remove_all("data");
    std::filesystem::create_directory("data");
    WritePlayers({{"Ann", rqtest::kReal700}});
    rqtest::WriteFileBytes("data/HallFame.Dat", HallOfFameBytes(c.stored));
    game::LoadTopTen();
    game::LoadHallOfFame();
    game::MonthlyRollover();
    EXPECT_EQ(game::VisitState.rolledOver, c.rollsOver) << c.stored;
    // No rollover keeps the stored file; a rollover writes "Oct" and crowns Ann only when the
    // stored name matches a month exactly, slot 0 for "Jan" and 8 for "Sep".
    const Bytes expected = !c.rollsOver      ? HallOfFameBytes(c.stored)
                           : c.crowned >= 0 ? HallOfFameBytes("Oct", static_cast<size_t>(c.crowned), "Ann",
                                                              rqtest::kReal700)
                                            : HallOfFameBytes("Oct");
    EXPECT_EQ(rqtest::ReadFileBytes("data/HallFame.Dat"), expected) << c.stored;
    // Either Ann's one record stays or the caller's fresh one replaces it; both are a single
    // 160-byte record.
    EXPECT_EQ(std::filesystem::file_size("data/RpQuest.Dat"), 160u) << c.stored;
  }
}

TEST_F(ScoreTablesTest, DailyBonusPaysYesterdaysHolderOnce) {
  WritePlayers({{"Ann", rqtest::kReal700}, {"Bob", rqtest::kReal700}});
  game::LoadStats();
  game::Stats.DayHighName = "Bob";
  game::Stats.DayHighScore = 700;
  game::Stats.DayDate = "10/03/94";
  game::WriteStats();  // the day's record as stored
  // Yesterday's holder Bob gets 5000 added to his total, 700 to 5700, and the stats return to
  // their defaults with today's date in DayDate.
  game::PayDailyBonus();
  const Bytes paid = rqtest::ReadFileBytes("data/RpQuest.Dat");
  ASSERT_EQ(paid.size(), 320u);
  EXPECT_EQ(Bytes(paid.begin() + 160, paid.end()),
            rqtest::PlayerBytesFor(1, "Bob", rqtest::kReal5700, rqtest::kReal100, 2, 10, 25, "10/03/94"));
  Bytes stats = DefaultStatsBytes("Oct");
  PutText(stats, 280, "10/04/94");
  EXPECT_EQ(rqtest::ReadFileBytes("data/Stats.Dat"), stats);
  // A second start the same day pays nothing.
  const Bytes players = rqtest::ReadFileBytes("data/RpQuest.Dat");
  // Even with the holder's name put back in memory, a DayDate of today stops a second payment.
  game::Stats.DayHighName = "Bob";
  game::PayDailyBonus();
  EXPECT_EQ(rqtest::ReadFileBytes("data/RpQuest.Dat"), players);
}

TEST_F(ScoreTablesTest, DailyBonusNeedsTheExactName) {
  WritePlayers({{"Bob", rqtest::kReal700}});
  game::LoadStats();
  game::Stats.DayHighName = "BOB";
  game::Stats.DayDate = "10/03/94";
  game::WriteStats();  // the day's record as stored
  const Bytes players = rqtest::ReadFileBytes("data/RpQuest.Dat");
  const Bytes stats = rqtest::ReadFileBytes("data/Stats.Dat");
  // "BOB" matches no record exactly, so nothing is paid and neither file changes.
  game::PayDailyBonus();
  EXPECT_EQ(game::Stats.DayDate, "10/03/94");  // searched again at the next start
  EXPECT_EQ(game::Stats.DayHighName, "BOB");
  EXPECT_EQ(rqtest::ReadFileBytes("data/RpQuest.Dat"), players);
  EXPECT_EQ(rqtest::ReadFileBytes("data/Stats.Dat"), stats);
}

TEST_F(ScoreTablesTest, NoDailyBonusAfterARollover) {
  WritePlayers({{"Bob", rqtest::kReal700}});
  const Bytes players = rqtest::ReadFileBytes("data/RpQuest.Dat");
  game::Stats.DayHighName = "Bob";
  game::Stats.DayDate = "09/30/94";
  game::VisitState.rolledOver = true;
  // A visit that rolled over pays no bonus and leaves the in-memory stats as they were.
  game::PayDailyBonus();
  EXPECT_EQ(rqtest::ReadFileBytes("data/RpQuest.Dat"), players);
  EXPECT_EQ(game::Stats.DayHighName, "Bob");
}

// Nodes that start in a new month at the same moment: each loaded the hall
// of fame before any of them rolled over. The first rolls over; a node that
// gets the lock after it finds the month crowned.
TEST_F(ScoreTablesTest, ANodeThatFindsTheMonthAlreadyCrownedLeavesTheNewMonthAlone) {
  WritePlayers({{"Ann", rqtest::kReal700}});
  rqtest::WriteFileBytes("data/HallFame.Dat", HallOfFameBytes("Sep"));
  game::LoadTopTen();
  game::LoadHallOfFame();  // this node's copy: still September
  // Another node rolls over and its caller (and one more) play on.
  const Bytes crowned = HallOfFameBytes("Oct", 8, "Ann", rqtest::kReal700);
  rqtest::WriteFileBytes("data/HallFame.Dat", crowned);
  Bytes newMonth = rqtest::PlayerBytesFor(0, "Bob", rqtest::kReal100, rqtest::kReal100, 1, 10, 29, "10/04/94");
  const Bytes later = rqtest::PlayerBytesFor(1, "Cid", kZero, kZero, 0, 10, 30, "10/04/94");
  newMonth.insert(newMonth.end(), later.begin(), later.end());
  rqtest::WriteFileBytes("data/RpQuest.Dat", newMonth);
  rqtest::WriteFileBytes("data/HighScor.Dat", TopTenBytes({{"Bob", rqtest::kReal100}}));

  // The rollover reads the hall of fame again, finds October already crowned and leaves every file
  // alone, including Bob's and Cid's new-month records.
  game::MonthlyRollover();
  EXPECT_FALSE(game::VisitState.rolledOver);
  EXPECT_FALSE(ScreenShows("Monthly Rollover"));
  EXPECT_EQ(rqtest::ReadFileBytes("data/HallFame.Dat"), crowned) << "crowned twice";
  EXPECT_EQ(rqtest::ReadFileBytes("data/RpQuest.Dat"), newMonth) << "records of the new month lost";
  EXPECT_EQ(game::HallOfFame.Month, "Oct");
  EXPECT_EQ(game::TopTen.TopNames[0], "Bob");  // the new month's table, read again
}

TEST_F(ScoreTablesTest, ADailyBonusThatAnotherNodePaidMeanwhileIsNotPaidAgain) {
  WritePlayers({{"Ann", rqtest::kReal700}, {"Bob", rqtest::kReal700}});
  game::LoadStats();
  game::Stats.DayHighName = "Bob";
  game::Stats.DayDate = "10/03/94";
  game::WriteStats();
  // Another node starting at the same moment pays it first.
  const game::StatsRecord mine = game::Stats;
  game::PayDailyBonus();
  const Bytes paidOnce = rqtest::ReadFileBytes("data/RpQuest.Dat");
  // Bob's total occupies bytes 33 to 38 of the second 160-byte record; after one payment it holds
  // 5700.
  EXPECT_EQ(Bytes(paidOnce.begin() + 160 + 33, paidOnce.begin() + 160 + 39), Bytes(rqtest::kReal5700));
  // The restored copy still names Bob with yesterday's date, so the second call must go by the
  // stats on disk, which now carry today's date.
  game::Stats = mine;  // this node's copy, loaded before the other paid
  game::PayDailyBonus();
  EXPECT_EQ(rqtest::ReadFileBytes("data/RpQuest.Dat"), paidOnce);
  EXPECT_EQ(game::Stats.DayDate, "10/04/94");
}

TEST_F(ScoreTablesTest, TheCallersOwnWriteKeepsABonusAnotherNodePaidDuringTheVisit) {
  WritePlayers({{"Ann", rqtest::kReal700}, {"The Caller", rqtest::kReal700}});
  game::FindOrCreatePlayer();
  ASSERT_EQ(game::Player.Index, 1);
  game::Player.TotalScore += 100;  // a word won
  game::WritePlayer();
  // Another node pays this caller yesterday's bonus: 800 + 5000.
  Bytes file = rqtest::ReadFileBytes("data/RpQuest.Dat");
  // Overwrites only the caller's TotalScore, bytes 33 to 38 of the second record, outside this
  // node's knowledge.
  Put(file, 160 + 33, {0x8D, 0, 0, 0, 0x40, 0x35});
  rqtest::WriteFileBytes("data/RpQuest.Dat", file);
  game::Player.TotalScore += 100;  // another word won
  // The second write must keep the other node's 5000 and add only this visit's new 100, rather
  // than writing the in-memory 900 over the file.
  game::WritePlayer();
  game::PlayerRecord stored;
  // Record 2 here is the caller's, the one with Index 1.
  game::ReadPlayer(2, stored);
  EXPECT_EQ(stored.TotalScore, 700 + 100 + 5000 + 100);
  // Memory is brought up to the stored figure as well.
  EXPECT_EQ(game::Player.TotalScore, stored.TotalScore);
}

}  // namespace
