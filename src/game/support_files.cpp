// game/support_files.cpp: the data directory and the WWIV support files.
#include "game/support_files.h"

#include <string>

#include "platform/files.h"
#include "support/file_routines.h"

namespace game {

namespace {

// The converter's files, in the order they are moved. "chaincnv" is the
// converter built for Linux: it ships beside the door like "chaincnv.exe".
constexpr const char* kSupportFiles[] = {"chaincnv.exe", "chaincnv.doc", "wwiv.txt", "chaincnv"};

}  // namespace

void InstallSupportFiles() {
  platform::LookupScope scope;  // the door's directory is read once for all the names
  if (!support::DirExists("data")) support::CheckFileError(platform::MakeDir("data"));
  for (const char* file : kSupportFiles) {
    // A directory counts for the search but cannot be copied; it is left alone.
    if (!support::FileExists(file) || support::DirExists(file)) continue;
    if (!support::DirExists("wwiv")) support::CheckFileError(platform::MakeDir("wwiv"));
    // A copy cut short by a full disk keeps the original where it is; the
    // next start moves it again.
    if (!support::CopyFileWithProgress(file, "wwiv")) continue;
    // The copy is a new file: give it the original's permissions, so that
    // the Linux converter can still be run from "wwiv".
    support::CheckFileError(platform::CopyFileMode(file, std::string("wwiv\\") + file));
    support::CheckFileError(platform::EraseFile(file));
  }
}

}  // namespace game
