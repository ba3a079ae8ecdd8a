// tests/screens/screen_dump_test.cpp: every screen's caller bytes and local
// cells, written out for the pictures and the terminal replay.
//
// Runs only when ROPEQUEST_SCREEN_DUMP names a directory; for each screen it
// writes NAME.ans (the bytes sent to the caller) and NAME.cells (rows 1-23 of
// the local screen, character and attribute per cell).
#include <cstdlib>
#include <fstream>
#include <functional>

#include "screen_fixture.h"
#include "screens/board.h"
#include "screens/bulletin.h"
#include "screens/panels.h"
#include "screens/score_frames.h"
#include "kit/terminal_output.h"
#include "support/output.h"

namespace {

class ScreenDump : public rqtest::ScreenTest {};

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

std::string Cells() {
  std::string cells;
  for (int y = 1; y <= 23; ++y)
    for (int x = 1; x <= 80; ++x) {
      cells.push_back(static_cast<char>(platform::CellChar(x, y)));
      cells.push_back(static_cast<char>(platform::CellAttr(x, y)));
    }
  return cells;
}

// Every cell set, each in its own colour.
screens::Canvas Busy() {
  screens::Canvas c;
  for (int y = 1; y <= 23; ++y)
    for (int x = 1; x <= screens::kArtColumns; ++x)
      screens::PutCell(c, x, y, static_cast<uint8_t>(0xB0 + (x * y) % 48), (x * 7 + y) % 16, (x + 3 * y) % 8);
  return c;
}

TEST_F(ScreenDump, WritesEveryScreen) {
  const char* dir = std::getenv("ROPEQUEST_SCREEN_DUMP");
  if (dir == nullptr) GTEST_SKIP() << "set ROPEQUEST_SCREEN_DUMP to write the screens";
  const std::pair<std::string, std::function<void()>> screens[] = {
      {"board_a", [] { screens::DrawBoard(); for (uint8_t s = 1; s <= 6; ++s) screens::DrawFigureStageA(s); }},
      {"board_b", [] { screens::DrawBoard(); for (uint8_t s = 1; s <= 6; ++s) screens::DrawFigureStageB(s); }},
      {"board", [] { screens::DrawBoard(); }},
      {"title", [] { KeyForPause(); screens::ShowTitle(); }},
      {"menu_main_sysop", [] { screens::DrawMainMenu(true); }},
      {"menu_main_user", [] { screens::DrawMainMenu(false); }},
      {"menu_sysop", [] { screens::DrawSysopMenu(); }},
      {"menu_limit", [] { screens::DrawLimitMenu(); }},
      {"todays_high", [] { KeyForPause(); screens::ShowTodaysHigh("Kim", 5300); }},
      {"no_words_left", [] { KeyForPause(); screens::ShowNoWordsLeft(); }},
      {"no_time_left", [] { KeyForPause(); screens::ShowNoTimeLeft(); }},
      {"monthly_rollover", [] { screens::ShowMonthlyRollover(); }},
      {"writing_bulletins", [] { screens::ShowWritingBulletins(); }},
      {"help", [] { KeyForPause(); screens::ShowHelp(); }},
      {"frame_champs", [] { screens::DrawChampsFrame(); }},
      {"frame_your_info", [] { screens::DrawYourInfoFrame(); }},
      {"frame_high_scores", [] { screens::DrawHighScoresFrame(); }},
      // Not screens: canvases that make the encoder split every row, row 1
      // with save/restore, the others with cursor-up, and stages mid-row.
      {"test_encoder_rows", [] { support::ClearScreen(); screens::SendPieces(screens::EncodeRows(Busy(), 1, 23)); }},
      {"test_encoder_absolute", [] { support::ClearScreen(); screens::SendPieces(screens::EncodeAbsolute(Busy())); }},
  };
  const std::string base = dir;
  for (const auto& [name, draw] : screens) {
    rqtest::ResetAllRecords();
    SetUp();
    draw();
    WriteBytes(base + "/" + name + ".ans", Sent());
    WriteBytes(base + "/" + name + ".cells", Cells());
  }
  // The bulletin, shown from the top of a cleared screen.
  rqtest::ResetAllRecords();
  SetUp();
  const std::string bulletin = screens::TopTenBulletinText(rqtest::SampleTable());
  platform::ClrScr();
  kit::LocalWrite(bulletin);
  WriteBytes(base + "/rope_top.ans", bulletin);
  WriteBytes(base + "/rope_top.cells", Cells());
}

}  // namespace
