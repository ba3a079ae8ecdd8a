// screens/bulletin.h: the top ten as the ANSI bulletin "ROPE_TOP.ANS".
//
// The game hands over the ten names and scores of its top-ten table as they
// stand in memory; this module knows only the file's picture.
#pragma once

#include <array>
#include <string>

namespace screens {

struct BulletinPlace {
  std::string Name;        // as stored, up to 30 characters
  long double Score = 0;   // a whole number
};
using BulletinTable = std::array<BulletinPlace, 10>;

constexpr const char* kBulletinFile = "ROPE_TOP.ANS";

// Writes "ROPE_TOP.ANS" in the current directory, replacing any file of that
// name: 25 lines ending in CR LF. A failing file operation is a run-time
// error that ends the program.
void WriteTopTenBulletin(const BulletinTable& table);

// The bulletin's bytes, as written.
std::string TopTenBulletinText(const BulletinTable& table);

}  // namespace screens
