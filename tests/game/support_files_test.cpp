// tests/game/support_files_test.cpp: the data directory and the move of the
// converter's files into "wwiv".
#include "game/support_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "common/door_test.h"
#include "game/data_fixture.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;
using rqtest::Bytes;
using rqtest::Tree;

class SupportFilesTest : public rqtest::DoorTest {};

TEST_F(SupportFilesTest, FreshInstallationMovesEveryConverterFileIntoWwiv) {
  rqtest::WriteFileBytes("chaincnv.exe", Bytes(5000, 'E'));
  rqtest::WriteFileBytes("chaincnv.doc", Bytes(300, 'D'));
  rqtest::WriteFileBytes("wwiv.txt", Bytes(0, 0));
  rqtest::WriteFileBytes("chaincnv", Bytes(2000, 'L'));
  ::chmod("chaincnv", 0755);
  game::InstallSupportFiles();
  EXPECT_EQ(Tree(), (std::vector<std::string>{"data/", "wwiv/", "wwiv/chaincnv", "wwiv/chaincnv.doc",
                                              "wwiv/chaincnv.exe", "wwiv/wwiv.txt"}));
  EXPECT_EQ(rqtest::ReadFileBytes("wwiv/chaincnv.exe"), Bytes(5000, 'E'));
  EXPECT_EQ(rqtest::ReadFileBytes("wwiv/chaincnv"), Bytes(2000, 'L'));
  // The Linux converter stays runnable.
  EXPECT_EQ(fs::status("wwiv/chaincnv").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

TEST_F(SupportFilesTest, LaterStartWithNothingToMoveOnlyMakesData) {
  game::InstallSupportFiles();
  EXPECT_EQ(Tree(), (std::vector<std::string>{"data/"}));
  EXPECT_EQ(rqtest::ScreenRow(1), std::string(80, ' '));  // nothing shown
  game::InstallSupportFiles();
  EXPECT_EQ(Tree(), (std::vector<std::string>{"data/"}));
}

TEST_F(SupportFilesTest, OneFileAndAnExistingCopyInWwiv) {
  fs::create_directory("wwiv");
  rqtest::WriteFileBytes("wwiv/wwiv.txt", Bytes(900, 'o'));
  rqtest::WriteFileBytes("WWIV.TXT", Bytes(10, 'n'));  // a DOS installation's spelling
  game::InstallSupportFiles();
  const auto tree = Tree();
  EXPECT_EQ(tree, (std::vector<std::string>{"data/", "wwiv/", "wwiv/wwiv.txt"}));
  EXPECT_EQ(rqtest::ReadFileBytes("wwiv/wwiv.txt"), Bytes(10, 'n'));  // overwritten
}

TEST_F(SupportFilesTest, ACopyCutShortByAFullDiskKeepsTheOriginal) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  rqtest::WriteFileBytes("chaincnv.doc", Bytes(300, 'D'));
  rqtest::WriteFileBytes("wwiv.txt", Bytes(10, 'n'));
  // The original's permission bits equal the device's, so that a copy
  // wrongly taken for complete could not change the device by giving them.
  fs::permissions("chaincnv.doc", fs::status("/dev/full").permissions());
  fs::create_directory("wwiv");
  fs::create_symlink("/dev/full", "wwiv/chaincnv.doc");  // every write: disk full
  game::InstallSupportFiles();
  EXPECT_EQ(rqtest::ReadFileBytes("chaincnv.doc"), Bytes(300, 'D'));
  EXPECT_EQ(rqtest::ReadFileBytes("wwiv/wwiv.txt"), Bytes(10, 'n'));  // the next file is still moved
  EXPECT_FALSE(fs::exists("wwiv.txt"));
}

TEST_F(SupportFilesTest, DirectoryNamedLikeTheConverterIsLeftAlone) {
  fs::create_directory("chaincnv");
  game::InstallSupportFiles();
  EXPECT_EQ(Tree(), (std::vector<std::string>{"chaincnv/", "data/"}));
}

TEST_F(SupportFilesTest, DataThatCannotBeMadeIsFatal) {
  rqtest::WriteFileBytes("data", Bytes(1, 0));  // a file where the directory should be
  EXPECT_EQ(rqtest::ExitCodeOf([] { game::InstallSupportFiles(); }), 5);
}

}  // namespace
