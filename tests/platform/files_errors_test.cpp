// tests/platform/files_errors_test.cpp: the DOS error numbers that the file
// operations report (they become exit codes), and reading a file to its end.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "common/door_test.h"
#include "game/data_fixture.h"
#include "platform/files.h"

namespace {

using platform::FileCall;

class FileErrorsTest : public rqtest::DoorTest {};

// The same errno maps to different DOS errors by the kind of call. ENOENT on a name in use means
// the file is missing, but when making a name it means a missing directory. EEXIST is "file
// exists" only for a create that must not replace.
TEST(DosErrorFromErrno, TheSameErrnoMeansWhatTheCallWasDoing) {
  const struct {
    int err;
    FileCall call;
    int expected;
  } kCases[] = {
      {0, FileCall::UseName, platform::kDosOk},
      {ENOENT, FileCall::UseName, platform::kDosFileNotFound},
      {ENOENT, FileCall::MakeName, platform::kDosPathNotFound},
      {ENOENT, FileCall::MakeNewName, platform::kDosPathNotFound},
      {EEXIST, FileCall::UseName, platform::kDosAccessDenied},
      {EEXIST, FileCall::MakeName, platform::kDosAccessDenied},
      {EEXIST, FileCall::MakeNewName, platform::kDosFileExists},
      {ENOTDIR, FileCall::UseName, platform::kDosPathNotFound},
      {EMFILE, FileCall::UseName, platform::kDosTooManyOpenFiles},
      {ENFILE, FileCall::MakeName, platform::kDosTooManyOpenFiles},
      {EACCES, FileCall::MakeNewName, platform::kDosAccessDenied},
      {EROFS, FileCall::MakeName, platform::kDosAccessDenied},
      {ENOSPC, FileCall::UseName, platform::kDosDiskWriteError},
      {EDQUOT, FileCall::UseName, platform::kDosDiskWriteError},
      {EBADF, FileCall::UseName, platform::kDosFileNotOpen},
      {EIO, FileCall::UseName, platform::kDosDiskReadError},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(platform::DosErrorFromErrno(c.err, c.call), c.expected)
        << "errno " << c.err << ", call " << static_cast<int>(c.call);
}

TEST_F(FileErrorsTest, EachOperationReportsItsDosError) {
  std::filesystem::create_directory("data");
  // The file holds one byte, so create-new finds its name taken and a two-byte ReadExact runs
  // short.
  rqtest::WriteFileBytes("data/taken.dat", rqtest::Bytes{1});
  const struct {
    const char* what;
    std::function<int()> run;
    int expected;
  } kCases[] = {
      {"open a missing file", [] { platform::File f; return f.Open("data\\none.dat", platform::FileMode::Read); },
       platform::kDosFileNotFound},
      {"open in a missing directory",
       [] { platform::File f; return f.Open("nodir\\none.dat", platform::FileMode::Read); },
       platform::kDosPathNotFound},
      {"open a directory", [] { platform::File f; return f.Open("data", platform::FileMode::Read); },
       platform::kDosAccessDenied},
      {"create in a missing directory", [] { platform::File f; return f.Create("nodir\\x.dat"); },
       platform::kDosPathNotFound},
      {"create-new of a taken name", [] { platform::File f; return f.CreateNew("DATA\\TAKEN.DAT"); },
       platform::kDosFileExists},
      {"create-new in a missing directory", [] { platform::File f; return f.CreateNew("nodir\\x.dat"); },
       platform::kDosPathNotFound},
      {"make an existing directory", [] { return platform::MakeDir("data"); }, platform::kDosAccessDenied},
      {"make a directory in a missing one", [] { return platform::MakeDir("nodir\\sub"); },
       platform::kDosPathNotFound},
      {"enter a missing directory", [] { return platform::ChangeDir("nodir"); }, platform::kDosPathNotFound},
      {"erase a missing file", [] { return platform::EraseFile("data\\none.dat"); }, platform::kDosFileNotFound},
      {"read a file never opened", [] { platform::File f; uint8_t b[1]; size_t got = 0; return f.Read(b, 1, got); },
       platform::kDosFileNotOpen},
      {"read past the end", [] { platform::File f; uint8_t b[2];
         // Open returns 0 on success. A failed open yields -1, which matches no DOS error;
         // otherwise asking for 2 bytes of a 1-byte file must report a disk read error.
         return f.Open("data\\taken.dat", platform::FileMode::Read) ? -1 : f.ReadExact(b, 2); },
       platform::kDosDiskReadError},
  };
  // Each case that uses a File declares its own, so no case sees another's open state.
  for (const auto& c : kCases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST_F(FileErrorsTest, ReadToEndReadsFromThePositionAndAppends) {
  rqtest::Bytes content(10000);
  // i * 7 cut to a byte makes neighbouring positions differ, so reading from the wrong offset
  // would fail the compare below.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 7);
  rqtest::WriteFileBytes("big.dat", content);
  platform::File f;
  ASSERT_EQ(f.Open("BIG.DAT", platform::FileMode::Read), platform::kDosOk);
  ASSERT_EQ(f.Seek(3), platform::kDosOk);
  std::string bytes = "ab";
  // ReadToEnd reads from position 3 and appends to the existing "ab": 2 + 10000 - 3 = 9999 bytes
  // in all.
  ASSERT_EQ(f.ReadToEnd(bytes), platform::kDosOk);
  ASSERT_EQ(bytes.size(), 2 + content.size() - 3);
  EXPECT_EQ(bytes.substr(0, 2), "ab");
  EXPECT_EQ(rqtest::Bytes(bytes.begin() + 2, bytes.end()), rqtest::Bytes(content.begin() + 3, content.end()));
  EXPECT_EQ(f.ReadToEnd(bytes), platform::kDosOk);  // at the end: nothing more
  EXPECT_EQ(bytes.size(), 2 + content.size() - 3);

  platform::File never;
  // A File never opened reports file not open rather than an empty read.
  EXPECT_EQ(never.ReadToEnd(bytes), platform::kDosFileNotOpen);
}

TEST_F(FileErrorsTest, ReadWholeFileReplacesTheBytes) {
  rqtest::WriteFileBytes("t.txt", rqtest::Bytes{'h', 'i'});
  std::string bytes = "old";
  // The file was written as t.txt and is opened as T.TXT; ReadWholeFile replaces "old" instead of
  // appending to it as ReadToEnd does.
  ASSERT_EQ(platform::ReadWholeFile("T.TXT", bytes), platform::kDosOk);
  EXPECT_EQ(bytes, "hi");
  EXPECT_EQ(platform::ReadWholeFile("none.txt", bytes), platform::kDosFileNotFound);
}

}  // namespace
