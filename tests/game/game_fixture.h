// tests/game/game_fixture.h: helpers shared by the game's tests: the data
// files (data_fixture.h), scripted keys and the local screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/door_test.h"
#include "game/data_fixture.h"

namespace rqtest {

// Types keys followed by a stop mark (any keys still queued are dropped):
// reading the mark ends the program right there, with the screen as the keys
// left it, instead of at a limit of the kit (whose message scrolls it).
void TypeKeysThenStop(const std::string& keys);

// Runs body; returns true when it returned, false when it ended the program
// (the kit's limits end it once the scripted keys run out).
bool RunsToTheEnd(const std::function<void()>& body);

// The menus' starting point: "Alice Smith" calls, with her record (played
// 10/04/94) and a word file of "CAT"; the score files and the word list
// loaded and her record current, as at the main menu.
void LoadAliceAtTheMenus();

// The attribute of the cell (x, y) of the local screen.
uint8_t AttrAt(int x, int y);
// The text of the local screen from (x, y), n characters.
std::string TextOnScreen(int x, int y, int n);

}  // namespace rqtest
