// game/league_link.cpp: league.cfg, the stored table and the snapshot.
#include "game/league_link.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/score_tables.h"
#include "league/exchange.h"
#include "league/snapshot.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "support/busy_flag.h"
#include "support/format.h"

namespace game {

LeagueLinkRecord LeagueLink;

namespace {

// A league matter for the sysop's eyes only.
void TellSysop(const std::string& what) { platform::BackendSysopNote("League: " + what); }

int32_t WholeScore(long double score) {
  if (!(score > 0)) return 0;
  if (score >= 2147483647.0L) return 2147483647;
  return static_cast<int32_t>(std::floor(score));
}

// The stored table's sequence (0 when there is no sound one).
uint32_t StoredSequence() {
  league::LeagueTable table;
  return LoadLeagueTable(table) ? table.Sequence : 0;
}

uint32_t ReadSequence() {
  std::string bytes;
  if (!league::ReadBounded(kLeagueSequenceFileName, 4, bytes).empty() || bytes.size() != 4) return 0;
  uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
  return n;
}

std::string SequenceBytes(uint32_t n) {
  return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF), static_cast<char>((n >> 16) & 0xFF),
          static_cast<char>(n >> 24)};
}

}  // namespace

void StartLeague() {
  const std::string wrong = league::LoadLeagueSettings(LeagueLink.Settings);
  if (!wrong.empty()) {
    TellSysop(wrong + "; the door plays without the league");
    return;
  }
  if (!LeagueLink.Settings.Joined) return;
  // Under the flag, so two nodes starting at once neither take the same
  // file from the inbox nor store an older table over a newer one.
  support::GuardedWrite(kLeagueTableFileName, support::WaitNotice::Shown, [] {
    league::LeagueTable table;
    bool found = false;
    const std::string why = league::ReceiveLeagueTable(LeagueLink.Settings.Inbox, LeagueLink.Settings.League,
                                                       StoredSequence(), table, found);
    if (!why.empty()) TellSysop(why);
    if (!found) return;
    const std::string stored = league::WriteWhole(kLeagueDataDir, kLeagueTableName, league::EncodeLeagueTable(table));
    if (!stored.empty()) TellSysop(stored);
  });
}

league::Snapshot BoardSnapshot(uint32_t sequence) {
  const league::LeagueSettingsRecord& settings = LeagueLink.Settings;
  league::Snapshot snapshot;
  snapshot.League = settings.League;
  snapshot.Board = settings.Board;
  snapshot.BoardName = settings.BoardName;
  snapshot.Sequence = sequence;
  // The period is the month the hall of fame plays for: after a visit that
  // is this month, but the record, not the clock, says which month the top
  // ten belongs to.
  const platform::CalendarDate today = platform::GetDate();
  int month = static_cast<int>(today.Month);
  for (int m = 0; m < 12; ++m)
    if (HallOfFame.Month == support::kMonthNames[static_cast<size_t>(m)]) month = m + 1;
  const int year = month > today.Month ? today.Year - 1 : today.Year;
  snapshot.Year = static_cast<int16_t>(year);
  snapshot.Month = static_cast<uint8_t>(month);
  // Placeholders are left out: an empty place is no player.
  for (size_t place = 0; place < TopTen.TopNames.size(); ++place) {
    const int32_t score = WholeScore(TopTen.TopScores[place]);
    if (TopTen.TopNames[place] == kTopTenNobody && score == 0) continue;
    snapshot.TopTen.push_back({TopTen.TopNames[place], score});
  }
  // Month m's champion is of this period's year for the months before it,
  // and of the year before for the month being played and those after it.
  for (int m = 1; m <= 12; ++m) {
    const std::string& name = HallOfFame.ChampNames[static_cast<size_t>(m - 1)];
    const int32_t score = WholeScore(HallOfFame.ChampScores[static_cast<size_t>(m - 1)]);
    if ((name == kHallOfFameNobody || name == kTopTenNobody) && score == 0) continue;
    league::MonthChampion champion;
    champion.Year = static_cast<int16_t>(m < month ? year : year - 1);
    champion.Month = static_cast<uint8_t>(m);
    champion.Name = name;
    champion.Score = score;
    snapshot.HallOfFame.push_back(champion);
  }
  return snapshot;
}

uint32_t NextLeagueSequence(uint32_t stored) {
  const int64_t next = std::max<int64_t>(static_cast<int64_t>(stored) + 1, platform::UnixTime());
  return next > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(next);
}

void SendLeagueSnapshot() {
  if (!LeagueLink.Settings.Joined) return;
  // The number, its record and the file in the outbox in one hold of the
  // flag: two nodes ending visits at once send different numbers, and the
  // outbox ends with the higher one.
  support::GuardedWrite(kLeagueSequenceFileName, support::WaitNotice::Shown, [] {
    const uint32_t sequence = NextLeagueSequence(ReadSequence());
    if (const std::string why = league::WriteWhole(kLeagueDataDir, kLeagueSequenceName, SequenceBytes(sequence));
        !why.empty()) {
      TellSysop(why + "; no snapshot sent");
      return;
    }
    const std::string why = league::SendSnapshot(LeagueLink.Settings.Outbox, BoardSnapshot(sequence));
    if (!why.empty()) TellSysop(why);
  });
}

bool LoadLeagueTable(league::LeagueTable& table) {
  std::string bytes;
  return league::ReadBounded(kLeagueTableFileName, league::kMaxTableBytes, bytes).empty() &&
         league::DecodeLeagueTable(bytes, table).empty() && table.League == LeagueLink.Settings.League;
}

}  // namespace game
