// tests/support/file_routines_test.cpp: existence tests and the copy with
// progress, in box form (ANSI caller) and plain form.
#include "support/file_routines.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/door_test.h"
#include "kit/door_info.h"
#include "kit/serial_port.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

using platform::fake::Fake;
using rqtest::ScreenRow;

namespace fs = std::filesystem;

// A file of n bytes whose contents show where each byte came from.
std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
  return bytes;
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Row y from column x, w characters.
std::string ScreenText(int x, int y, int w) { return ScreenRow(y).substr(static_cast<size_t>(x - 1), static_cast<size_t>(w)); }

std::string Rep(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

const std::string kFull = "\xDB";  // █
// The figures are written in white.
const std::string kWhite = "\x1b[0;1;37;40m";
const std::string kCyan = "\x1b[0;36;40m";

class FileRoutinesTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    rqtest::StartRemoteDoor();
    fs::create_directory("wwiv");
  }
  // Runs the copy and returns its exit code, -1 when it returned normally;
  // complete tells whether every byte reached the target.
  static int Copy(const std::string& source, const std::string& dir, bool* complete = nullptr) {
    return rqtest::ExitCodeOf([&] {
      const bool all = support::CopyFileWithProgress(source, dir);
      if (complete != nullptr) *complete = all;
    });
  }
};

TEST_F(FileRoutinesTest, FileExistsFindsFilesDirectoriesAndWildcards) {
  WriteFile("Note.TXT", "x");
  fs::create_directory("data");
  const struct {
    const char* name;
    bool exists;
  } kCases[] = {
      {"Note.TXT", true},  {"note.txt", true}, {"data", true},   {"DATA", true},
      {"*.txt", true},     {"N?te.*", true},   {"w*", true},     {"*.dat", false},
      {"missing", false},  {"data\\*", false}, {"", false},      {"wwiv\\..\\note.txt", true},
  };
  for (const auto& c : kCases) EXPECT_EQ(support::FileExists(c.name), c.exists) << c.name;
}

TEST_F(FileRoutinesTest, DirExistsTakesDirectoriesOnlyAndCutsAt67) {
  WriteFile("Note.TXT", "x");
  const std::string long67(67, 'L');
  fs::create_directory(long67);
  const struct {
    std::string path;
    bool exists;
  } kCases[] = {
      {"wwiv", true},
      {"WWIV", true},
      {"wwiv\\", true},
      {"wwiv/", true},
      {".", true},
      {"", true},  // "." : the current directory
      {"Note.TXT", false},
      {"missing", false},
      {long67 + "\\nothing\\here", true},  // only the first 67 characters count
      {"wwiv\\" + std::string(70, 'x'), false},
  };
  for (const auto& c : kCases) EXPECT_EQ(support::DirExists(c.path), c.exists) << c.path;
  // A real directory reached only beyond the 67th character is not seen.
  const std::string deep = "wwiv\\" + std::string(62, 'd');
  fs::create_directories("wwiv/" + std::string(62, 'd') + "/sub");
  EXPECT_TRUE(support::DirExists(deep));
  EXPECT_TRUE(support::DirExists(deep + "\\sub"));  // cut back to deep itself
  EXPECT_FALSE(support::DirExists("wwiv\\" + std::string(61, 'd')));
}

