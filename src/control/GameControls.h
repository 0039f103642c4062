// The controls' part of the game screen: fills the scene's game hooks
// (scene/GameHooks.h) with the game screen's input handling, the main bar,
// the use of a skill, the chat line's commands, the key slots' bindings and the
// walking button; the world map's route controls with the player's walking;
// and the walker's and walk driver's hooks of the world map's automatic route
// and of the auto-hunt, which runs once a frame and follows that route. The app
// runs it at start-up (app/ClientHooks.cpp); RemoveGameControls empties what
// the game hooks do not hold.
#pragma once

void InstallGameControls();
void RemoveGameControls();
