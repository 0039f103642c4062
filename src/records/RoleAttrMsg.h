// The role-attribute record (type 61): the player's attribute values, applied to
// the main-role record and rewritten in place into a readable line for the
// traffic echo.
#pragma once
#include "net/RecordView.h"

void HandleRoleAttrMsg(RecordView record);
