// The world-record dispatcher: every short-form type the main dispatcher does not
// handle itself (walks, persons appearing and going, map changes, actions, looks
// and effects). Types it has no case for are ignored, and so is a record too
// short for the fields its type reads.
#pragma once
#include <cstdint>

#include "net/RecordView.h"

void HandleWorldMsg(RecordView record);

// The server clock of record 116: the local millisecond tick at which the
// server's clock read 0. Kept here for the whole session.
extern int64_t g_serverClockBase;
