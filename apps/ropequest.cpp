// apps/ropequest.cpp: the RopeQuest door. The kit starts the door, the game
// runs the visit; every way out runs the kit's exit handler once.
#include "game/main_sequence.h"
#include "kit/door_init.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  platform::InstallSignalHandlers();
  return platform::RunProgram([] {
    kit::DoorInit();
    game::RunGame();
  });
}
