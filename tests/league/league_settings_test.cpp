// tests/league/league_settings_test.cpp: reading "league.cfg": the sound
// file, every way it can be wrong, and the board's address.
#include "league/league_settings.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "common/door_test.h"

namespace {

namespace fs = std::filesystem;
using league::LeagueSettingsRecord;

// CRLF endings, a comment line, a blank line, spaces on either side of '=' and around the name,
// and the boxes in reverse order, all of which must be accepted.
const std::string kSound =
    "# joined the Rope league on 12/01/26\r\n"
    "league = Rope League\r\n"
    "board  = 2:250/17\r\n"
    "name=  The Gallows BBS  \r\n"
    "\r\n"
    "outbox = out/hub\r\n"
    "inbox = in/hub\r\n";

TEST(LeagueSettingsTest, SoundFileGivesEverySetting) {
  // The same settings are read with CRLF, LF and lone CR endings.
  for (const std::string ends : {"\r\n", "\n", "\r"}) {
    std::string bytes = kSound;
    // Searching again from past the inserted ending keeps a "\r\n" replacement from being found
    // and replaced over and over.
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + ends.size()))
      bytes.replace(at, 2, ends);
    LeagueSettingsRecord s;
    EXPECT_EQ(league::ParseLeagueSettings(bytes, s), "") << "line ends of " << ends.size();
    EXPECT_TRUE(s.Joined);
    EXPECT_EQ(s.League, "Rope League");
    EXPECT_EQ(s.Board, "2:250/17");
    EXPECT_EQ(s.BoardName, "The Gallows BBS");
    EXPECT_EQ(s.Outbox, "out/hub");
    EXPECT_EQ(s.Inbox, "in/hub");
  }
}

// Keys match in any case, and a last line with no line end still counts.
TEST(LeagueSettingsTest, KeysInAnyCaseAndTheLastLineWithoutEnd) {
  LeagueSettingsRecord s;
  EXPECT_EQ(league::ParseLeagueSettings("LEAGUE=a\nBoard=1:1/1\nName=b\nOutBox=o\ninbox=i", s), "");
  EXPECT_TRUE(s.Joined);
  EXPECT_EQ(s.Inbox, "i");
}

// Each case starts with Joined set and every refusal must clear it, so a wrong file never leaves
// the board in a league.
TEST(LeagueSettingsTest, EveryWrongFileIsRefusedWithItsReason) {
  const std::string base = "league = L\nboard = 1:2/3\nname = N\noutbox = o\ninbox = i\n";
  const std::string long41(41, 'x');
  struct {
    std::string bytes;
    std::string reason;
  } kCases[] = {
      {"", "league.cfg: no \"league\" line"},
      {"league = L\nboard = 1:2/3\nname = N\noutbox = o\n", "league.cfg: no \"inbox\" line"},
      {base + "inbox = j\n", "league.cfg line 6: \"inbox\" given twice"},
      {"# c\nleague L\n", "league.cfg line 2: no \"key = value\""},
      {"colour = red\n" + base, "league.cfg line 1: unknown key \"colour\""},
      {"league =\n", "league.cfg line 1: \"league\" has no value"},
      {"league = " + long41 + "\n", "league.cfg line 1: \"league\" is longer than 40 characters"},
      {"league = L\nname = " + long41 + "\n", "league.cfg line 2: \"name\" is longer than 40 characters"},
      {"name = a\x1b[2Jb\n", "league.cfg line 1: \"name\" holds a control character"},
      {"board = 2:250\n", "league.cfg line 1: \"board\" is not an address zone:net/node"},
      {"board = 2:250/17.1\n", "league.cfg line 1: \"board\" is not an address zone:net/node"},
      {"board = 2:250/17@fidonet\n", "league.cfg line 1: \"board\" is not an address zone:net/node"},
      {"board = 0:250/17\n", "league.cfg line 1: \"board\" is not an address zone:net/node"},
      {"board = 2:65536/17\n", "league.cfg line 1: \"board\" is not an address zone:net/node"},
      {"board = 2/250:17\n", "league.cfg line 1: \"board\" is not an address zone:net/node"},
      {"board = -2:250/17\n", "league.cfg line 1: \"board\" is not an address zone:net/node"},
  };
  // The address cases refuse a missing node, a point, a domain, zone 0, a net above 65535, swapped
  // separators and a sign.
  for (const auto& c : kCases) {
    LeagueSettingsRecord s;
    s.Joined = true;
    EXPECT_EQ(league::ParseLeagueSettings(c.bytes, s), c.reason) << c.bytes;
    EXPECT_FALSE(s.Joined) << c.bytes;
  }
}

// Parts lose their leading zeros and may be 0 to 65535 each; anything that is not exactly three
// numbers in zone:net/node form gives an empty string, e.g. 100000 as a zone.
TEST(LeagueSettingsTest, AddressesAreWrittenWithoutLeadingZeros) {
  struct {
    const char* text;
    const char* address;
  } kCases[] = {
      {"2:250/17", "2:250/17"}, {"002:0250/017", "2:250/17"}, {"1:0/0", "1:0/0"},
      {"65535:65535/65535", "65535:65535/65535"}, {"2:250/", ""}, {":250/17", ""},
      {"2:2 50/17", ""}, {"2:250/17/3", ""}, {"100000:1/1", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(league::CanonicalBoardAddress(c.text), c.address) << c.text;
}

class LeagueSettingsFileTest : public rqtest::DoorTest {};

// With no league.cfg the board is simply not in a league: Joined is cleared and the error text is
// empty.
TEST_F(LeagueSettingsFileTest, NoFileIsNoLeagueAndNoMessage) {
  LeagueSettingsRecord s;
  s.Joined = true;
  EXPECT_EQ(league::LoadLeagueSettings(s), "");
  EXPECT_FALSE(s.Joined);
}

// The file is found as LEAGUE.CFG too, and its boxes, relative to the current directory, must
// exist as directories for the board to join.
TEST_F(LeagueSettingsFileTest, FoundInAnyCaseWithItsBoxesAsDirectories) {
  fs::create_directories("out/hub");
  fs::create_directories("in/hub");
  std::ofstream("LEAGUE.CFG", std::ios::binary) << kSound;
  LeagueSettingsRecord s;
  EXPECT_EQ(league::LoadLeagueSettings(s), "");
  EXPECT_TRUE(s.Joined);
  EXPECT_EQ(s.Board, "2:250/17");
}

// With both boxes wrong the outbox is the one reported, so it is checked before the inbox; either
// failure leaves Joined false.
TEST_F(LeagueSettingsFileTest, MissingBoxesAreNoLeague) {
  std::ofstream("league.cfg", std::ios::binary) << kSound;
  fs::create_directories("out/hub");
  std::ofstream("in", std::ios::binary) << "a file, not a directory";
  LeagueSettingsRecord s;
  EXPECT_EQ(league::LoadLeagueSettings(s), "league.cfg: inbox \"in/hub\" is not a directory");
  EXPECT_FALSE(s.Joined);
  fs::remove_all("out");
  EXPECT_EQ(league::LoadLeagueSettings(s), "league.cfg: outbox \"out/hub\" is not a directory");
  EXPECT_FALSE(s.Joined);
}

}  // namespace
