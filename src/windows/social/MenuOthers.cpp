#include "windows/social/MenuOthers.h"

MenuOthers::MenuOthers(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuOthers::~MenuOthers() = default;
