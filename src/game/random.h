// game/random.h: the program's one random generator.
//
// Seeded once at start-up from the time of day; every draw (the word, the
// figure) comes from it. Draws are uniform, without modulo bias.
#pragma once

#include <cstdint>
#include <random>

namespace game {

struct RandomStateRecord {
  std::mt19937_64 Engine{};  // default seed until Randomize runs
  bool Seeded = false;
};
extern RandomStateRecord RandomState;

// Seeds the generator from the time of day (called once, by the start-up).
void Randomize();
// Seeds the generator with a given value (tests, tools).
void RandomizeWith(uint64_t seed);
// A uniform draw from 0 to n - 1; 0 when n < 1.
int32_t Random(int32_t n);

}  // namespace game
