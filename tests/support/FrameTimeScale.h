// How many times longer than in the plain build a frame may take where a test
// bounds it: the slowing of a sanitizer build alone. A busy machine widens no
// bound: a test file that includes this header bounds a frame, and the test
// command runs its tests in a phase of their own with no build beside them
// (the build finds them by this include: the ctest label "frames").
// Under the address sanitizer 20 times: the frame that makes the game object
// and a row's first windows maps and poisons every fresh block through the
// sanitizer's own allocator, and took 174-284 ms of processor time on quiet
// cores and 530 ms on two cores kept busy (the plain build: 9-14 ms). Under
// the thread sanitizer 10 times.
#pragma once
#include "support/Sanitizers.h"

constexpr double FrameTimeScale() { return sanitizers::kAddress ? 20.0 : sanitizers::kThread ? 10.0 : 1.0; }
