// league/exchange.cpp: writing the league's files into outboxes, taking them
// from inboxes, and moving broken ones aside.
#include "league/exchange.h"

#include <algorithm>
#include <cstdint>

#include "league/league_text.h"
#include "platform/files.h"

namespace league {

namespace {

// Created inside the inbox on first use by MoveToBad.
constexpr const char* kBadFolder = "bad";

std::string ErrorText(int rc) {
  switch (rc) {
    case platform::kDosFileNotFound:
      return "file not found";
    case platform::kDosPathNotFound:
      return "path not found";
    case platform::kDosAccessDenied:
      return "access denied";
    case platform::kDosDiskWriteError:
      return "disk full";
    default:
      return "error " + std::to_string(rc);
  }
}

// Produces messages of the form "cannot write <path> (disk full)".
std::string Failed(const char* what, const std::string& path, int rc) {
  return std::string("cannot ") + what + " " + path + " (" + ErrorText(rc) + ")";
}

bool AllDigits(const std::string& text, size_t from, size_t to) {
  // An empty range does not count as digits, so a name ending in "." keeps its dot.
  if (from >= to || to > text.size()) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The length of name without a mailer's ".N" copy suffix.
size_t WithoutCopySuffix(const std::string& name) {
  const size_t dot = name.rfind('.');
  // "rq_league_7.tbl.2" is cut before ".2"; in "rq_league_7.tbl" the part after the last dot is
  // "tbl", so nothing is cut.
  if (dot != std::string::npos && AllDigits(name, dot + 1, name.size())) return dot;
  return name.size();
}

// True when name[0, end) is prefix, then numbers separated by '_' (count of
// them), then suffix; letter case is ignored as the directory search does.
bool MatchesNumbered(const std::string& name, size_t end, std::string_view prefix, int count, std::string_view suffix) {
  // Only ASCII A-Z are lowered, so prefix and suffix must be given in lower case.
  std::string lower = name.substr(0, end);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower.size() < prefix.size() + suffix.size() || lower.compare(0, prefix.size(), prefix) != 0 ||
      lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  size_t at = prefix.size();
  const size_t stop = lower.size() - suffix.size();
  for (int i = 0; i < count; ++i) {
    // Each number except the last ends at the next '_', and the last runs up to the suffix. For
    // "rq_2_250_1_7.snp" with count 4, the numbers are 2, 250, 1 and 7.
    const size_t next = i + 1 < count ? lower.find('_', at) : stop;
    if (next == std::string::npos || next > stop || !AllDigits(lower, at, next)) return false;
    at = next + 1;
  }
  return at == stop + 1;
}

bool IsDirectory(const std::string& path) {
  uint16_t attributes = 0;
  // A failed attribute read counts as not a directory.
  return platform::GetAttributes(path, attributes) == platform::kDosOk && (attributes & platform::kAttrDirectory) != 0;
}

// The names in dir (dotted names included) for which keep() is true.
std::vector<std::string> NamesIn(const std::string& dir, bool (*keep)(const std::string&)) {
  std::vector<std::string> names;
  for (std::string& name : platform::FindFileNames(JoinPath(dir, "*"))) {
    if (keep(name)) names.push_back(std::move(name));
  }
  // The sort is by text, not by number, so "rq_league_10.tbl" comes before "rq_league_9.tbl".
  std::sort(names.begin(), names.end());
  return names;
}

// Moves inbox/name to inbox/bad/name with inbox/bad/name.why holding reason.
std::string MoveToBad(const std::string& inbox, const std::string& name, const std::string& reason) {
  const std::string bad = JoinPath(inbox, kBadFolder);
  if (!IsDirectory(bad)) {
    if (const int rc = platform::MakeDir(bad); rc != platform::kDosOk) return Failed("make", bad, rc);
  }
  if (const int rc = platform::RenameFile(JoinPath(inbox, name), JoinPath(bad, name)); rc != platform::kDosOk) {
    return Failed("move aside", JoinPath(inbox, name), rc);
  }
  // The reason is passed through CleanName, limited to kMaxLineLength, and written with
  // WriteWhole.
  return WriteWhole(bad, name + ".why", CleanName(reason, kMaxLineLength) + "\n");
}

// Removes the files in dir that pick() takes and whose names start with
// sameBoardPrefix, other than keep.
std::string RemoveOlder(const std::string& dir, const std::string& keep, bool (*pick)(const std::string&),
                        const std::string& sameBoardPrefix) {
  std::string problem;
  for (const std::string& name : NamesIn(dir, pick)) {
    // An empty sameBoardPrefix matches every name that pick accepts.
    if (name == keep || name.compare(0, sameBoardPrefix.size(), sameBoardPrefix) != 0) continue;
    // Removal continues after a failure; only the first failure is reported.
    if (const int rc = platform::EraseFile(JoinPath(dir, name)); rc != platform::kDosOk && problem.empty()) {
      problem = Failed("remove", JoinPath(dir, name), rc);
    }
  }
  return problem;
}

std::string JoinNotes(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& note : notes) text += (text.empty() ? "" : "; ") + note;
  return text;
}

// The prefix of a board's snapshot names: "rq_2_250_1_".
std::string SnapshotPrefix(const std::string& board) {
  Address a;
  // A board that does not parse gets a prefix that IsSnapshotFileName never matches, so
  // RemoveOlder removes nothing for it.
  if (!ParseAddress(board, a)) return "rq_invalid_";
  return "rq_" + std::to_string(a.Zone) + "_" + std::to_string(a.Net) + "_" + std::to_string(a.Node) + "_";
}

}  // namespace

std::string JoinPath(const std::string& dir, const std::string& name) {
  // An empty dir yields the bare name; a trailing '/' or '\\' is kept as the separator.
  if (dir.empty()) return name;
  return dir.back() == '/' || dir.back() == '\\' ? dir + name : dir + "/" + name;
}

std::string SnapshotFileName(const std::string& board, uint32_t sequence) {
  return SnapshotPrefix(board) + std::to_string(sequence) + ".snp";
}

std::string TableFileName(uint32_t sequence) { return "rq_league_" + std::to_string(sequence) + ".tbl"; }

bool IsSnapshotFileName(const std::string& name) {
  return MatchesNumbered(name, WithoutCopySuffix(name), "rq_", 4, ".snp");
}

bool IsTableFileName(const std::string& name) {
  return MatchesNumbered(name, WithoutCopySuffix(name), "rq_league_", 1, ".tbl");
}

std::string WriteWhole(const std::string& dir, const std::string& name, const std::string& bytes) {
  // The bytes go to a dot-prefixed name in the same directory and are renamed only once complete,
  // so the target name never shows partial contents; the dotted name does not match either
  // file-name test.
  const std::string temp = JoinPath(dir, "." + name), target = JoinPath(dir, name);
  platform::File file;
  int rc = file.Create(temp);
  if (rc == platform::kDosOk) rc = file.WriteAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // The file is closed even after a failed write; a close error counts only when every earlier
  // step succeeded.
  const int closed = file.IsOpen() ? file.Close() : platform::kDosOk;
  if (rc == platform::kDosOk) rc = closed;
  if (rc == platform::kDosOk) rc = platform::RenameFile(temp, target);
  if (rc != platform::kDosOk) {
    // On any failure the temporary file is erased, and that erase's own result is ignored.
    platform::EraseFile(temp);
    return Failed("write", target, rc);
  }
  return "";
}

std::string ReadBounded(const std::string& path, size_t maxBytes, std::string& bytes) {
  platform::File file;
  int64_t size = 0;
  int rc = file.Open(path, platform::FileMode::Read);
  if (rc == platform::kDosOk) rc = file.Size(size);
  if (rc != platform::kDosOk) return Failed("read", path, rc);
  // The size is checked before reading, so an oversized file is never read into memory.
  if (size > static_cast<int64_t>(maxBytes)) return "the file is longer than " + std::to_string(maxBytes) + " bytes";
  bytes.clear();
  if (rc = file.ReadToEnd(bytes); rc != platform::kDosOk) return Failed("read", path, rc);
  // The file may have grown since its size was taken.
  if (bytes.size() > maxBytes) return "the file is longer than " + std::to_string(maxBytes) + " bytes";
  return "";
}

std::string SendSnapshot(const std::string& outbox, const Snapshot& snapshot) {
  if (Address a; !ParseAddress(snapshot.Board, a))
    return "the board address " + snapshot.Board + " is not zone:net/node";
  if (!IsDirectory(outbox)) return "the league outbox " + outbox + " is not a directory";
  const std::string name = SnapshotFileName(snapshot.Board, snapshot.Sequence);
  if (std::string problem = WriteWhole(outbox, name, EncodeSnapshot(snapshot)); !problem.empty()) return problem;
  // Only after the new file is in place are this board's older snapshots in the outbox removed;
  // other boards' files are left untouched.
  return RemoveOlder(outbox, name, IsSnapshotFileName, SnapshotPrefix(snapshot.Board));
}

std::string SendLeagueTable(const std::string& outbox, uint32_t sequence, const std::string& bytes) {
  if (!IsDirectory(outbox)) return "the outbox " + outbox + " is not a directory";
  const std::string name = TableFileName(sequence);
  if (std::string problem = WriteWhole(outbox, name, bytes); !problem.empty()) return problem;
  // With an empty prefix, every other table file in the outbox is removed.
  return RemoveOlder(outbox, name, IsTableFileName, "");
}

std::string ReceiveLeagueTable(const std::string& inbox, const std::string& league, uint32_t heldSequence,
                               LeagueTable& table, bool& found) {
  found = false;
  if (!IsDirectory(inbox)) return "the league inbox " + inbox + " is not a directory";
  std::vector<std::string> notes, taken;
  for (const std::string& name : NamesIn(inbox, IsTableFileName)) {
    std::string bytes;
    LeagueTable read;
    std::string why = ReadBounded(JoinPath(inbox, name), kMaxTableBytes, bytes);
    if (why.empty()) why = DecodeLeagueTable(bytes, read);
    // The first failure decides the reason: read, then decode, then league name.
    if (why.empty() && read.League != league) why = "the table is for the league \"" + read.League + "\"";
    if (!why.empty()) {
      const std::string moved = MoveToBad(inbox, name, why);
      // If the move itself fails, its error replaces the note.
      notes.push_back(moved.empty() ? "moved " + name + " to bad/: " + why : moved);
      continue;
    }
    taken.push_back(name);
    // Keeps the highest sequence above heldSequence. For example, with held 5 and valid files 4, 7
    // and 6, table 7 is kept, yet all three files are erased below.
    if (read.Sequence > heldSequence && (!found || read.Sequence > table.Sequence)) {
      table = std::move(read);
      found = true;
    }
  }
  // Erasing waits until the loop ends; the chosen table is already held in memory.
  for (const std::string& name : taken) {
    if (const int rc = platform::EraseFile(JoinPath(inbox, name)); rc != platform::kDosOk) {
      notes.push_back(Failed("remove", JoinPath(inbox, name), rc));
    }
  }
  return JoinNotes(notes);
}

std::string CollectSnapshots(const std::string& inbox, const std::string& league, const std::string& board,
                             std::vector<Arrival>& arrivals, std::vector<std::string>& notes) {
  if (!IsDirectory(inbox)) return "the inbox " + inbox + " is not a directory";
  // Good files stay in the inbox and arrivals is appended to, not cleared; RemoveArrivals erases
  // the files later.
  for (const std::string& name : NamesIn(inbox, IsSnapshotFileName)) {
    std::string bytes;
    Arrival arrival;
    std::string why = ReadBounded(JoinPath(inbox, name), kMaxSnapshotBytes, bytes);
    if (why.empty()) why = DecodeSnapshot(bytes, arrival.Snap);
    if (why.empty() && arrival.Snap.League != league) {
      why = "the snapshot is for the league \"" + arrival.Snap.League + "\"";
    }
    if (why.empty() && arrival.Snap.Board != board) {
      why = "the snapshot names the board " + arrival.Snap.Board + " but came from " + board;
    }
    if (!why.empty()) {
      const std::string moved = MoveToBad(inbox, name, why);
      notes.push_back(moved.empty() ? JoinPath(inbox, name) + ": " + why : moved);
      continue;
    }
    arrival.FileName = name;
    arrivals.push_back(std::move(arrival));
  }
  // Problems with single files go into notes; the return value reports only an unusable inbox.
  return "";
}

std::string RemoveArrivals(const std::string& inbox, const std::vector<Arrival>& arrivals) {
  for (const Arrival& arrival : arrivals) {
    // Stops at the first failed erase, leaving the later arrivals' files in place.
    if (const int rc = platform::EraseFile(JoinPath(inbox, arrival.FileName)); rc != platform::kDosOk) {
      return Failed("remove", JoinPath(inbox, arrival.FileName), rc);
    }
  }
  return "";
}

}  // namespace league
