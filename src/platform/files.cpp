// platform/files.cpp: DOS-style files over POSIX (used by both back ends:
// the tests work on real files in a temporary directory).
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <vector>

namespace platform {

int DosErrorFromErrno(int err, FileCall call) {
  switch (err) {
    case 0: return kDosOk;
    case ENOENT: return call == FileCall::UseName ? kDosFileNotFound : kDosPathNotFound;
    case ENOTDIR: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case EEXIST: return call == FileCall::MakeNewName ? kDosFileExists : kDosAccessDenied;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY: return kDosAccessDenied;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kDosDiskWriteError;
    case EBADF: return kDosFileNotOpen;
    default: return kDosDiskReadError;
  }
}

namespace {

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (char ch : path) {
    if (ch == '\\' || ch == '/') {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(ch);
    }
  }
  parts.push_back(part);
  return parts;
}

// Splits a host path into its directory ("" for the current one) and name.
void SplitDir(const std::string& host, std::string& dir, std::string& name) {
  const auto slash = host.rfind('/');
  if (slash == std::string::npos) {
    dir.clear();
    name = host;
  } else {
    dir = slash == 0 ? "/" : host.substr(0, slash);
    name = host.substr(slash + 1);
  }
}

int Fail(FileCall call = FileCall::UseName) { return DosErrorFromErrno(errno, call); }

// True when the directory part of a host path names nothing.
bool DirectoryMissing(const std::string& host) {
  std::string dir, name;
  SplitDir(host, dir, name);
  struct stat st {};
  return !dir.empty() && ::stat(dir.c_str(), &st) != 0;
}

// Directory listings kept while a LookupScope is open, by host directory
// path ("." for the current one). This process's own creations and
// deletions are entered into them, so that they stay true for its lookups.
struct ListingCache {
  int scopes = 0;
  std::map<std::string, std::vector<std::string>> listings;
};
ListingCache listingCache;

std::string DirKey(const std::string& dir) { return dir.empty() ? "." : dir; }

// The names in dir (without "." and ".."), scanned at most once per scope;
// nullptr when the directory cannot be read.
const std::vector<std::string>* Listing(const std::string& dir, std::vector<std::string>& scratch) {
  const std::string key = DirKey(dir);
  if (listingCache.scopes > 0) {
    if (auto it = listingCache.listings.find(key); it != listingCache.listings.end()) return &it->second;
  }
  DIR* d = ::opendir(key.c_str());
  if (d == nullptr) return nullptr;
  scratch.clear();
  while (dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") scratch.emplace_back(name);
  }
  ::closedir(d);
  if (listingCache.scopes == 0) return &scratch;
  return &(listingCache.listings[key] = std::move(scratch));
}

// Enters a name this process created (added) or removed into a kept listing.
void NoteEntry(const std::string& host, bool added) {
  if (listingCache.scopes == 0) return;
  std::string dir, name;
  SplitDir(host, dir, name);
  const auto it = listingCache.listings.find(DirKey(dir));
  if (it == listingCache.listings.end()) return;
  auto& names = it->second;
  const auto at = std::find(names.begin(), names.end(), name);
  if (added && at == names.end()) names.push_back(name);
  if (!added && at != names.end()) names.erase(at);
}

// The entry of dir whose name equals name without regard to case; the exact
// spelling wins when both exist. The directory is scanned only when the
// exact spelling is missing.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  if (name.empty() || name == "." || name == "..") return name;
  struct stat st {};
  const std::string exact = (dir.empty() ? "" : dir + "/") + name;
  if (::stat(exact.c_str(), &st) == 0) return name;
  std::vector<std::string> scratch;
  const auto* names = Listing(dir, scratch);
  if (names == nullptr) return name;
  for (const std::string& entry : *names) {
    if (::strcasecmp(entry.c_str(), name.c_str()) == 0) return entry;
  }
  return name;
}

