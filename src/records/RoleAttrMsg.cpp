#include "records/RoleAttrMsg.h"

// TODO(#14): take the role's attribute values; until then each record is taken
// and dropped.
void HandleRoleAttrMsg(RecordView) {}
