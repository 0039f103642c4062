// What the front-end screens ask of the application above them: how the program
// was started (launch mode 0, 1 or 2 and the launcher's token) and the mouse-wheel
// registration of the input routing. Set at start-up and by the test fixture;
// unset hooks mean launch mode 0, no token and no wheel.
#pragma once
#include <functional>

class MenuWindow;

struct FrontEndHooks {
    std::function<int()> launch_mode;
    std::function<const char*()> launch_token;
    // (window, callback, start, current position, range, step); a null window
    // clears the registration.
    std::function<void(MenuWindow*, std::function<void(int)>, int, int, int, int)> set_wheel;
};
extern FrontEndHooks g_frontEndHooks;

int LaunchMode();
// The launcher's token ("" when there is none).
const char* LaunchToken();
