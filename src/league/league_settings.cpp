// league/league_settings.cpp: reads "league.cfg".
#include "league/league_settings.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "kit/drop_files.h"
#include "platform/files.h"

namespace league {

namespace {

// The order fixes the indices used in values and seen: 0 league, 1 board, 2 name, 3 outbox, 4
// inbox, which are read back by position when settings is filled.
constexpr std::array<std::string_view, 5> kKeys = {"league", "board", "name", "outbox", "inbox"};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A number of one to five digits up to 65535; -1 otherwise.
int AddressPart(std::string_view text) {
  // Text longer than five characters is refused before parsing, and the whole text must be digits:
  // "00250" gives 250 and "1.5" gives -1.
  if (text.empty() || text.size() > 5) return -1;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > 65535) return -1;
  return value;
}

bool HasControlByte(std::string_view text) {
  for (const char ch : text) {
    const auto byte = static_cast<uint8_t>(ch);
    // Bytes below 32 and DEL count as control bytes; bytes of 128 and above pass.
    if (byte < 32 || byte == 127) return true;
  }
  return false;
}

// The reason a key's value is refused, "" when it is sound; board is made
// canonical on the way.
std::string CheckValue(std::string_view key, std::string& value) {
  if (value.empty()) return "has no value";
  if (key == "board") {
    const std::string address = CanonicalBoardAddress(value);
    if (address.empty()) return "is not an address zone:net/node";
    // On success the value is replaced by its canonical form. Outbox and inbox only need to be
    // non-empty.
    value = address;
  } else if (key == "league" || key == "name") {
    const size_t limit = key == "league" ? kLeagueNameLength : kBoardNameLength;
    if (value.size() > limit) return "is longer than " + std::to_string(limit) + " characters";
    if (HasControlByte(value)) return "holds a control character";
  }
  return "";
}

}  // namespace

std::string CanonicalBoardAddress(std::string_view text) {
  const size_t colon = text.find(':');
  const size_t slash = text.find('/');
  // The colon must come before the slash, and everything after the slash must be the node, so
  // "2:250/1.5" and "2:250/1@fidonet" fail. For example, "02:0250/001" gives "2:250/1".
  if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) return "";
  const int zone = AddressPart(text.substr(0, colon));
  const int net = AddressPart(text.substr(colon + 1, slash - colon - 1));
  const int node = AddressPart(text.substr(slash + 1));
  // Zone 0 is refused; net and node may be 0.
  if (zone < 1 || net < 0 || node < 0) return "";
  return std::to_string(zone) + ":" + std::to_string(net) + "/" + std::to_string(node);
}

std::string ParseLeagueSettings(std::string_view bytes, LeagueSettingsRecord& settings) {
  settings = {};
  std::array<std::string, kKeys.size()> values;
  std::array<bool, kKeys.size()> seen{};
  int lineNumber = 0;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = Trimmed(bytes.substr(at, end - at));
    at = end;
    if (at < bytes.size() && bytes[at] == '\r') ++at;
    // CR, LF and CR LF each end one line, and blank lines are still numbered, so the line in an
    // error names the same line the sysop sees.
    if (at < bytes.size() && bytes[at] == '\n') ++at;
    ++lineNumber;
    // Only a '#' as the first non-blank character starts a comment; a '#' later in the line
    // belongs to the value.
    if (line.empty() || line.front() == '#') continue;
    const std::string where = std::string(kLeagueSettingsName) + " line " + std::to_string(lineNumber) + ": ";
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return where + "no \"key = value\"";
    const std::string_view written = Trimmed(line.substr(0, equals));
    size_t k = 0;
    while (k < kKeys.size() && kit::KitUpperCase(kKeys[k]) != kit::KitUpperCase(written)) ++k;
    if (k == kKeys.size()) return where + "unknown key \"" + std::string(written) + "\"";
    const std::string key(kKeys[k]);
    // A repeated key is refused even when it carries the same value.
    if (seen[k]) return where + "\"" + key + "\" given twice";
    seen[k] = true;
    values[k] = std::string(Trimmed(line.substr(equals + 1)));
    const std::string wrong = CheckValue(key, values[k]);
    if (!wrong.empty()) return where + "\"" + key + "\" " + wrong;
  }
  for (size_t k = 0; k < kKeys.size(); ++k) {
    // Missing keys are reported in kKeys order, the first one missing.
    if (!seen[k]) return std::string(kLeagueSettingsName) + ": no \"" + std::string(kKeys[k]) + "\" line";
  }
  // Fields are set only here, after every key was found sound, so any earlier error return leaves
  // settings cleared and Joined false.
  settings.League = values[0];
  settings.Board = values[1];
  settings.BoardName = values[2];
  settings.Outbox = values[3];
  settings.Inbox = values[4];
  settings.Joined = true;
  return "";
}

std::string LoadLeagueSettings(LeagueSettingsRecord& settings) {
  settings = {};
  std::string bytes;
  const int rc = platform::ReadWholeFile(kLeagueSettingsName, bytes);
  // A missing file or path means the board has not joined, which is not an error.
  if (rc == platform::kDosFileNotFound || rc == platform::kDosPathNotFound) return "";
  if (rc != platform::kDosOk) return std::string(kLeagueSettingsName) + ": cannot be read (DOS error " + std::to_string(rc) + ")";
  const std::string wrong = ParseLeagueSettings(bytes, settings);
  if (!wrong.empty()) return wrong;
  for (const auto& [key, path] : {std::pair{"outbox", settings.Outbox}, std::pair{"inbox", settings.Inbox}}) {
    uint16_t attributes = 0;
    // The directories are checked as written in the file. If either is not a directory, settings
    // is cleared, so Joined is false again.
    if (platform::GetAttributes(path, attributes) != platform::kDosOk || !(attributes & platform::kAttrDirectory)) {
      settings = {};
      return std::string(kLeagueSettingsName) + ": " + key + " \"" + path + "\" is not a directory";
    }
  }
  return "";
}

}  // namespace league
