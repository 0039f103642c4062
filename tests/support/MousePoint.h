// The lParam of a mouse message at (x, y), as the windows read it.
#pragma once
#include "engine/WTypes.h"

namespace input_test {

inline LPARAM Point(int x, int y) { return MakeMouseLParam(x, y); }

}  // namespace input_test
