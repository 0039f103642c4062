#include "scene/RoleAttr.h"

RoleAttr* g_roleAttr = nullptr;

void RoleAttr::Reset() { *this = RoleAttr{}; }

void RoleAttr::ClearNumberHistory() {}

void RoleAttr::UpdatePet(uint8_t*) {}
void RoleAttr::SetTextEntry(int, const char*) {}
void RoleAttr::RemoveTextEntry(int) {}
