// game/score_screens.h: the top ten, the monthly champions and the caller's
// own figures, written into the empty frames of the screens layer.
#pragma once

namespace game {

// Rebuilds the top ten from the player file, then shows it.
void ShowHighScores();
// Shows the hall of fame as loaded at start-up.
void ShowHallOfFame();
// Shows the league's current places across boards from the stored table,
// and when the hub made it (for a board in a league).
void ShowLeague();
// Shows the caller's name, scores, words of the day and last reset date.
void ShowYourInfo();

}  // namespace game
