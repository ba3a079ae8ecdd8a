// chaincnv: turns WWIV's CHAIN.TXT in the current directory into DOOR.SYS.
#include <csignal>

#include "chaincnv/converter.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  // Ctrl-C (Ctrl-Break on a DOS console) does not stop the converter, so a
  // Door.Sys is never left half-written or missing for the door to read.
  std::signal(SIGINT, SIG_IGN);
  return platform::RunProgram(chaincnv::RunConverter);
}
