// tests/common/program_records.h: the reset of every program-wide record of
// the door, shared by the unit tests and the fuzz targets.
#pragma once

namespace rqtest {

// Resets every program-wide record of the door and the fake platform. Each
// module that owns a record adds its reset here.
void ResetAllRecords();

}  // namespace rqtest
