// tests/league/transport_test.cpp: the league over a mailer that loses,
// duplicates and reorders files. Boards send snapshots, the hub runs, tables
// travel back; whatever the mailer does, no board or hub ever goes back to
// older data, and once files flow again every board holds the hub's newest
// table and the hub holds every board's newest snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/door_test.h"
#include "league/exchange.h"
#include "league/hub.h"
#include "league/snapshot.h"

namespace {

namespace fs = std::filesystem;

// The mailer between the boards and the hub: files leave an outbox (it
// deletes what it sent, as binkd does), spend some rounds in transit and land
// in the peer's inbox, saved as "name.1", "name.2" when the name is taken.
class Mailer {
 public:
  explicit Mailer(uint32_t seed) : random_(seed) {}
  bool Faults = true;
  int Lost = 0, Duplicated = 0, HeldBack = 0;

  // Takes every sendable file of outbox towards inbox.
  void Collect(const std::string& outbox, const std::string& inbox) {
    for (const auto& e : fs::directory_iterator(outbox)) {
      const std::string name = e.path().filename().string();
      if (name[0] == '.' || !e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      fs::remove(e.path());
      const int fate = Faults ? Roll(10) : 9;
      if (fate == 0) {  // lost
        ++Lost;
        continue;
      }
      const int copies = fate == 1 ? 2 : 1;  // delivered twice
      Duplicated += copies - 1;
      for (int c = 0; c < copies; ++c) {
        const int rounds = Faults && Roll(3) == 0 ? 1 + Roll(4) : 0;  // held back some rounds
        HeldBack += rounds > 0 ? 1 : 0;
        transit_.push_back({inbox, name, bytes, rounds});
      }
    }
  }
  // Delivers what is due this round, in a shuffled order.
  void Deliver() {
    std::shuffle(transit_.begin(), transit_.end(), random_);
    std::vector<InTransit> later;
    for (InTransit& t : transit_) {
      if (t.Rounds-- > 0) {
        later.push_back(t);
        continue;
      }
      std::string name = t.Name;
      for (int n = 1; fs::exists(t.Inbox + "/" + name); ++n) name = t.Name + "." + std::to_string(n);
      std::ofstream(t.Inbox + "/" + name, std::ios::binary) << t.Bytes;
    }
    transit_ = later;
  }
  bool Idle() const { return transit_.empty(); }
  int Roll(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

 private:
  struct InTransit {
    std::string Inbox, Name, Bytes;
    int Rounds = 0;
  };
  std::mt19937 random_;
  std::vector<InTransit> transit_;
};

struct BoardSide {
  std::string Address, Outbox, Inbox;
  uint32_t Sequence = 0, HeldTable = 0;
  league::LeagueTable Table;
  int Score = 0;
};

class TransportTest : public rqtest::DoorTest {};

TEST_F(TransportTest, LossDuplicatesAndReorderingNeverUndoNewerData) {
  league::HubSettings hub;
  hub.League = "Fido Hangman";
  hub.Data = "hub";
  std::vector<BoardSide> boards;
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    BoardSide b;
    b.Address = "2:250/" + n;
    b.Outbox = "board" + n + "/out";
    b.Inbox = "board" + n + "/in";
    hub.Members.push_back({b.Address, "hub/in" + n, "hub/out" + n});
    for (const std::string& dir : {b.Outbox, b.Inbox, "hub/in" + n, "hub/out" + n}) fs::create_directories(dir);
    boards.push_back(b);
  }
  Mailer mailer(17);
  int64_t now = league::UtcSeconds(2026, 12, 1, 0, 0);
  std::vector<uint32_t> hubHolds(boards.size(), 0);
  uint32_t lastTable = 0;

  const auto round = [&](bool everyBoardPlays) {
    for (BoardSide& b : boards) {
      if (!everyBoardPlays && mailer.Roll(3) != 0) continue;
      b.Score += 10 + mailer.Roll(90);
      league::Snapshot s;
      s.League = hub.League;
      s.Board = b.Address;
      s.BoardName = "Board " + b.Address;
      s.Sequence = ++b.Sequence;
      s.Year = 2026;
      s.Month = 12;
      s.TopTen = {{"Player of " + b.Address, b.Score}};
      ASSERT_EQ(league::SendSnapshot(b.Outbox, s), "");
    }
    for (size_t i = 0; i < boards.size(); ++i) mailer.Collect(boards[i].Outbox, hub.Members[i].Inbox);
    mailer.Deliver();
    league::HubRun run;
    ASSERT_EQ(league::RunHub(hub, now, run), "");
    EXPECT_TRUE(run.Notes.empty()) << run.Notes.front();
    EXPECT_GE(run.TableSequence, lastTable);
    lastTable = run.TableSequence;
    // What the hub holds per board never goes back.
    for (size_t i = 0; i < boards.size(); ++i) {
      const std::string kept = "hub/boards/2_250_" + std::to_string(i + 1) + ".snp";
      if (!fs::exists(kept)) continue;
      league::Snapshot s;
      ASSERT_EQ(league::DecodeSnapshot(rqtest::FileText(kept), s), "");
      EXPECT_GE(s.Sequence, hubHolds[i]);
      hubHolds[i] = s.Sequence;
    }
    for (size_t i = 0; i < boards.size(); ++i) mailer.Collect(hub.Members[i].Outbox, boards[i].Inbox);
    mailer.Deliver();
    for (BoardSide& b : boards) {
      league::LeagueTable t;
      bool found = false;
      ASSERT_EQ(league::ReceiveLeagueTable(b.Inbox, hub.League, b.HeldTable, t, found), "");
      if (found) {
        EXPECT_GT(t.Sequence, b.HeldTable);
        b.HeldTable = t.Sequence;
        b.Table = t;
      }
    }
    now += 3600;
  };

  for (int r = 0; r < 60; ++r) round(false);
  EXPECT_GT(mailer.Lost, 5);
  EXPECT_GT(mailer.Duplicated, 5);
  EXPECT_GT(mailer.HeldBack, 5);
  // The mailer heals: what is still in transit arrives (late, reordered),
  // then one more snapshot from every board and a few quiet rounds.
  mailer.Faults = false;
  round(true);
  round(false);
  while (!mailer.Idle()) round(false);
  round(false);

  std::string expected;
  std::vector<BoardSide> byScore = boards;
  std::sort(byScore.begin(), byScore.end(), [](const BoardSide& a, const BoardSide& b) { return a.Score > b.Score; });
  for (const BoardSide& b : byScore) expected += "Player of " + b.Address + "=" + std::to_string(b.Score) + " ";
  for (const BoardSide& b : boards) {
    EXPECT_EQ(b.HeldTable, lastTable) << b.Address;
    std::string places;
    for (const auto& l : b.Table.Current) places += l.Name + "=" + std::to_string(l.Score) + " ";
    EXPECT_EQ(places, expected) << b.Address;
    EXPECT_EQ(b.Table.Members.size(), boards.size());
    EXPECT_TRUE(fs::is_empty(b.Inbox)) << b.Address;
  }
  for (const auto& m : hub.Members) EXPECT_TRUE(fs::is_empty(m.Inbox)) << m.Inbox;
}

}  // namespace
