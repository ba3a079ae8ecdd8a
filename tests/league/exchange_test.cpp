// tests/league/exchange_test.cpp: the league's files in the mailer's boxes:
// written whole, replacing older ones, taken from an inbox, moved aside.
#include "league/exchange.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/door_test.h"
#include "league/league_fixture.h"

namespace {

namespace fs = std::filesystem;
using rqtest::FileText;

// Each test gets an empty "box" directory, used as the outbox or the inbox.
class ExchangeTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    fs::create_directories("box");
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // next line reads it.
  static void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  // The names in a directory, sorted; directories end with '/'.
  static std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      names.push_back(e.path().filename().string() + (e.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Encodes the sample table with the given sequence and league; equal arguments give equal bytes,
  // which is what lets the tests compare a sent file with a fresh Table(n).
  static std::string Table(uint32_t sequence, const std::string& league = "Fido Hangman") {
    league::LeagueTable t = rqtest::SampleLeagueTable();
    t.Sequence = sequence;
    t.League = league;
    return league::EncodeLeagueTable(t);
  }
};

using NameList = std::vector<std::string>;

// Accepted: rq_zone_net_node_seq.snp and rq_league_seq.tbl in either case, optionally followed by
// a dot and digits. A leading dot, a missing or extra number field, an empty sequence, a bare
// trailing dot or a non-digit suffix all fail.
TEST(LeagueFileNames, AreKnownByTheirForm) {
  struct Case {
    const char* name;
    bool snapshot, table;
  } const kCases[] = {
      {"rq_2_250_1_42.snp", true, false},
      {"rq_2_250_1_42.snp.1", true, false},   // the mailer's copy of a name taken
      {"rq_2_250_1_42.snp.12", true, false},
      {"RQ_2_250_1_42.SNP", true, false},      // a DOS-minded mailer upper-cased it
      {"rq_league_7.tbl", false, true},
      {"rq_league_7.tbl.3", false, true},
      {".rq_2_250_1_42.snp", false, false},    // still being written
      {".rq_league_7.tbl", false, false},
      {"rq_2_250_1_42.snp.x", false, false},
      {"rq_2_250_1.snp", false, false},
      {"rq_2_250_1_4_2.snp", false, false},
      {"rq_2_250_1_.snp", false, false},
      {"rq_league_.tbl", false, false},
      {"rq_league_7.tbl.", false, false},
      {"00001234.pkt", false, false},
      {"rq_league_7.snp", false, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(league::IsSnapshotFileName(c.name), c.snapshot) << c.name;
    EXPECT_EQ(league::IsTableFileName(c.name), c.table) << c.name;
  }
  // The address's ':' and '/' both become '_'.
  EXPECT_EQ(league::SnapshotFileName("2:250/1", 42), "rq_2_250_1_42.snp");
  EXPECT_EQ(league::TableFileName(7), "rq_league_7.tbl");
}

// Sending 42 deletes the board's own 41, while another board's snapshot and unrelated files stay.
TEST_F(ExchangeTest, ASnapshotReplacesTheBoardsUnsentOlderOne) {
  league::Snapshot s = rqtest::SampleSnapshot();
  s.Sequence = 41;
  ASSERT_EQ(league::SendSnapshot("box", s), "");
  Put("box/rq_2_250_2_50.snp", "another board's, passing through");
  Put("box/notes.txt", "the sysop's");
  s.Sequence = 42;
  ASSERT_EQ(league::SendSnapshot("box", s), "");
  EXPECT_EQ(Names("box"), (NameList{"notes.txt", "rq_2_250_1_42.snp", "rq_2_250_2_50.snp"}));
  EXPECT_EQ(FileText("box/rq_2_250_1_42.snp"), rqtest::kSnapshotText);
}

// Failures come back as messages, not exceptions. A point address is refused. The permission case
// is skipped for root, whom permissions do not stop; afterwards the box is still empty.
TEST_F(ExchangeTest, SendingIntoAMissingOutboxSaysSo) {
  EXPECT_EQ(league::SendSnapshot("nowhere", rqtest::SampleSnapshot()), "the league outbox nowhere is not a directory");
  league::Snapshot pointAddress = rqtest::SampleSnapshot();
  pointAddress.Board = "2:250/1.1";
  EXPECT_EQ(league::SendSnapshot("box", pointAddress), "the board address 2:250/1.1 is not zone:net/node");
  fs::create_directories("box");
  // Read and enter but no write, so creating the file fails.
  fs::permissions("box", fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_EQ(league::SendSnapshot("box", rqtest::SampleSnapshot()),
              "cannot write box/rq_2_250_1_42.snp (access denied)");
  }
  fs::permissions("box", fs::perms::owner_all);
  EXPECT_EQ(Names("box"), NameList{});
}

TEST_F(ExchangeTest, ATableReplacesTheUnsentOlderOne) {
  ASSERT_EQ(league::SendLeagueTable("box", 7, Table(7)), "");
  ASSERT_EQ(league::SendLeagueTable("box", 8, Table(8)), "");
  EXPECT_EQ(Names("box"), NameList{"rq_league_8.tbl"});
  EXPECT_EQ(FileText("box/rq_league_8.tbl"), Table(8));
}

TEST_F(ExchangeTest, TheNewestTableAboveTheHeldOneIsTakenAndTheRestCleared) {
  Put("box/rq_league_5.tbl", Table(5));
  Put("box/rq_league_9.tbl", Table(9));
  Put("box/rq_league_9.tbl.1", Table(9));  // delivered twice
  Put("box/rq_league_8.tbl", Table(8));    // arrived after 9
  Put("box/rq_league_10.tbl", Table(10).substr(0, 200));
  Put("box/rq_league_11.tbl", Table(11, "Other League"));
  Put("box/.rq_league_12.tbl", Table(12).substr(0, 100));  // still arriving
  Put("box/00001234.pkt", "netmail");
  league::LeagueTable table;
  bool found = false;
  EXPECT_EQ(league::ReceiveLeagueTable("box", "Fido Hangman", 6, table, found),
            "moved rq_league_10.tbl to bad/: the file is cut short (no checksum at its end); "
            "moved rq_league_11.tbl to bad/: the table is for the league \"Other League\"");
  ASSERT_TRUE(found);
  EXPECT_EQ(table.Sequence, 9u);
  EXPECT_EQ(table.Current.size(), 2u);
  EXPECT_EQ(Names("box"), (NameList{".rq_league_12.tbl", "00001234.pkt", "bad/"}));
  EXPECT_EQ(Names("box/bad"),
            (NameList{"rq_league_10.tbl", "rq_league_10.tbl.why", "rq_league_11.tbl", "rq_league_11.tbl.why"}));
  EXPECT_EQ(FileText("box/bad/rq_league_11.tbl.why"), "the table is for the league \"Other League\"\n");
  EXPECT_EQ(FileText("box/bad/rq_league_11.tbl"), Table(11, "Other League"));
}

// With nothing above the held sequence, found is set to false and the table is left as it was
// (77). Older files are still deleted, an empty box gives "", and a missing inbox gives a message.
TEST_F(ExchangeTest, TablesAtOrBelowTheHeldOneAreDeletedAndNothingIsTaken) {
  Put("box/rq_league_5.tbl", Table(5));
  Put("box/rq_league_6.tbl", Table(6));
  league::LeagueTable table;
  table.Sequence = 77;
  bool found = true;
  EXPECT_EQ(league::ReceiveLeagueTable("box", "Fido Hangman", 6, table, found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(table.Sequence, 77u);
  EXPECT_EQ(Names("box"), NameList{});
  EXPECT_EQ(league::ReceiveLeagueTable("box", "Fido Hangman", 6, table, found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(league::ReceiveLeagueTable("missing", "Fido Hangman", 6, table, found),
            "the league inbox missing is not a directory");
}

// The size is checked before decoding; the note carries the path and the .why file the bare
// reason.
TEST_F(ExchangeTest, AHugeFileIsMovedAsideUnread) {
  Put("box/rq_2_250_1_3.snp", std::string(league::kMaxSnapshotBytes + 1, 'x'));
  std::vector<league::Arrival> arrivals;
  std::vector<std::string> notes;
  ASSERT_EQ(league::CollectSnapshots("box", "Fido Hangman", "2:250/1", arrivals, notes), "");
  EXPECT_TRUE(arrivals.empty());
  EXPECT_EQ(notes, NameList{"box/rq_2_250_1_3.snp: the file is longer than 8192 bytes"});
  EXPECT_EQ(FileText("box/bad/rq_2_250_1_3.snp.why"), "the file is longer than 8192 bytes\n");
}

// The two copies of 42 are separate arrivals in name order. The other board's file and the wrong
// league's are noted with their paths and moved to bad/.
TEST_F(ExchangeTest, SnapshotsOfTheBoxesBoardAreCollectedAndOthersMovedAside) {
  league::Snapshot s = rqtest::SampleSnapshot();
  Put("box/rq_2_250_1_42.snp", league::EncodeSnapshot(s));
  Put("box/rq_2_250_1_42.snp.1", league::EncodeSnapshot(s));
  s.Board = "2:250/9";
  Put("box/rq_2_250_9_1.snp", league::EncodeSnapshot(s));
  s.Board = "2:250/1";
  s.League = "Other League";
  Put("box/rq_2_250_1_43.snp", league::EncodeSnapshot(s));
  std::vector<league::Arrival> arrivals;
  std::vector<std::string> notes;
  // The call returns "" even when files were moved aside, because those problems go into notes.
  ASSERT_EQ(league::CollectSnapshots("box", "Fido Hangman", "2:250/1", arrivals, notes), "");
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(arrivals[0].FileName, "rq_2_250_1_42.snp");
  EXPECT_EQ(arrivals[1].FileName, "rq_2_250_1_42.snp.1");
  EXPECT_EQ(arrivals[1].Snap.Sequence, 42u);
  EXPECT_EQ(notes, (NameList{"box/rq_2_250_1_43.snp: the snapshot is for the league \"Other League\"",
                          "box/rq_2_250_9_1.snp: the snapshot names the board 2:250/9 but came from 2:250/1"}));
  // RemoveArrivals deletes just the collected files, leaving only bad/.
  ASSERT_EQ(league::RemoveArrivals("box", arrivals), "");
  EXPECT_EQ(Names("box"), NameList{"bad/"});
}

}  // namespace
