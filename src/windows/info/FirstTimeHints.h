// Hints given once, the first time the player meets something: each is
// remembered in [TUTORIAL] of vd.ini and in the game's TutorialFlags, and its
// tip goes to the tutorial assistant (MenuTutorial).
#pragma once

void ShowFirstMoveHint();         // the first walk
void ShowFirstLockHint();         // the first locked target
void ShowFirstClickPlayerHint();  // the first selected player
void ShowFirstSeeBugbearHint();   // the first monster
void ShowPersonWindowHint();      // the first opening of the character sheet
void ShowSkillWindowHint();       // the first opening of the skill window
