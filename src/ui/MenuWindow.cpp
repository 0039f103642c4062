#include "ui/MenuWindow.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <typeindex>

#include "core/MissingData.h"

MenuWindow::MenuWindow(int px, int py, int pw, int ph) : x(px), y(py), w(pw), h(ph) {}

MenuWindow::~MenuWindow() = default;

bool MenuWindow::IsShown() { return true; }
void MenuWindow::Show(bool) {}
void MenuWindow::Draw(WCanvas*) {}
int MenuWindow::OnLButtonDown(WPARAM, LPARAM) { return 1; }
int MenuWindow::OnLButtonUp(WPARAM, LPARAM) { return 1; }
int MenuWindow::OnMouseMove(WPARAM, LPARAM) { return 1; }
int MenuWindow::OnRButtonDown(WPARAM, LPARAM) { return 1; }
int MenuWindow::OnKeyDown(int, LPARAM) { return 1; }
int MenuWindow::OnHover(int, int) { return 1; }
int MenuWindow::Open(int) { return 1; }
int MenuWindow::Reserved(int) { return 1; }

bool MenuWindow::HitTest(int px, int py) {
    // 64-bit sums: a window placed near the int limits must not wrap.
    return px >= x && int64_t(px) <= int64_t(x) + w && py >= y && int64_t(py) <= int64_t(y) + h;
}

int MenuWindow::DrawOffset(WCanvas* canvas, int dx, int dy) {
    const int oldX = x, oldY = y;
    SetPos(x + dx, y + dy);
    DrawNamed(canvas);
    SetPos(oldX, oldY);
    return 1;
}

void MenuWindow::DrawNamed(WCanvas* canvas) {
    MissingDataAsker asker(ClassName());
    Draw(canvas);
}

const char* MenuWindow::ClassName() const {
    static std::mutex mutex;
    static std::map<std::type_index, std::string> names;
    const std::type_info& type = typeid(*this);
    std::lock_guard<std::mutex> lock(mutex);
    auto it = names.find(type);
    if (it == names.end()) {
        int status = 0;
        char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        it = names.emplace(type, status == 0 && plain ? plain : type.name()).first;
        std::free(plain);
    }
    return it->second.c_str();
}
