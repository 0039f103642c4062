#include "records/RoleAttrMsg.h"

// The attribute values come with the main-role record; until then each record is
// taken and dropped.
void HandleRoleAttrMsg(RecordView) {}
