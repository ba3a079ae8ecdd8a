// tests/platform/files_shared_test.cpp: the file operations that nodes sharing
// a data directory rely on: appending and creating a file with its content.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "common/door_test.h"
#include "game/data_fixture.h"
#include "platform/files.h"

namespace {

class SharedFilesTest : public rqtest::DoorTest {};

TEST_F(SharedFilesTest, AppendTellsWhereTheBytesWent) {
  rqtest::WriteFileBytes("f.dat", rqtest::Bytes(10, 1));
  platform::File a, b;
  ASSERT_EQ(a.Open("F.DAT", platform::FileMode::ReadWrite), 0);
  ASSERT_EQ(b.Open("f.dat", platform::FileMode::ReadWrite), 0);
  const uint8_t x[3] = {7, 7, 7}, y[2] = {9, 9};
  int64_t at = 0;
  ASSERT_EQ(a.Append(x, 3, at), 0);
  EXPECT_EQ(at, 10);
  ASSERT_EQ(b.Append(y, 2, at), 0);  // the other opening appends after it
  EXPECT_EQ(at, 13);
  ASSERT_EQ(a.Seek(0), 0);  // a plain write goes to the position again
  ASSERT_EQ(a.WriteAll(y, 2), 0);
  a.Close();
  b.Close();
  EXPECT_EQ(rqtest::ReadFileBytes("f.dat"), (rqtest::Bytes{9, 9, 1, 1, 1, 1, 1, 1, 1, 1, 7, 7, 7, 9, 9}));
}

TEST_F(SharedFilesTest, CreateNewWithContentNeverReplacesAFile) {
  std::filesystem::create_directory("data");
  const uint8_t content[4] = {1, 2, 3, 4};
  EXPECT_EQ(platform::CreateNewWithContent("data\\new.dat", content, 4), 0);
  EXPECT_EQ(rqtest::ReadFileBytes("data/new.dat"), (rqtest::Bytes{1, 2, 3, 4}));
  const uint8_t other[1] = {9};
  EXPECT_EQ(platform::CreateNewWithContent("DATA\\NEW.DAT", other, 1), platform::kDosFileExists);
  EXPECT_EQ(rqtest::ReadFileBytes("data/new.dat"), (rqtest::Bytes{1, 2, 3, 4}));
  EXPECT_EQ(platform::CreateNewWithContent("nodir\\x.dat", content, 4), platform::kDosPathNotFound);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), std::filesystem::directory_iterator()), 1);
}

}  // namespace
