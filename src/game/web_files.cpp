// game/web_files.cpp: the top ten, the champions and the league as HTML and
// JSON.
//
// The HTML is plain tables with class names ("rq-...") a sysop can style:
// no scripts, nothing fetched from elsewhere. Every name passes WebText (CP437
// to UTF-8, control bytes blank) and then HtmlEscape or the JSON writer, so a
// name is only ever text. The JSON goes through nlohmann::json.
#include "game/web_files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <string>

#include "game/league_link.h"
#include "game/score_tables.h"
#include "kit/door_info.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screens/score_frames.h"
#include "support/format.h"

namespace game {

namespace {

// The number is turned to text and then passed to support::TwoDigits, which gives "06" for 6 in
// the stamp's layout.
std::string TwoDigits(int32_t value) { return support::TwoDigits(support::NumToStr(value)); }

// "2026-12-13T06:35:46+01:00".
std::string IsoStamp(const platform::LocalStamp& stamp) {
  // Only the size of the offset is formatted; its sign is written separately. For example, -90
  // minutes gives an offset of 90, then 90/60 = 1 and 90%60 = 30, so "-01:30".
  const int32_t offset = stamp.UtcOffsetMinutes < 0 ? -stamp.UtcOffsetMinutes : stamp.UtcOffsetMinutes;
  return std::to_string(stamp.Date.Year) + "-" + TwoDigits(stamp.Date.Month) + "-" + TwoDigits(stamp.Date.Day) +
         "T" + TwoDigits(stamp.Time.Hour) + ":" + TwoDigits(stamp.Time.Minute) + ":" +
         TwoDigits(stamp.Time.Second) + (stamp.UtcOffsetMinutes < 0 ? "-" : "+") + TwoDigits(offset / 60) + ":" +
         TwoDigits(offset % 60);
}

// A name as an HTML text: UTF-8, escaped.
std::string HtmlName(std::string_view cp437) { return HtmlEscape(WebText(cp437)); }

// The signed text is used, so a negative score keeps its sign in every table.
std::string ScoreCell(long double score) {
  return "<td class=\"rq-score\">" + support::SignedScoreText(score) + "</td>";
}

// The hub's "YYYY-MM-DD HH:MM" (UTC) as ISO 8601, "YYYY-MM-DDTHH:MMZ"; any
// other text as it is.
std::string IsoMadeAt(const std::string& madeAt) {
  // Only the exact hub layout, 16 characters with a blank at index 10, is converted. The first 10
  // characters are the date, and substr(11) is the five-character time, which gets "T" before it
  // and "Z" after it.
  if (madeAt.size() != 16 || madeAt[10] != ' ') return madeAt;
  return madeAt.substr(0, 10) + "T" + madeAt.substr(11) + "Z";
}

// A score for JSON: an integer where one holds it (every score a game can
// reach), else a floating-point number.
nlohmann::ordered_json JsonScore(long double score) {
  // 9.0e18 stays below the int64 limit of about 9.22e18, so the cast cannot overflow; it drops any
  // fraction toward zero. A larger value, or a NaN that fails the comparison, goes out as a
  // double.
  if (std::fabs(score) < 9.0e18L) return static_cast<int64_t>(score);
  return static_cast<double>(score);
}

// A table's start up to its body: the class, the caption (HTML already)
// and the column heads, each a class suffix and its label.
std::string TableStart(const char* tableClass, const std::string& caption,
                       std::initializer_list<std::pair<const char*, const char*>> columns) {
  // The caption and labels are inserted as they are, with no escaping; a caller that puts a name
  // in the caption must escape it first.
  std::string out = std::string("<table class=\"") + tableClass + "\">\n<caption>" + caption + "</caption>\n<thead><tr>";
  for (const auto& [column, label] : columns)
    out += std::string("<th class=\"rq-") + column + "\" scope=\"col\">" + label + "</th>";
  return out + "</tr></thead>\n<tbody>\n";
}

constexpr const char* kTableEnd = "</tbody>\n</table>\n";

std::string TopTenTable(const WebScores& scores) {
  std::string out = TableStart("rq-top-ten", "Top Ten", {{"place", "Place"}, {"name", "Name"}, {"score", "Score"}});
  for (size_t i = 0; i < scores.TopTen.size(); ++i) {
    const WebPlace& place = scores.TopTen[i];
    // The placeholder test comes first, so an empty first place gets rq-empty rather than
    // rq-first, as on the terminal screen.
    const char* rowClass = place.Name == kTopTenNobody ? " class=\"rq-empty\"" : i == 0 ? " class=\"rq-first\"" : "";
    out += std::string("<tr") + rowClass + "><td class=\"rq-place\">" + std::to_string(i + 1) +
           "</td><td class=\"rq-name\">" + HtmlName(place.Name) + "</td>" + ScoreCell(place.Score) + "</tr>\n";
  }
  return out + kTableEnd;
}

std::string ChampionsTable(const WebScores& scores) {
  std::string out =
      TableStart("rq-champions", "Monthly Champions", {{"month", "Month"}, {"name", "Name"}, {"score", "Score"}});
  for (size_t m = 0; m < scores.Champions.size(); ++m) {
    const WebPlace& champion = scores.Champions[m];
    const char* rowClass = champion.Name == kHallOfFameNobody ? " class=\"rq-empty\"" : "";
    // The month label is looked up by position, so screens::kChampMonthLabels must have an entry
    // for every champion.
    out += std::string("<tr") + rowClass + "><th class=\"rq-month\" scope=\"row\">" +
           std::string(screens::kChampMonthLabels[m]) + "</th><td class=\"rq-name\">" + HtmlName(champion.Name) +
           "</td>" + ScoreCell(champion.Score) + "</tr>\n";
  }
  return out + kTableEnd;
}

std::string LeagueTable(const WebLeague& league) {
  // The league name is escaped here because TableStart inserts the caption unescaped.
  std::string out = TableStart("rq-league", "League " + HtmlName(league.Name),
                               {{"place", "Place"}, {"name", "Name"}, {"board", "Board"}, {"score", "Score"}});
  for (size_t i = 0; i < league.Current.size(); ++i) {
    const WebLeaguePlace& place = league.Current[i];
    out += std::string("<tr") + (i == 0 ? " class=\"rq-first\"" : "") + "><td class=\"rq-place\">" +
           std::to_string(i + 1) + "</td><td class=\"rq-name\">" + HtmlName(place.Name) +
           "</td><td class=\"rq-board\">" + HtmlName(place.BoardName) + "</td>" + ScoreCell(place.Score) + "</tr>\n";
  }
  // The stamp is shown exactly as the hub sent it; only the JSON converts it to ISO form.
  return out + kTableEnd + "<p class=\"rq-league-made\">League table made " + HtmlName(league.MadeAt) + " UTC</p>\n";
}

// The tables, in one element of class "ropequest".
std::string ScoreTables(const WebScores& scores) {
  // The league table appears only when CurrentWebScores found a joined board with a readable
  // table.
  std::string out = "<div class=\"ropequest\">\n" + TopTenTable(scores) + ChampionsTable(scores);
  if (scores.League) out += LeagueTable(*scores.League);
  // This relies on IsoStamp's layout. The full stamp goes in the datetime attribute; characters 0
  // to 9 are the date and 11 to 15 are HH:MM, skipping the "T" at index 10.
  return out + "<p class=\"rq-written\">Written <time datetime=\"" + HtmlEscape(scores.Written) + "\">" +
         HtmlEscape(scores.Written.substr(0, 10)) + " " + HtmlEscape(scores.Written.substr(11, 5)) +
         "</time></p>\n</div>\n";
}

// The page's stylesheet: the PC's text colours on black.
constexpr const char* kPageStyle =
    "body{margin:0;padding:1.5em;background:#000;color:#aaa;"
    "font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",\"Courier New\",monospace}\n"
    "h1{margin:0;color:#55ffff;font-size:1.8em;letter-spacing:.4em}\n"
    ".rq-board{margin:.2em 0 1.5em;color:#00aaaa}\n"
    ".ropequest table{border-collapse:collapse;margin:0 0 1.5em;min-width:32em;border:2px solid #aaa}\n"
    ".ropequest caption{padding:.3em;background:#00aaaa;color:#fff;font-weight:bold;letter-spacing:.3em;"
    "text-transform:uppercase}\n"
    ".ropequest th,.ropequest td{padding:.15em .8em;text-align:left;white-space:pre}\n"
    ".ropequest thead th{color:#fff;border-bottom:1px solid #555}\n"
    ".ropequest td{color:#5555ff}\n"
    ".ropequest .rq-place{color:#fff;text-align:right}\n"
    ".ropequest tbody th.rq-month{color:#ffff55;font-weight:normal;text-align:right}\n"
    ".ropequest .rq-score{text-align:right}\n"
    ".ropequest .rq-board{color:#00aaaa}\n"
    ".ropequest tr.rq-first td{color:#fff}\n"
    ".ropequest tr.rq-empty td{color:#555}\n"
    ".rq-written,.rq-league-made{color:#555}\n";

// Writes one file of the web directory whole; "" or the sysop's line.
std::string WriteWebFile(const std::string& dir, const char* name, const std::string& text) {
  // The path is joined with "/", whatever separator the directory variable itself uses.
  const std::string path = dir + "/" + name;
  const int rc = platform::ReplaceWithContent(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // An empty string means success; WriteWebFiles uses that to decide whether to go on to the next
  // file.
  if (rc == platform::kDosOk) return {};
  return "Web file " + support::ShownText(path) + " not written: " + platform::DosErrorText(rc);
}

}  // namespace

// Control bytes are blanked before conversion. The reserve allows 3 UTF-8 bytes for each CP437
// character.
std::string WebText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 3);
  for (const char c : support::ShownText(cp437)) platform::AppendCp437AsUtf8(out, static_cast<uint8_t>(c));
  return out;
}

