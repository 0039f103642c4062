#include "windows/trade/MenuGive.h"

#include <cstring>

#include "scene/Person.h"
MenuGive::MenuGive(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuGive::~MenuGive() = default;

void MenuGive::OpenFor(Person* receiver) {
    if (!receiver) return;
    receiver_id = receiver->id;
    receiver_real_id = receiver->real_id;
    receiver_kind = receiver->iFlag;
    std::memcpy(receiver_name, receiver->charname, sizeof receiver_name - 1);
    receiver_name[sizeof receiver_name - 1] = 0;
    // TODO(#17): the give window's cells and drawing
    Show(true);
}
