// tests/game/web_files_test.cpp: the scores as HTML and JSON files for the
// board's website.
#include "game/web_files.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/door_test.h"
#include "game/data_fixture.h"
#include "game/league_link.h"
#include "game/score_tables.h"
#include "kit/door_info.h"
#include "league/exchange.h"
#include "league/league_fixture.h"
#include "league/league_table.h"
#include "platform/fake/fake.h"

namespace {

using namespace rqtest;
using namespace std::string_literals;
using platform::fake::Fake;
namespace fs = std::filesystem;

// The longest name a player record holds: 30 characters, here all full
// blocks (3 bytes each in UTF-8).
const std::string kLongestName(30, '\xDB');

// Tests of game::WebText, HtmlEscape, the three text builders (JSON, fragment, page),
// CurrentWebScores and WriteWebFiles; Sample gives the builder tests one fixed set of scores so
// their expected texts can be written out whole.
class WebFilesTest : public DoorTest {
 protected:
  // A month's tables with three players and two champions, names that
  // would break the markup if they were not escaped among them.
  static game::WebScores Sample() {
    // Only places 1-3 of TopTen and months 0 and 10 of Champions are overwritten below; every
    // other entry keeps its placeholder, which is why the fragment test expects "No-One" in place
    // 10 and "No-one" for June.
    game::WebScores scores = game::CurrentWebScores();  // the placeholders of new tables
    scores.BoardName = "The \x81" "ber <BBS>";
    // Carries a +01:00 offset; the fragment shows it as "2026-12-13 06:35" with no shift to
    // another zone, and the JSON keeps it unchanged.
    scores.Written = "2026-12-13T06:35:46+01:00";
    scores.Month = "Dec";
    scores.TopTen[0] = {"<script>alert(1)</script>", 1234567};
    // Quote, brace and comma together would end a JSON string and start a new object if the writer
    // did not escape them.
    scores.TopTen[1] = {"\"},{", 9000};
    scores.TopTen[2] = {kLongestName, 300};
    // Index 0 comes out as month "Jan" and index 10 as "Nov" in the JSON; only these two filled
    // months are listed there, while the HTML lists all twelve.
    scores.Champions[0] = {"Ren\x82 & Co", 45100};
    scores.Champions[10] = {"\xC9\xCD\xBB Box", 700};
    return scores;
  }
};

// Each name is converted from CP437 to UTF-8 and then HTML-escaped; "&amp;" becomes "&amp;amp;",
// so existing entities are escaped again and not passed through.
TEST_F(WebFilesTest, NamesBecomeUtf8TextThatShowsAsItsCharacters) {
  struct {
    std::string cp437;
    std::string html;
  } const kCases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"},{", "&quot;},{"},
      {"Tom & Jerry's", "Tom &amp; Jerry&#39;s"},
      {"--><!--", "--&gt;&lt;!--"},
      {"&amp;", "&amp;amp;"},
      {"\x81" "ber Ren\x82" "e \x94\x9A", "\xC3\xBC" "ber Ren\xC3\xA9" "e \xC3\xB6\xC3\x9C"},  // über Renée öÜ
      {"\xC9\xCD\xBB\xB3\xC8\xCD\xBC", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\xE2\x94\x82\xE2\x95\x9A\xE2\x95\x90\xE2\x95\x9D"},
      {"\xDB\xB0\xFE", "\xE2\x96\x88\xE2\x96\x91\xE2\x96\xA0"},  // █░■
      {"A\x1B[31mB\x07" "C\x7F" "D\x00" "E\x01"s, "A [31mB C D E "},  // control bytes are blanks
      {"", ""},
  };
  // SCOPED_TRACE labels a failure with the input name, since several cases share one EXPECT.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cp437);
    EXPECT_EQ(game::HtmlEscape(game::WebText(c.cp437)), c.html);
  }
  // 30 copies of the 3-byte UTF-8 full block, 90 bytes, against 30 one-byte CP437 blocks:
  // conversion must not cut to the record's 30-byte width.
  std::string longest;
  for (int i = 0; i < 30; ++i) longest += "\xE2\x96\x88";
  EXPECT_EQ(game::WebText(kLongestName), longest) << "30 characters, 90 bytes, nothing cut";
}

