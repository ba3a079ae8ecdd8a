// tests/game/game_fixture.cpp: helpers shared by the game's tests.
#include "game/game_fixture.h"

#include "game/player_file.h"
#include "game/score_tables.h"
#include "game/word_list.h"
#include "kit/door_info.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace rqtest {

// The exit code the stop mark ends the program with: no real program's.
constexpr int kStopped = -2;

// Clearing the queue first makes the mark the last key. The hook throws ProgramExit with kStopped
// only for byte 1, so every earlier key is read normally and the run ends exactly at the mark.
void TypeKeysThenStop(const std::string& keys) {
  platform::fake::Fake.Keys.clear();
  platform::fake::TypeKeys(keys + '\x01');
  platform::fake::Fake.OnReadKey = [](uint8_t key) {
    if (key == 1) throw platform::ProgramExit{kStopped};
  };
}

// Both the stop mark (kStopped) and a limit of the kit give a code other than kReturned, so either
// one counts as not running to the end.
bool RunsToTheEnd(const std::function<void()>& body) { return ExitCodeOf(body) == kReturned; }

void LoadAliceAtTheMenus() {
  kit::DoorInfo.UserName = "Alice Smith";
  WritePlayerFile({{.Name = "Alice Smith", .LastPlayed = "10/04/94"}});
  WriteWordFile({"CAT"});
  game::LoadStats();
  game::LoadTopTen();
  game::LoadHallOfFame();
  game::OpenWordList();
  game::FindOrCreatePlayer();
}

uint8_t AttrAt(int x, int y) { return platform::CellAttr(x, y); }

std::string TextOnScreen(int x, int y, int n) { return ScreenRow(y).substr(static_cast<size_t>(x - 1), static_cast<size_t>(n)); }

}  // namespace rqtest
