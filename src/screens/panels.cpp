// screens/panels.cpp: the title, menus, notices and help.
#include "screens/panels.h"

#include <string>
#include <vector>

#include "kit/ansi_codes.h"
#include "kit/door_info.h"
#include "kit/terminal_output.h"
#include "screens/art.h"
#include "screens/art_data.h"
#include "support/format.h"
#include "support/output.h"

namespace screens {

namespace {

// A cyan box of the panel style: one cyan column outside the raised border
// on each side.
void PaintPanelBox(Canvas& c, int left, int top, int right, int bottom) {
  // The outer columns become blank cells on cyan and the raised border is drawn one column inside
  // them, so the whole box spans left..right; with kBoxLeft 26 and kBoxRight 52 the cyan columns
  // are 26 and 52 and the raised box runs 27..51.
  FillRect(c, left, top, left, bottom, ' ', kit::kBlack, kit::kCyan);
  FillRect(c, right, top, right, bottom, ' ', kit::kBlack, kit::kCyan);
  PaintRaisedBox(c, left + 1, top, right - 1, bottom);
}

// A Key of 0 marks the divider row, and its Label is then not drawn.
struct MenuItem {
  char Key;
  std::string_view Label;
};

constexpr int kMenuLeft = 21, kMenuRight = 58;
constexpr int kBoxLeft = 26, kBoxRight = 52;
constexpr int kKeyColumn = 31, kDashColumn = 33, kLabelColumn = 35, kPromptColumn = 34;

// A menu signboard: rows 1..signBottom, the item box from row 4, the prompt
// box three rows below it. A key of 0 is the divider row.
std::vector<std::string> MenuPieces(const std::vector<MenuItem>& items, int signBottom) {
  Canvas c;
  PaintSignBoard(c, kMenuLeft, 1, kMenuRight, signBottom, Lattice::Dark);
  // The box's top border is row 4, items fill rows 5..4+n and the bottom border follows: six items
  // give boxBottom 11, promptTop 14 and the "»" on row 15, which is kMainMenuChoiceRow. Four items
  // give prompt row 13 and three items give row 12, matching the sysop and limit rows.
  const int boxBottom = 4 + static_cast<int>(items.size()) + 1;
  PaintPanelBox(c, kBoxLeft, 4, kBoxRight, boxBottom);
  int row = 5;
  for (const MenuItem& item : items) {
    if (item.Key == 0) {
      // The divider is a line of 0xC4 cells across columns 29..49, black on cyan.
      FillRect(c, 29, row, 49, row, 0xC4, kit::kBlack, kit::kCyan);
    } else {
      // The key goes in as a single cell, its char cast to the byte PutCell takes.
      PutCell(c, kKeyColumn, row, static_cast<uint8_t>(item.Key), kit::kWhite, kit::kCyan);
      PutText(c, kDashColumn, row, "-", 8, 3);
      PutText(c, kLabelColumn, row, item.Label, 0, 3);
    }
    ++row;
  }
  const int promptTop = boxBottom + 3;
  PaintPanelBox(c, kBoxLeft, promptTop, kBoxRight, promptTop + 2);
  // The prompt mark is written as UTF-8 text, so it goes through PutUtf8 rather than PutText.
  PutUtf8(c, kPromptColumn, promptTop + 1, "»", 11, 3);
  // Only rows 1..signBottom are encoded, and signBottom must reach below the prompt box: the
  // prompt boxes end on rows 16, 14 and 13 for sign bottoms 19, 17 and 16.
  return EncodeRows(c, 1, signBottom);
}

// A notice: signboard and one box holding lines of white text. The pieces
// start with an empty line on black and end on the row below the sign.
struct NoticeLine {
  int Column, Row;
  std::string_view Text;
};

std::vector<std::string> NoticePieces(int signLeft, int signTop, int signRight, int signBottom, int boxLeft,
                                      int boxTop, int boxRight, int boxBottom, Lattice lattice,
                                      const std::vector<NoticeLine>& lines) {
  Canvas c;
  PaintSignBoard(c, signLeft, signTop, signRight, signBottom, lattice);
  PaintPanelBox(c, boxLeft, boxTop, boxRight, boxBottom);
  for (const NoticeLine& line : lines) PutText(c, line.Column, line.Row, line.Text, 15, 3);
  // Encoding one row past signBottom makes the output end on the row below the sign.
  std::vector<std::string> pieces = EncodeRows(c, 1, signBottom + 1);
  // Row 1 lies above every notice's sign, so the first piece is an empty row; the SGR 40 put
  // before it gives that row a black background.
  pieces.front().insert(0, kit::Sgr("40"));
  return pieces;
}

// The two daily-limit notices: the same signboard and box, two lines of
// their own above the shared third, and the pause centred under the panel.
std::vector<std::string> LimitNoticePieces(NoticeLine first, NoticeLine second) {
  // All limit notices share the sign at columns 17..62, rows 3..14 and the box at 23..55, rows
  // 5..11; the callers' own lines sit on rows 7 and 8 above the shared line on row 9.
  return NoticePieces(17, 3, 62, 14, 23, 5, 55, 11, Lattice::Blue,
                      {first, second, {26, 9, "please play again tomorrow."}});
}

void ShowLimitNotice(const std::vector<std::string>& pieces) {
  support::ClearScreen();
  SendPieces(pieces);
  // The pieces end on row 15; two new lines and 32 blanks place the pause prompt below the panel.
  support::NewLines(2);
  support::PrintRepeat(" ", 32);
  support::Pause();
}

}  // namespace

void ShowTitle() {
  // The encoded art is built on the first call and reused on every later call; each menu, notice
  // and frame keeps its pieces the same way.
  static const std::vector<std::string> pieces = EncodeRows(TitleCanvas(), 1, kArtRows);
  support::ClearScreen();
  SendPieces(pieces);
  kit::DoorSetColor(kit::kLightCyan, kit::kCyan);
  // The version is printed over the art at (46, 12), light cyan on cyan, after the pieces are
  // sent.
  kit::DoorGotoXY(46, 12);
  support::Print(support::kVersionText);
  // The cursor is moved to (47, 20) before Pause, so the pause prompt appears there.
  kit::DoorGotoXY(47, 20);
  support::Pause();
}

void DrawMainMenuSysop() {
  // The sysop and user menus both have six rows, so their boxes and prompts line up; only the
  // fourth row differs.
  static const auto pieces = MenuPieces({{'P', "Play RopeQuest"},
                                         {'H', "HighScores"},
                                         {'I', "Instructions"},
                                         {'S', "Sysop Menu"},
                                         {'Y', "Your Info"},
                                         {'Q', "Quit RopeQuest"}},
                                        19);
  support::ClearScreen();
  SendPieces(pieces);
}

void DrawMainMenuUser() {
  static const auto pieces = MenuPieces({{'P', "Play RopeQuest"},
                                         {'H', "HighScores"},
                                         {'I', "Instructions"},
                                         {0, ""},
                                         {'Y', "Your Info"},
                                         {'Q', "Quit RopeQuest"}},
                                        19);
  support::ClearScreen();
  SendPieces(pieces);
}

void DrawMainMenu(bool isSysop) {
  if (isSysop) {
    DrawMainMenuSysop();
  } else {
    DrawMainMenuUser();
  }
  // The cursor is placed after drawing, on the "»" row given by the menu's item count.
  kit::DoorGotoXY(kMenuChoiceColumn, kMainMenuChoiceRow);
}

void DrawSysopMenu() {
  static const auto pieces = MenuPieces(
      {{'T', "Turns Per Day"}, {'B', "Toggle Bells"}, {'S', "SecLevel"}, {'Q', "Quit to Main"}}, 17);
  support::ClearScreen();
  SendPieces(pieces);
  kit::DoorGotoXY(kMenuChoiceColumn, kSysopMenuChoiceRow);
}

void DrawLimitMenu() {
  static const auto pieces = MenuPieces({{'H', "HighScores"}, {'Y', "Your Info"}, {'Q', "Quit to BBS"}}, 16);
  support::ClearScreen();
  SendPieces(pieces);
  kit::DoorGotoXY(kMenuChoiceColumn, kLimitMenuChoiceRow);
}

void ShowTodaysHigh(std::string_view bestName, long double bestScore) {
  static const auto pieces = [] {
    Canvas c;
    // The sign covers columns 12..73, rows 2..9, and the panel covers 17..67, rows 4..6, so row 5
    // is the panel's inside line where the text goes.
    PaintSignBoard(c, 12, 2, 73, 9, Lattice::Dark);
    PaintPanelBox(c, 17, 4, 67, 6);
    return EncodeRows(c, 1, 10);
  }();
  support::ClearScreen();
  SendPieces(pieces);
  std::string score = support::RealToStr(bestScore, 10);
  support::InsertCommas(score);
  const std::string text = kit::CutText("Today's High : " + support::ShownText(bestName) + " - " + score);
  kit::DoorSetColor(kit::kBlack, kit::kCyan);
  // The start column is 41 minus half the length, using integer division: a 30-character text
  // starts at column 26.
  kit::DoorGotoXY(static_cast<int16_t>(41 - static_cast<int>(text.size()) / 2), 5);
  support::Print(text);
  kit::ColWhite();
  // From row 5, seven new lines reach row 12 and 35 blanks reach column 36, which is where the
  // pause prompt stands.
  support::NewLines(7);
  support::PrintRepeat(" ", 35);
  support::Pause();
}

void ShowNoWordsLeft() {
  static const auto pieces = LimitNoticePieces({29, 7, "You've played all of"}, {29, 8, "your words for today,"});
  ShowLimitNotice(pieces);
}

void ShowNoTimeLeft() {
  // The first line starts one column further right than in ShowNoWordsLeft.
  static const auto pieces = LimitNoticePieces({30, 7, "You're out of time"}, {29, 8, "remaining for today,"});
  ShowLimitNotice(pieces);
}

void ShowMonthlyRollover() {
  // This notice has no pause: the screen stays up while the caller goes on.
  static const auto pieces = NoticePieces(17, 3, 67, 12, 23, 5, 60, 9, Lattice::Blue,
                                          {{26, 7, "Please Hold, Monthly Rollover..."}});
  support::ClearScreen();
  SendPieces(pieces);
  support::NewLines(2);
}

void ShowWritingBulletins() {
  static const auto pieces = [] {
    // Uses the same sign and panel geometry as ShowTodaysHigh, with no pause afterwards.
    auto p = NoticePieces(12, 2, 73, 9, 17, 4, 67, 6, Lattice::Dark,
                          {{24, 5, "Writing Bulletins...   Please Hold...."}});
    return p;
  }();
  support::ClearScreen();
  SendPieces(pieces);
}

void ShowHelp() {
  struct HelpLine {
    // Column is 1-based; 0 stands for an empty line.
    int Column;
    std::string_view Text;  // UTF-8
  };
  static const HelpLine kHelp[] = {
      {27, "■ RopeQuest Help File ■"},
      {27, "───────────────────────"},
      {0, ""},
      {6, "RopeQuest is your standard Hangman game.  A word is chosen at"},
      {6, "random and you must guess the word, 1 letter at a time, before"},
      {6, "you are hanged.  Six incorrect letters and you swing! <g>"},
      {0, ""},
      {6, "The RopeQuest database consists of over 31,000!!! words, therefore"},
      {6, "this door should (literally) bring a few years of entertainment."},
      {0, ""},
      {6, "Scoring:"},
      {0, ""},
      {6, "When you correctly guess a word, you recieve 100 times the length"},
      {6, "of the word.  IE:  You guess a 9 letter word, you receive 900"},
      {6, "points.  The game keeps track of the highest score for the day"},
      {6, "and that person is awarded 5,000 bonus point."},
      {0, ""},
      {6, "Scores are reset monthly."},
      {36, "Enjoy, and watch your neck! <g>"},
  };
  support::ClearScreen();
  kit::ColCyan();
  for (const HelpLine& line : kHelp) {
    if (line.Column == 0) {
      support::NewLine();
    } else {
      // Column-1 blanks put the text at its column, and Cp437 is applied because the texts are
      // UTF-8.
      support::PrintLn(std::string(static_cast<size_t>(line.Column - 1), ' ') + Cp437(line.Text));
    }
  }
  // A blank line and 30 blanks set the pause prompt under the help text.
  support::NewLine();
  support::PrintRepeat(" ", 30);
  support::Pause();
}

}  // namespace screens