// Comparing parsed values ignores whitespace and key order, but arrays compare element by element,
// so the place and month order counts; placeholder entries must be absent, since the expected
// arrays hold only the filled ones.
TEST_F(WebFilesTest, TheJsonParsedBackHoldsTheTablesInTheirOrder) {
  const std::string text = game::WebJsonText(Sample());
  // nlohmann::json::parse throws on malformed input, so a broken escape fails the test here before
  // any comparison.
  const auto json = nlohmann::json::parse(text);  // throws when not well-formed
  const auto expected = nlohmann::json::parse(R"({
    "version": 1,
    "board": "The \u00fcber <BBS>",
    "written": "2026-12-13T06:35:46+01:00",
    "month": "Dec",
    "top_ten": [
      {"place": 1, "name": "<script>alert(1)</script>", "score": 1234567},
      {"place": 2, "name": "\"},{", "score": 9000},
      {"place": 3, "name": "\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588", "score": 300}
    ],
    "hall_of_fame": [
      {"month": "Jan", "name": "Ren\u00e9 & Co", "score": 45100},
      {"month": "Nov", "name": "\u2554\u2550\u2557 Box", "score": 700}
    ]
  })");
  EXPECT_EQ(json, expected) << text;
  EXPECT_FALSE(json.contains("league")) << "no league table held";
  EXPECT_EQ(text.find("\\u00fc"), std::string::npos) << "UTF-8 as it is, not escaped";
  EXPECT_NE(text.find("\xC3\xBC" "ber"), std::string::npos);
}

// A league table, when present, adds a "league" key to the JSON and a rq-league table to both the
// fragment and the page.
TEST_F(WebFilesTest, AHeldLeagueTableGoesInAllThreeFilesWithEachBoardsName) {
  game::WebScores scores = Sample();
  // The made time "2026-12-13 05:00" becomes "2026-12-13T05:00Z" in the JSON and "... 05:00 UTC"
  // in the HTML; the negative score checks the sign with thousands separators.
  scores.League = game::WebLeague{"FUNNET", "2026-12-13 05:00",
                                  {{"Alice", "<i>Board</i> One", 12000}, {"\x81" "li", "Board Two", 11000},
                                   {"Minus", "Board Three", -1500}}};
  const auto json = nlohmann::json::parse(game::WebJsonText(scores));
  EXPECT_EQ(json["league"], nlohmann::json::parse(R"({
    "name": "FUNNET", "made": "2026-12-13T05:00Z",
    "current": [
      {"place": 1, "name": "Alice", "board": "<i>Board</i> One", "score": 12000},
      {"place": 2, "name": "\u00fcli", "board": "Board Two", "score": 11000},
      {"place": 3, "name": "Minus", "board": "Board Three", "score": -1500}
    ]})"));
  // The fragment and the page must render the league section identically, so both are checked with
  // the same strings.
  for (const std::string& html : {game::WebFragmentText(scores), game::WebPageText(scores)}) {
    EXPECT_NE(html.find("<table class=\"rq-league\">\n<caption>League FUNNET</caption>"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"rq-first\"><td class=\"rq-place\">1</td><td class=\"rq-name\">Alice</td>"
                        "<td class=\"rq-board\">&lt;i&gt;Board&lt;/i&gt; One</td><td class=\"rq-score\">12,000</td></tr>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<td class=\"rq-name\">\xC3\xBCli</td><td class=\"rq-board\">Board Two</td>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"rq-board\">Board Three</td><td class=\"rq-score\">-1,500</td>"), std::string::npos)
        << "the sign before the commas";
    EXPECT_NE(html.find("League table made 2026-12-13 05:00 UTC"), std::string::npos);
  }
  // Sample has no League, so the rq-league class must not appear anywhere.
  EXPECT_EQ(game::WebFragmentText(Sample()).find("rq-league"), std::string::npos) << "none without a table";
}

// The text of the element rows of a table: each <tr> of its body, in order.
std::vector<std::string> BodyRows(const std::string& html, const std::string& tableClass) {
  std::vector<std::string> rows;
  // Locates the table by its exact class attribute, then bounds the row search by that table's
  // "</table>" so rows of later tables are not collected.
  size_t at = html.find("<table class=\"" + tableClass + "\">");
  const size_t end = html.find("</table>", at);
  // Starting from "<tbody>" skips any header rows; the loop's at + 1 moves past the previous "<tr"
  // so each row is found once, and the + 5 keeps the closing "</tr>".
  at = html.find("<tbody>", at);
  while ((at = html.find("<tr", at + 1)) < end) rows.push_back(html.substr(at, html.find("</tr>", at) + 5 - at));
  return rows;
}

