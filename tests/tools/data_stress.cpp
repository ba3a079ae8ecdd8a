// tests/tools/data_stress.cpp: a test-only program that drives the game's
// data files from a real process, for the end-to-end tests.
//
//   data_stress writer NODE PLAYERS ROUNDS [die AT | stop AT TRIGGER]
//       creates PLAYERS players named "Node NODE Player i", then ROUNDS times
//       adds 100 points to each and writes it back, and writes the three score
//       files with records that name this node and round. Prints "round R"
//       after each round. With "die AT" the node stops itself (SIGSTOP) in the
//       middle of round AT's writes, holding the busy flag and its lock, for
//       the test to kill it there. With "stop AT TRIGGER" it waits before
//       round AT until the file TRIGGER exists, then stops itself the same way
//       and goes on when continued.
//   data_stress visit NODE GO NODES
//       waits until the file GO exists, then does the data steps of a start-up
//       (statistics, top ten, hall of fame; then, once all NODES nodes have
//       loaded these, the monthly rollover, the daily bonus, the caller
//       "Node NODE") and writes the caller's record 20 times; prints
//       "rolled_over 0|1".
//   data_stress players COUNT
//       writes a player file of COUNT players with assorted totals.
//   data_stress rebuilder TIMES / loader TIMES
//       rebuilds the top ten (as the high-score screen does) or loads it (as
//       every start-up does) TIMES times.
//   data_stress measure
//       builds a player file of 32,768 records and prints how long finding the
//       last player and rebuilding the top ten take.
// Runs in the current directory (the door's directory).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/player_file.h"
#include "game/records.h"
#include "game/score_tables.h"
#include "game/visit_state.h"
#include "kit/door_info.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/busy_flag.h"
#include "support/file_routines.h"

