// fuzz/league_files_fuzz.cpp: the league's snapshot and table readers on
// arbitrary bytes.
//
// The first byte picks the reader (even: a board's snapshot, odd: the hub's
// table); the rest is the file. A reader must never crash or hit undefined
// behaviour; what it takes as sound must keep every name within its field
// and free of control bytes, and writing it out again must give a file that
// reads back to the same bytes once more. Each input is read as it is and
// once more with its checksum line made right, so that the mutations reach
// the fields behind the checksum.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "league/league_table.h"
#include "league/league_text.h"
#include "league/snapshot.h"

namespace {

void Check(bool ok) {
  if (!ok) abort();
}

void CheckName(const std::string& name, size_t field) {
  Check(!name.empty() && name.size() <= field);
  for (const char c : name) Check(static_cast<uint8_t>(c) >= 32 && c != 127);
}

void CheckSnapshot(std::string_view bytes) {
  league::Snapshot s;
  if (!league::DecodeSnapshot(bytes, s).empty()) return;
  CheckName(s.League, league::kLeagueNameLength);
  CheckName(s.BoardName, league::kBoardNameLength);
  Check(s.TopTen.size() <= league::kMaxPlaces && s.HallOfFame.size() <= league::kMaxChampions);
  for (const auto& p : s.TopTen) CheckName(p.Name, league::kPlayerNameLength);
  for (const auto& c : s.HallOfFame) CheckName(c.Name, league::kPlayerNameLength);
  const std::string again = league::EncodeSnapshot(s);
  league::Snapshot t;
  Check(league::DecodeSnapshot(again, t).empty());
  Check(league::EncodeSnapshot(t) == again);
}

void CheckTable(std::string_view bytes) {
  league::LeagueTable s;
  if (!league::DecodeLeagueTable(bytes, s).empty()) return;
  CheckName(s.League, league::kLeagueNameLength);
  Check(s.Current.size() <= league::kMaxTablePlaces && s.Months.size() <= league::kMaxTableMonths &&
        s.Members.size() <= league::kMaxMembers);
  for (const auto& l : s.Current) {
    CheckName(l.Name, league::kPlayerNameLength);
    CheckName(l.BoardName, league::kBoardNameLength);
  }
  for (const auto& m : s.Months) CheckName(m.Champion.Name, league::kPlayerNameLength);
  for (const auto& m : s.Members) CheckName(m.BoardName, league::kBoardNameLength);
  const std::string again = league::EncodeLeagueTable(s);
  league::LeagueTable t;
  Check(league::DecodeLeagueTable(again, t).empty());
  Check(league::EncodeLeagueTable(t) == again);
}

// The lines of bytes with LF ends and a checksum line that matches them (an
// old checksum line at the end is dropped first).
std::string Resealed(std::string_view bytes) {
  auto lines = league::SplitLines(bytes);
  if (!lines.empty() && lines.back().substr(0, 9) == "checksum ") lines.pop_back();
  std::string text;
  for (const std::string_view line : lines) text.append(line).append("\n");
  char sum[32];
  std::snprintf(sum, sizeof sum, "checksum %08X\n", static_cast<unsigned>(league::Crc32(text)));
  return text + sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string resealed = Resealed(bytes);
  if ((data[0] & 1) == 0) {
    CheckSnapshot(bytes);
    CheckSnapshot(resealed);
  } else {
    CheckTable(bytes);
    CheckTable(resealed);
  }
  return 0;
}