// The fragment starts with a 17-byte comment line "<!--RopeQuest-->\n" and then the wrapping div;
// the top ten always has 10 rows and the champions always 12, filled or not.
TEST_F(WebFilesTest, TheFragmentListsEveryPlaceAndMonthAsTheScreensDo) {
  const std::string html = game::WebFragmentText(Sample());
  EXPECT_EQ(html.substr(0, 17), "<!--RopeQuest-->\n") << "the menu title of a Synchronet pages directory";
  EXPECT_EQ(html.substr(17, 23), "<div class=\"ropequest\">");
  const auto top = BodyRows(html, "rq-top-ten");
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top[0],
            "<tr class=\"rq-first\"><td class=\"rq-place\">1</td><td class=\"rq-name\">&lt;script&gt;alert(1)&lt;/"
            "script&gt;</td><td class=\"rq-score\">1,234,567</td></tr>");
  EXPECT_EQ(top[1], "<tr><td class=\"rq-place\">2</td><td class=\"rq-name\">&quot;},{</td><td class=\"rq-score\">9,000</td></tr>");
  EXPECT_NE(top[2].find(game::WebText(kLongestName)), std::string::npos);
  // An unfilled place gets class rq-empty, the name "No-One" and score 0.
  EXPECT_EQ(top[9],
            "<tr class=\"rq-empty\"><td class=\"rq-place\">10</td><td class=\"rq-name\">No-One</td><td "
            "class=\"rq-score\">0</td></tr>");
  const auto months = BodyRows(html, "rq-champions");
  ASSERT_EQ(months.size(), 12u);
  EXPECT_EQ(months[0], "<tr><th class=\"rq-month\" scope=\"row\">Jan</th><td class=\"rq-name\">Ren\xC3\xA9 &amp; Co</td><td "
                       "class=\"rq-score\">45,100</td></tr>");
  // Index 5 is June, written in full; an empty month's name is "No-one", a different case from the
  // top ten's placeholder.
  EXPECT_EQ(months[5], "<tr class=\"rq-empty\"><th class=\"rq-month\" scope=\"row\">June</th><td class=\"rq-name\">No-one</td><td "
                       "class=\"rq-score\">0</td></tr>");
  EXPECT_NE(html.find("<time datetime=\"2026-12-13T06:35:46+01:00\">2026-12-13 06:35</time>"), std::string::npos);
  // Checks that no script, external resource or link reaches the output, including inside the
  // escaped names.
  for (const char* banned : {"<script", "src=", "href=", "url(", "@import"})
    EXPECT_EQ(html.find(banned), std::string::npos) << banned;
}

TEST_F(WebFilesTest, ThePageIsTheFragmentInACompleteDocumentWithItsOwnStyle) {
  const game::WebScores scores = Sample();
  const std::string page = game::WebPageText(scores);
  const std::string fragment = game::WebFragmentText(scores);
  EXPECT_EQ(page.substr(0, 16), "<!DOCTYPE html>\n");
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<title>RopeQuest on The \xC3\xBC" "ber &lt;BBS&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("<style>\nbody{"), std::string::npos);
  // Drops the fragment's 17-byte comment line; the page must contain the rest exactly and end with
  // it followed only by "</body>\n</html>\n".
  const std::string tables = fragment.substr(17);
  const size_t at = page.find(tables);
  ASSERT_NE(at, std::string::npos) << "the fragment's tables, unchanged";
  EXPECT_EQ(page.substr(at + tables.size()), "</body>\n</html>\n");
  for (const char* banned : {"<script", "src=", "href=", "url(", "@import"})
    EXPECT_EQ(page.find(banned), std::string::npos) << banned;
}

