// The hooks through which the lower layers reach the game and the application
// (log lines into the chat box, the sound switches, the view origin, the send
// path's notices...). Installed once at start-up and by the test fixture;
// removed at shutdown.
#pragma once

void InstallClientHooks();
void RemoveClientHooks();

// The hooks of the objects made after start-up: the game's item bag and the
// role record. Run once both exist; a later object needs them again.
void InstallObjectHooks();
