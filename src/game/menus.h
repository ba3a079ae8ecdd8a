// game/menus.h: the main menu, the limit menu and the sysop menu.
//
// Each menu is a loop of one frame (drawn by the screens layer) and one key;
// every accepted key is echoed as a word at the frame's prompt.
#pragma once

namespace game {

// Runs while the caller may play; ends after Play or Quit.
void MainMenu();
// Shown at the end of every visit that got past the ANSI check; ends on
// Quit after saving the caller's record.
void LimitMenu();
// The game's settings (bells, sysop level, words per day); every key saves
// the statistics record.
void SysopMenu();

}  // namespace game
