// game/support_files.h: the data directory and the WWIV support files.
//
// At start-up the door makes sure "data" exists and moves the converter's
// files out of its directory into "wwiv".
#pragma once

namespace game {

// Creates "data" when missing; moves "chaincnv.exe", "chaincnv.doc",
// "wwiv.txt" and the Linux converter "chaincnv" into "wwiv" (copy with
// progress, then delete; a file whose copy a full disk cut short stays).
void InstallSupportFiles();

}  // namespace game
