// league/snapshot.cpp: the board's snapshot written and read.
#include "league/snapshot.h"

#include <algorithm>
#include <limits>

#include "league/league_text.h"

namespace league {

namespace {

// Must match the version on the first line; Open refuses any other version.
constexpr int kVersion = 1;
// The int32_t bounds are held as int64_t for TakeNumber, so the casts below into Place::Score and
// MonthChampion::Score keep their values.
constexpr int64_t kMinScore = std::numeric_limits<int32_t>::min();
constexpr int64_t kMaxScore = std::numeric_limits<int32_t>::max();

}  // namespace

// Counts are capped at kMaxPlaces and kMaxChampions before being written, so each count matches
// the entries that follow. Board goes through CleanName only but is read back with TakeAddress, so
// it must already be a zone:net/node address for the snapshot to decode.
std::string EncodeSnapshot(const Snapshot& snapshot) {
  LineWriter out("RQLEAGUE SNAPSHOT " + std::to_string(kVersion));
  out.Put("league", CleanName(snapshot.League, kLeagueNameLength));
  out.Put("board", CleanName(snapshot.Board, kBoardNameLength));
  out.Put("board-name", CleanName(snapshot.BoardName, kBoardNameLength));
  out.Put("sequence", snapshot.Sequence);
  out.Put("period", PeriodText(snapshot.Year, snapshot.Month));
  const size_t places = std::min(snapshot.TopTen.size(), kMaxPlaces);
  out.Put("places", static_cast<int64_t>(places));
  for (size_t i = 0; i < places; ++i) {
    out.Put("place-name", CleanName(snapshot.TopTen[i].Name, kPlayerNameLength));
    out.Put("place-score", snapshot.TopTen[i].Score);
  }
  const size_t champions = std::min(snapshot.HallOfFame.size(), kMaxChampions);
  out.Put("champions", static_cast<int64_t>(champions));
  for (size_t i = 0; i < champions; ++i) {
    const MonthChampion& c = snapshot.HallOfFame[i];
    out.Put("champion-month", PeriodText(c.Year, c.Month));
    out.Put("champion-name", CleanName(c.Name, kPlayerNameLength));
    out.Put("champion-score", c.Score);
  }
  return out.Seal();
}

// Builds into a local s and moves it into out only when every line parsed and nothing follows, so
// out keeps its old value on failure. Keys must come in EncodeSnapshot's order.
std::string DecodeSnapshot(std::string_view bytes, Snapshot& out) {
  LineReader in;
  Snapshot s;
  int64_t sequence = 0, places = 0, champions = 0;
  bool ok =
      in.Open(bytes, "SNAPSHOT", kVersion, kMaxSnapshotBytes) && in.TakeName("league", kLeagueNameLength, s.League) &&
      in.TakeAddress("board", s.Board) && in.TakeName("board-name", kBoardNameLength, s.BoardName) &&
      in.TakeNumber("sequence", 0, std::numeric_limits<uint32_t>::max(), sequence) &&
      in.TakePeriod("period", s.Year, s.Month) && in.TakeNumber("places", 0, static_cast<int64_t>(kMaxPlaces), places);
  // Each place takes two lines. The entry is pushed even if reading failed, but s is then
  // discarded.
  for (int64_t i = 0; ok && i < places; ++i) {
    Place p;
    int64_t score = 0;
    ok = in.TakeName("place-name", kPlayerNameLength, p.Name) &&
         in.TakeNumber("place-score", kMinScore, kMaxScore, score);
    p.Score = static_cast<int32_t>(score);
    s.TopTen.push_back(std::move(p));
  }
  ok = ok && in.TakeNumber("champions", 0, static_cast<int64_t>(kMaxChampions), champions);
  for (int64_t i = 0; ok && i < champions; ++i) {
    MonthChampion c;
    int64_t score = 0;
    ok = in.TakePeriod("champion-month", c.Year, c.Month) && in.TakeName("champion-name", kPlayerNameLength, c.Name) &&
         in.TakeNumber("champion-score", kMinScore, kMaxScore, score);
    c.Score = static_cast<int32_t>(score);
    s.HallOfFame.push_back(std::move(c));
  }
  // AtEnd fails when any line remains after the last champion.
  if (!(ok && in.AtEnd())) return in.Why();
  s.Sequence = static_cast<uint32_t>(sequence);
  out = std::move(s);
  return "";
}

}  // namespace league
