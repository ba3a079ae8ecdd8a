// chaincnv: turns WWIV's CHAIN.TXT in the current directory into DOOR.SYS.
#include "chaincnv/converter.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  return platform::RunProgram(chaincnv::RunConverter);
}
