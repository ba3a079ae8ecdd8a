// game/visit_state.cpp: the one VisitState of the run.
#include "game/visit_state.h"

namespace game {

VisitStateRecord VisitState;

}  // namespace game