// Joins the components of a DOS path into a host path, each one passed
// through match (given the host directory so far, "" for the current one).
template <typename Match>
std::string JoinComponents(const std::vector<std::string>& parts, Match match) {
  std::string host;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i == 0 && parts[i].empty() && parts.size() > 1) {
      host = "/";  // absolute path
      continue;
    }
    if (parts[i].empty()) continue;
    const std::string entry = match(host, parts[i]);
    if (host.empty()) {
      host = entry;
    } else if (host == "/") {
      host += entry;
    } else {
      host += "/" + entry;
    }
  }
  return host;
}

}  // namespace

LookupScope::LookupScope() { ++listingCache.scopes; }

LookupScope::~LookupScope() {
  if (--listingCache.scopes == 0) listingCache.listings.clear();
}

namespace {

// The host path for a DOS path, with the stat of what it names; exists is
// false when nothing is there.
std::string Resolve(std::string_view dosPath, struct stat& st, bool& exists) {
  const auto parts = SplitComponents(dosPath);
  // The exact spelling first: one look-up when the path exists as written.
  const std::string spelled = JoinComponents(parts, [](const std::string&, const std::string& part) { return part; });
  exists = ::stat(spelled.c_str(), &st) == 0;
  if (exists) return spelled;
  const std::string host = JoinComponents(parts, MatchEntry);
  if (host != spelled) exists = ::stat(host.c_str(), &st) == 0;
  return host;
}

}  // namespace

std::string HostPath(std::string_view dosPath) {
  struct stat st {};
  bool exists = false;
  return Resolve(dosPath, st, exists);
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

int File::Open(std::string_view dosPath, FileMode mode) {
  Close();
  struct stat st {};
  bool exists = false;
  const std::string host = Resolve(dosPath, st, exists);
  if (exists && S_ISDIR(st.st_mode)) return kDosAccessDenied;
  fd_ = ::open(host.c_str(), (mode == FileMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd_ < 0) {
    const int err = errno;
    // A missing directory on the way is "path not found", as on DOS.
    return DosErrorFromErrno(err, err == ENOENT && DirectoryMissing(host) ? FileCall::MakeName : FileCall::UseName);
  }
  return kDosOk;
}

int File::Create(std::string_view dosPath) {
  Close();
  const std::string host = HostPath(dosPath);
  fd_ = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return Fail(FileCall::MakeName);
  NoteEntry(host, true);
  return kDosOk;
}

int File::CreateNew(std::string_view dosPath) {
  Close();
  const std::string host = HostPath(dosPath);
  fd_ = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) return Fail(FileCall::MakeNewName);
  NoteEntry(host, true);
  return kDosOk;
}

int File::OpenOrCreate(std::string_view dosPath) {
  Close();
  const std::string host = HostPath(dosPath);
  fd_ = ::open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return Fail(FileCall::MakeName);
  NoteEntry(host, true);
  return kDosOk;
}

namespace {

int SetWholeFileLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however long it grows
  // A signal (SIGHUP, SIGTERM) interrupts the wait; the holder finishes its
  // one write soon, so wait on: the next key wait ends the visit.
  while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
    if (errno != EINTR) return Fail();
  }
  return kDosOk;
}

}  // namespace

int File::LockExclusive() {
  if (fd_ < 0) return kDosFileNotOpen;
  return SetWholeFileLock(fd_, F_WRLCK);
}

int File::Unlock() {
  if (fd_ < 0) return kDosFileNotOpen;
  return SetWholeFileLock(fd_, F_UNLCK);
}

int File::Seek(int64_t position) {
  if (fd_ < 0) return kDosFileNotOpen;
  if (::lseek(fd_, position, SEEK_SET) < 0) return Fail();
  return kDosOk;
}

int File::Size(int64_t& size) {
  if (fd_ < 0) return kDosFileNotOpen;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return Fail();
  size = st.st_size;
  return kDosOk;
}

