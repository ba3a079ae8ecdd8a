// apps/ropequest.cpp: the RopeQuest door. The kit starts the door, the game
// runs the visit; every way out runs the kit's exit handler once.
#include "game/main_sequence.h"
#include "info_options.h"
#include "kit/door_init.h"
#include "platform/process.h"

namespace {

// Printed on stdout for --help; the door itself never prints it.
constexpr const char* kUsage =
    "Usage: ropequest CONFIG [/L | IRQ]\n"
    "       ropequest --help | --version\n"
    "\n"
    "RopeQuest, a hangman door game. The BBS starts it for one caller, in the\n"
    "door's directory (the word list RpQuest.Wrd, data/, ROPE_TOP.ANS), with the\n"
    "door's configuration file: BBS type, drop-file directory, BBS name, sysop\n"
    "name and locked port rate, one to a line.\n"
    "\n"
    "  CONFIG   the configuration file, e.g. door.cfg\n"
    "  /L       a local logon: asks for the player's name, reads no drop file\n"
    "  IRQ      0-15, the serial port's interrupt line (any other word counts as 0)\n"
    "\n"
    "BBS types: GAP (DOOR.SYS), DOOR32 (DOOR32.SYS), PCB (PCBOARD.SYS and USERS),\n"
    "SF (SFDOORS.DAT), RBBS (DORINFOn.DEF), WC (CALLINFO.BBS), TRIBBS (TRIBBS.SYS),\n"
    "WWIV (CHAIN.TXT).\n"
    "\n"
    "The caller's line and the door's settings come from the environment:\n"
    "ROPEQUEST_COM1 to ROPEQUEST_COM4, ROPEQUEST_DROP_PATH, ROPEQUEST_PLAYER_NAME,\n"
    "ROPEQUEST_CHARSET and ROPEQUEST_SHELL. See ropequest(6) and the sysop's\n"
    "guide, /usr/share/doc/ropequest/SYSOP.md.\n";

}  // namespace

int main(int argc, char** argv) {
  if (apps::AnswerInfoOption(argc, argv, "ropequest", kUsage)) return 0;
  // The info options are answered first, so --help and --version return before the arguments are
  // handed to the platform layer or any handler is installed.
  platform::SetArguments(argc, argv);
  platform::InstallSignalHandlers();
  // Inside RunProgram, kit::DoorInit starts the door before game::RunGame runs the visit.
  return platform::RunProgram([] {
    kit::DoorInit();
    game::RunGame();
  });
}
