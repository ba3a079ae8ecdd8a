// tests/game/visit_test.cpp: whole visits of the door on the fake platform,
// from the local logon prompt to the exit code, over several days.
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/door_test.h"
#include "game/game_fixture.h"
#include "game/main_sequence.h"
#include "kit/door_init.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using namespace rqtest;
namespace fs = std::filesystem;

// The local screen, rows 1-23 (the door's window), as text rows.
std::vector<std::string> Screen() {
  std::vector<std::string> rows;
  for (int y = 1; y <= 23; ++y) rows.push_back(ScreenRow(y));
  return rows;
}

// Characters and attributes of rows 1-23 as the eye sees them: a blank's
// foreground colour is invisible and left out.
std::string Cells() {
  std::string cells;
  for (int y = 1; y <= 23; ++y) {
    for (int x = 1; x <= 80; ++x) {
      const uint8_t ch = platform::CellChar(x, y);
      const uint8_t attr = platform::CellAttr(x, y);
      cells.push_back(static_cast<char>(ch));
      cells.push_back(static_cast<char>(ch == ' ' ? attr & 0xF0 : attr));
    }
  }
  return cells;
}

// "" when both pictures are the same, else the first cell that differs.
std::string FirstDifference(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) {
      const size_t cell = i / 2;
      return "cell (" + std::to_string(cell % 80 + 1) + ", " + std::to_string(cell / 80 + 1) + ")";
    }
  }
  return a.size() == b.size() ? "" : "sizes";
}

bool Shows(const std::vector<std::string>& screen, const std::string& text) {
  for (const auto& row : screen) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// One visit: the keys are typed in named steps; the screen each step's
// first key answers is kept under the step's name.
class Visit {
 public:
  Visit& Then(const std::string& step, const std::string& keys) {
    marks_[typed_.size()] = step;
    typed_ += keys;
    return *this;
  }
  // What another node does just before the door reads the first key of step.
  Visit& Meanwhile(const std::string& step, std::function<void()> action) {
    meanwhile_[step] = std::move(action);
    return *this;
  }
  // Runs the door with "/L" on the given day; returns the exit code.
  int Run(int year, int month, int day, int hour = 12) {
    ResetAllRecords();
    platform::fake::SetClock(year, month, day, hour, 0, 0);
    platform::fake::SetArgs({"door.cfg", "/L"});
    platform::fake::TypeKeys(typed_);
    size_t index = 0;
    platform::fake::Fake.OnReadKey = [this, &index](uint8_t) {
      auto mark = marks_.find(index++);
      if (mark != marks_.end()) {
        screens_[mark->second] = Screen();
        cells_[mark->second] = Cells();
        if (auto action = meanwhile_.find(mark->second); action != meanwhile_.end()) action->second();
      }
    };
    const int code = platform::RunProgram([] {
      kit::DoorInit();
      game::RunGame();
    });
    platform::fake::Fake.OnReadKey = nullptr;
    keysLeft_ = platform::fake::Fake.Keys.size();
    return code;
  }
  const std::vector<std::string>& At(const std::string& step) { return screens_[step]; }
  const std::string& CellsAt(const std::string& step) { return cells_[step]; }
  bool AllKeysUsed() const { return keysLeft_ == 0; }

 private:
  std::string typed_;
  std::map<size_t, std::string> marks_;
  std::map<std::string, std::vector<std::string>> screens_;
  std::map<std::string, std::string> cells_;
  std::map<std::string, std::function<void()>> meanwhile_;
  size_t keysLeft_ = 0;
};

class VisitTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    std::ofstream("door.cfg", std::ios::binary) << "GAP\r\n.\r\nTest BBS\r\nThe Sysop\r\n0\r\n";
  }
  // The player record at position n (0-based) of the player file.
  std::vector<uint8_t> PlayerAt(size_t n) { return Slice(ReadFileBytes("data/RpQuest.Dat"), 160 * n, 160); }
  std::vector<uint8_t> StatsFile() { return ReadFileBytes("data/Stats.Dat"); }
};

