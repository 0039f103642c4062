#include "frontend/FrontEndHooks.h"

FrontEndHooks g_frontEndHooks;

int LaunchMode() { return g_frontEndHooks.launch_mode ? g_frontEndHooks.launch_mode() : 0; }

const char* LaunchToken() {
    const char* token = g_frontEndHooks.launch_token ? g_frontEndHooks.launch_token() : nullptr;
    return token ? token : "";
}