int File::Read(uint8_t* buffer, size_t n, size_t& got) {
  got = 0;
  if (fd_ < 0) return kDosFileNotOpen;
  while (got < n) {
    const ssize_t r = ::read(fd_, buffer + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return Fail();
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return kDosOk;
}

int File::ReadExact(uint8_t* buffer, size_t n) {
  size_t got = 0;
  if (const int rc = Read(buffer, n, got); rc != kDosOk) return rc;
  return got == n ? kDosOk : kDosDiskReadError;
}

int File::Write(const uint8_t* buffer, size_t n, size_t& written) {
  written = 0;
  if (fd_ < 0) return kDosFileNotOpen;
  while (written < n) {
    const ssize_t w = ::write(fd_, buffer + written, n - written);
    if (w < 0) {
      if (errno == EINTR) continue;
      return Fail();
    }
    if (w == 0) return kDosDiskWriteError;
    written += static_cast<size_t>(w);
  }
  return kDosOk;
}

int File::WriteAll(const uint8_t* buffer, size_t n) {
  size_t written = 0;
  return Write(buffer, n, written);
}

int File::Append(const uint8_t* buffer, size_t n, int64_t& position) {
  position = -1;
  if (fd_ < 0) return kDosFileNotOpen;
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_APPEND) < 0) return Fail();
  ssize_t w;
  do {
    w = ::write(fd_, buffer, n);
  } while (w < 0 && errno == EINTR);
  const int err = errno;
  ::fcntl(fd_, F_SETFL, flags);
  if (w < 0) return DosErrorFromErrno(err);
  if (static_cast<size_t>(w) != n) return kDosDiskWriteError;
  const off_t end = ::lseek(fd_, 0, SEEK_CUR);
  if (end < 0) return Fail();
  position = static_cast<int64_t>(end) - static_cast<int64_t>(n);
  return kDosOk;
}

int File::Truncate(int64_t size) {
  if (fd_ < 0) return kDosFileNotOpen;
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail();
  return kDosOk;
}

int File::ReadToEnd(std::string& bytes) {
  uint8_t buffer[4096];
  for (;;) {
    size_t got = 0;
    if (const int rc = Read(buffer, sizeof buffer, got); rc != kDosOk) return rc;
    if (got == 0) return kDosOk;
    bytes.append(reinterpret_cast<const char*>(buffer), got);
  }
}

int File::Close() {
  if (fd_ < 0) return kDosOk;
  const int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? kDosOk : Fail();
}

namespace {

// Writes n bytes under a name of its own beside host (".NAME.PID.N.new",
// so two processes never share one), for a link or rename to the target.
int WriteBeside(const std::string& host, const uint8_t* data, size_t n, std::string& temp) {
  std::string dir, name;
  SplitDir(host, dir, name);
  static unsigned serial = 0;
  temp = (dir.empty() ? "" : dir + "/") + "." + name + "." + std::to_string(::getpid()) + "." +
         std::to_string(++serial) + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(FileCall::MakeName);
  int rc = kDosOk;
  for (size_t done = 0; done < n && rc == kDosOk;) {
    const ssize_t w = ::write(fd, data + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) rc = w < 0 ? Fail() : kDosDiskWriteError;
    else done += static_cast<size_t>(w);
  }
  if (::close(fd) != 0 && rc == kDosOk) rc = Fail();
  return rc;
}

}  // namespace

int CreateNewWithContent(std::string_view dosPath, const uint8_t* data, size_t n) {
  const std::string host = HostPath(dosPath);
  // Linked to the target name, which fails when that exists.
  std::string temp;
  int rc = WriteBeside(host, data, n, temp);
  if (rc == kDosOk && ::link(temp.c_str(), host.c_str()) != 0) rc = Fail(FileCall::MakeNewName);
  if (rc == kDosOk) NoteEntry(host, true);
  ::unlink(temp.c_str());
  return rc;
}

int ReplaceWithContent(std::string_view dosPath, const uint8_t* data, size_t n) {
  const std::string host = HostPath(dosPath);
  std::string temp;
  int rc = WriteBeside(host, data, n, temp);
  if (rc == kDosOk && ::rename(temp.c_str(), host.c_str()) != 0) rc = Fail();
  if (rc == kDosOk) {
    NoteEntry(host, true);
  } else {
    ::unlink(temp.c_str());
  }
  return rc;
}

