// kit/multitasker.cpp: multitasker detection and the idle wait.
#include "kit/multitasker.h"

#include "platform/clock.h"

namespace kit {

uint16_t MultitaskerKind = 0;

uint16_t DetectMultitasker() { return 0; }

void ReleaseTimeSlice() {
  // Until the next whole second: the key wait's limits count whole seconds.
  const uint16_t hundredths = platform::GetTime().Hundredths;
  platform::WaitForInput(static_cast<uint32_t>(100 - hundredths) * 10);
}

}  // namespace kit
