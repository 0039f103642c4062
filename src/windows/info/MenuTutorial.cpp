#include "windows/info/MenuTutorial.h"

MenuTutorial::MenuTutorial(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuTutorial::~MenuTutorial() = default;
