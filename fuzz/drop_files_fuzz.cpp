// fuzz/drop_files_fuzz.cpp: the drop-file readers on arbitrary bytes.
//
// The first byte picks the reader (DORINFO twice: under node 1's name and
// under another node's, which the reader has to search for); the rest is the
// drop file. For PCBoard the
// second byte tells how many of the remaining bytes are PCBOARD.SYS (so short
// and long ones both occur); the rest is USERS. A reader must either fill
// DoorInfo or end with its message: never crash, never keep a text longer
// than 255 characters, never give more than a day's minutes, never keep a
// NUL byte or a trailing blank in a name.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/program_records.h"
#include "fuzz/fuzz_dir.h"
#include "kit/door_info.h"
#include "kit/drop_files.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

namespace {

struct Reader {
  void (*read)();
  const char* file;
};

const Reader kReaders[] = {
    {kit::ReadDoorSys, "DOOR.SYS"},     {kit::ReadDorinfoDef, "dorinfo1.def"}, {kit::ReadCallinfoBbs, "CALLINFO.BBS"},
    {kit::ReadSfdoorsDat, "sfdoors.dat"}, {kit::ReadChainTxt, "chain.txt"},     {kit::ReadTribbsSys, "TRIBBS.SYS"},
    {kit::ReadPcboardSys, "PCBOARD.SYS"}, {kit::ReadDoor32Sys, "door32.sys"}, {kit::ReadDorinfoDef, "DORINFO2.DEF"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rqfuzz::EnterScratchDir();
  std::error_code ec;
  std::filesystem::create_directory("drop", ec);

  const size_t pick = size > 0 ? data[0] % (sizeof kReaders / sizeof kReaders[0]) : 0;
  const uint8_t* body = size > 0 ? data + 1 : data;
  size_t bodySize = size > 0 ? size - 1 : 0;
  const Reader& reader = kReaders[pick];
  if (reader.read == kit::ReadPcboardSys) {
    size_t sysSize = bodySize > 0 ? body[0] : 0;
    if (bodySize > 0) ++body, --bodySize;
    if (sysSize > bodySize) sysSize = bodySize;
    rqfuzz::WriteFile("drop/PCBOARD.SYS", body, sysSize);
    rqfuzz::WriteFile("drop/users", body + sysSize, bodySize - sysSize);
  } else {
    rqfuzz::WriteFile(std::string("drop/") + reader.file, body, bodySize);
  }

  rqtest::ResetAllRecords();
  kit::DoorInfo.DropPath = "drop\\";
  try {
    reader.read();
  } catch (const platform::ProgramExit& e) {
    if (e.Code != 0) abort();
  }
  const kit::DoorInfoRecord& d = kit::DoorInfo;
  for (const std::string* text : {&d.UserName, &d.UserAlias, &d.UserCity, &d.UserPhone})
    if (text->size() > kit::kMaxText) abort();
  if (d.MinutesAllowed > kit::kMaxDropMinutes) abort();
  for (const std::string* name : {&d.UserName, &d.UserAlias})
    if (name->find('\0') != std::string::npos || (!name->empty() && name->back() == ' ')) abort();
  for (const char* name : {"drop/PCBOARD.SYS", "drop/users"}) std::filesystem::remove(name, ec);
  std::filesystem::remove(std::string("drop/") + reader.file, ec);
  return 0;
}
