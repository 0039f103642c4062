// Names of the screenshot files: "bmp\" + year (two digits), month, day, hour,
// minute, second and a counter of the shots taken within that second, each as
// two digits, + ".bmp".
#pragma once
#include <ctime>
#include <string>

// The name of the next shot taken at local time `now`: the counter rises when
// `now` is the same second as the last shot, otherwise it starts again at 0.
std::string NextScreenshotName(const std::tm& now);
// The local time of a shot, from the replaceable time source.
std::tm ScreenshotLocalTime();
// Replaces the time source (tests; nullptr restores time()).
void SetScreenshotTimeSource(std::time_t (*source)());
// Forgets the last shot (tests).
void ResetScreenshotCounter();
