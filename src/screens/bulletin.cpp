// screens/bulletin.cpp: writing "ROPE_TOP.ANS".
//
// The file is drawn for an 80-column screen cleared beforehand: a title sign
// on rows 1-6 ("RopeQuest Top Ten" in a box with a shadow), a list frame on
// rows 7-20 with one line per place. Lines 2-11 come in pairs joined by
// cursor-up, so that each half stays a short line.
#include "screens/bulletin.h"

#include <string>

#include "kit/ansi_codes.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screens/art.h"
#include "support/format.h"

namespace screens {

namespace {

using kit::Sgr;
std::string Forward(int n) { return kit::CursorForward(n); }
std::string Times(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kLowerHalf = "\xDC", kUpperHalf = "\xDF", kLeftHalf = "\xDD", kRightHalf = "\xDE";
const std::string kBlock = "\xDB";
const std::string kFrameColour = kit::AnsiColorCode(kit::Attribute(kit::kDarkGray, kit::kLightGray));
const std::string kLightBlue = kit::AnsiColorCode(kit::Attribute(kit::kLightBlue, kit::kLightGray));
const std::string kBlackOnGray = kit::AnsiColorCode(kit::Attribute(kit::kBlack, kit::kLightGray));
const std::string kShadowOnBlue = kit::AnsiColorCode(kit::Attribute(kit::kLightBlue, kit::kBlue));
const std::string kUp(kit::kCursorUp);
const std::string kCrLf = "\r\n";

const std::string kLeftEdge = kFrameColour + " " + kLeftHalf;
const std::string kRightEdge = kFrameColour + kRightHalf + " ";

// Lines 12 and 25: the top and bottom edge of the list frame. The light
// gray of the last blank is taken back at once, or the seven blanks that
// begin the next line would come out light gray.
std::string ListEdge(const std::string& half) {
  std::string line = "       " + Sgr("47") + " " + Sgr("40");
  for (int i = 0; i < 57; ++i) line += kFrameColour + half + Sgr("40");
  return line + Sgr("47") + " " + Sgr("40");
}

// Lines 13 and 24: the list frame's sides around an empty row.
std::string ListSides() {
  return "       " + kLeftEdge + Sgr("40") + std::string(55, ' ') + kRightEdge + Sgr("40");
}

std::string PlaceLine(int place, const BulletinPlace& entry) {
  const std::string nameColour = place == 1 ? Sgr("0;1") : Sgr("0;1;34");
  std::string score = support::RealToStr(entry.Score, 10);
  support::InsertCommas(score);
  score = support::PadLeft(score, 16);
  std::string line = "       " + kLeftEdge + Sgr("40");
  line += place == 10 ? " " : "  ";
  line += Sgr("0;1") + std::to_string(place) + " ";
  line += nameColour + support::ShownText(entry.Name);
  if (entry.Name.size() < 29) line += std::string(29 - entry.Name.size(), ' ');
  line += Sgr("0;1;33") + " $ ";
  line += nameColour + score;
  line += "  " + kRightEdge + Sgr("40");
  return line;
}

}  // namespace

std::string TopTenBulletinText(const BulletinTable& table) {
  std::vector<std::string> lines;
  // Row 1: the top edge of the title sign.
  lines.push_back(Forward(7) + kFrameColour + " " + Times(kLowerHalf, 57) + " " + Sgr("40"));
  // Row 2: a band of light blue across the sign.
  lines.push_back(Forward(7) + kLeftEdge + kLightBlue + Times(kBlock, 55) + kUp);
  lines.push_back(Forward(64) + kRightEdge + Sgr("40"));
  // Row 3: the top of the title box.
  lines.push_back(Forward(7) + kLeftEdge + kLightBlue + kBlock + kBlock + " " + Sgr("0;1;47") + "\xDA" +
                  Times("\xC4", 43) + kUp);
  lines.push_back(Forward(56) + kBlackOnGray + "\xC4\xC4\xC4\xC4\xBF" + " " + kLightBlue + kBlock + kBlock +
                  kRightEdge + Sgr("40"));
  // Row 4: the title, centred in the box, its shadow on the right.
  lines.push_back(Forward(7) + kLeftEdge + kLightBlue + kBlock + kBlock + " " + Sgr("0;1;47") + "\xB3" +
                  std::string(13, ' ') + kFrameColour + "  RopeQuest Top Te" + kUp);
  lines.push_back(Forward(44) + "n" + std::string(15, ' ') + kBlackOnGray + "\xB3" + " " + Sgr("44") + " " +
                  kLightBlue + kBlock + kRightEdge + Sgr("40"));
  // Row 5: the bottom of the box.
  lines.push_back(Forward(7) + kLeftEdge + kLightBlue + kBlock + kBlock + " " + Sgr("0;1;47") + "\xC0" +
                  kBlackOnGray + Times("\xC4", 33) + kUp);
  lines.push_back(Forward(46) + Times("\xC4", 14) + "\xD9" + " " + Sgr("44") + " " + kLightBlue + kBlock +
                  kRightEdge + Sgr("40"));
  // Row 6: the box's shadow falling on the band.
  lines.push_back(Forward(7) + kLeftEdge + kLightBlue + Times(kBlock, 5) + kShadowOnBlue +
                  Times(kLowerHalf, 39) + kUp);
  lines.push_back(Forward(53) + Times(kLowerHalf, 10) + kLightBlue + kBlock + kRightEdge + Sgr("0"));
  // Rows 7-8: the top of the list frame.
  lines.push_back(ListEdge(kLowerHalf));
  lines.push_back(ListSides());
  for (int place = 1; place <= 10; ++place)
    lines.push_back(PlaceLine(place, table[static_cast<size_t>(place - 1)]));
  lines.push_back(ListSides());
  lines.push_back(ListEdge(kUpperHalf) + Sgr("0") + std::string(kit::kCursorToLineStart));
  std::string text;
  for (const std::string& line : lines) text += line + kCrLf;
  return text;
}

void WriteTopTenBulletin(const BulletinTable& table) {
  const std::string text = TopTenBulletinText(table);
  platform::LookupScope scope;
  if (platform::FindAny(kBulletinFile)) {
    if (int err = platform::EraseFile(kBulletinFile)) platform::RunError(err);
  }
  platform::File file;
  if (int err = file.Create(kBulletinFile)) platform::RunError(err);
  if (int err = file.WriteAll(reinterpret_cast<const uint8_t*>(text.data()), text.size())) platform::RunError(err);
  if (int err = file.Close()) platform::RunError(err);
}

}  // namespace screens
