// The controls' part of the game screen: fills the scene's game hooks
// (scene/GameHooks.h) with the game screen's input handling, the main bar,
// the use of a skill, the chat line's commands, the key slots' bindings and the
// walking button, and the world map's route controls with the player's
// walking. The app runs it at start-up (app/ClientHooks.cpp); RemoveGameControls
// empties what the game hooks do not hold.
#pragma once

void InstallGameControls();
void RemoveGameControls();
