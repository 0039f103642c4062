#include "frontend/MenuAgreement.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "core/Charset.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/MissingData.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuLogin.h"
#include "platform/Profile.h"
#include "ui/EmoteIconSet.h"
#include "ui/MenuButton.h"
#include "ui/ScrollThumb.h"
#include "ui/TextBox.h"

MenuAgreement* g_menuAgreement = nullptr;

namespace {

constexpr char kPack[] = "menu/licence.dat";

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

}  // namespace

MenuAgreement::MenuAgreement(HINSTANCE, int px, int py, int pw, int ph) : HideableWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    SetPos(0, 0);
    if (back.Load("menu/licence/back.tcb") == 0) {
        w = back.w;
        h = back.h;
    }
    highlight.Load("menu/licence/sel.tca");
    agree_button = std::make_unique<MenuButton>(this, kAgreeX, kAgreeY, 0, 0);
    agree_button->LoadImage("menu/licence/agree.tca");
    agree_button->on_click = [this] { OnAgree(); };
    agree_button->geom.dirty = 1;
    agree_button->state = 0;
    disagree_button = std::make_unique<MenuButton>(this, kDisagreeX, kDisagreeY, 0, 0);
    disagree_button->LoadImage("menu/licence/disagree.tca");
    disagree_button->on_click = [this] { OnDisagree(); };
    button_list[0] = agree_button.get();
    button_list[1] = disagree_button.get();
    scroll_thumb = std::make_unique<ScrollThumb>(this, kTrackX, kTrackY, kTrackW, kTrackH, "menu/share/scroll2.tca");
    scroll_thumb->on_change = [this](int value, int maximum) { OnAgreementScroll(value, maximum); };
    if (!g_emoteIcons && g_frontEndScreenHooks.make_emote_icons) g_frontEndScreenHooks.make_emote_icons();
    text_box = std::make_unique<TextBox>(this, kTextX, kTextY, kTextW, kTextH, g_emoteIcons);
    text_box->SetCapacity(kTextLines, kTextLineLength);
    LoadText("menu/licence/licence.txt");
    if (opened) WFile::CloseDataFile(kPack);
    // A text that fits the box, or none, leaves nothing to read first.
    if (scroll_thumb->max == 0) agree_button->state = 1;
}

MenuAgreement::~MenuAgreement() {
    // The hover pointer must not outlive the buttons.
    for (MenuButton* b : button_list)
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

int MenuAgreement::Open(int) {
    SetShownFlag(false);
    return 1;
}

void MenuAgreement::LoadText(const char* name) {
    WFile file;
    if (file.Open(name) != 0) {
        ReportMissingData(name);
        text_box->AddText(DisplayText("用户协议的文本缺失。"));
        text_box->ScrollToTop();
        return;
    }
    const std::span<const uint8_t> bytes = file.Bytes();
    std::string text(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), kMaxTextBytes));
    text.resize(std::strlen(text.c_str()));  // a NUL inside ends the text
    GbkToDisplayInPlace(text.data());
    text.resize(std::strlen(text.c_str()));
    text_box->AddText(text.c_str());
    text_box->ScrollToTop();
    scroll_thumb->SetMax(text_box->GetLineCount() - text_box->GetShownLineCount());
    // A page key keeps the page's last line in view.
    scroll_thumb->page = std::max(text_box->GetShownLineCount() - 1, 1);
}

void MenuAgreement::OnAgreementScroll(int value, int maximum) {
    text_box->ScrollToLine(value);
    if (value == maximum && agree_button->state == 0) {
        agree_button->geom.dirty = 1;
        agree_button->state = 1;
    }
}

void MenuAgreement::OnAgree() {
    // Stored first: whatever happens next, the agreement is not asked again.
    WritePrivateProfileStringA("LOGIN", "FirstLogin", "0", g_iniFileName.c_str());
    Show(false);
    if (std::function<void()> next = std::exchange(on_agreed, nullptr))
        next();
    else
        OpenLoginScreen();
}

void MenuAgreement::OnDisagree() { FrontEndQuit(); }

MenuButton* MenuAgreement::ButtonAt(LPARAM lParam) const {
    const int px = PointX(lParam), py = PointY(lParam);
    for (MenuButton* b : button_list)
        if (b->HitTest(px, py)) return b;
    return nullptr;
}

int MenuAgreement::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(lParam))
        b->Press(wParam, lParam);
    else
        scroll_thumb->OnLButtonDown(wParam, lParam);
    return 1;
}

int MenuAgreement::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    // A drag ends wherever the button is let go, over a button too.
    if (scroll_thumb->dragging) {
        scroll_thumb->OnLButtonUp(wParam, lParam);
        return 1;
    }
    if (MenuButton* b = ButtonAt(lParam))
        b->OnLButtonUp(wParam, lParam);
    else
        scroll_thumb->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuAgreement::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // The thumb follows its drag past the track and over the buttons.
    if (scroll_thumb->dragging) {
        scroll_thumb->OnMouseMove(wParam, lParam);
        return 1;
    }
    if (MenuButton* b = ButtonAt(lParam))
        b->Hover(wParam, lParam);
    else
        scroll_thumb->OnMouseMove(wParam, lParam);
    return 1;
}

void MenuAgreement::Draw(WCanvas* canvas) {
    if (!canvas) return;
    canvas->Change();
    if (++blink >= kBlinkPhases) blink = 0;
    if (blink <= 1 && agree_button->state != 0)
        if (const FrameSprite* f = highlight.Frame(0)) {
            canvas->SetPos(kAgreeX, kAgreeY);
            canvas->Draw(*f, 0);
        }
    for (MenuButton* b : button_list) b->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    scroll_thumb->Draw(canvas);
    text_box->DrawAbsolute(canvas, -1);
    if (back.HasPicture()) {
        canvas->SetPos(0, 0);
        canvas->Draw(back.sprite, 0);
    }
    redraw = 0;
}
