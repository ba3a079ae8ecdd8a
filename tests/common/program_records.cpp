// tests/common/program_records.cpp: the reset of every program-wide record.
#include "common/program_records.h"

#include "chaincnv/converter.h"
#include "game/game_state.h"
#include "game/league_link.h"
#include "game/player_file.h"
#include "game/random.h"
#include "game/score_tables.h"
#include "game/visit_state.h"
#include "game/word_list.h"
#include "kit/ansi_interpreter.h"
#include "kit/caller_charset.h"
#include "kit/door_info.h"
#include "kit/door_init.h"
#include "kit/door_input.h"
#include "kit/multitasker.h"
#include "kit/serial_port.h"
#include "kit/status_line.h"
#include "kit/sysop_keys.h"
#include "platform/fake/fake.h"

namespace rqtest {

// Each record gets a value-initialized object, which puts its fields back to their in-class
// defaults. The counts and flags kept outside a record are zeroed one by one, next to the record
// they go with.
void ResetAllRecords() {
  // The fake platform is reset as well, so its keys, clock and screen go back to their starting
  // state along with the door's records.
  platform::fake::ResetFake();
  kit::DoorInfo = {};
  kit::SerialPort = {};
  kit::CallerCharset = {};
  game::VisitState = {};
  game::GameState = {};
  game::RandomState = {};
  game::Player = {};
  game::PlayerCount = 0;
  game::CallerStored = {};
  game::CurrentWord = {};
  game::WordCount = 0;
  game::Stats = {};
  game::TopTen = {};
  game::HallOfFame = {};
  game::LeagueLink = {};
  kit::AnsiInterpreter = {};
  kit::StatusLine = {};
  kit::SysopKeys = {};
  kit::DoorStartTime = {};
  kit::MultitaskerKind = 0;
  kit::ConfigLoaded = false;
  chaincnv::ChainFields = {};
  chaincnv::DoorSysFields = {};
}

}  // namespace rqtest