int ReadWholeFile(std::string_view dosPath, std::string& bytes) {
  File f;
  if (const int rc = f.Open(dosPath, FileMode::Read); rc != kDosOk) return rc;
  bytes.clear();
  if (const int rc = f.ReadToEnd(bytes); rc != kDosOk) return rc;
  return f.Close();
}

bool FindAny(std::string_view dosPattern) {
  const auto slash = dosPattern.find_last_of("\\/");
  const std::string_view pattern = slash == std::string_view::npos ? dosPattern : dosPattern.substr(slash + 1);
  if (pattern.find_first_of("*?") == std::string_view::npos) {
    struct stat st {};
    bool exists = false;
    Resolve(dosPattern, st, exists);
    return exists;
  }
  // Wildcards: one scan of the directory they are in.
  const std::string dir = slash == std::string_view::npos ? "" : (slash == 0 ? "/" : HostPath(dosPattern.substr(0, slash)));
  std::vector<std::string> scratch;
  const auto* names = Listing(dir, scratch);
  if (names == nullptr) return false;
  const std::string name(pattern);
  for (const std::string& entry : *names) {
    if (::fnmatch(name.c_str(), entry.c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

std::vector<std::string> FindFileNames(std::string_view dosPattern) {
  const auto slash = dosPattern.find_last_of("\\/");
  const std::string pattern(slash == std::string_view::npos ? dosPattern : dosPattern.substr(slash + 1));
  const std::string dir = slash == std::string_view::npos ? "" : (slash == 0 ? "/" : HostPath(dosPattern.substr(0, slash)));
  std::vector<std::string> scratch, found;
  const auto* names = Listing(dir, scratch);
  if (names == nullptr) return found;
  for (const std::string& entry : *names) {
    if (::fnmatch(pattern.c_str(), entry.c_str(), FNM_CASEFOLD) != 0) continue;
    struct stat st {};
    const std::string path = (dir.empty() ? "" : dir + "/") + entry;
    if (::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) found.push_back(entry);
  }
  return found;
}

int GetAttributes(std::string_view dosPath, uint16_t& attributes) {
  struct stat st {};
  const std::string host = HostPath(dosPath);
  if (::stat(host.c_str(), &st) != 0) return Fail();
  attributes = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
  if (::access(host.c_str(), W_OK) != 0) attributes |= kAttrReadOnly;
  return kDosOk;
}

int MakeDir(std::string_view dosPath) {
  const std::string host = HostPath(dosPath);
  if (::mkdir(host.c_str(), 0777) != 0) return Fail(FileCall::MakeName);
  NoteEntry(host, true);
  return kDosOk;
}

int CopyFileMode(std::string_view from, std::string_view to) {
  struct stat st {};
  if (::stat(HostPath(from).c_str(), &st) != 0) return Fail();
  if (::chmod(HostPath(to).c_str(), st.st_mode & 07777) != 0) return Fail();
  return kDosOk;
}

int EraseFile(std::string_view dosPath) {
  const std::string host = HostPath(dosPath);
  if (::unlink(host.c_str()) != 0) return Fail();
  NoteEntry(host, false);
  return kDosOk;
}

int RenameFile(std::string_view from, std::string_view to) {
  const std::string hostFrom = HostPath(from), hostTo = HostPath(to);
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) return Fail();
  NoteEntry(hostFrom, false);
  NoteEntry(hostTo, true);
  return kDosOk;
}

int GetCurrentDir(std::string& dir) {
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return Fail();
  dir = buffer;
  return kDosOk;
}

int ChangeDir(std::string_view dosPath) {
  if (::chdir(HostPath(dosPath).c_str()) != 0) return Fail(FileCall::MakeName);
  return kDosOk;
}

}  // namespace platform
