#include "control/KeyBinding.h"

void SetKeyBinding(int, const char*) {}
