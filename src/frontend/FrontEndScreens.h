// The front-end screens as a group: deleting them when the player's figure enters
// the world (or the map test mode starts).
#pragma once

// Deletes each front-end screen that exists (agreement, selection, server list,
// staff, login, creation) and clears its pointer.
void DeleteFrontEndScreens();
