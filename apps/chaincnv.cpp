// chaincnv: turns WWIV's CHAIN.TXT in the current directory into DOOR.SYS.
#include "chaincnv/converter.h"
#include "info_options.h"
#include "platform/process.h"

namespace {

constexpr const char* kUsage =
    "Usage: chaincnv\n"
    "       chaincnv --help | --version\n"
    "\n"
    "Reads WWIV's Chain.Txt in the current directory and writes a 52-line\n"
    "Door.Sys beside it, for doors that read only DOOR.SYS. Other arguments are\n"
    "ignored. Without a Chain.Txt it beeps, says so, and still writes a Door.Sys\n"
    "of fixed values.\n"
    "\n"
    "ROPEQUEST_DOORSYS_PASSWORD  what Door.Sys line 14 (the caller's password,\n"
    "                            which Chain.Txt does not carry) holds; default ZEBRAFOX\n"
    "\n"
    "See chaincnv(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (apps::AnswerInfoOption(argc, argv, "chaincnv", kUsage)) return 0;
  platform::SetArguments(argc, argv);
  // Ctrl-C (Ctrl-Break on a DOS console) does not stop the converter, so a
  // Door.Sys is never left half-written or missing for the door to read.
  platform::IgnoreInterruptKey();
  return platform::RunProgram(chaincnv::RunConverter);
}