// The month's visits, in order: each one's day and its keys in named steps.
// A test of a later visit first runs the ones before it to build the data
// files it meets.
struct MonthStep {
  const char* Name;
  int Year, Month, Day, Hour;
  std::vector<std::pair<std::string, std::string>> Steps;  // step name, keys
};
const MonthStep kMonth[] = {
    // First start in an empty directory: the default word file, ANIMATE.
    {"Alice's first visit", 1994, 10, 4, 12,
     {{"name", "Alice Smith\r"}, {"title", " "}, {"menu", "p"}, {"today's high", " "},
      {"first guess", "animte"}, {"won", "y"}, {"second word", "bcdfgh"}, {"lost", "y"},
      {"third word", "z"}, {"help", "1"}, {"help text", " "}, {"after help", "2"}, {"after redraw", "3"},
      {"limit menu", "h"}, {"high scores", " "}, {"champions", " "}, {"limit again", "y"},
      {"your info", " "}, {"quit", "q"}}},
    {"Alice later that day", 1994, 10, 4, 18,
     {{"name", "alice smith\r"}, {"title", " "}, {"menu", "p"}, {"today's high", " "}, {"word", "3"},
      {"limit menu", "q"}}},
    {"Bob the next day", 1994, 10, 5, 12,
     {{"name", "Bob Jones\r"}, {"title", " "}, {"menu", "p"}, {"today's high", " "}, {"word", "animate"},
      {"won", "n"}, {"limit menu", "q"}}},
    {"Alice the next day", 1994, 10, 5, 13,
     {{"name", "Alice Smith\r"}, {"title", " "}, {"menu", "y"}, {"your info", " "}, {"menu again", "q"},
      {"limit menu", "q"}}},
    {"Carol in November", 1994, 11, 1, 12,
     {{"name", "Carol\r"}, {"title", " "}, {"menu", "h"}, {"high scores", " "}, {"champions", " "},
      {"menu again", "q"}, {"limit menu", "q"}}},
};

// Runs step n of the month after the steps before it; returns its visit.
Visit RunMonthUpTo(size_t n) {
  Visit last;
  for (size_t i = 0; i <= n; ++i) {
    const MonthStep& step = kMonth[i];
    last = Visit();
    for (const auto& [name, keys] : step.Steps) last.Then(name, keys);
    EXPECT_EQ(last.Run(step.Year, step.Month, step.Day, step.Hour), 0) << step.Name;
    EXPECT_TRUE(last.AllKeysUsed()) << step.Name;
  }
  return last;
}

TEST_F(VisitTest, AFirstVisitPlaysThreeWordsAndWritesEveryFile) {
  Visit first = RunMonthUpTo(0);
  ASSERT_FALSE(HasFailure());

  for (const char* file : {"data/Stats.Dat", "RpQuest.Wrd", "data/HighScor.Dat", "data/HallFame.Dat",
                           "data/RpQuest.Dat", "ROPE_TOP.ANS"}) {
    EXPECT_TRUE(fs::exists(file)) << file;
  }
  EXPECT_EQ(ReadFileBytes("RpQuest.Wrd").size(), 21u);

  EXPECT_TRUE(Shows(first.At("first guess"), "Your word has 7 letters"));
  EXPECT_EQ(first.At("first guess")[14].substr(39, 7), "1 of 10");
  EXPECT_EQ(first.At("won")[11].substr(53, 7), "ANIMATE");
  EXPECT_TRUE(Shows(first.At("won"), "Play another word [Y/N] : "));
  // The lost word: the figure complete, the solution on row 13.
  EXPECT_EQ(first.At("lost")[12].substr(41, 21), "Your word was ANIMATE");
  EXPECT_EQ(first.At("third word")[14].substr(63, 3), "700");
  EXPECT_EQ(first.At("third word")[14].substr(39, 7), "3 of 10");
  // Help and Redraw put back exactly the board the keys left.
  EXPECT_EQ(FirstDifference(first.CellsAt("after help"), first.CellsAt("help")), "");
  EXPECT_EQ(FirstDifference(first.CellsAt("after redraw"), first.CellsAt("help")), "");
  EXPECT_TRUE(Shows(first.At("help text"), "RopeQuest Help File"));
  EXPECT_TRUE(Shows(first.At("limit menu"), "Quit to BBS"));
  EXPECT_EQ(first.At("high scores")[11].substr(16, 11), "Alice Smith");
  EXPECT_EQ(first.At("high scores")[11].substr(63, 3), "700");
  EXPECT_TRUE(Shows(first.At("champions"), "M o n t h l y   C h a m p s"));
  EXPECT_EQ(first.At("your info")[15].substr(32, 7), "3 of 10");
  EXPECT_EQ(first.At("your info")[17].substr(32, 8), "10/04/94");
  EXPECT_TRUE(Shows(Screen(), "Compiled : 10/04/94"));

  auto alice = PlayerAt(0);
  EXPECT_EQ(TextAt(alice, 2), "Alice Smith");
  EXPECT_EQ(Slice(alice, 33, 6), Real48(700));
  EXPECT_EQ(Slice(alice, 39, 6), Real48(700));
  EXPECT_EQ(Int16At(alice, 45), 3);
  EXPECT_EQ(Int16At(alice, 47), 10);
  EXPECT_EQ(Int16At(alice, 49), 30);  // a visit of less than a minute
  EXPECT_EQ(TextAt(alice, 51), "10/04/94");
  auto stats = StatsFile();
  EXPECT_EQ(Slice(stats, 7, 6), Real48(700));
  EXPECT_EQ(TextAt(stats, 13), "Alice Smith");
  EXPECT_EQ(TextAt(stats, 280), "10/04/94");
  EXPECT_EQ(Int16At(stats, 291), 10);
  const auto bulletin = ReadFileBytes("ROPE_TOP.ANS");
  EXPECT_NE(std::string(bulletin.begin(), bulletin.end()).find("Alice Smith"), std::string::npos);
}

