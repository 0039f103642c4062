#include "windows/info/MenuSetting.h"

MenuSetting::MenuSetting(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuSetting::~MenuSetting() = default;