// All five characters that are special in HTML text or in quoted attribute values are escaped, so
// the result is safe in either place. The reserve is only a lower bound.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

WebScores CurrentWebScores() {
  WebScores scores;
  scores.BoardName = kit::DoorInfo.BbsName;
  // The stamp is taken once, so all three files carry the same written time.
  scores.Written = IsoStamp(platform::GetLocalStamp());
  scores.Month = HallOfFame.Month;
  for (size_t i = 0; i < scores.TopTen.size(); ++i) scores.TopTen[i] = {TopTen.TopNames[i], TopTen.TopScores[i]};
  for (size_t m = 0; m < scores.Champions.size(); ++m)
    scores.Champions[m] = {HallOfFame.ChampNames[m], HallOfFame.ChampScores[m]};
  league::LeagueTable table;
  // The league is left empty unless the board has joined and the stored table loads; otherwise the
  // HTML and JSON leave it out.
  if (LeagueLink.Settings.Joined && LoadLeagueTable(table)) {
    WebLeague held{table.League, table.MadeAt, {}};
    for (const league::TableLine& line : table.Current)
      held.Current.push_back({line.Name, line.BoardName, static_cast<long double>(line.Score)});
    scores.League = std::move(held);
  }
  return scores;
}

// The fragment has no stylesheet: the page that includes it styles the rq- classes itself.
std::string WebFragmentText(const WebScores& scores) { return "<!--RopeQuest-->\n" + ScoreTables(scores); }

