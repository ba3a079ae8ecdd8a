// tests/screens/score_frames_test.cpp: the three empty score frames.
#include "screens/score_frames.h"

#include "screen_fixture.h"

namespace {

// Each test draws one frame on the fresh remote screen the base fixture sets up, then checks the
// shared sign and list panel through ExpectFrame before its own labels.
class ScoreFramesTest : public rqtest::ScreenTest {
 protected:
  // Title sign from row top (six rows) with its cyan title box at 15-65, and
  // the list panel below it down to listBottom with a black inside.
  static void ExpectFrame(int top, int listBottom, int titleColumn, const std::string& title) {
    EXPECT_EQ(At(9, top), 0x77);
    EXPECT_EQ(Ch(10, top), 0xDC);
    EXPECT_EQ(At(70, top + 1), 0x77);
    EXPECT_EQ(Ch(10, top + 5), 0xDF);
    EXPECT_EQ(At(15, top + 3), 0x30);
    EXPECT_EQ(Ch(16, top + 2), 0xDA);
    EXPECT_EQ(Ch(64, top + 4), 0xD9);
    EXPECT_EQ(At(65, top + 3), 0x30);
    ExpectText(titleColumn, top + 3, title, 0x3F);
    // The list panel starts right under the six-row title sign: top 1 gives listTop 7, top 2 gives
    // 8.
    const int listTop = top + 6;
    EXPECT_EQ(Ch(10, listTop), 0xDC);
    // Only rows strictly between the panel's top and bottom edges are checked as grey sides with a
    // black inside; the edges themselves are checked by their half-block characters.
    for (int y = listTop + 1; y < listBottom; ++y) {
      ExpectText(9, y, " ", 0x77);
      ExpectText(10, y, "\xDD", 0x78);
      ExpectText(69, y, "\xDE", 0x78);
      ExpectText(70, y, " ", 0x77);
      for (int x = 11; x <= 68; ++x) EXPECT_EQ(At(x, y) >> 4, 0) << x << "," << y;
    }
    EXPECT_EQ(Ch(10, listBottom), 0xDF);
    EXPECT_EQ(At(9, listBottom), 0x77);
    // The frame must leave the cursor at column 1 of the panel's bottom row and the text attribute
    // at 7, light gray on black.
    ExpectCursor(1, listBottom);
    EXPECT_EQ(platform::GetTextAttr(), 7);
    ExpectColumn80UntouchedAndNoScroll();
    // Every piece sent to the caller stays within 255 bytes and uses only the escape sequences the
    // art may use.
    for (const std::string& piece : rqtest::SplitPieces(Sent())) {
      EXPECT_LE(piece.size(), 255u);
      EXPECT_TRUE(rqtest::OnlyArtSequences(piece));
    }
  }
};

TEST_F(ScoreFramesTest, ChampsFrameHasNameScoreAndTheMonthsEndingAtColumn15) {
  screens::DrawChampsFrame();
  ExpectFrame(1, 23, 26, "M o n t h l y   C h a m p s");
  ExpectText(23, 9, "Name", 0x0F);
  ExpectText(53, 9, "Score", 0x0F);
  const char* months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sept", "Oct", "Nov", "Dec"};
  for (int m = 1; m <= 12; ++m) {
    const std::string name = months[m - 1];
    // Month names are right-aligned so their last letter lands in column 15: "Jan" starts at 13,
    // "Sept" at 12.
    ExpectText(16 - static_cast<int>(name.size()), 9 + m, name, 0x0E);
    EXPECT_EQ(Ch(16, 9 + m), ' ');
    // The fields the game fills are empty black.
    EXPECT_EQ(rqtest::ScreenRow(9 + m).substr(17, 49), std::string(49, ' '));
  }
}

TEST_F(ScoreFramesTest, YourInfoFrameHasBlueLabelsAndWhiteColons) {
  screens::DrawYourInfoFrame();
  ExpectFrame(2, 20, 32, "Y O U R   I N F O");
  const std::pair<int, std::string> labels[] = {
      {10, "Name"}, {12, "Today Score"}, {14, "Total Score"}, {16, "Curr. Word"}, {18, "Last Played"}};
  for (const auto& [row, label] : labels) {
    ExpectText(15, row, label, 0x01);
    ExpectText(27, row, ":", 0x0F);
    // substr takes zero-based offsets, so offset 32 is column 33; these thirty value columns must
    // stay blank.
    EXPECT_EQ(rqtest::ScreenRow(row).substr(32, 30), std::string(30, ' '));
  }
  // With its sign starting at row 2, this frame leaves row 1 blank.
  EXPECT_EQ(rqtest::ScreenRow(1), std::string(80, ' '));
}

TEST_F(ScoreFramesTest, HighScoresFrameHasThePlacesEndingAtColumn14) {
  screens::DrawHighScoresFrame();
  ExpectFrame(2, 23, 30, "H I G H   S C O R E S");
  ExpectText(20, 10, "Name", 0x01);
  ExpectText(54, 10, "Score", 0x01);
  for (int k = 1; k <= 10; ++k) {
    const std::string place = std::to_string(k);
    // Place numbers right-align to column 14: place 1 sits at column 14, and place 10 at columns
    // 13-14.
    ExpectText(15 - static_cast<int>(place.size()), 11 + k, place, 0x01);
    EXPECT_EQ(Ch(15, 11 + k), ' ');
  }
}

}  // namespace
