// game/main_sequence.cpp: the visit in its order.
//
// The order of the data steps matters: the monthly rollover must see the
// hall of fame's month before anything else touches the data files, and the
// daily bonus may pay the caller, whose record is loaded after it.
#include "game/main_sequence.h"

#include <string>

#include "game/league_link.h"
#include "game/menus.h"
#include "game/player_file.h"
#include "game/random.h"
#include "game/score_tables.h"
#include "game/support_files.h"
#include "game/visit_state.h"
#include "game/web_files.h"
#include "game/word_list.h"
#include "kit/door_info.h"
#include "kit/door_input.h"
#include "kit/terminal_output.h"
#include "platform/process.h"
#include "screens/bulletin.h"
#include "screens/panels.h"
#include "support/busy_flag.h"
#include "support/format.h"
#include "support/output.h"
#include "support/version.h"

namespace game {

namespace {

constexpr const char* kTitle = "RopeQuest";
constexpr const char* kCompileDate = "10/04/94";
constexpr const char* kMakersNotice = "- hangman for your BBS, free to run on every node";
constexpr int16_t kMinutesPerDay = 30;
constexpr int16_t kGraceMinutes = 2;

}  // namespace

void RequireAnsi() {
  if (kit::DoorInfo.AnsiEnabled) {
    VisitState.mayPlay = true;
    return;
  }
  VisitState.mayPlay = false;
  support::ClearScreen();
  support::NewLines(3);
  support::PrintLn(support::CenterStr("I'm sorry, you MUST have Ansi to play RopeQuest."));
  support::PrintLn(support::CenterStr("If possible, change your setup in the BBS to Ansi and"));
  support::PrintLn(support::CenterStr("re-enter the door"));
  support::NewLines(2);
  support::PrintRepeat(" ", 33);
  support::Pause();
}

void ShowSysopInfo() {
  kit::ColLightGray();
  CountPlayers();
  kit::LocalWrite("Comport                   : " + support::NumToStr(kit::DoorInfo.ComPort) + "\r\n");
  kit::LocalWrite("Locked Port Rate          : " + support::NumToStr(kit::DoorInfo.LockedBaud) + "\r\n");
  kit::LocalWrite("Total Players in DataBase : " + support::NumToStr(PlayerCount) + "\r\n");
}

void LoadGameData() {
  VisitState.rolledOver = false;
  LoadStats();
  OpenWordList();
  if (Stats.SpareCount < 10) Stats.SpareCount = 10;
  if (Stats.DayDate.empty()) Stats.DayDate = support::TodayStr();
  LoadTopTen();
  LoadHallOfFame();
  MonthlyRollover();
  PayDailyBonus();
  FindOrCreatePlayer();
  CheckDailyLimits();
  kit::DoorInfo.MinutesAllowed = Player.MinutesToday;
  Randomize();
}

void CheckDailyLimits() {
  PlayerRecord& player = Player;
  if (player.WordsAllowed < Stats.Turns) player.WordsAllowed = Stats.Turns;
  const std::string today = support::TodayStr();
  if (player.LastPlayed != today) {
    player.WordsPlayed = 0;
    player.LastPlayed = today;
    player.MinutesToday = kMinutesPerDay;
    player.TodayScore = 0;
    player.WordsAllowed = Stats.Turns;
    WritePlayer(player);
  }
  // The sysop menu changes the game's settings for every caller. The sysop at
  // the local keyboard always has it; a remote caller needs the configured
  // level, and the level 0 of a new statistics file means "not configured
  // yet", so a fresh installation does not hand the menu to every caller.
  const bool atLocalKeyboard = kit::DoorInfo.BaudRate == 0;
  VisitState.isSysop =
      atLocalKeyboard || (Stats.SysopLevel != 0 && static_cast<int32_t>(kit::DoorInfo.SecurityLevel) >= Stats.SysopLevel);
  if (player.MinutesToday < 1) {
    VisitState.mayPlay = false;
    player.MinutesToday = kGraceMinutes;
    screens::ShowNoTimeLeft();
  }
  if (player.WordsPlayed >= player.WordsAllowed) {
    VisitState.mayPlay = false;
    screens::ShowNoWordsLeft();
  }
}

void UpdateDailyHigh() {
  // Compared with the day's record as stored now: another node's caller may
  // have set a higher one during this visit.
  EditStats([](StatsRecord& stats) {
    if (Player.TodayScore < stats.DayHighScore) return false;
    stats.DayHighScore = Player.TodayScore;
    stats.DayHighName = Player.Name;
    return true;
  });
}

void ShowExitScreen() {
  support::NewLines(2);
  kit::ColDarkGray();
  support::PrintLnRepeat("\xC4", 50);
  kit::ColCyan();
  support::Print(std::string(kTitle) + " ");
  kit::ColLightCyan();
  support::Print(std::string(support::kVersionText) + " ");
  kit::ColCyan();
  support::PrintLn(kMakersNotice);
  kit::ColCyan();
  support::Print("Compiled ");
  kit::ColWhite();
  support::Print(": ");
  kit::ColLightCyan();
  support::PrintLn(kCompileDate);
  kit::ColDarkGray();
  support::PrintLnRepeat("\xC4", 50);
  support::NewLines(2);
}

void RunGame() {
  kit::DoorInfo.DoorTitle = std::string(kTitle) + "  " + std::string(support::kVersionText);
  InstallSupportFiles();
  support::ClearBusyFlag();  // left behind by a run that ended abnormally
  VisitState.mayPlay = true;
  RequireAnsi();
  if (VisitState.mayPlay) {
    ShowSysopInfo();
    screens::ShowTitle();
    LoadGameData();
    StartLeague();
    if (VisitState.mayPlay) {
      MainMenu();
      support::ClearScreen();
      UpdateDailyHigh();
    }
    LimitMenu();
    Player.MinutesToday = kit::MinutesLeft();
    WritePlayer(Player);
    screens::ShowWritingBulletins();
    // The top ten in memory is only as fresh as the last time someone opened
    // the high scores: rebuild it, so the bulletin lists the month's leaders.
    RebuildTopTen();
    screens::BulletinTable table;
    for (size_t place = 0; place < table.size(); ++place) {
      table[place] = {TopTen.TopNames[place], TopTen.TopScores[place]};
    }
    screens::WriteTopTenBulletin(table);
    SendLeagueSnapshot();
    WriteWebFiles();
  }
  ShowExitScreen();
  platform::Halt(0);
}

}  // namespace game