std::string WebPageText(const WebScores& scores) {
  // The board name is escaped once and used twice. When it is empty, the title is just "RopeQuest"
  // with no " on ".
  const std::string board = HtmlName(scores.BoardName);
  return std::string(
             "<!DOCTYPE html>\n"
             "<html lang=\"en\">\n"
             "<head>\n"
             "<meta charset=\"utf-8\">\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
             "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
             "<title>RopeQuest") +
         (board.empty() ? "" : " on " + board) + "</title>\n<style>\n" + kPageStyle +
         "</style>\n</head>\n<body>\n<h1>RopeQuest</h1>\n<p class=\"rq-board\">" + board + "</p>\n" +
         ScoreTables(scores) + "</body>\n</html>\n";
}

std::string WebJsonText(const WebScores& scores) {
  using Json = nlohmann::ordered_json;
  Json json;
  json["version"] = kWebJsonVersion;
  json["board"] = WebText(scores.BoardName);
  json["written"] = scores.Written;
  json["month"] = WebText(scores.Month);
  Json topTen = Json::array();
  for (size_t i = 0; i < scores.TopTen.size(); ++i) {
    // Placeholder places are left out, but each place kept has its number taken from its position,
    // so a skipped entry leaves a gap rather than renumbering the rest.
    if (scores.TopTen[i].Name == kTopTenNobody) continue;
    topTen.push_back({{"place", i + 1}, {"name", WebText(scores.TopTen[i].Name)}, {"score", JsonScore(scores.TopTen[i].Score)}});
  }
  json["top_ten"] = std::move(topTen);
  Json champions = Json::array();
  for (size_t m = 0; m < scores.Champions.size(); ++m) {
    if (scores.Champions[m].Name == kHallOfFameNobody) continue;
    // The JSON keys months by support::kMonthNames, not by the labels used on screen.
    champions.push_back({{"month", support::kMonthNames[m]},
                         {"name", WebText(scores.Champions[m].Name)},
                         {"score", JsonScore(scores.Champions[m].Score)}});
  }
  json["hall_of_fame"] = std::move(champions);
  if (scores.League) {
    Json places = Json::array();
    for (size_t i = 0; i < scores.League->Current.size(); ++i) {
      const WebLeaguePlace& place = scores.League->Current[i];
      places.push_back({{"place", i + 1},
                        {"name", WebText(place.Name)},
                        {"board", WebText(place.BoardName)},
                        {"score", JsonScore(place.Score)}});
    }
    json["league"] = {{"name", WebText(scores.League->Name)},
                      {"made", WebText(IsoMadeAt(scores.League->MadeAt))},
                      {"current", std::move(places)}};
  }
  // Indent by 2, with ensure_ascii off so UTF-8 is written as is. The replace handler puts U+FFFD
  // where the bytes are invalid UTF-8, instead of throwing.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void WriteWebFiles() {
  // When the variable is unset or empty, no web files are written at all.
  const std::string dir = platform::GetEnv(kWebDirVariable);
  if (dir.empty()) return;
  const WebScores scores = CurrentWebScores();
  // The files are written in a fixed order: JSON, then the fragment, then the page. The first
  // failure stops the rest, and only that one is reported to the sysop.
  std::string failure = WriteWebFile(dir, kWebJsonFile, WebJsonText(scores));
  if (failure.empty()) failure = WriteWebFile(dir, kWebFragmentFile, WebFragmentText(scores));
  if (failure.empty()) failure = WriteWebFile(dir, kWebPageFile, WebPageText(scores));
  if (!failure.empty()) platform::BackendSysopNote(failure);
}

}  // namespace game
