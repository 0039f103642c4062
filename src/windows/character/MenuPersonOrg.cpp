// The character sheet's organisation page (page 2): the OrgPages model plugged
// in as a sheet page, the buttons of its three sub-pages and their backgrounds,
// and the title list that page 0's title button opens.
#include <cstdint>

#include "engine/WCanvas.h"
#include "ui/FontCache.h"
#include "ui/MenuButton.h"
#include "ui/PopupMenu.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/OrgPages.h"
#include "windows/character/WindowParts.h"

namespace {

constexpr char kButton2[] = "menu/share/share_button2.tca";
constexpr char kButton3[] = "menu/share/share_button3.tca";

// The pointer of a message at the window point (rx, ry).
LPARAM PointAt(int px, int py) { return LPARAM((uint32_t(uint16_t(py)) << 16) | uint16_t(px)); }

}  // namespace

void MenuPerson::ConnectOrgPages() {
    org = std::make_unique<OrgPages>(this);
    org->on_sub_page = [this] { BuildPageButtons(page); };
    static constexpr const char* kBacks[3] = {"menu/person/orgback1.tcb", "menu/person/orgback2.tcb",
                                              "menu/person/orgback3.tcb"};
    for (size_t k = 0; k < org_back.size(); ++k) {
        org_back[k] = std::make_unique<TcbImage>();
        org_back[k]->Load(kBacks[k]);
    }
    auto make = [this](std::unique_ptr<MenuButton>& slot, const char* image, int bx, int by, int caption,
                       std::function<void()> fn) {
        slot = winparts::MakeButton(this, bx, by, image, caption, 0, std::move(fn));
        slot->translucent = 0;
    };
    make(befriend, kButton3, 10, 515, 350, [this] { org->OnBefriend(); });
    make(invite, kButton2, 135, 515, 166, [this] { org->OnInvite(); });
    make(chat, kButton2, 225, 515, 162, [this] { org->OnChat(); });
    make(accept, kButton3, 46, 518, 349, [this] { org->OnJoinReply(1); });
    make(refuse, kButton2, 232, 518, 360, [this] { org->OnJoinReply(2); });
    make(spare, kButton3, 169, 518, 349, nullptr);
    titles->on_click = [this] { org->ToggleTitles(); };

    SheetPage p;
    // Choosing the page starts on the member list; its request went with "org status".
    p.selected = [this] { org->sub_page = 0; };
    p.buttons = [this](std::vector<MenuButton*>& list) {
        switch (org->sub_page) {
            case 0:
                for (MenuButton* b : {befriend.get(), invite.get(), chat.get()}) list.push_back(b);
                break;
            case 1:
                for (MenuButton* b : {accept.get(), refuse.get()}) list.push_back(b);
                break;
            default: list.push_back(spare.get()); break;
        }
    };
    p.draw = [this](WCanvas* canvas) {
        // The member and join menus are drawn by the game screen, in front of every window.
        org->Draw(canvas, x, y);
        pages[2].background = org_back[size_t(org->sub_page)].get();
    };
    p.left_down = [this](int px, int py) { return org->OnLButtonDown(px, py, 0, PointAt(x + px, y + py)); };
    p.left_up = [this](int px, int py) { org->OnLButtonUp(0, PointAt(x + px, y + py)); };
    p.mouse_move = [this](int px, int py) { org->OnMouseMove(0, PointAt(x + px, y + py)); };
    p.right_down = [this](int px, int py) { return org->OnRButtonDown(px, py, 0, PointAt(x + px, y + py)); };
    p.reset = [this] { org->Clear(); };
    p.background = org_back[0].get();
    SetPage(2, std::move(p));
}

void MenuPerson::OnOrgMessage(RecordView record) {
    if (org) org->OnOrgMessage(record);
}

bool MenuPerson::TitleListTakesPress(int px, int py) {
    return page == 0 && org && org->TitlesOpen() && org->OnTitlePress(px, py);
}

void MenuPerson::DrawTitleList(WCanvas* canvas) {
    if (page == 0 && org && org->TitlesOpen()) org->DrawTitles(canvas, x, y);
}
