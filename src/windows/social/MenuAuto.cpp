#include "windows/social/MenuAuto.h"

MenuAuto::MenuAuto(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuAuto::~MenuAuto() = default;
