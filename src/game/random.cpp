// game/random.cpp: the program's one random generator (a 64-bit Mersenne
// twister), seeded from the time of day.
#include "game/random.h"

#include "platform/clock.h"

namespace game {

RandomStateRecord RandomState;

void Randomize() {
  const platform::TimeOfDay t = platform::GetTime();
  const uint64_t secondsOfDay = uint64_t{t.Hour} * 3600u + uint64_t{t.Minute} * 60u + t.Second;
  // The time of day in hundredths, and the monotonic clock's milliseconds so
  // that two nodes started within the same second draw different words.
  std::seed_seq seq{static_cast<uint32_t>(secondsOfDay * 100u + t.Hundredths),
                    static_cast<uint32_t>(platform::MonotonicMs()),
                    static_cast<uint32_t>(platform::MonotonicMs() >> 32)};
  RandomState.Engine.seed(seq);
  RandomState.Seeded = true;
}

void RandomizeWith(uint64_t seed) {
  RandomState.Engine.seed(seed);
  RandomState.Seeded = true;
}

int32_t Random(int32_t n) {
  if (n < 1) return 0;
  // uniform_int_distribution rejects the values that would bias the draw.
  std::uniform_int_distribution<int32_t> draw(0, n - 1);
  return draw(RandomState.Engine);
}

}  // namespace game
