#include "windows/info/FirstTimeHints.h"

void ShowFirstSeeBugbearHint() {}
