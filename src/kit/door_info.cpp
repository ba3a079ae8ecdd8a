// kit/door_info.cpp: the program-wide DoorInfo record.
#include "kit/door_info.h"

namespace kit {

DoorInfoRecord DoorInfo;

}  // namespace kit
