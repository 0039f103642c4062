// WorldCommon: the person lookups and the scene steps the world-record handlers
// share (leaving and joining cells, recentring the view, the ground-view check).
#pragma once
#include <cstddef>
#include <cstdint>

#include "net/RecordView.h"

class GameMap;
class Person;

namespace world {

// True when the bytes before `end` all lie before the record's terminating 0.
inline bool Holds(RecordView rec, size_t end) { return end < rec.Size() && end <= rec.N(); }

// The player's figure when its id matches, else the first pool entry with it.
Person* PersonById(int32_t id);
// The first pool entry with the id (the player's figure is not searched).
Person* PoolPersonById(int32_t id);
// The first pool entry with id >= 0, that id and iFlag 2 (another actor).
Person* OtherActorById(int32_t id);
// The first free pool entry (id -1; with `anyNegative` any id below 0), made
// when the entry is still empty, reset; null when all are in use.
Person* FreePoolPerson(bool anyNegative = false);

// The map whose cell lists hold the actors (null before the game has one).
GameMap* Map();
// Out of the walking cells (x, y) and the goal, and out of the draw cell.
void LeaveCells(Person* p);
// Into the walking cell and the draw cell (x, y).
void JoinCell(Person* p, int x, int y);
// Recentres the view on (x, y), making the map redraw its buffers.
void RecentreWithRedraw(int x, int y);
// Re-renders the ground when the view left the pre-rendered part.
void GroundViewCheck(bool clearCanvas);
// The view back to the middle of the back canvas.
void OriginReset();
// Shows the game screen.
void ShowGame();
// A trace line for log.txt (only with WriteLog set).
void Trace(const char* line);
// The player's look changed: the character sheet's figure of the player follows.
void HeroLookChanged();
// The perform cache slot of an effect id (low 16 bits; the id without a cache).
int PerformSlot(int32_t performId);
// An RGB565 colour as 0xRRGGBB.
int32_t Colour(uint16_t pixel);
// Direction '1'..'8' as a cell step; other characters do not move.
void DirectionStep(int dir, int* dx, int* dy);

// The player stops following: the followed id, and with `dropPerson` the
// followed person too (the walk driver's and the role record's copies).
void StopFollowing(bool dropPerson);
// Following and attacking both end (a busy figure does neither).
void EndFollowAndAttack();
// The walking code's pending route and the automatic walk are dropped.
void DropPendingWalk();

}  // namespace world

// Puts the player's figure back where it stood when its last walk line was sent.
void RewindHeroWalk(int direction, int action);
void ResetHeroToWalkStart();

// The handlers of records that act on an actor already present, called by the
// world dispatcher.
void HandlePersonLookMsg(RecordView rec);
void HandlePersonActionCodeMsg(RecordView rec);
void HandleAttackMsg(RecordView rec);
void HandleHitNumberMsg(RecordView rec);
void HandleFloatNumberMsg(RecordView rec);
void HandleMapEffectsMsg(RecordView rec);
void HandlePersonTurnMsg(RecordView rec);
void HandlePersonFallMsg(RecordView rec);
void HandlePersonMagicMsg(RecordView rec);
void HandleNpcTaskMsg(RecordView rec);
void HandlePersonGoneMsg(RecordView rec);
// Types 105 and 136.
void HandlePersonAppearMsg(RecordView rec);
void HandlePersonAppearShortMsg(RecordView rec);
