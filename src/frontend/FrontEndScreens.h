// The front-end screens as a group: deleting them when the player's figure enters
// the world (or the map test mode starts).
#pragma once

// Deletes each front-end screen that exists (agreement, selection, server list,
// staff, login, creation) and clears its pointer.
void DeleteFrontEndScreens();

// Make the screen when it does not exist yet (the server list after the end of
// play, the login form and the selection when their records arrive).
void EnsureServerScreen();
void EnsureLoginScreen();
void EnsureSelPersonScreen();
void EnsureNewLoginScreen();
void EnsureStaffScreen();
