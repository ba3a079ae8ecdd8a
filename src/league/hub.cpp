// league/hub.cpp: HUB.CFG, the merge and ageing, and one run of the hub.
#include "league/hub.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "league/league_text.h"
#include "platform/files.h"

namespace league {

namespace {

// Bounds the reads of HUB.CFG and of the received file at 1 MiB. A longer HUB.CFG is refused with
// ReadBounded's reason, and a longer received file reads as empty.
constexpr size_t kMaxSettingsBytes = 1 << 20;
constexpr const char* kLockName = "hub.lck";
constexpr const char* kTableName = "league.tbl";
constexpr const char* kReceivedName = "received";
constexpr const char* kBoardsFolder = "boards";

// Returns an empty view when text holds only blanks; otherwise returns the span from the first to
// the last character that is not a space or tab.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Runs of spaces and tabs separate the words, so no empty word is ever produced: "a  b" gives "a"
// and "b". The min turns npos for the last word into the text's end.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  for (size_t at = text.find_first_not_of(" \t"); at != std::string_view::npos;
       at = text.find_first_not_of(" \t", at)) {
    const size_t end = std::min(text.find_first_of(" \t", at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// A path of HUB.CFG, taken from the file's own directory when relative.
std::string SettingsPath(const std::string& settingsFile, std::string_view value) {
  // A relative value gets HUB.CFG's directory, up to and including its last slash, put in front:
  // "/etc/hub/HUB.CFG" with "in" gives "/etc/hub/in". When settingsFile has no slash, the value is
  // kept as written.
  if (!value.empty() && value[0] == '/') return std::string(value);
  const size_t slash = settingsFile.rfind('/');
  return slash == std::string::npos ? std::string(value) : settingsFile.substr(0, slash + 1) + std::string(value);
}

// Maps each month to one integer so that months compare and sort in time order: March 2024 is
// 24290, and December 2023 (24287) sorts before January 2024 (24288).
int PeriodKey(int year, int month) { return year * 12 + month - 1; }

// The board's file name in data/boards: "2_250_1.snp".
std::string BoardFileName(const std::string& board) {
  // Only members' addresses reach this, and ReadHubSettings has already parsed them, so
  // ParseAddress's result is not checked here.
  Address a;
  ParseAddress(board, a);
  return std::to_string(a.Zone) + "_" + std::to_string(a.Net) + "_" + std::to_string(a.Node) + ".snp";
}

// Days since 1970-01-01 for a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil. The era is floored, so negative day counts (dates before 1970) also
// give the right civil date.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Rounds toward minus infinity, where C++ division truncates toward zero: FloorDiv(-1, 86400) is
// -1. One second before 1970 therefore falls on 1969-12-31, not on 1970-01-01.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// Keeps, for each month, the line that TableLineBefore ranks first. A line that is not strictly
// before the held one loses, so on a tie the earlier offer stays, and the order of calls in
// MergeLeagueTable decides ties.
void Offer(std::map<int, TableMonth>& months, int year, int month, const TableLine& line) {
  const int key = PeriodKey(year, month);
  auto it = months.find(key);
  if (it == months.end()) {
    months[key] = {static_cast<int16_t>(year), static_cast<uint8_t>(month), line};
  } else if (TableLineBefore(line, it->second.Champion)) {
    it->second.Champion = line;
  }
}

// The "received" file: "<address> <seconds>" a line; lines that do not read
// are passed over.
std::map<std::string, int64_t> ReadReceived(const std::string& path) {
  std::map<std::string, int64_t> received;
  std::string bytes;
  // A missing or unreadable file gives an empty map, so no board has a receipt time.
  if (!ReadBounded(path, kMaxSettingsBytes, bytes).empty()) return received;
  for (const std::string_view line : SplitLines(bytes)) {
    const auto words = SplitWords(line);
    Address a;
    int64_t seconds = 0;
    if (words.size() != 2 || !ParseAddress(words[0], a)) continue;
    const auto r = std::from_chars(words[1].data(), words[1].data() + words[1].size(), seconds);
    // The whole second word must parse as a number. A later line for the same address text
    // overwrites an earlier one.
    if (r.ec == std::errc() && r.ptr == words[1].data() + words[1].size()) received[std::string(words[0])] = seconds;
  }
  return received;
}

// Holds the hub's lock for its lifetime.
struct HubLock {
  platform::File File;
  int Rc = platform::kDosOk;
  explicit HubLock(const std::string& path) {
    // LockExclusive is tried only when the open succeeded, so Rc is kDosOk only when both steps
    // succeeded.
    Rc = File.OpenOrCreate(path);
    if (Rc == platform::kDosOk) Rc = File.LockExclusive();
  }
};

// Returns true when the path already exists as a directory or is made now. An existing file of
// that name gives false.
bool MakeDirectory(const std::string& path) {
  uint16_t attributes = 0;
  if (platform::GetAttributes(path, attributes) == platform::kDosOk)
    return (attributes & platform::kAttrDirectory) != 0;
  return platform::MakeDir(path) == platform::kDosOk;
}

}  // namespace

// Values are not range-checked; the days are scaled in int64. For example, 1970-01-02 00:00:00
// gives 86400.
int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// FloorDiv keeps rest within 0..86399 even for negative seconds. Seconds are dropped and the year
// is not padded. For example, 90061 gives day 1 and rest 3661, which prints as "1970-01-02 01:01".
std::string UtcText(int64_t seconds, bool withTime) {
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t rest = seconds - days * 86400;
  int year = 0, month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  // Holds two two-digit fields; its characters are appended one by one, so no terminator is
  // needed.
  char buffer[32];
  auto two = [](char* at, int64_t n) {
    at[0] = static_cast<char>('0' + n / 10);
    at[1] = static_cast<char>('0' + n % 10);
  };
  std::string text = std::to_string(year);
  two(buffer, month);
  two(buffer + 2, day);
  text += std::string("-") + buffer[0] + buffer[1] + "-" + buffer[2] + buffer[3];
  if (withTime) {
    two(buffer, rest / 3600);
    two(buffer + 2, rest % 3600 / 60);
    text += std::string(" ") + buffer[0] + buffer[1] + ":" + buffer[2] + buffer[3];
  }
  return text;
}

std::string ReadHubSettings(const std::string& path, HubSettings& settings) {
  // The function returns at the first fault, and settings may then hold what the earlier lines
  // set.
  settings = {};
  std::string bytes;
  if (std::string why = ReadBounded(path, kMaxSettingsBytes, bytes); !why.empty()) return path + ": " + why;
  const auto lines = SplitLines(bytes);
  bool haveLeague = false, haveData = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // '#' at the start of a line or after a blank starts a comment.
    for (size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
      if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
        line = line.substr(0, at);
        break;
      }
    }
    line = Trim(line);
    if (line.empty()) continue;
    const std::string where = path + " line " + std::to_string(i + 1) + ": ";
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return where + "not \"key = value\"";
    std::string key(Trim(line.substr(0, eq)));
    // Letters are lowered in ASCII only, so "League" and "LEAGUE" both match "league".
    for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    const std::string_view value = Trim(line.substr(eq + 1));
    if (value.empty()) return where + "\"" + key + "\" has no value";
    if (key == "league") {
      if (haveLeague) return where + "a second \"league\"";
      // The name is refused when it is too long or when CleanName would change it.
      if (value.size() > kLeagueNameLength || CleanName(value, kLeagueNameLength) != value) {
        return where + "the league's name is longer than " + std::to_string(kLeagueNameLength) +
               " characters or holds control characters";
      }
      settings.League = std::string(value);
      haveLeague = true;
    } else if (key == "data") {
      if (haveData) return where + "a second \"data\"";
      settings.Data = SettingsPath(path, value);
      haveData = true;
    } else if (key == "member") {
      const auto words = SplitWords(value);
      Address a;
      // Exactly three words are required, so inbox and outbox paths cannot contain blanks.
      if (words.size() != 3) return where + "a member is \"ADDRESS INBOX OUTBOX\"";
      if (!ParseAddress(words[0], a))
        return where + "\"" + std::string(words[0]) + "\" is not an address zone:net/node";
      // Duplicates are found by comparing the address text exactly as written.
      for (const HubMember& m : settings.Members) {
        if (m.Board == words[0]) return where + "the member " + m.Board + " is listed twice";
      }
      settings.Members.push_back({std::string(words[0]), SettingsPath(path, words[1]), SettingsPath(path, words[2])});
    } else {
      // The unknown key is echoed through CleanName, cut to 40 characters.
      return where + "unknown key \"" + CleanName(key, 40) + "\"";
    }
  }
  // The required keys are checked only after every line has been read, so the lines may come in
  // any order.
  if (!haveLeague) return path + ": no \"league\" line";
  if (!haveData) return path + ": no \"data\" line";
  if (settings.Members.empty()) return path + ": no \"member\" line";
  return "";
}

LeagueTable MergeLeagueTable(const std::string& league, const std::vector<KeptBoard>& boards,
                             const LeagueTable& previous, int64_t now) {
  LeagueTable table;
  table.League = league;
  // With no previous table, previous.Sequence is 0, so the first table made gets sequence 1.
  table.Sequence = previous.Sequence + 1;
  table.MadeAt = UtcText(now, true);
  int year = 0, month = 0, day = 0;
  CivilFromDays(FloorDiv(now, 86400), year, month, day);
  table.Year = static_cast<int16_t>(year);
  table.Month = static_cast<uint8_t>(month);
  const int current = PeriodKey(year, month);

  std::map<int, TableMonth> months;
  for (const TableMonth& m : previous.Months) {
    // Only ended months carry over. A month at or after the current one, for example after the
    // hub's clock went back, is dropped.
    if (PeriodKey(m.Year, m.Month) < current) Offer(months, m.Year, m.Month, m.Champion);
  }
  // The last table of a month that has ended names that month's champion.
  if (!previous.Current.empty() && PeriodKey(previous.Year, previous.Month) < current) {
    Offer(months, previous.Year, previous.Month, previous.Current.front());
  }

  for (const KeptBoard& b : boards) {
    const Snapshot& s = b.Snap;
    const int period = PeriodKey(s.Year, s.Month);
    // A board with no receipt time has ReceivedAt 0. Its silence is then measured from 1970, which
    // exceeds both limits, so it is neither listed nor counted.
    const int64_t silent = now - b.ReceivedAt;
    // A board silent for 20 days is still listed with its receipt date, but the next line skips
    // its places and champions.
    if (silent < kDroppedSeconds) table.Members.push_back({s.Board, s.BoardName, UtcText(b.ReceivedAt, false)});
    // A silent board counts for nothing the league shows: not its places,
    // nor its champions.
    if (silent >= kSilentSeconds) continue;
    for (const Place& p : s.TopTen) {
      const TableLine line{p.Name, s.Board, s.BoardName, p.Score};
      // A snapshot of the current month adds current places, and one of an ended month offers its
      // places as that month's champion. A snapshot dated after the hub's month adds nothing.
      if (period == current) table.Current.push_back(line);
      if (period < current) Offer(months, s.Year, s.Month, line);
    }
    for (const MonthChampion& c : s.HallOfFame) {
      if (PeriodKey(c.Year, c.Month) < current) Offer(months, c.Year, c.Month, {c.Name, s.Board, s.BoardName, c.Score});
    }
  }

  // Only the best kMaxTablePlaces are sorted and kept. keep never exceeds the size, so
  // begin()+keep stays valid when there are fewer lines.
  const size_t keep = std::min(table.Current.size(), kMaxTablePlaces);
  std::partial_sort(table.Current.begin(), table.Current.begin() + static_cast<std::ptrdiff_t>(keep),
                    table.Current.end(), TableLineBefore);
  table.Current.resize(keep);
  // Walking the map backward gives the newest months first, and months beyond kMaxTableMonths are
  // dropped.
  for (auto it = months.rbegin(); it != months.rend() && table.Months.size() < kMaxTableMonths; ++it) {
    table.Months.push_back(it->second);
  }
  std::sort(table.Members.begin(), table.Members.end(),
            [](const Member& a, const Member& b) { return AddressBefore(a.Board, b.Board); });
  return table;
}

std::string RunHub(const HubSettings& settings, int64_t now, HubRun& run) {
  run = {};
  const std::string boardsDir = JoinPath(settings.Data, kBoardsFolder);
  // Data must exist before its boards folder can be made inside it.
  if (!MakeDirectory(settings.Data) || !MakeDirectory(boardsDir)) {
    return "the hub's data directory " + settings.Data + " cannot be made";
  }
  // The lock is held until RunHub returns and lock is destroyed.
  const HubLock lock(JoinPath(settings.Data, kLockName));
  if (lock.Rc != platform::kDosOk) return "the hub's lock " + JoinPath(settings.Data, kLockName) + " cannot be taken";
  // From here each directory is read once for the whole run (the boards'
  // folder gets a file per board; without it each new name would read it
  // again). Taken after the lock, so no listing predates the run before.
  const platform::LookupScope scope;

  LeagueTable previous;
  const std::string tablePath = JoinPath(settings.Data, kTableName);
  if (platform::FindAny(tablePath)) {
    std::string bytes;
    std::string why = ReadBounded(tablePath, kMaxTableBytes, bytes);
    if (why.empty()) why = DecodeLeagueTable(bytes, previous);
    // Starting again from sequence 0 would make every board ignore the
    // hub's tables, so a broken table stops the hub.
    if (!why.empty()) return tablePath + ": " + why;
  }
  std::map<std::string, int64_t> received = ReadReceived(JoinPath(settings.Data, kReceivedName));

  std::vector<KeptBoard> boards;
  std::vector<std::pair<const HubMember*, std::vector<Arrival>>> taken;
  bool receivedChanged = false;
  for (const HubMember& member : settings.Members) {
    KeptBoard kept;
    bool have = false;
    // A kept file that is unreadable or belongs to another board is left in place. It is
    // overwritten only when a newer arrival is taken.
    const std::string keptPath = JoinPath(boardsDir, BoardFileName(member.Board));
    if (platform::FindAny(keptPath)) {
      std::string bytes;
      std::string why = ReadBounded(keptPath, kMaxSnapshotBytes, bytes);
      if (why.empty()) why = DecodeSnapshot(bytes, kept.Snap);
      if (why.empty() && kept.Snap.Board == member.Board) {
        have = true;
        // A board missing from the received file gets 0, which the merge treats as silent for
        // longer than 60 days.
        kept.ReceivedAt = received.count(member.Board) != 0 ? received[member.Board] : 0;
      } else {
        run.Notes.push_back(keptPath + ": " + (why.empty() ? "of another board" : why) +
                            " (the board counts again with its next snapshot)");
      }
    }
    std::vector<Arrival> arrivals;
    if (std::string why = CollectSnapshots(member.Inbox, settings.League, member.Board, arrivals, run.Notes);
        !why.empty()) {
      run.Notes.push_back(member.Board + ": " + why);
    }
    // Only arrivals strictly above the held sequence count, and the first of equal sequences wins.
    // With 42 held and arrivals 41, 43 and 43, the first 43 is taken and the other two are
    // ignored.
    const Arrival* newest = nullptr;
    for (const Arrival& a : arrivals) {
      if ((!have || a.Snap.Sequence > kept.Snap.Sequence) &&
          (newest == nullptr || a.Snap.Sequence > newest->Snap.Sequence)) {
        newest = &a;
      }
    }
    run.SnapshotsIgnored += static_cast<int>(arrivals.size()) - (newest != nullptr ? 1 : 0);
    if (newest != nullptr) {
      // The kept file is written before received is updated. On failure the run stops before any
      // inbox file is removed, so the arrivals stay for the next run.
      if (std::string why = WriteWhole(boardsDir, BoardFileName(member.Board), EncodeSnapshot(newest->Snap));
          !why.empty()) {
        return why;
      }
      // ReceivedAt is the hub's clock at this run, not any time the board wrote into its snapshot.
      kept = {newest->Snap, now};
      have = true;
      received[member.Board] = now;
      receivedChanged = true;
      ++run.SnapshotsTaken;
    }
    if (have) boards.push_back(std::move(kept));
    taken.emplace_back(&member, std::move(arrivals));
  }
  if (receivedChanged) {
    std::string text;
    for (const auto& [board, seconds] : received) text += board + " " + std::to_string(seconds) + "\n";
    // received is rewritten whole, in address order, and only when a snapshot was taken. A write
    // failure stops the run before the inbox files are deleted.
    if (std::string why = WriteWhole(settings.Data, kReceivedName, text); !why.empty()) return why;
  }
  // Taken or not, every sound snapshot file has been dealt with.
  for (const auto& [member, arrivals] : taken) {
    // A removal failure is only noted. A file left behind is collected again next run and ignored,
    // because its sequence is not above the held one.
    if (std::string why = RemoveArrivals(member->Inbox, arrivals); !why.empty()) run.Notes.push_back(why);
  }

  LeagueTable table = MergeLeagueTable(settings.League, boards, previous, now);
  // A table that says what the last one said is not sent again.
  LeagueTable same = table;
  // Copying previous's sequence and time into the new table means a table that differs only in
  // those two fields counts as unchanged. A first table (sequence 0) is always written.
  same.Sequence = previous.Sequence;
  same.MadeAt = previous.MadeAt;
  run.TableSequence = previous.Sequence;
  if (previous.Sequence != 0 && EncodeLeagueTable(same) == EncodeLeagueTable(previous)) return "";

  const std::string bytes = EncodeLeagueTable(table);
  // league.tbl is written before any outbox, so the next run's sequence grows from this one even
  // when sends fail.
  if (std::string why = WriteWhole(settings.Data, kTableName, bytes); !why.empty()) return why;
  run.TableWritten = true;
  run.TableSequence = table.Sequence;
  // Every outbox gets the same bytes. A failing outbox is noted and the remaining members still
  // get the table.
  for (const HubMember& member : settings.Members) {
    if (std::string why = SendLeagueTable(member.Outbox, table.Sequence, bytes); !why.empty())
      run.Notes.push_back(member.Board + ": " + why);
  }
  return "";
}

}  // namespace league