TEST_F(VisitTest, LaterTheSameDayTheCountsStay) {
  Visit again = RunMonthUpTo(1);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(Shows(again.At("today's high"), "Today's High : Alice Smith - 700"));
  EXPECT_EQ(again.At("word")[14].substr(39, 7), "4 of 10");
  EXPECT_EQ(again.At("word")[14].substr(63, 3), "700");
  auto alice = PlayerAt(0);
  EXPECT_EQ(Int16At(alice, 45), 4);
  EXPECT_EQ(Slice(alice, 39, 6), Real48(700));
  EXPECT_EQ(TextAt(alice, 2), "Alice Smith") << "the name keeps the case of its first visit";
}

TEST_F(VisitTest, TheNextDayYesterdaysHighScorerIsPaid5000) {
  Visit bob = RunMonthUpTo(2);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(Shows(bob.At("today's high"), "Today's High : No-One - 0"));
  auto alice = PlayerAt(0);
  EXPECT_EQ(Slice(alice, 33, 6), Real48(5700));
  EXPECT_EQ(Slice(alice, 39, 6), Real48(700)) << "the bonus is not today's score";
  EXPECT_EQ(Int16At(PlayerAt(1), 0), 1);
  EXPECT_EQ(Slice(PlayerAt(1), 33, 6), Real48(700));
  const auto stats = StatsFile();
  EXPECT_EQ(TextAt(stats, 13), "Bob Jones");
  EXPECT_EQ(Slice(stats, 7, 6), Real48(700));
  EXPECT_EQ(TextAt(stats, 280), "10/05/94");
}

TEST_F(VisitTest, APlayersCountsStartAfreshTheNextDay) {
  Visit alice2 = RunMonthUpTo(3);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(alice2.At("your info")[11].substr(32, 2), "0 ");
  EXPECT_EQ(alice2.At("your info")[13].substr(32, 5), "5,700");
  EXPECT_EQ(alice2.At("your info")[15].substr(32, 7), "0 of 10");
  auto alice = PlayerAt(0);
  EXPECT_EQ(Int16At(alice, 45), 0);
  EXPECT_EQ(Slice(alice, 39, 6), Real48(0));
  EXPECT_EQ(TextAt(alice, 51), "10/05/94");
  EXPECT_EQ(TextAt(StatsFile(), 13), "Bob Jones");
}

TEST_F(VisitTest, TheFirstVisitOfAMonthCrownsTheLastMonthsLeader) {
  Visit carol = RunMonthUpTo(4);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(carol.At("high scores")[11].substr(16, 6), "Carol ");
  EXPECT_EQ(carol.At("high scores")[12].substr(16, 6), "No-One");
  // October is row 19 of the champions.
  EXPECT_EQ(carol.At("champions")[18].substr(17, 11), "Alice Smith");
  EXPECT_EQ(carol.At("champions")[18].substr(61, 5), "5,700");
  EXPECT_EQ(ReadFileBytes("data/RpQuest.Dat").size(), 160u);
  EXPECT_EQ(TextAt(PlayerAt(0), 2), "Carol");
  const auto hall = ReadFileBytes("data/HallFame.Dat");
  EXPECT_EQ(TextAt(hall, 0), "Nov");
  EXPECT_EQ(TextAt(hall, 4 + 31 * 9), "Alice Smith");
  EXPECT_EQ(Slice(hall, 376 + 6 * 9, 6), Real48(5700));
  // No bonus in the rollover's run: the day's record waits for its holder.
  EXPECT_EQ(TextAt(StatsFile(), 13), "Bob Jones");
}

