// game/menus.cpp: keys, echo words and actions of the three menus.
#include "game/menus.h"

#include <functional>

#include <string>
#include <string_view>

#include "game/league_link.h"
#include "game/play.h"
#include "game/player_file.h"
#include "game/score_screens.h"
#include "game/score_tables.h"
#include "game/visit_state.h"
#include "kit/terminal_output.h"
#include "platform/clock.h"
#include "screens/panels.h"
#include "support/format.h"
#include "support/output.h"

namespace game {

namespace {

// Draws nothing itself: the frame has left the cursor at the prompt.
char ReadMenuKey(std::string_view keys) {
  // Every menu reads its key in white on cyan. The switches treat any key outside their own cases
  // as '?'.
  kit::DoorSetColor(kit::kWhite, kit::kCyan);
  char key = 0;
  support::GetChoice(key, keys);
  return key;
}

// The quarter-second pause keeps the echoed word on screen before the loop draws the frame again.
void Echo(std::string_view word) {
  support::PrintLn(word);
  platform::Delay(250);
}

// Asks for a new value of a setting below the sysop menu. Returns false when
// the entry is empty (the setting keeps its value).
bool ReadSetting(std::string_view current, std::string_view prompt, int32_t& value) {
  // The current value is centred on row 20, and the prompt and entry go on the next row. The entry
  // is read with a limit of 3, to match the prompt's maximum of 999.
  kit::DoorGotoXY(1, 20);
  kit::ColLightBlue();
  support::PrintLn(support::CenterStr(std::string(current) + support::NumToStr(value)));
  support::PrintRepeat(" ", 20);
  kit::ColCyan();
  support::Print(prompt);
  kit::ColWhite();
  support::Print(": ");
  kit::ColLightCyan();
  std::string entry;
  support::ReadLine(entry, 3);
  if (entry.empty()) return false;
  // Any entry that is not empty counts as a change, and value takes StrToNum's result as it is.
  value = support::StrToNum(entry);
  return true;
}

}  // namespace

void MainMenu() {
  for (;;) {
    screens::DrawMainMenu(VisitState.isSysop);
    // Only a sysop is offered S, so any other caller cannot reach SysopMenu from here.
    const char key = ReadMenuKey(VisitState.isSysop ? "PHIQYS?" : "PYHIQ?");
    switch (key) {
      case 'P':
        Echo("Play");
        screens::ShowTodaysHigh(Stats.DayHighName, Stats.DayHighScore);
        // Play ends the main menu after PlayWords. RunGame then goes on to the day's high score
        // and the limit menu, not back here.
        PlayWords();
        return;
      case 'H':
        Echo("HighScores");
        ShowHighScores();
        ShowHallOfFame();
        // The league table is shown only when league.cfg joined this board to a league.
        if (LeagueLink.Settings.Joined) ShowLeague();
        break;
      case 'I':
        Echo("Instrucs.");
        screens::ShowHelp();
        break;
      case 'Y':
        Echo("Your Info");
        ShowYourInfo();
        break;
      case 'S':
        Echo("Sysop");
        SysopMenu();
        break;
      case 'Q':
        Echo("Quit");
        return;
      default:  // '?'
        Echo("Redraw");
        break;
    }
  }
}

void LimitMenu() {
  for (bool done = false; !done;) {
    screens::DrawLimitMenu();
    // The limit menu has no P, so from here the caller can look at scores and their info but
    // cannot play.
    switch (ReadMenuKey("HQY?")) {
      case 'H':
        Echo("HighScores");
        ShowHighScores();
        ShowHallOfFame();
        if (LeagueLink.Settings.Joined) ShowLeague();
        break;
      case 'Y':
        Echo("Your Info");
        ShowYourInfo();
        break;
      case 'Q':
        Echo("Quit");
        done = true;
        break;
      default:  // '?'
        Echo("Menu");
        break;
    }
  }
  WritePlayer(Player);
}

void SysopMenu() {
  for (bool done = false; !done;) {
    screens::DrawSysopMenu();
    // The key's change, applied to the statistics as stored when it is
    // written, so that it undoes nothing another node wrote meanwhile.
    std::function<void(StatsRecord&)> change = [](StatsRecord&) {};
    switch (ReadMenuKey("BTSQ?")) {
      case 'B':
        // The echo comes from the copy of the statistics in memory. The change toggles the stored
        // value, which another node may have flipped meanwhile.
        Echo(Stats.BellsOn ? "Bells Off" : "Bells On");
        change = [](StatsRecord& stats) { stats.BellsOn = !stats.BellsOn; };
        break;
      case 'S': {
        Echo("SecLevel");
        int32_t level = Stats.SysopLevel;
        if (ReadSetting("Current Seclevel is ", "Enter new SecLevel, max. is 999 ", level)) {
          // level is captured by value because it belongs to this case and is gone by the time
          // EditStats runs the change.
          change = [level](StatsRecord& stats) { stats.SysopLevel = level; };
        }
        break;
      }
      case 'T': {
        Echo("Turns");
        int32_t turns = Stats.Turns;
        if (ReadSetting("Current Turns amount is ", "Enter new Turns amount, max. is 999 ", turns)) {
          // Stats.Turns is int16_t, so the entry is narrowed when it is stored.
          change = [turns](StatsRecord& stats) { stats.Turns = static_cast<int16_t>(turns); };
        }
        break;
      }
      case 'Q':
        Echo("Quit");
        done = true;
        break;
      default:  // '?'
        Echo("Menu");
        break;
    }
    // This runs after every key, including Q and '?'. When no setting was entered it runs the
    // empty change, and the lambda returns true, so the record is written each time.
    EditStats([&](StatsRecord& stats) {
      change(stats);
      return true;
    });
  }
}

}  // namespace game
