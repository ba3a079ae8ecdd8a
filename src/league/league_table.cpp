// league/league_table.cpp: the hub's table written and read.
#include "league/league_table.h"

#include <algorithm>
#include <limits>

#include "league/league_text.h"

namespace league {

namespace {

// Written on the first line as "RQLEAGUE TABLE 1", and it is the only version DecodeLeagueTable
// accepts.
constexpr int kVersion = 1;
// The int32_t bounds are held as int64_t so that TakeNumber can check a score before TakeLine
// narrows it into TableLine::Score.
constexpr int64_t kMinScore = std::numeric_limits<int32_t>::min();
constexpr int64_t kMaxScore = std::numeric_limits<int32_t>::max();

// Writes one TableLine as four key lines named from prefix: "place" gives place-name, place-board,
// place-board-name and place-score. withName false drops the name line; both callers pass true,
// and TakeLine always expects that line.
void PutLine(LineWriter& out, const char* prefix, const TableLine& line, bool withName) {
  const std::string p(prefix);
  if (withName) out.Put(p + "-name", CleanName(line.Name, kPlayerNameLength));
  // The board is written through CleanName only, but it is read back with TakeAddress, so Board
  // must already be a zone:net/node address for the table to decode.
  out.Put(p + "-board", CleanName(line.Board, kBoardNameLength));
  out.Put(p + "-board-name", CleanName(line.BoardName, kBoardNameLength));
  out.Put(p + "-score", line.Score);
}

// Reads the four lines PutLine writes, in the same order. The && chain stops at the first failure,
// and the reader keeps that reason.
bool TakeLine(LineReader& in, const char* prefix, TableLine& line) {
  const std::string p(prefix);
  int64_t score = 0;
  const bool ok = in.TakeName(p + "-name", kPlayerNameLength, line.Name) && in.TakeAddress(p + "-board", line.Board) &&
                  in.TakeName(p + "-board-name", kBoardNameLength, line.BoardName) &&
                  in.TakeNumber(p + "-score", kMinScore, kMaxScore, score);
  // When ok, TakeNumber has bounded score to int32_t, so this cast keeps the value. On failure the
  // value does not matter, because the caller discards the whole table.
  line.Score = static_cast<int32_t>(score);
  return ok;
}

}  // namespace

// A strict ordering for sorting: the higher score comes first. Equal scores go by AddressBefore,
// then names by bytes. Example: two scores of 500 from 2:250/1 and 1:100/5 put 1:100/5 first.
bool TableLineBefore(const TableLine& a, const TableLine& b) {
  if (a.Score != b.Score) return a.Score > b.Score;
  if (a.Board != b.Board) return AddressBefore(a.Board, b.Board);
  return a.Name < b.Name;
}

// Each list is capped at its bound before its count is written, so the count always matches the
// entries that follow and stays within the decoder's limits. The made stamp is cut to 16 bytes and
// member-last to 10, the lengths of their date forms.
std::string EncodeLeagueTable(const LeagueTable& table) {
  LineWriter out("RQLEAGUE TABLE " + std::to_string(kVersion));
  out.Put("league", CleanName(table.League, kLeagueNameLength));
  out.Put("sequence", table.Sequence);
  out.Put("made", CleanName(table.MadeAt, 16));
  out.Put("period", PeriodText(table.Year, table.Month));
  const size_t places = std::min(table.Current.size(), kMaxTablePlaces);
  out.Put("places", static_cast<int64_t>(places));
  for (size_t i = 0; i < places; ++i) PutLine(out, "place", table.Current[i], true);
  const size_t months = std::min(table.Months.size(), kMaxTableMonths);
  out.Put("months", static_cast<int64_t>(months));
  for (size_t i = 0; i < months; ++i) {
    out.Put("month", PeriodText(table.Months[i].Year, table.Months[i].Month));
    PutLine(out, "month", table.Months[i].Champion, true);
  }
  const size_t members = std::min(table.Members.size(), kMaxMembers);
  out.Put("members", static_cast<int64_t>(members));
  for (size_t i = 0; i < members; ++i) {
    const Member& m = table.Members[i];
    out.Put("member-board", CleanName(m.Board, kBoardNameLength));
    out.Put("member-board-name", CleanName(m.BoardName, kBoardNameLength));
    out.Put("member-last", CleanName(m.LastSnapshot, 10));
  }
  return out.Seal();
}

// Decodes into a local t and moves it into out only on success, so out is left untouched on any
// failure. Fields must come in EncodeLeagueTable's order, each count is range-checked before its
// loop, and AtEnd refuses leftover lines.
std::string DecodeLeagueTable(std::string_view bytes, LeagueTable& out) {
  LineReader in;
  LeagueTable t;
  int64_t sequence = 0, places = 0, months = 0, members = 0;
  bool ok = in.Open(bytes, "TABLE", kVersion, kMaxTableBytes) && in.TakeName("league", kLeagueNameLength, t.League) &&
            in.TakeNumber("sequence", 0, std::numeric_limits<uint32_t>::max(), sequence) &&
            in.TakeStamp("made", true, t.MadeAt) && in.TakePeriod("period", t.Year, t.Month) &&
            in.TakeNumber("places", 0, static_cast<int64_t>(kMaxTablePlaces), places);
  // The loop stops at the first failing line. The half-filled element stays in t, which is then
  // dropped.
  for (int64_t i = 0; ok && i < places; ++i) {
    t.Current.emplace_back();
    ok = TakeLine(in, "place", t.Current.back());
  }
  ok = ok && in.TakeNumber("months", 0, static_cast<int64_t>(kMaxTableMonths), months);
  for (int64_t i = 0; ok && i < months; ++i) {
    t.Months.emplace_back();
    ok = in.TakePeriod("month", t.Months.back().Year, t.Months.back().Month) &&
         TakeLine(in, "month", t.Months.back().Champion);
  }
  ok = ok && in.TakeNumber("members", 0, static_cast<int64_t>(kMaxMembers), members);
  for (int64_t i = 0; ok && i < members; ++i) {
    Member m;
    ok = in.TakeAddress("member-board", m.Board) && in.TakeName("member-board-name", kBoardNameLength, m.BoardName) &&
         in.TakeStamp("member-last", false, m.LastSnapshot);
    t.Members.push_back(std::move(m));
  }
  if (!(ok && in.AtEnd())) return in.Why();
  // sequence was bounded to 0..4294967295 above, so this cast keeps its value.
  t.Sequence = static_cast<uint32_t>(sequence);
  out = std::move(t);
  return "";
}

}  // namespace league
