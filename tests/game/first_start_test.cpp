// tests/game/first_start_test.cpp: the data files of a first start in an
// empty directory, every file and every byte, against the record tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/door_test.h"
#include "game/data_fixture.h"
#include "game/main_sequence.h"
#include "game/player_file.h"
#include "game/score_tables.h"
#include "game/support_files.h"
#include "game/visit_state.h"
#include "game/word_list.h"
#include "kit/door_info.h"
#include "platform/fake/fake.h"
#include "support/busy_flag.h"

namespace {

using rqtest::Bytes;
using rqtest::Tree;
using rqtest::Put;
using rqtest::PutText;
using rqtest::DefaultStatsBytes;

class FirstStartTest : public rqtest::DoorTest {};

// The data side of the start-up: support files, the stale flag, the players
// counted for the sysop's line, then the data files loaded and kept.
TEST_F(FirstStartTest, DataFilesOfAFirstStartInAnEmptyDirectory) {
  kit::DoorInfo.UserName = "Joe Caller";
  game::InstallSupportFiles();
  support::ClearBusyFlag();
  game::CountPlayers();
  EXPECT_EQ(game::PlayerCount, 0);  // the "Total Players in DataBase" line
  game::LoadGameData();

  EXPECT_EQ(Tree(), (std::vector<std::string>{"RpQuest.Wrd", "data/", "data/HallFame.Dat", "data/HighScor.Dat",
                                              "data/RpQuest.Dat", "data/Stats.Dat",
                                              "data/busy.lck"}));  // the writers' lock file stays
  EXPECT_EQ(rqtest::ReadFileBytes("data/Stats.Dat"), DefaultStatsBytes());

  Bytes words(21, 0);
  Put(words, 0, {0, 0, 0, 0, 7, 'A', 'N', 'I', 'M', 'A', 'T', 'E'});
  EXPECT_EQ(rqtest::ReadFileBytes("RpQuest.Wrd"), words);

  Bytes top(470, 0);
  for (size_t i = 0; i < 10; ++i) PutText(top, i * 31, "No-One");
  EXPECT_EQ(rqtest::ReadFileBytes("data/HighScor.Dat"), top);

  Bytes hall(548, 0);
  PutText(hall, 0, "Oct");
  for (size_t i = 0; i < 12; ++i) PutText(hall, 4 + i * 31, "No-one");
  EXPECT_EQ(rqtest::ReadFileBytes("data/HallFame.Dat"), hall);

  // The new caller's record after the new-day reset: 10 words, 30 minutes.
  Bytes player(160, 0);
  PutText(player, 2, "Joe Caller");
  Put(player, 47, {10, 0});
  Put(player, 49, {30, 0});
  PutText(player, 51, "10/04/94");
  EXPECT_EQ(rqtest::ReadFileBytes("data/RpQuest.Dat"), player);

  EXPECT_FALSE(game::VisitState.rolledOver);
  EXPECT_EQ(game::Stats.DayDate, "10/04/94");  // today, in memory only until the next write
  EXPECT_EQ(kit::DoorInfo.MinutesAllowed, 30);
  EXPECT_EQ(platform::fake::Fake.TotalWaitedMs, 0u);
}

}  // namespace
