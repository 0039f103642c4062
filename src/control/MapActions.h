// Map actions: what a press on the map means, by cursor mode, modifier keys and
// what lies under the pointer (WinGame::ClickMap, PersonAtPoint, PickUpAround),
// and the geometry shared with the hover code: the cell under a screen point,
// an actor's screen anchor and its body and stall-sign boxes.
#pragma once
#include <cstdint>

class Person;
class WSprite;

namespace mapact {

// Cursor modes that carry a pending command or show what a click will do.
enum CursorMode : int {
    kModePlain = 0,
    kModeAttack = 1,
    kModeSkillTarget = 2,
    kModeGive = 3,
    kModeTeamInvite = 4,
    kModeCharCommand = 5,
    kModeCellCommand = 6,
    kModePickUp = 7,
    kModeCharCommand2 = 8,
    kModeCellCommand2 = 14,
    kModeCarriedItem = 16,
    kModeWalkMarker = 18,
    kModeDeadSelf = 24,
    kModeTalk = 25,
    kModeBlocked = 27,
    kModeChatCommand = 28,
    kModeLook = 29,
    kModeDeadSelfEntry = 41,
    kModePickUpEntry = 45,
    kModePickUpLeave = 46,
    kModeTalkEntry = 47,
    kModeLookEntry = 51,
    kModeAttackEntry = 53,
    kModeTeamInviteEntry = 57,
    kModeBlockedEntry = 61,
};

constexpr int kHeroAnchorX = 430, kHeroAnchorY = 302;  // the player's feet on the screen

// The walking cell (column q, row r; rows grow upward) under a game-area point,
// from the player's cell; false without the player's figure.
bool CellAt(int px, int py, int* q, int* r);
// The screen point of the actor's feet (the player's own figure is fixed).
void ScreenAnchor(const Person& p, int* u, int* t);
// Whether the point lies in the actor's body box, on its stall sign (the box
// a click opens the stall list with) or on the sign's label as shown over a
// list's first actor while Alt shows every name.
bool InBody(const Person& p, int px, int py);
bool OnStallSign(const Person& p, int px, int py);
bool OnSignLabel(const Person& p, int px, int py);
// Whether the sprite has a visible pixel at (dx, dy) from its anchor.
bool SpriteCovers(const WSprite& sprite, int dx, int dy);
// Whether the map draws the actor: a figure the server hides (its second
// hidden flag) is left out, save the player's own; presses and the pointer
// pass through what is not drawn.
bool IsDrawn(const Person& p);
// Whether the actor's figure, as the map draws it this frame (its layers'
// pictures at its feet, moved by its step), shows a pixel at the point.
bool FigureCovers(const Person& p, int px, int py);
// The modifier keys as the key handlers last saw them.
bool AltHeld();
bool CtrlHeld();
bool ShiftHeld();
// Whether the actor is the player's own figure.
bool IsOwn(const Person* p);
// Sends a line built from `format` (this program's own) with CR LF appended.
void SendFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace mapact
