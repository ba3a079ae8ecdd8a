// tests/screens/bulletin_sample.h: the top ten of the bulletin's golden file,
// shared by the screen tests and the screen dump tool.
#pragma once

#include <string>

#include "screens/bulletin.h"

namespace rqtest {

// The top ten of the bulletin's golden file: a 30-character name, a
// 29-character name, a seven-digit score, placeholders, place 10 with 0.
inline const std::string kName30 = "Bartholomew Fitzgerald-Smythe!";
inline const std::string kName29 = "Guinevere Montgomery-Ashcroft";
inline screens::BulletinTable SampleTable() {
  screens::BulletinTable t;
  t[0] = {kName30, 1234567};
  t[1] = {kName29, 987654};
  t[2] = {"Kim", 12000};
  t[3] = {"Lee Ann", 5300};
  t[4] = {"Sam", 1000};
  t[5] = {"Jo", 900};
  t[6] = {"Max Power", 400};
  t[7] = {"No-One", 0};
  t[8] = {"No-One", 0};
  t[9] = {"Zed", 0};
  return t;
}

}  // namespace rqtest