TEST_F(FileRoutinesTest, AnEmptyFileInBoxFormShowsTheFullBarAndTheFinalFigures) {
  WriteFile("empty.dat", "");
  EXPECT_EQ(Copy("empty.dat", "wwiv"), -1);
  ASSERT_TRUE(fs::exists("wwiv/empty.dat"));
  EXPECT_EQ(fs::file_size("wwiv/empty.dat"), 0u);

  // The box from row 3, left edge in column 9, shadow one column right.
  EXPECT_EQ(ScreenRow(2), std::string(80, ' '));
  EXPECT_EQ(ScreenRow(3), std::string(8, ' ') + "\xC9" + Rep("\xC4", 60) + "\xBB" + std::string(10, ' '));
  EXPECT_EQ(ScreenRow(4), std::string(8, ' ') + "\xB3 From : empty.dat" + std::string(43, ' ') + "\xB3\xDB" +
                              std::string(9, ' '));
  EXPECT_EQ(ScreenText(9, 5, 63), "\xB3 To   : wwiv\\empty.dat" + std::string(38, ' ') + "\xB3\xDB");
  EXPECT_EQ(ScreenText(9, 6, 63), "\xCC" + Rep("\xC4", 60) + "\xB9\xDB");
  EXPECT_EQ(ScreenText(9, 7, 63), "\xB3 Bytes to copy : 0" + std::string(42, ' ') + "\xB3\xDB");
  EXPECT_EQ(ScreenText(9, 8, 63), "\xB3 Bytes copied  : 0" + std::string(42, ' ') + "\xB3\xDB");
  EXPECT_EQ(ScreenText(9, 10, 63), "\xB3    " + Rep(kFull, 40) + " 100 % complete \xB3\xDB");
  EXPECT_EQ(ScreenText(9, 11, 63), "\xC8" + Rep("\xC4", 60) + "\xBC\xDB");
  EXPECT_EQ(ScreenRow(12), std::string(10, ' ') + Rep("\xDF", 61) + std::string(9, ' '));
  // Frame dark gray, labels and bar cyan, figures white.
  EXPECT_EQ(platform::CellAttr(9, 3), 8);
  EXPECT_EQ(platform::CellAttr(71, 4), 8);
  EXPECT_EQ(platform::CellAttr(11, 4), 3);
  EXPECT_EQ(platform::CellAttr(18, 4), 15);
  EXPECT_EQ(platform::CellAttr(14, 10), 3);
  EXPECT_EQ(platform::CellAttr(27, 8), 15);
  EXPECT_EQ(platform::CellAttr(55, 10), 15);
  EXPECT_EQ(platform::CellAttr(60, 10), 3);
  // Four lines below the percent figure.
  EXPECT_EQ(platform::WhereX(), 1);
  EXPECT_EQ(platform::WhereY(), 14);
  // Before the copy and after it, one change to white serves every field.
  EXPECT_EQ(Count(Fake.LineOutput, kWhite + "\x1b[4;18Hempty.dat\x1b[5;18Hwwiv\\empty.dat\x1b[7;27H0\x1b[10;14H"), 1u);
  EXPECT_EQ(Count(Fake.LineOutput, kCyan + Rep(kFull, 40) + kWhite + "\x1b[8;27H0\x1b[10;55H100"), 1u);
}

TEST_F(FileRoutinesTest, AMediumFileShowsNoProgressUntilTheEnd) {
  const std::string bytes = Pattern(100000);
  WriteFile("medium.bin", bytes);
  bool complete = false;
  EXPECT_EQ(Copy("medium.bin", "wwiv\\", &complete), -1);
  EXPECT_TRUE(complete);
  EXPECT_EQ(rqtest::FileText("wwiv/medium.bin"), bytes);
  // The bytes-copied and percent fields are written once each, at the end.
  EXPECT_EQ(Count(Fake.LineOutput, kWhite + "\x1b[8;27H"), 1u);
  EXPECT_EQ(Count(Fake.LineOutput, "\x1b[10;55H"), 1u);
  EXPECT_EQ(Count(Fake.LineOutput, Rep(kFull, 40)), 1u);
  EXPECT_EQ(ScreenText(27, 7, 6), "100000");
  EXPECT_EQ(ScreenText(27, 8, 6), "100000");
  EXPECT_EQ(ScreenText(14, 10, 44), Rep(kFull, 40) + " 100");
}

