// The world-record dispatcher: every short-form type the main dispatcher does not
// handle itself (walks, persons appearing and going, map changes, actions, looks
// and effects). Types it has no case for are ignored.
#pragma once
#include "net/RecordView.h"

void HandleWorldMsg(RecordView record);
