// game/score_screens.cpp: fills the score frames.
//
// The placeholders of the tables differ by one letter: the top ten holds
// "No-One", the hall of fame "No-one"; each screen greys out only its own.
#include "game/score_screens.h"

#include <algorithm>
#include <string>

#include "game/league_link.h"
#include "game/player_file.h"
#include "game/score_tables.h"
#include "kit/terminal_output.h"
#include "screens/score_frames.h"
#include "support/format.h"
#include "support/output.h"

namespace game {

namespace {

// A list line: the name at nameColumn, the score right-aligned so that it
// ends at column 66.
void ListLine(int16_t row, int16_t nameColumn, const std::string& name, long double score) {
  kit::DoorGotoXY(nameColumn, row);
  support::Print(support::ShownText(name));
  // Column 50 plus a pad to 16 characters puts the last character of every score in the same
  // column. A three-character score therefore gets 13 leading characters of padding, so scores of
  // different lengths line up on the right.
  kit::DoorGotoXY(50, row);
  support::Print(support::PadLeft(support::ScoreText(score), 16));
}

// Text from another board as it may be shown: control bytes as blanks, cut
// to its field.
std::string FieldText(const std::string& text, int width) {
  // The text is made showable before it is cut, so the width counts the characters as shown. A
  // width larger than the text returns it whole.
  return support::ShownText(text).substr(0, static_cast<size_t>(width));
}

}  // namespace

void ShowHighScores() {
  support::ClearScreen();
  // Rebuilding first means the screen shows the player file as it is now, not the table read at
  // start-up.
  RebuildTopTen();
  screens::DrawHighScoresFrame();
  for (int place = 1; place <= 10; ++place) {
    const std::string& name = TopTen.TopNames[static_cast<size_t>(place - 1)];
    // The placeholder is tested before the place, so an empty first place is grey rather than
    // white.
    if (name == kTopTenNobody) {
      kit::ColDarkGray();
    } else if (place == 1) {
      kit::ColWhite();
    } else {
      kit::ColLightBlue();
    }
    // Place 1 goes on row 12 and place 10 on row 21, with names from column 17.
    ListLine(static_cast<int16_t>(11 + place), 17, name, TopTen.TopScores[static_cast<size_t>(place - 1)]);
  }
  kit::DoorGotoXY(34, 22);
  support::Pause();
}

void ShowHallOfFame() {
  support::ClearScreen();
  screens::DrawChampsFrame();
  for (int month = 1; month <= 12; ++month) {
    const std::string& name = HallOfFame.ChampNames[static_cast<size_t>(month - 1)];
    // No month gets a leader's colour here; a crowned month is simply light blue.
    if (name == kHallOfFameNobody) {
      kit::ColDarkGray();
    } else {
      kit::ColLightBlue();
    }
    // January goes on row 10 and December on row 21, with names from column 18.
    ListLine(static_cast<int16_t>(9 + month), 18, name, HallOfFame.ChampScores[static_cast<size_t>(month - 1)]);
  }
  kit::DoorGotoXY(34, 22);
  support::Pause();
}

void ShowLeague() {
  support::ClearScreen();
  screens::DrawLeagueFrame();
  kit::ColYellow();
  kit::DoorGotoXY(screens::kLeagueNameColumn, screens::kLeagueInfoRow);
  support::Print(FieldText(LeagueLink.Settings.League, screens::kLeagueNameWidth));
  league::LeagueTable table;
  // When this returns false, the table is not read again below: haveTable guards every later use.
  const bool haveTable = LoadLeagueTable(table);
  if (haveTable) {
    const std::string made = "Made " + FieldText(table.MadeAt, 16) + " UTC";
    kit::ColCyan();
    // The stamp is placed so that it ends just before column 67. A 16-character time makes a
    // 25-character line, which starts at column 42.
    kit::DoorGotoXY(static_cast<int16_t>(67 - static_cast<int>(made.size())), screens::kLeagueInfoRow);
    support::Print(made);
  }
  // One grey line covers both empty cases: no table at all, or a table with no current places. The
  // wording tells the two apart.
  if (!haveTable || table.Current.empty()) {
    kit::ColDarkGray();
    kit::DoorGotoXY(screens::kLeaguePlayerColumn, screens::kLeagueFirstRow);
    support::Print(haveTable ? "No places this month yet" : "No league table has arrived yet");
  }
  // The count is capped at the frame's rows and is 0 without a table, so the loop draws nothing
  // then.
  const size_t places = haveTable ? std::min<size_t>(table.Current.size(), screens::kLeaguePlaces) : 0;
  for (size_t place = 0; place < places; ++place) {
    const league::TableLine& line = table.Current[place];
    const auto row = static_cast<int16_t>(screens::kLeagueFirstRow + static_cast<int>(place));
    if (place == 0) {
      kit::ColWhite();
    } else {
      kit::ColLightBlue();
    }
    kit::DoorGotoXY(screens::kLeaguePlayerColumn, row);
    support::Print(FieldText(line.Name, screens::kLeaguePlayerWidth));
    kit::DoorGotoXY(screens::kLeagueScoreColumn, row);
    support::Print(support::PadLeft(support::SignedScoreText(line.Score), screens::kLeagueScoreWidth - 1));
    kit::ColCyan();
    kit::DoorGotoXY(screens::kLeagueBoardColumn, row);
    support::Print(FieldText(line.BoardName, screens::kLeagueBoardWidth));
  }
  kit::DoorGotoXY(34, 22);
  support::Pause();
}

void ShowYourInfo() {
  screens::DrawYourInfoFrame();
  kit::ColLightBlue();
  kit::DoorGotoXY(33, 10);
  support::Print(support::ShownText(Player.Name));
  kit::DoorGotoXY(33, 12);
  support::Print(support::ScoreText(Player.TodayScore));
  kit::DoorGotoXY(33, 14);
  support::Print(support::ScoreText(Player.TotalScore));
  kit::DoorGotoXY(33, 16);
  // Shown as played against allowed, for example "3 of 10".
  support::Print(support::NumToStr(Player.WordsPlayed) + " of " +
                 support::NumToStr(Player.WordsAllowed));
  kit::DoorGotoXY(33, 18);
  support::Print(support::ShownText(Player.LastPlayed));
  kit::DoorGotoXY(33, 22);
  support::Pause();
}

}  // namespace game