// CurrentWebScores reads the global TopTen, HallOfFame, DoorInfo and the clock; the fake clock
// yields a +00:00 offset.
TEST_F(WebFilesTest, TheScoresComeFromTheTablesInMemoryAndTheClock) {
  platform::fake::SetClock(2026, 12, 13, 6, 35, 46);
  kit::DoorInfo.BbsName = "Test BBS";
  game::TopTen.TopNames[0] = "Alice";
  game::TopTen.TopScores[0] = 700;
  game::HallOfFame.Month = "Dec";
  game::HallOfFame.ChampNames[10] = "Bob";
  game::HallOfFame.ChampScores[10] = 900;
  const game::WebScores scores = game::CurrentWebScores();
  EXPECT_EQ(scores.BoardName, "Test BBS");
  EXPECT_EQ(scores.Written, "2026-12-13T06:35:46+00:00");
  EXPECT_EQ(scores.Month, "Dec");
  EXPECT_EQ(scores.TopTen[0].Name, "Alice");
  EXPECT_EQ(scores.TopTen[0].Score, 700);
  EXPECT_EQ(scores.TopTen[1].Name, "No-One");
  EXPECT_EQ(scores.Champions[10].Name, "Bob");
  EXPECT_EQ(scores.Champions[10].Score, 900);
  EXPECT_EQ(scores.Champions[0].Name, "No-one");
  EXPECT_FALSE(scores.League);
}

// Tree() snapshots the directory; with the variable unset and then set to "", WriteWebFiles must
// neither create a file nor leave a sysop note.
TEST_F(WebFilesTest, WithoutTheSettingNothingIsWritten) {
  const auto before = Tree();
  game::WriteWebFiles();
  platform::fake::SetEnv(game::kWebDirVariable, "");
  game::WriteWebFiles();
  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(Fake.SysopNotes, "");
}

TEST_F(WebFilesTest, EachFileIsReplacedWholeUnderItsName) {
  fs::create_directory("www");
  platform::fake::SetEnv(game::kWebDirVariable, dir_ + "/www");
  // The old JSON is 5000 bytes, longer than the new text, so leftover bytes would show if the file
  // were overwritten in place.
  WriteFileBytes("www/ropequest.json", Bytes(5000, 'x'));
  WriteFileBytes("www/index.html", {'h', 'i'});
  // A reader that has the old file open keeps reading all of the old file:
  // the new one is put in its place, not written over it.
  std::ifstream reader("www/ropequest.json", std::ios::binary);
  struct stat old {};
  ASSERT_EQ(::stat("www/ropequest.json", &old), 0);
  game::TopTen.TopNames[0] = "Alice";
  game::TopTen.TopScores[0] = 700;
  game::WriteWebFiles();
  const game::WebScores scores = game::CurrentWebScores();
  EXPECT_EQ(FileText("www/ropequest.json"), game::WebJsonText(scores));
  EXPECT_EQ(FileText("www/ropequest.html"), game::WebFragmentText(scores));
  EXPECT_EQ(FileText("www/ropequest-page.html"), game::WebPageText(scores));
  EXPECT_EQ(nlohmann::json::parse(FileText("www/ropequest.json"))["top_ten"][0]["name"], "Alice");
  struct stat now {};
  ASSERT_EQ(::stat("www/ropequest.json", &now), 0);
  EXPECT_NE(now.st_ino, old.st_ino);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), std::string(5000, 'x'));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("www")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // Only the three output files and the unrelated index.html remain.
  EXPECT_EQ(names, (std::vector<std::string>{"index.html", "ropequest-page.html", "ropequest.html", "ropequest.json"}))
      << "no temporary file left";
  EXPECT_EQ(Fake.SysopNotes, "");
  // A second write with a changed score must give exactly the new text.
  game::TopTen.TopScores[0] = 800;
  game::WriteWebFiles();
  EXPECT_EQ(FileText("www/ropequest.json"), game::WebJsonText(game::CurrentWebScores())) << "written again, not appended";
}

