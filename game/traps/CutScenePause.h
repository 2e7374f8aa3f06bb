#pragma once
// How the cut-scenes (the trap banner, the map's intro) stop and restart the game: through the time
// scale, the same switch the pause screen uses. The two meet when the player opens the pause screen
// while a cut-scene holds the game: the cut-scene's resume then leaves the game paused, and the
// screen's Resume button restarts it.

namespace VelkorProject::CutScenePause {

// The time scale becomes 0.
void Hold();
// The time scale becomes 1, unless the pause screen is showing.
void Release();

}  // namespace VelkorProject::CutScenePause
