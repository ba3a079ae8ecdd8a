// kit/multitasker.h: giving idle time away while the door waits.
//
// On DOS the door looked for DESQview, Windows or OS/2 and released its time
// slice in their ways. Linux schedules for us: no multitasker is detected and
// the release is the platform's idle wait, which blocks until input may be
// ready or the next whole second.
#pragma once

#include <cstdint>

namespace kit {

// 0 none, 1 DESQview, 2 Windows enhanced mode, 3 OS/2 2.0, 4 OS/2 2.1 or later.
extern uint16_t MultitaskerKind;

// The kind found; always 0 (none) here.
uint16_t DetectMultitasker();
// Gives the processor away until a key or a caller's byte may be ready, a
// signal arrives or the clock reaches its next whole second.
void ReleaseTimeSlice();

}  // namespace kit