namespace {

// Writes that found the flag raised: they took 5 seconds or more.
int takeovers = 0;

template <typename F>
void Timed(F write) {
  const uint64_t start = platform::MonotonicMs();
  write();
  if (platform::MonotonicMs() - start >= 5000) ++takeovers;
}

// How a writer node misbehaves for the test.
struct Stall {
  enum class Kind { None, Die, Stop } kind = Kind::None;
  int atRound = 0;
  std::string trigger;  // Stop: waited for before the round
};

// Stops this process in the middle of a write: the flag is up and the lock
// held; the test kills it there or continues it.
void StopInsideAWrite() {
  support::GuardedWrite(game::kPlayerFileName, support::WaitNotice::None, [] { ::raise(SIGSTOP); });
}

void Writer(int node, int players, int rounds, const Stall& stall) {
  game::LoadStats();
  game::LoadTopTen();
  game::LoadHallOfFame();
  std::vector<game::PlayerRecord> mine;
  for (int i = 1; i <= players; ++i) {
    kit::DoorInfo.UserName = "Node " + std::to_string(node) + " Player " + std::to_string(i);
    Timed([] { game::FindOrCreatePlayer(); });
    mine.push_back(game::Player);
  }
  for (int r = 1; r <= rounds; ++r) {
    if (r == stall.atRound && stall.kind == Stall::Kind::Stop)
      while (!support::FileExists(stall.trigger)) ::usleep(2000);
    if (r == stall.atRound && stall.kind != Stall::Kind::None) {
      // Half of this round's players are written before the stop.
      for (size_t i = 0; i < mine.size() / 2; ++i) {
        mine[i].TotalScore += 100;
        mine[i].WordsPlayed = static_cast<int16_t>(r);
        game::WritePlayer(mine[i]);
      }
      StopInsideAWrite();
      for (size_t i = 0; i < mine.size() / 2; ++i) mine[i].TotalScore -= 100;  // written already: count once
    }
    for (auto& p : mine) {
      p.TotalScore += 100;
      p.WordsPlayed = static_cast<int16_t>(r);
      Timed([&] { game::WritePlayer(p); });
    }
    const std::string tag = "Node " + std::to_string(node) + " round " + std::to_string(r);
    game::Stats.Turns = static_cast<int16_t>(node * 100 + r);
    game::Stats.DayHighName = tag;
    Timed([] { game::WriteStats(); });
    for (auto& name : game::TopTen.TopNames) name = tag;
    Timed([] { game::WriteTopTen(); });
    game::HallOfFame.Month = "Oct";
    for (auto& name : game::HallOfFame.ChampNames) name = tag;
    Timed([] { game::WriteHallOfFame(); });
    std::printf("round %d\n", r);
    std::fflush(stdout);
  }
  std::printf("takeovers %d\n", takeovers);
}

// One node's start-up in a new month, started at the same moment as others.
// Every node loads the old month's tables before any of them rolls over:
// each says so with a file "loaded.NODE" and waits for all nodes' files.
void Visit(int node, const std::string& go, int nodes) {
  while (!support::FileExists(go)) ::usleep(1000);
  kit::DoorInfo.UserName = "Node " + std::to_string(node);
  game::LoadStats();
  game::LoadTopTen();
  game::LoadHallOfFame();
  platform::File loaded;
  if (const int rc = loaded.Create("loaded." + std::to_string(node)); rc != platform::kDosOk) platform::RunError(rc);
  loaded.Close();
  for (int other = 1; other <= nodes; ++other)
    while (!support::FileExists("loaded." + std::to_string(other))) ::usleep(1000);
  game::MonthlyRollover();
  game::PayDailyBonus();
  game::FindOrCreatePlayer();
  for (int i = 1; i <= 20; ++i) {
    game::Player.TotalScore += 100;
    game::Player.WordsPlayed = static_cast<int16_t>(i);
    game::WritePlayer();
  }
  std::printf("rolled_over %d\n", game::VisitState.rolledOver ? 1 : 0);
}

// Players 0..count-1 with totals (i * 7919) % 100000 * 100, written directly.
void MakePlayerFile(int32_t count) {
  platform::File f;
  if (const int rc = f.Create(game::kPlayerFileName); rc != platform::kDosOk) platform::RunError(rc);
  std::vector<uint8_t> all;
  all.reserve(static_cast<size_t>(count) * game::kPlayerRecordSize);
  for (int32_t i = 0; i < count; ++i) {
    game::PlayerRecord p;
    p.Index = static_cast<int16_t>(i);
    p.Name = "Player " + std::to_string(i);
    p.TotalScore = static_cast<long double>((i * 7919) % 100000) * 100;
    const game::PlayerBytes b = game::EncodePlayer(p);
    all.insert(all.end(), b.begin(), b.end());
  }
  if (const int rc = f.WriteAll(all.data(), all.size()); rc != platform::kDosOk) platform::RunError(rc);
  f.Close();
}

// Rebuilds the top ten (as showing the high scores does) times times.
void Rebuilder(int times) {
  for (int i = 0; i < times; ++i) game::RebuildTopTen();
}

// Loads the top ten (as every start-up does) times times.
void Loader(int times) {
  for (int i = 0; i < times; ++i) game::LoadTopTen();
}

void Measure() {
  constexpr int32_t kRecords = game::kMaxPlayers;
  MakePlayerFile(kRecords);
  kit::DoorInfo.UserName = "player " + std::to_string(kRecords - 1);  // the last record
  uint64_t start = platform::MonotonicMs();
  game::FindOrCreatePlayer();
  const uint64_t findMs = platform::MonotonicMs() - start;
  if (game::Player.Index != kRecords - 1) {
    std::fprintf(stderr, "found the wrong record %d\n", game::Player.Index);
    platform::Halt(1);
  }
  start = platform::MonotonicMs();
  game::RebuildTopTen();
  const uint64_t rebuildMs = platform::MonotonicMs() - start;
  std::printf("records %d\nfind_last_ms %llu\nrebuild_top_ten_ms %llu\ntop %s %.0Lf\n", kRecords,
              static_cast<unsigned long long>(findMs), static_cast<unsigned long long>(rebuildMs),
              game::TopTen.TopNames[0].c_str(), game::TopTen.TopScores[0]);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  return platform::RunProgram([&] {
    platform::MakeDir("data");
    if (mode == "writer" && (argc == 5 || argc == 7 || argc == 8)) {
      Stall stall;
      if (argc >= 7) {
        stall.kind = std::string(argv[5]) == "die" ? Stall::Kind::Die : Stall::Kind::Stop;
        stall.atRound = std::atoi(argv[6]);
        if (argc == 8) stall.trigger = argv[7];
      }
      Writer(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), stall);
    } else if (mode == "visit" && argc == 5) {
      Visit(std::atoi(argv[2]), argv[3], std::atoi(argv[4]));
    } else if (mode == "players" && argc == 3) {
      MakePlayerFile(std::atoi(argv[2]));
    } else if (mode == "rebuilder" && argc == 3) {
      Rebuilder(std::atoi(argv[2]));
    } else if (mode == "loader" && argc == 3) {
      Loader(std::atoi(argv[2]));
    } else if (mode == "measure") {
      Measure();
    } else {
      std::fprintf(stderr, "usage: data_stress writer NODE PLAYERS ROUNDS [die AT | stop AT TRIGGER] |\n"
                           "                   visit NODE GO NODES | players COUNT | rebuilder TIMES | loader TIMES | measure\n");
      platform::Halt(2);
    }
  });
}
