// kit/sysop_keys.h: the sysop's keys at the local keyboard.
//
// Every local key passes through ReadLocalKey: ordinary keys go to the game
// as if the caller had typed them, extended keys are sysop functions.
#pragma once

#include <cstdint>

namespace kit {

// Reads one local key. An ordinary key is returned as its character; an
// extended key (0 and a scan code) is carried out and 0 is returned.
uint8_t ReadLocalKey();

}  // namespace kit
