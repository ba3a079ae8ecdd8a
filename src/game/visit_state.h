// game/visit_state.h: VisitState, the flags of one caller's visit.
//
// Set and cleared by the main sequence and the score tables; read by the
// menus and the daily bonus.
#pragma once

namespace game {

struct VisitStateRecord {
  bool mayPlay = false;     // ANSI, words and minutes left today
  bool isSysop = false;     // SecurityLevel reaches the statistics' SysopLevel
  bool rolledOver = false;  // a monthly rollover ran during this start-up
};
extern VisitStateRecord VisitState;

}  // namespace game
