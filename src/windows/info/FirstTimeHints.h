// Hints shown once, the first time the player meets something.
#pragma once

// The hint shown when the first monster is seen.
void ShowFirstSeeBugbearHint();
