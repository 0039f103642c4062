#include "core/InputState.h"

KeyModifiers* g_keyMods = nullptr;
int g_mouseDown = 0;
MenuWindow* g_dragWindow = nullptr;