TEST_F(FileRoutinesTest, ALargeFileShowsMarksBytesAndPercentAsItGoes) {
  // 1,700,000 bytes: 415 whole blocks, so one mark every 10 blocks and one
  // percent every 5 blocks (17,000 bytes); 417 reads with the last partial one
  // and the empty one, giving 41 marks and 83 percent steps.
  const std::string bytes = Pattern(1700000);
  WriteFile("large.bin", bytes);
  EXPECT_EQ(Copy("large.bin", "wwiv"), -1);
  EXPECT_EQ(rqtest::FileText("wwiv/large.bin"), bytes);
  EXPECT_EQ(Count(Fake.LineOutput, kWhite + "\x1b[8;27H"), 41u + 1u);
  EXPECT_EQ(Count(Fake.LineOutput, kWhite + "\x1b[10;55H"), 83u);
  EXPECT_EQ(Count(Fake.LineOutput, "\x1b[8;27H1700000\x1b[10;55H100"), 1u);  // the final figures
  EXPECT_NE(Fake.LineOutput.find("1679360"), std::string::npos);  // 410 blocks, the last mark
  EXPECT_NE(Fake.LineOutput.find(" 83"), std::string::npos);
  EXPECT_EQ(Count(Fake.LineOutput, Rep(kFull, 40)), 0u);  // never the whole bar at once
  // The 41st mark lands on the blank before the percent figure.
  EXPECT_EQ(ScreenText(14, 10, 44), Rep(kFull, 41) + "100");
  EXPECT_EQ(ScreenText(27, 8, 7), "1700000");
}

TEST_F(FileRoutinesTest, PlainFormWritesLinesAndDots) {
  kit::DoorInfo.AnsiEnabled = false;
  WriteFile("large.bin", Pattern(1700000));
  WriteFile("small.txt", "hello");
  EXPECT_EQ(Copy("large.bin", "wwiv"), -1);
  EXPECT_EQ(ScreenText(1, 1, 22), "Copy From : large.bin ");
  EXPECT_EQ(ScreenText(1, 2, 27), "Copy To   : wwiv\\large.bin ");
  EXPECT_EQ(ScreenText(1, 3, 20), "Filesize  : 1700000 ");
  EXPECT_EQ(ScreenText(1, 6, 42), std::string(41, '.') + " ");
  EXPECT_EQ(Fake.LineOutput.find("\x1b["), std::string::npos);  // no ANSI at all

  EXPECT_EQ(Copy("small.txt", "wwiv\\"), -1);
  EXPECT_EQ(rqtest::FileText("wwiv/small.txt"), "hello");
  EXPECT_EQ(ScreenText(1, 2, 27), "Copy To   : wwiv\\small.txt ");
  EXPECT_EQ(ScreenText(1, 3, 14), "Filesize  : 5 ");
  EXPECT_EQ(ScreenText(1, 6, 41), std::string(40, '.') + " ");
}

TEST_F(FileRoutinesTest, AMissingSourceOrDirectoryEndsWithExitCode1) {
  WriteFile("there.txt", "x");
  const struct {
    bool ansi;
    const char* source;
    const char* dir;
    std::string message;
  } kCases[] = {
      {true, "gone.txt", "wwiv", "\a\xFE Error : File gone.txt does not exist!"},
      {false, "gone.txt", "wwiv", "\a\xFE Error : File gone.txt does not exist!"},
      {true, "there.txt", "nodir", "\a\xFE Error : Directory nodir\\ does not exist!"},
      {false, "there.txt", "nodir\\", "\a\xFE Error : Directory nodir\\ does not exist!"},
  };
  for (const auto& c : kCases) {
    rqtest::ResetAllRecords();
    rqtest::StartRemoteDoor();
    kit::DoorInfo.AnsiEnabled = c.ansi;
    EXPECT_EQ(Copy(c.source, c.dir), 1) << c.message;
    const size_t at = Fake.LineOutput.find(c.message);
    ASSERT_NE(at, std::string::npos) << c.message;
    if (c.ansi) {
      EXPECT_EQ(Fake.LineOutput.substr(at - 12, 12), "\x1b[0;1;33;40m");  // yellow
    }
  }
  EXPECT_FALSE(fs::exists("nodir"));
  EXPECT_EQ(rqtest::FileText("there.txt"), "x");
}

TEST_F(FileRoutinesTest, AShortWriteEndsTheCopyAsIfItHadFinished) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WriteFile("big.bin", Pattern(50000));
  fs::create_symlink("/dev/full", "wwiv/big.bin");  // every write: disk full
  bool complete = true;
  EXPECT_EQ(Copy("big.bin", "wwiv", &complete), -1);
  EXPECT_FALSE(complete);  // reported, though the screen shows a finished copy
  EXPECT_EQ(ScreenText(27, 8, 5), "50000");
  EXPECT_EQ(ScreenText(14, 10, 44), Rep(kFull, 40) + " 100");
}

}  // namespace
