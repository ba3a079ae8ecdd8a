// game/game_state.cpp: the one GameState of the run.
#include "game/game_state.h"

namespace game {

GameStateRecord GameState;

}  // namespace game
