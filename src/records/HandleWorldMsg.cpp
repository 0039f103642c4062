#include "records/HandleWorldMsg.h"

// The world records come with the game scene; until then each record is taken
// and dropped.
void HandleWorldMsg(RecordView) {}
