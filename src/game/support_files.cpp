// game/support_files.cpp: the data directory and the WWIV support files.
#include "game/support_files.h"

#include <string>

#include "platform/files.h"
#include "platform/process.h"
#include "support/file_routines.h"

namespace game {

namespace {

// The converter's files, in the order they are moved. "chaincnv" is the
// converter built for Linux: it ships beside the door like "chaincnv.exe".
constexpr const char* kSupportFiles[] = {"chaincnv.exe", "chaincnv.doc", "wwiv.txt", "chaincnv"};

void MakeDirectory(const char* name) {
  if (const int rc = platform::MakeDir(name); rc != platform::kDosOk) platform::RunError(rc);
}

}  // namespace

void InstallSupportFiles() {
  if (!support::DirExists("data")) MakeDirectory("data");
  for (const char* file : kSupportFiles) {
    // A directory counts for the search but cannot be copied; it is left alone.
    if (!support::FileExists(file) || support::DirExists(file)) continue;
    if (!support::DirExists("wwiv")) MakeDirectory("wwiv");
    support::CopyFileWithProgress(file, "wwiv");
    // The copy is a new file: give it the original's permissions, so that
    // the Linux converter can still be run from "wwiv".
    const std::string target = std::string("wwiv\\") + file;
    if (const int rc = platform::CopyFileMode(file, target); rc != platform::kDosOk) platform::RunError(rc);
    if (const int rc = platform::EraseFile(file); rc != platform::kDosOk) platform::RunError(rc);
  }
}

}  // namespace game
