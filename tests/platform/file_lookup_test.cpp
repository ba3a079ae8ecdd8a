// tests/platform/file_lookup_test.cpp: names found in any letter case, at the
// cost of one look-up when they exist as written and one directory read per
// operation otherwise.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/door_test.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// Counts how often the directory "data" itself is opened (each read of its
// entries opens it).
class DirectoryReads {
 public:
  DirectoryReads() : fd_(inotify_init1(IN_NONBLOCK)) { inotify_add_watch(fd_, "data", IN_OPEN | IN_ONLYDIR); }
  ~DirectoryReads() { close(fd_); }
  int Count() {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->len == 0 && (event->mask & IN_ISDIR)) ++count;  // the directory itself
        p += sizeof(inotify_event) + event->len;
      }
    }
    return count;
  }

 private:
  int fd_;
};

class FileLookupTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    fs::create_directory("data");
    std::ofstream("data/RpQuest.Dat") << "x";
    std::ofstream("data/STATS.DAT") << "y";
  }
};

TEST_F(FileLookupTest, NamesAreFoundInAnyCaseAndReadOnlyWhenMissingAsWritten) {
  DirectoryReads reads;
  struct {
    const char* dos;
    const char* host;
    int directoryReads;
  } const kCases[] = {
      {"data\\RpQuest.Dat", "data/RpQuest.Dat", 0},  // as written: no directory read
      {"data/RpQuest.Dat", "data/RpQuest.Dat", 0},
      {"DATA\\RPQUEST.DAT", "data/RpQuest.Dat", 1},  // the door's directory is not watched
      {"data\\Stats.Dat", "data/STATS.DAT", 1},
      {"data\\HighScor.Dat", "data/HighScor.Dat", 1},  // missing: keeps its spelling
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(platform::HostPath(c.dos), c.host) << c.dos;
    EXPECT_EQ(reads.Count(), c.directoryReads) << c.dos;
  }
  EXPECT_TRUE(platform::FindAny("data\\stats.dat"));
  EXPECT_EQ(reads.Count(), 1);
  EXPECT_TRUE(platform::FindAny("data\\*.dat"));  // wildcards: one read of the directory
  EXPECT_EQ(reads.Count(), 1);
  EXPECT_FALSE(platform::FindAny("data\\*.ans"));
  EXPECT_EQ(reads.Count(), 1);
}

TEST_F(FileLookupTest, OneOperationReadsADirectoryOnceAndSeesItsOwnChanges) {
  DirectoryReads reads;
  {
    platform::LookupScope scope;
    EXPECT_EQ(platform::HostPath("data\\stats.dat"), "data/STATS.DAT");
    EXPECT_EQ(platform::HostPath("data\\HallFame.Dat"), "data/HallFame.Dat");
    EXPECT_FALSE(platform::FindAny("data\\busy.$$$"));
    EXPECT_TRUE(platform::FindAny("data\\*.DAT"));
    // Files this process creates and deletes meanwhile are found as they are.
    platform::File created;
    ASSERT_EQ(created.Create("data\\HALLFAME.DAT"), platform::kDosOk);
    created.Close();
    EXPECT_EQ(platform::HostPath("data\\hallfame.dat"), "data/HALLFAME.DAT");
    ASSERT_EQ(platform::EraseFile("data\\stats.dat"), platform::kDosOk);
    EXPECT_EQ(platform::HostPath("data\\stats.dat"), "data/stats.dat");
    EXPECT_FALSE(platform::FindAny("data\\Stats.Dat"));
    EXPECT_EQ(reads.Count(), 1);
  }
  // The next operation reads the directory afresh: another node may have
  // changed it.
  std::ofstream("data/BUSY.$$$") << "BUSY";
  EXPECT_TRUE(platform::FindAny("data\\busy.$$$"));
  EXPECT_EQ(reads.Count(), 1);
}

}  // namespace
