#include "windows/character/LookWindow.h"

#include <cctype>
#include <cstdint>

#include "scene/Person.h"
#include "ui/MenuButton.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kCloseTip = 42, kHelpTip = 1484;

}  // namespace

LookWindow::LookWindow(int x, int y, int w, int h, const Layout& layout) : GameWindow(x, y, w, h) {
    {
        PackScope own(layout.pack);
        PackScope share("menu/share.dat");
        back.Load(layout.back);
        SizeFromFrame(back, layout.fallback_w, layout.fallback_h);
        close_button = MakeButton(this, layout.close.x, layout.close.y, layout.close.picture, 0, kCloseTip,
                                  [this] { Show(false); });
        left_button = MakeButton(this, layout.left.x, layout.left.y, layout.left.picture, 0, 0, [this] { TurnLeft(); });
        right_button =
            MakeButton(this, layout.right.x, layout.right.y, layout.right.picture, 0, 0, [this] { TurnRight(); });
        help_button = MakeButton(this, layout.help.x, layout.help.y, layout.help.picture, 0, kHelpTip, nullptr);
    }
    buttons[0] = close_button.get();
    buttons[1] = left_button.get();
    buttons[2] = right_button.get();
    buttons[3] = help_button.get();
    preview = std::make_unique<Person>(false);
}

LookWindow::~LookWindow() { ForgetWindow(this, buttons, kButtonCount); }

void LookWindow::DressPlainly(int facing, int displayMode) {
    Person& p = *preview;
    p.Reset();
    p.cloth = 11;
    p.action = 1;
    p.hair = 51;
    p.iFlag = 1;
    p.figure_mode = displayMode;
    p.LoadImages();
    p.cur_dir = facing;
}

void LookWindow::TurnLeft() {
    if (++preview->cur_dir > 7) preview->cur_dir = 0;
}

void LookWindow::TurnRight() {
    if (--preview->cur_dir < 0) preview->cur_dir = 7;
}

int LookWindow::WornCellAt(const WornCell* cells, int count, int rx, int ry) {
    for (int i = 0; i < count; ++i) {
        const WornCell& c = cells[i];
        if (rx >= c.x && rx <= c.x + kWornCellSize && ry >= c.y && ry <= c.y + kWornCellSize) return i;
    }
    return -1;
}

std::string_view LookWindow::NextWord(std::string_view text, size_t& at) {
    while (at < text.size() && std::isspace(uint8_t(text[at]))) ++at;
    const size_t start = at;
    while (at < text.size() && !std::isspace(uint8_t(text[at]))) ++at;
    return text.substr(start, at - start);
}

bool LookWindow::PressButtonAt(int rx, int ry, WPARAM wParam, LPARAM lParam) {
    MenuButton* b = ButtonAt(buttons, kButtonCount, rx, ry);
    if (!b) return false;
    b->Press(wParam, lParam);
    return true;
}

int LookWindow::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    return ReleaseButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam) ? 1 : 0;
}

void LookWindow::DrawFigureAndFrame(WCanvas* canvas, int ox, int oy, int fx, int fy) {
    preview->DrawAt(canvas, ox + fx, oy + fy);
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    DrawPicture(canvas, back, ox, oy);
}