// Each failure becomes one sysop note naming the first file that failed, and WriteWebFiles returns
// normally without sending anything to the caller.
TEST_F(WebFilesTest, AFileThatCannotBeWrittenIsOneLineForTheSysopAndTheVisitGoesOn) {
  struct {
    const char* name;
    std::function<void()> arrange;
    std::string webDir;
    std::string note;
  } const kCases[] = {
      {"missing directory", [] {}, "nowhere", "Web file nowhere/ropequest.json not written: path not found\n"},
      {"a file, not a directory", [] { WriteFileBytes("plain", {'x'}); }, "plain",
       "Web file plain/ropequest.json not written: path not found\n"},
      {"a directory in the page's place", [] {
         fs::create_directories("www/ropequest.html/keep");
         WriteFileBytes("www/ropequest-page.html", {'o', 'l', 'd'});
       },
       "www", "Web file www/ropequest.html not written: file access denied\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Cleared each time so one case's files cannot affect the next.
    fs::remove_all("www");
    Fake.SysopNotes.clear();
    c.arrange();
    platform::fake::SetEnv(game::kWebDirVariable, c.webDir);
    const std::string sentBefore = Fake.LineOutput;
    // kReturned means WriteWebFiles returned instead of ending the program.
    EXPECT_EQ(ExitCodeOf([] { game::WriteWebFiles(); }), kReturned);
    EXPECT_EQ(Fake.SysopNotes, c.note);
    EXPECT_EQ(Fake.LineOutput, sentBefore);
  }
  // After the last case ropequest.json was written, ropequest.html is still the directory, and the
  // page file still says "old": files are written json, html, page, and writing stops at the first
  // failure.
  EXPECT_EQ(FileText("www/ropequest-page.html"), "old") << "a later file is left alone";
  EXPECT_TRUE(fs::is_directory("www/ropequest.html/keep"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("www")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ropequest-page.html", "ropequest.html", "ropequest.json"}))
      << "no temporary file left";
}

TEST_F(WebFilesTest, TheLeagueTableTheBoardHoldsIsInTheFilesOnlyWhileTheBoardIsInTheLeague) {
  fs::create_directories("data");
  fs::create_directories("in");
  fs::create_directories("out");
  fs::create_directories("www");
  std::ofstream("league.cfg", std::ios::binary) << "league = Gallows League\nboard = 2:250/17\n"
                                                  "name = The Gallows BBS\noutbox = out\ninbox = in\n";
  // The inbox table is made 06:40, which the JSON shows as "2026-12-13T06:40Z".
  league::LeagueTable table = SampleLeagueTable();  // made 2026-12-13 06:40
  table.League = "Gallows League";
  // Rows hold player name, board address, board name and score; the files show the board name and
  // leave the address out.
  table.Current = {{"Alice", "2:250/17", "The Gallows BBS", 2400}, {"<b>Bob</b>", "1:2/3", "Noose & Knot", 1200}};
  std::ofstream("in/" + league::TableFileName(table.Sequence), std::ios::binary) << league::EncodeLeagueTable(table);
  // StartLeague reads league.cfg, takes the table from in/ and keeps it as data/League.Tbl.
  game::StartLeague();  // takes the table from the inbox and holds it in data/
  ASSERT_TRUE(game::LeagueLink.Settings.Joined) << Fake.SysopNotes;
  platform::fake::SetEnv(game::kWebDirVariable, "www");
  game::WriteWebFiles();
  const auto json = nlohmann::json::parse(FileText("www/ropequest.json"));
  EXPECT_EQ(json["league"], nlohmann::json::parse(R"({
    "name": "Gallows League", "made": "2026-12-13T06:40Z",
    "current": [
      {"place": 1, "name": "Alice", "board": "The Gallows BBS", "score": 2400},
      {"place": 2, "name": "<b>Bob</b>", "board": "Noose & Knot", "score": 1200}
    ]})"));
  for (const char* name : {"www/ropequest.html", "www/ropequest-page.html"}) {
    const auto rows = BodyRows(FileText(name), "rq-league");
    ASSERT_EQ(rows.size(), 2u) << name;
    EXPECT_EQ(rows[1], "<tr><td class=\"rq-place\">2</td><td class=\"rq-name\">&lt;b&gt;Bob&lt;/b&gt;</td><td "
                       "class=\"rq-board\">Noose &amp; Knot</td><td class=\"rq-score\">1,200</td></tr>");
  }
  // The same table held, but the board has left the league: no section.
  game::LeagueLink = {};
  game::WriteWebFiles();
  EXPECT_FALSE(nlohmann::json::parse(FileText("www/ropequest.json")).contains("league"));
  EXPECT_EQ(FileText("www/ropequest.html").find("rq-league"), std::string::npos);
  EXPECT_TRUE(fs::exists("data/League.Tbl")) << "the table is still held";
}

}  // namespace

