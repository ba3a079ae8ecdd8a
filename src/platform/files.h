// platform/files.h: DOS-style files over POSIX.
//
// Paths are DOS paths: a backslash separates components like a slash, and an
// existing file or directory is found whatever the letter case of each
// component (a DOS installation copied to Linux is upper case). A new file is
// created with the spelling given. Every failure is a DOS error number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum DosError : int {
  kDosOk = 0,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosFileExists = 80,      // a create-new found the name taken
  kDosDiskReadError = 100,  // reading past the end of a file
  kDosDiskWriteError = 101, // disk full
  kDosFileNotOpen = 103,
};

// What a failed call was doing with its name: a few errno values mean a
// different DOS error depending on it.
enum class FileCall {
  UseName,      // opening, erasing, renaming: ENOENT is "file not found"
  MakeName,     // creating a file or directory, entering a directory:
                // ENOENT is "path not found" (a directory on the way is missing)
  MakeNewName,  // creating only when absent: as MakeName, and EEXIST is
                // "file exists"
};

// The one place where errno becomes a DOS error number.
int DosErrorFromErrno(int err, FileCall call = FileCall::UseName);

// The host path for a DOS path: separators turned into '/', and each existing
// component matched without regard to case. Missing components keep their
// spelling. A path that exists as written costs one look-up; a directory is
// read only when a name in it is missing in the exact spelling.
std::string HostPath(std::string_view dosPath);

// While one is alive, a directory read for a name missing in the exact
// spelling is read once and its listing reused by later look-ups, with this
// process's own creations and deletions entered into it; the listings are
// dropped when the last scope ends. One operation on the data files (a
// guarded write, a load that creates its file) holds one, so a directory is
// scanned once per operation. Names another process adds meanwhile in
// another letter case are seen by the next operation.
class LookupScope {
 public:
  LookupScope();
  ~LookupScope();
  LookupScope(const LookupScope&) = delete;
  LookupScope& operator=(const LookupScope&) = delete;
};

enum class FileMode { Read, ReadWrite };

// An open file; closed by Close() or the destructor.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  int Open(std::string_view dosPath, FileMode mode);  // existing file
  int Create(std::string_view dosPath);               // create or empty, read/write
  int CreateNew(std::string_view dosPath);            // only when absent (else kDosFileExists)
  int OpenOrCreate(std::string_view dosPath);         // read/write; created when absent, never emptied
  int Seek(int64_t position);
  int Size(int64_t& size);
  // Reads up to n bytes; got < n only at the end of the file.
  int Read(uint8_t* buffer, size_t n, size_t& got);
  // Reads exactly n bytes; kDosDiskReadError when the file ends first.
  int ReadExact(uint8_t* buffer, size_t n);
  // Writes n bytes; a short write (disk full) is kDosDiskWriteError with
  // written telling how many went out.
  int Write(const uint8_t* buffer, size_t n, size_t& written);
  int WriteAll(const uint8_t* buffer, size_t n);
  // Writes n bytes at the end of the file in one indivisible step, even when
  // other processes append at the same moment; position tells where they went.
  int Append(const uint8_t* buffer, size_t n, int64_t& position);
  // Cuts the file (or extends it with zeros) to size bytes.
  int Truncate(int64_t size);
  // Reads from the current position to the end of the file, appending to
  // bytes; after a failure bytes holds what was read before it.
  int ReadToEnd(std::string& bytes);
  // An exclusive lock on the whole file that belongs to this open file (an
  // open-file-description lock): it excludes every other open of the file, in
  // this process or another, and the kernel drops it when the file is closed
  // or its process dies, so a crashed node never blocks the others. Waits as
  // long as another open holds it.
  int LockExclusive();
  int Unlock();
  int Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Creates a file that holds n bytes from its first moment: another process
// never finds it empty or half written. kDosFileExists when the file exists
// already (it is left as it is).
int CreateNewWithContent(std::string_view dosPath, const uint8_t* data, size_t n);
// Puts a file of n bytes in the place of dosPath, whether it exists or not,
// in one step: a reader finds the old file or the new one, never a part of
// either. After a failure the old file is left as it was.
int ReplaceWithContent(std::string_view dosPath, const uint8_t* data, size_t n);

// Reads a whole file into bytes (text files are read this way and split by
// their reader).
int ReadWholeFile(std::string_view dosPath, std::string& bytes);

constexpr uint16_t kAttrReadOnly = 0x01;
constexpr uint16_t kAttrDirectory = 0x10;
constexpr uint16_t kAttrArchive = 0x20;

// DOS directory search with every attribute allowed: true when anything
// matches the name, which may hold the wildcards * and ? in its last
// component. Directories count.
bool FindAny(std::string_view dosPattern);
// The names in a directory that match the last component of dosPattern
// (wildcards * and ?, any letter case), as they are spelt there; directories
// are left out. Empty when the directory cannot be read.
std::vector<std::string> FindFileNames(std::string_view dosPattern);
int GetAttributes(std::string_view dosPath, uint16_t& attributes);
int MakeDir(std::string_view dosPath);
// Gives `to` the permission bits of `from` (a program moved by copying stays
// executable).
int CopyFileMode(std::string_view from, std::string_view to);
int EraseFile(std::string_view dosPath);
int RenameFile(std::string_view from, std::string_view to);
int GetCurrentDir(std::string& dir);
int ChangeDir(std::string_view dosPath);

}  // namespace platform
