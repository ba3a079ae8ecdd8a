// fuzz/chain_file_fuzz.cpp: chaincnv on an arbitrary Chain.Txt, then the
// door's DOOR.SYS reader on what it wrote.
//
// Whatever Chain.Txt holds, Door.Sys must be exactly 52 lines, each ended by
// CR LF with no other CR or LF in it, and the door's reader must not crash on
// it.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "chaincnv/converter.h"
#include "common/program_records.h"
#include "fuzz/fuzz_dir.h"
#include "kit/door_info.h"
#include "kit/drop_files.h"
#include "platform/fake/fake.h"
#include "platform/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rqfuzz::EnterScratchDir();
  rqfuzz::WriteFile("Chain.Txt", data, size);

  rqtest::ResetAllRecords();
  try {
    chaincnv::RunConverter();
  } catch (const platform::ProgramExit&) {
    abort();  // Door.Sys can always be written here
  }

  std::ifstream in("Door.Sys", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') abort();
      ++lines;
      ++i;
    } else if (text[i] == '\n') {
      abort();
    }
  }
  if (lines != 52 || text.size() < 2 || text.substr(text.size() - 2) != "\r\n") abort();

  kit::DoorInfo = {};
  kit::DoorInfo.DropPath = "";
  try {
    kit::ReadDoorSys();
  } catch (const platform::ProgramExit& e) {
    if (e.Code != 0) abort();
  }
  return 0;
}
