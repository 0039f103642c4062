#include "records/HandleWorldMsg.h"

// TODO(#14): act on the world records; until then each record is taken and
// dropped.
void HandleWorldMsg(RecordView) {}
