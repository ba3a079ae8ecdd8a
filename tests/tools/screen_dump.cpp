// tests/tools/screen_dump.cpp: writes every fixed screen's caller bytes and
// local cells, for the pictures (scripts/render-screens) and the terminal
// replay test (tests/e2e/screens_tmux_test.py).
//
//   screen_dump DIR
//
// Runs on the fake platform, as a remote caller at 2400 bits per second. For
// each screen it writes DIR/NAME.ans (the bytes sent to the caller) and
// DIR/NAME.cells (rows 1-23 of the local screen, character and attribute per
// cell); the bulletin's file text as rope_top.ans and rope_top.cells.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "common/door_test.h"
#include "kit/terminal_output.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "screens/art.h"
#include "screens/board.h"
#include "screens/bulletin_sample.h"
#include "screens/bulletin.h"
#include "screens/panels.h"
#include "screens/score_frames.h"
#include "support/output.h"

namespace {

using platform::fake::Fake;

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (out.good()) return true;
  std::fprintf(stderr, "screen_dump: cannot write %s\n", path.c_str());
  return false;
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

// The caller presses a key for the pause prompt.
void KeyForPause() { platform::fake::CallerSends(" "); }

// A fresh door with a remote caller, as each screen starts from.
void FreshDoor() {
  rqtest::ResetAllRecords();
  rqtest::StartRemoteDoor();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_dump DIR\n");
    return 2;
  }
  const std::string base = argv[1];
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
      {"frame_league", [] { screens::DrawLeagueFrame(); }},
      // Not screens: canvases that make the encoder split every row, row 1
      // with save/restore, the others with cursor-up, and stages mid-row.
      {"test_encoder_rows", [] { support::ClearScreen(); screens::SendPieces(screens::EncodeRows(Busy(), 1, 23)); }},
      {"test_encoder_absolute", [] { support::ClearScreen(); screens::SendPieces(screens::EncodeAbsolute(Busy())); }},
  };
  bool ok = true;
  for (const auto& [name, draw] : screens) {
    FreshDoor();
    draw();
    ok = WriteBytes(base + "/" + name + ".ans", Fake.LineOutput) && ok;
    ok = WriteBytes(base + "/" + name + ".cells", Cells()) && ok;
  }
  // The bulletin, shown from the top of a cleared screen.
  FreshDoor();
  const std::string bulletin = screens::TopTenBulletinText(rqtest::SampleTable());
  platform::ClrScr();
  kit::LocalWrite(bulletin);
  ok = WriteBytes(base + "/rope_top.ans", bulletin) && ok;
  ok = WriteBytes(base + "/rope_top.cells", Cells()) && ok;
  return ok ? 0 : 1;
}
