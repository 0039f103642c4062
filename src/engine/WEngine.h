// Engine-wide switches: which back end runs (a real window through SDL2, or none).
#pragma once

// True when the engine runs without display or audio (tests, benchmarks,
// --headless). Defaults to true when the environment variable VD_HEADLESS is set.
bool WEngine_IsHeadless();
void WEngine_SetHeadless(bool headless);
