// kit/door_init.h: the door's start-up, its configuration file and its exit.
//
// DoorInit runs before anything of the game: it reads the configuration file
// named on the command line and the drop file it points to (or asks for the
// caller's name at a local logon), opens the caller's line, starts the door
// clock, prepares the local screen and installs DoorExitHandler, which runs
// exactly once whatever ends the program.
//
// Start-up errors go to the local console: two BELs, a message beginning
// with "■ " and a line end; the program then ends with exit code 0.
#pragma once

namespace kit {

// True once a configuration file name is on the command line; false again
// when that file cannot be opened or read or names an unknown BBS type. It
// chooses the long or the short closing notice.
extern bool ConfigLoaded;

void DoorInit();
// Reads the five lines of the configuration file and then the drop file.
void ReadDoorConfig();
// The exit procedure DoorInit installs; never called directly.
void DoorExitHandler();

}  // namespace kit