// A visit that spans the month's end: Bob starts on the 31st, and while he
// plays another node starts in November, crowns October and begins the new
// month's player file with its own callers. Bob's record goes into that file
// after theirs with the points he has won since, never at his October place
// (over Dave's record).
TEST_F(VisitTest, AVisitSpanningTheMonthsEndWritesIntoTheNewMonthsFile) {
  RunMonthUpTo(3);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(TextAt(PlayerAt(1), 2), "Bob Jones");
  Bytes november = PlayerBytesFor(0, "Carol", kReal100, kReal100, 1, 10, 29, "11/01/94");
  const Bytes dave = PlayerBytesFor(1, "Dave", kReal100, kReal100, 1, 10, 29, "11/01/94");
  november.insert(november.end(), dave.begin(), dave.end());
  Visit bob;
  bob.Then("name", "Bob Jones\r").Then("title", " ").Then("menu", "p").Then("today's high", " ");
  bob.Then("word", "animate").Then("won", "n").Then("limit menu", "q");
  bob.Meanwhile("word", [&] {
    platform::fake::SetClock(1994, 11, 1, 0, 5, 0);
    WriteFileBytes("data/RpQuest.Dat", november);
  });
  ASSERT_EQ(bob.Run(1994, 10, 31, 23), 0);
  EXPECT_TRUE(bob.AllKeysUsed());

  const Bytes file = ReadFileBytes("data/RpQuest.Dat");
  ASSERT_EQ(file.size(), 3u * 160u);
  EXPECT_EQ(Slice(file, 0, 320), november) << "the other node's records are kept as they are";
  const auto bobs = PlayerAt(2);
  EXPECT_EQ(Int16At(bobs, 0), 2);
  EXPECT_EQ(TextAt(bobs, 2), "Bob Jones");
  EXPECT_EQ(Slice(bobs, 33, 6), Real48(700)) << "October's 5,700 stay in October";
  EXPECT_EQ(Slice(bobs, 39, 6), Real48(700));
  EXPECT_EQ(Int16At(bobs, 45), 1);
}

TEST_F(VisitTest, TheFirstStartCreatesTheDataFilesInOrder) {
  fs::create_directory("data");  // so that it can be watched from the start
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  const int door = inotify_add_watch(watch, ".", IN_CREATE | IN_MOVED_TO);
  const int data = inotify_add_watch(watch, "data", IN_CREATE | IN_MOVED_TO);
  Visit visit;
  visit.Then("name", "Alice Smith\r").Then("title", " ").Then("menu", "q").Then("limit menu", "q");
  ASSERT_EQ(visit.Run(1994, 10, 4), 0);

  std::vector<std::string> created;
  alignas(inotify_event) char buffer[8192];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      const std::string name = event->len ? event->name : "";
      // The busy flag, the writers' lock file and the temporaries a new file
      // is written through do not count; the file appears under its name
      // once complete.
      if (name != "busy.$$$" && name != "busy.lck" && name.rfind(".", 0) != 0) created.push_back((event->wd == data ? "data/" : "") + name);
      p += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  (void)door;
  const std::vector<std::string> expected = {"data/Stats.Dat", "RpQuest.Wrd", "data/HighScor.Dat",
                                             "data/HallFame.Dat", "data/RpQuest.Dat", "ROPE_TOP.ANS"};
  EXPECT_EQ(created, expected);
}

TEST_F(VisitTest, ACallerOutOfWordsOrTimeGoesStraightToTheLimitMenu) {
  WritePlayerFile({{.Name = "Alice Smith", .WordsPlayed = 10, .WordsAllowed = 10, .LastPlayed = "10/04/94"},
                   {.Name = "Bob Jones", .WordsPlayed = 2, .MinutesToday = 0, .LastPlayed = "10/04/94"}});

  Visit alice;
  alice.Then("name", "Alice Smith\r").Then("title", " ").Then("no words", " ").Then("limit menu", "q");
  ASSERT_EQ(alice.Run(1994, 10, 4), 0);
  EXPECT_TRUE(alice.AllKeysUsed());
  EXPECT_TRUE(Shows(alice.At("no words"), "You've played all of"));
  EXPECT_TRUE(Shows(alice.At("limit menu"), "Quit to BBS"));
  EXPECT_EQ(TextAt(StatsFile(), 13), "No-One") << "the day's high is not touched";

  Visit bob;
  bob.Then("name", "Bob Jones\r").Then("title", " ").Then("no time", " ").Then("limit menu", "q");
  ASSERT_EQ(bob.Run(1994, 10, 4), 0);
  EXPECT_TRUE(bob.AllKeysUsed());
  EXPECT_TRUE(Shows(bob.At("no time"), "You're out of time"));
  EXPECT_EQ(Int16At(PlayerAt(1), 49), 2) << "the grace minutes, as left at the exit";
}

TEST_F(VisitTest, AVisitEndedByTheKitKeepsWhatWasWrittenAndNothingMore) {
  Visit cut;
  cut.Then("name", "Alice Smith\r").Then("title", " ").Then("menu", "p").Then("today's high", " ").Then("word", "ani");
  ASSERT_EQ(cut.Run(1994, 10, 4), 0);  // the idle limit ends it
  const auto alice = PlayerAt(0);
  EXPECT_EQ(Int16At(alice, 45), 1) << "the word was counted when it started";
  EXPECT_EQ(Int16At(alice, 49), 30) << "the minutes are not stored";
  EXPECT_EQ(TextAt(StatsFile(), 13), "No-One");
  EXPECT_FALSE(fs::exists("ROPE_TOP.ANS"));
}

}  // namespace
