#include "windows/character/MenuPerson.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/Audio.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/BanFilter.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/CellHover.h"
#include "scene/GameCursor.h"
#include "scene/HeldItem.h"
#include "scene/HudBars.h"
#include "scene/HudCommon.h"
#include "scene/HudPanels.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/FontCache.h"
#include "ui/GameScreen.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PopupMenu.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuPetCompound.h"
#include "windows/character/MenuPetQuality.h"
#include "windows/character/OrgPages.h"
#include "windows/character/PetBook.h"
#include "windows/info/FirstTimeHints.h"
#include "windows/info/HelpTopic.h"
#include "windows/social/MenuGourd.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuSell.h"

GiftPoints g_giftPoints;
GiftPoints g_petGiftPoints;

namespace {

constexpr char kPack[] = "menu/person.dat";
constexpr char kShareButton[] = "menu/share/share_button.tca";
constexpr char kShareButton2[] = "menu/share/share_button2.tca";
constexpr char kAdd[] = "menu/person/add.tca";
constexpr char kSub[] = "menu/person/sub.tca";
constexpr char kLeft[] = "menu/person/left.tca";
constexpr char kRight[] = "menu/person/right.tca";
constexpr int kFontHeight = 12;

constexpr int kTalentRowY[5] = {283, 310, 337, 364, 391};

struct Cell {
    int slot, x, y, tip;
};
// The worn slot whose item is used in place (a right press sends "use"); it
// shows its cooldown and is never picked up.
constexpr int kCooledSlot = 103;
constexpr Cell kCells[] = {
    {96, 30, 99, 1495},    {99, 30, 145, 1496},   {98, 30, 191, 1497},   {102, 30, 237, 1498}, {97, 268, 99, 1499},
    {100, 268, 145, 1500}, {101, 268, 191, 1501}, {103, 268, 237, 1502}, {104, 89, 214, 1503}, {105, 207, 214, 2332},
};
constexpr int kCellSize = 40;
constexpr int kCarryMode = 16;
constexpr uint32_t kEquipThrottleMs = 1000;

// Cursor modes that stay while the pointer moves over the sheet.
constexpr int kKeptModes[] = {2, 3, 4, 5, 8, 14, 16, 17, 19, 20, 21, 22, 23, 32, 33, 34, 35, 55, 57, 67, 69};

int32_t* RoleTalent(RoleAttr& r, int k) {
    int32_t* t[5] = {&r.constitution_talent, &r.spirit_talent, &r.strength_talent, &r.endurance_talent,
                     &r.agility_talent};
    return k >= 0 && k < 5 ? t[k] : nullptr;
}

GameCursor* Cursor() { return g_game ? g_game->cursor.get() : nullptr; }
ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }

bool Kept(int mode) { return std::find(std::begin(kKeptModes), std::end(kKeptModes), mode) != std::end(kKeptModes); }

const Cell* CellAt(int px, int py) {
    for (const Cell& c : kCells)
        if (px >= c.x && px <= c.x + kCellSize && py >= c.y && py <= c.y + kCellSize) return &c;
    return nullptr;
}

}  // namespace

namespace {

void LoadGiftPoints() {
    if (!g_roleAttr) return;
    for (int k = 0; k < 5; ++k) g_giftPoints.talent[size_t(k)] = *RoleTalent(*g_roleAttr, k);
    g_giftPoints.free_points = g_roleAttr->attribute_points;
}

}  // namespace

void ResetGiftPoints() {
    LoadGiftPoints();
    if (g_game && g_game->windows && g_game->windows->person) g_game->windows->person->RefreshGiftButtons();
}

MenuPerson::MenuPerson(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    back = std::make_unique<TcbImage>();
    pet_back = std::make_unique<TcbImage>();
    if (back->Load("menu/person/back.tcb") == 0) {
        w = back->w;
        h = back->h;
    }
    pet_back->Load("menu/person/petback.tcb");
    MakeButtons();
    pet_list = std::make_unique<ListCtrl>(this, 32, 75, 88, 165);
    pet_list->SetShown(true);
    pet_list->on_event.Set([this](int event, int row) { OnPetListEvent(event, row); });
    rename_box = std::make_unique<EditBox>(this, 95, 257, 72, 12, 0);
    pet_menu = std::make_unique<PopupMenu>(this, 1);
    figure = std::make_unique<Person>(false);
    pet_figure = std::make_unique<Person>(false);
    exchange_figure = std::make_unique<Person>(false);
    font = MenuTextFont(kFontHeight);
    pages[0].draw = [this](WCanvas* c) { DrawMainPage(c); };
    pages[1].draw = [this](WCanvas* c) { DrawPetPage(c); };
    pages[1].background = pet_back.get();
    ConnectPetWindows();
    ConnectOrgPages();
    Open(0);
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
}

namespace {

// The sheet's record of an own pet among the first four; null without the sheet.
const PetRecord* SheetPet(int32_t petId) {
    const MenuPerson* sheet = g_game && g_game->windows ? g_game->windows->person.get() : nullptr;
    if (!sheet || petId == 0) return nullptr;
    for (int i = 0; i < std::min(sheet->own_count, kOwnPetMax); ++i)
        if (sheet->pets[size_t(i)].id == uint32_t(petId)) return &sheet->pets[size_t(i)];
    return nullptr;
}

int Percent(int32_t cur, int32_t max) { return max > 0 ? int(int64_t(cur) * 100 / max) : 0; }

}  // namespace

// The pet windows read this sheet's pet table and follow its changes.
void MenuPerson::ConnectPetWindows() {
    g_petBook = [this] { return PetBook{pets.data(), own_count, active_pet}; };
    // The HUD's pet gauges and their tips read the records through the game's
    // slot, so neither hook outlives the sheet.
    g_sheetPetRecord = [](int32_t petId, HudPetRecord* out) {
        const PetRecord* p = SheetPet(petId);
        if (!p || !out) return false;
        *out = HudPetRecord{p->pool1_cur, p->pool1_max, p->pool2_cur, p->pool2_max};
        return true;
    };
    if (g_game)
        g_game->pet_sheet_percent = [](int32_t petId, int* hp, int* mp) {
            const PetRecord* p = SheetPet(petId);
            if (!p || !hp || !mp) return false;
            *hp = Percent(p->pool1_cur, p->pool1_max);
            *mp = Percent(p->pool2_cur, p->pool2_max);
            return true;
        };
    auto slots = [] { return g_game ? g_game->windows : nullptr; };
    hooks.pets_changed = [slots](int op, int slot) {
        GameWindows* w = slots();
        if (!w) return;
        if (w->pet_compound) w->pet_compound->UpdatePetRow(op, slot);
        if (w->exchange) w->exchange->UpdatePetRow(op, slot);
        if (op == kPetRemoved && w->sell) w->sell->RemovePetRow(slot);
    };
    hooks.toggle_fusion = [this, slots] {
        GameWindows* w = slots();
        if (!w) return;
        if (!w->pet_compound) w->pet_compound = std::make_unique<MenuPetCompound>(nullptr, 0, 0, 0, 0);
        MenuPetCompound& fusion = *w->pet_compound;
        if (!fusion.IsShown()) PlaceBeside(fusion);
        fusion.Show(!fusion.IsShown());
    };
    hooks.show_pet_quality = [slots](const PetRecord* p) {
        GameWindows* w = slots();
        if (!w || !p) return;
        if (!w->pet_quality) w->pet_quality = std::make_unique<MenuPetQuality>(nullptr, 0, 0, 0, 0);
        w->pet_quality->TakeRecord(const_cast<PetRecord*>(p));
        w->pet_quality->Show(!w->pet_quality->IsShown());
    };
    hooks.show_pet_bag = [this, slots](int slot) {
        GameWindows* w = slots();
        if (!w || slot < 0 || slot >= own_count) return;
        if (!w->item_wnd) w->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
        w->item_wnd->ShowPetBag(pets[size_t(slot)].name.c_str());
    };
    hooks.pet_skills_changed = [slots] {
        if (GameWindows* w = slots(); w && w->pet_cmd) w->pet_cmd->LoadSkillSlots();
    };
    hooks.pet_command_value = [slots](int v) {
        if (GameWindows* w = slots(); w && w->pet_cmd) w->pet_cmd->auto_cast_on = uint8_t(v);
    };
}

MenuPerson::~MenuPerson() {
    g_petBook = nullptr;
    if (release_box) RemoveFromWindowStack(release_box.get());
    for (MenuButton* b : active_buttons)
        if (g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

void MenuPerson::MakeButtons() {
    auto make = [this](std::unique_ptr<MenuButton>& slot, const char* image, int bx, int by, int caption,
                       std::function<void()> fn) {
        slot = std::make_unique<MenuButton>(this, bx, by, 0, 0, caption ? GetTextLine(caption) : nullptr);
        slot->LoadImage(image);
        slot->on_click = std::move(fn);
    };
    make(help, "menu/share/help.tca", 24, 15, 0, [this] {
        if (hooks.open_help)
            hooks.open_help();
        else
            ShowHelpTopic("help\\0017.dat", DisplayText("人物属性"));
    });
    help->SetTip(GetTextLine(1484));
    make(close, "menu/share/close.tca", 293, 15, 0, [this] { Show(false); });
    close->SetTip(GetTextLine(42));
    make(gourd, "menu/person/gourdbtn.tca", 202, 98, 0, [this] { ToggleGourd(); });
    gourd->SetTip(GetTextLine(1457));
    for (int k = 0; k < 5; ++k) {
        make(plus[size_t(k)], kAdd, 274, kTalentRowY[k], 0, [this, k] { OnGiftPlus(k); });
        make(minus[size_t(k)], kSub, 289, kTalentRowY[k], 0, [this, k] { OnGiftMinus(k); });
        make(pet_plus[size_t(k)], kAdd, 274, kTalentRowY[k] - 1, 0, [this, k] { OnPetGiftPlus(k); });
        make(pet_minus[size_t(k)], kSub, 289, kTalentRowY[k] - 1, 0, [this, k] { OnPetGiftMinus(k); });
    }
    make(confirm, kShareButton, 178, 444, 1, [this] { OnGiftConfirm(); });
    make(cancel, kShareButton, 252, 444, 380, [this] { OnGiftCancel(); });
    make(turn_left, kLeft, 96, 101, 0, [this] { figure->cur_dir = (figure->cur_dir + 1) % 8; });
    make(turn_right, kRight, 119, 101, 0, [this] { figure->cur_dir = (figure->cur_dir + 7) % 8; });
    make(upgrade, kShareButton2, 230, 515, 357, [this] { OnGiftUpgrade(); });
    // The title list it opens is connected with the organisation pages.
    make(titles, "menu/person/showtitle.tca", 296, 73, 0, nullptr);
    make(pet_turn_left, kLeft, 155, 80, 0, [this] {
        if (selected_pet >= 0) pet_figure->cur_dir = (pet_figure->cur_dir + 1) % 8;
    });
    make(pet_turn_right, kRight, 173, 80, 0, [this] {
        if (selected_pet >= 0) pet_figure->cur_dir = (pet_figure->cur_dir + 7) % 8;
    });
    make(pet_confirm, kShareButton, 178, 444, 1, [this] { OnPetGiftConfirm(); });
    make(pet_cancel, kShareButton, 252, 444, 380, [this] { LoadPetPoints(); });
    make(pet_bag, kShareButton, 178, 468, 355, [this] { OnPetMenu(1); });
    make(pet_quality, kShareButton, 250, 468, 365, [this] { OnPetMenu(2); });
    make(summon, kShareButton, 178, 493, 356, [this] { OnPetSummon(); });
    make(recall, kShareButton, 178, 493, 361, [this] { OnPetRecall(); });
    make(fusion, kShareButton, 250, 493, 353, [this] {
        if (hooks.toggle_fusion) hooks.toggle_fusion();
    });
    make(rename, kShareButton, 23, 254, 352, [this] { OnPetRename(); });
}

void MenuPerson::Send(const char* fmt, ...) {
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    // A line that does not fit is not sent cut short.
    if (n <= 0 || size_t(n) >= sizeof line) return;
    if (hooks.send_line)
        hooks.send_line(line);
    else
        SendLine(line, n);
}

void MenuPerson::ConfirmLine(const char* line, const char* text) {
    if (hooks.confirm_line) return hooks.confirm_line(line, text);
    if (!release_box) {
        release_box = std::make_unique<MenuMessageWnd>(this, 0, 0, 0, 0);
        release_box->send_line = [this](const char* l) { Send("%s", l ? l : ""); };
        release_box->on_show = [](MenuWindow* window) { UpdateWindowStack(window); };
    }
    release_box->SetReplyLine(line);
    release_box->SetText(text);
    release_box->Show(true);
}

void MenuPerson::MaskBanned(char* text) {
    if (hooks.mask_banned) return hooks.mask_banned(text);
    if (g_game && g_game->ban_str_filter) g_game->ban_str_filter->Mask(text);
}

void MenuPerson::ToggleGourd() {
    if (hooks.toggle_gourd) return hooks.toggle_gourd();
    if (!g_game || !g_game->windows) return;
    auto& slot = g_game->windows->gourd;
    if (!slot) slot = std::make_unique<MenuGourd>(nullptr, 0, 0, 0, 0);
    if (slot->IsShown()) {
        slot->Show(false);
        return;
    }
    slot->Show(true);
    Send("hulu 0\r\n");
}

void MenuPerson::SetPage(int n, SheetPage p) {
    if (n < 0 || n >= kPageCount) return;
    pages[size_t(n)] = std::move(p);
    if (n == page) BuildPageButtons(page);
}

int MenuPerson::Open(int) {
    SetShownFlag(false);
    SetPos(800 - w, (600 - h) / 2 - 12);
    // Also while the sheet is being made, before its slot holds it.
    LoadGiftPoints();
    RefreshGiftButtons();
    TakeHeroLook();
    for (Person* p : {pet_figure.get(), exchange_figure.get()}) {
        p->Reset();
        p->cloth = 99;
        p->action = 1;
        p->iFlag = 2;
        p->figure_mode = 1;  // a window's figure, standing
    }
    figure->cur_dir = pet_figure->cur_dir = exchange_figure->cur_dir = 0;
    ClearPets();
    for (SheetPage& p : pages)
        if (p.reset) p.reset();
    SelectPage(0);
    for (auto& b : minus) SetButton(b.get(), false);
    return 1;
}

void MenuPerson::Show(bool flag) {
    SetShownFlag(flag);
    redraw = 1;
    LoadGiftPoints();
    RefreshGiftButtons();
    OnShownChanged();
    if (pet_menu) pet_menu->open = 0;
    if (!flag) {
        const int32_t now = int32_t(timeGetTime() / 1000);
        pet_stamps.fill(now);
    }
    if (flag) {
        ShowPersonWindowHint();
        // Worn items and looks change while the sheet is hidden.
        TakeHeroLook();
    }
    if (rename_box && rename_box->focused) ClearEditFocus();
    if (org) {
        org->ForgetAsked();
        if (!flag) org->CloseTitles();
    }
}

// The player figure dresses as the hero; it keeps the direction it was turned to.
void MenuPerson::TakeHeroLook() {
    Person& f = *figure;
    if (!g_hero || g_hero->cloth == 0) return;
    f.cloth = g_hero->cloth;
    f.hair = g_hero->hair;
    f.face = g_hero->face;
    f.weapon = g_hero->weapon;
    f.weaponlevel = g_hero->weaponlevel;
    f.extra_part = g_hero->extra_part;
    f.extra_part2 = g_hero->extra_part2;
    f.body_model = g_hero->body_model;
    f.hair_model = g_hero->hair_model;
    f.weapon_image = g_hero->weapon_image;
    std::copy(std::begin(g_hero->tint), std::end(g_hero->tint), std::begin(f.tint));
    f.action = 1;
    f.iFlag = 1;
    f.figure_mode = 1;
    f.LoadImages();
}

void MenuPerson::SelectPage(int n) {
    if (n < 0 || n >= kPageCount) return;
    page = n;
    if (n == 2) Send("org status\r\n");
    if (pages[size_t(n)].selected) pages[size_t(n)].selected();
    BuildPageButtons(n);
}

void MenuPerson::BuildPageButtons(int n) {
    active_buttons.clear();
    active_buttons.push_back(help.get());
    active_buttons.push_back(close.get());
    if (n == 0) {
        for (int k : {0, 2, 4, 1, 3}) active_buttons.push_back(plus[size_t(k)].get());
        for (auto& b : minus) active_buttons.push_back(b.get());
        for (MenuButton* b : {confirm.get(), cancel.get(), turn_left.get(), turn_right.get(), upgrade.get()})
            active_buttons.push_back(b);
        if (g_roleAttr && g_roleAttr->text_entry_count > 0) active_buttons.push_back(titles.get());
    } else if (n == 1) {
        const PetRecord* pet = SelectedPet();
        if (pet) {
            for (MenuButton* b : {pet_confirm.get(), pet_cancel.get(), pet_bag.get(), pet_quality.get(),
                                  pet->shown ? recall.get() : summon.get(), fusion.get(), pet_turn_left.get(),
                                  pet_turn_right.get(), rename.get()})
                active_buttons.push_back(b);
            for (auto& b : pet_plus) active_buttons.push_back(b.get());
            for (auto& b : pet_minus) active_buttons.push_back(b.get());
        }
    }
    if (pages[size_t(n)].buttons) pages[size_t(n)].buttons(active_buttons);
    if (active_buttons.size() > size_t(kMaxActiveButtons)) active_buttons.resize(size_t(kMaxActiveButtons));
    redraw = 1;
}

MenuButton* MenuPerson::ButtonAt(int px, int py) const {
    for (MenuButton* b : active_buttons)
        if (b->HitTest(px, py)) return b;
    return nullptr;
}

void MenuPerson::SetButton(MenuButton* b, bool on) {
    if (!b) return;
    b->state = on ? 1 : 0;
    b->geom.dirty = 1;
}

// --- input ---

int MenuPerson::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = LParamX(lParam) - x, py = LParamY(lParam) - y;
    // A press on the rename box keeps its keyboard (it only moves the caret).
    const ControlGeom* box = rename_box ? &rename_box->geometry : nullptr;
    const bool onBox =
        box && page == 1 && px >= box->x && px <= box->x + box->w && py >= box->y && py <= box->y + box->h;
    if (rename_box && rename_box->focused && !onBox) ClearEditFocus();
    if (py >= 35 && py <= 62 && px >= 25 && px <= 202) {
        SelectPage(px <= 82 ? 0 : px <= 141 ? 1 : 2);
        return 1;
    }
    if (TitleListTakesPress(px, py)) return 1;
    if (page == 0) {
        const int r = MainPageLeftDown(px, py);
        if (r >= 0) return r;
    } else if (page == 1) {
        if (PetPageLeftDown(px, py, wParam, lParam)) return 1;
    }
    if (pages[size_t(page)].left_down && pages[size_t(page)].left_down(px, py)) return 1;
    if (MenuButton* b = ButtonAt(px, py)) {
        b->Press(wParam, lParam);  // the click sound, then the handler
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

int MenuPerson::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    const int px = LParamX(lParam) - x, py = LParamY(lParam) - y;
    if (MenuButton* b = ButtonAt(px, py)) b->OnLButtonUp(wParam, lParam);
    if (page == 1 && pet_list) pet_list->OnLButtonUp(wParam, lParam);
    if (pages[size_t(page)].left_up) pages[size_t(page)].left_up(px, py);
    return 1;
}

int MenuPerson::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = LParamX(lParam) - x, py = LParamY(lParam) - y;
    if (ButtonAt(px, py)) return 1;
    if (page == 1 && selected_pet >= 0 && rename_box) {
        const ControlGeom& g = rename_box->geometry;
        if (px >= g.x && px <= g.x + g.w && py >= g.y && py <= g.y + g.h) return 1;
    }
    if (page == 0 && CellAt(px, py)) return MainPageRightDown(px, py);
    if (page == 1 && pet_list && pet_list->RightClickAt(wParam, lParam)) return 1;
    if (pages[size_t(page)].right_down && pages[size_t(page)].right_down(px, py)) return 1;
    Show(false);
    return 1;
}

void MenuPerson::OnPointerLeave() {
    if (hovered_slot == 0) return;
    hovered_slot = 0;
    redraw = 1;
}

int MenuPerson::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int px = LParamX(lParam) - x, py = LParamY(lParam) - y;
    DescPopup* popup = g_game ? g_game->desc_popup.get() : nullptr;
    if (popup) popup->Clear(wParam, lParam);
    OnPointerLeave();  // the pointer left the cell it was on, unless it lies on one again below
    if (page == 0) MainPageMove(px, py);
    if (page == 1) {
        if (pet_list) pet_list->OnMouseMove(wParam, lParam);
        if (pet_menu && pet_menu->open) pet_menu->OnMouseMove(wParam, lParam);
    }
    if (pages[size_t(page)].mouse_move) pages[size_t(page)].mouse_move(px, py);
    if (MenuButton* b = ButtonAt(px, py)) {
        b->Hover(wParam, lParam, popup);
    } else if (GameCursor* c = Cursor(); c && !Kept(c->CursorMode())) {
        c->LeaveMode();
    }
    return 1;
}

int MenuPerson::OnKeyDown(int, LPARAM) { return 1; }

// --- page 0 ---

int MenuPerson::MainPageLeftDown(int px, int py) {
    GameCursor* cursor = Cursor();
    ItemBag* bag = Bag();
    if (gourd->HitTest(px, py)) {
        gourd->Press(0, 0);
        return 1;
    }
    const bool carrying = cursor && cursor->CursorMode() == kCarryMode;
    if (const Cell* c = CellAt(px, py); c && !carrying) {
        if (!bag || !bag->HasItem(c->slot) || c->slot == kCooledSlot) return 0;
        bag->picked_slot = c->slot;
        if (cursor) CarryItem(*cursor, *bag, c->slot);
        return 0;
    }
    if (carrying && py >= 44 && bag) {
        const int slot = bag->picked_slot;
        const int kind = bag->GetKind(slot);
        const uint32_t now = timeGetTime();
        // No attribute record carries an item-use block, so only the pace and the
        // item itself can refuse.
        if (equip_sent && int32_t(now - last_equip_time) < int32_t(kEquipThrottleMs)) return 1;
        if (!bag->HasItem(slot) || kind == 3 || kind == 24 || kind == 25) return 1;
        // An item carried out of a pet's bag is for the pet, not for the player.
        if (const MenuItemWnd* items = g_game ? g_game->windows->item_wnd.get() : nullptr;
            items && items->pet_bag && SelectedPet())
            return 1;
        // A box is for the box window while it waits for one.
        if (MenuArk::TakesBoxItem(bag->GetName(slot))) return 1;
        cursor->SetMode(0);
        last_equip_time = now;
        equip_sent = true;
        Send("use %x#\r\n", unsigned(bag->GetId(slot)));
        return 1;
    }
    return -1;
}

int MenuPerson::MainPageRightDown(int px, int py) {
    const Cell* c = CellAt(px, py);
    ItemBag* bag = Bag();
    if (!c || !bag || !bag->HasItem(c->slot)) return 0;
    if (c->slot == kCooledSlot)
        Send("use %x#\r\n", unsigned(bag->GetId(c->slot)));
    else
        Send("remove %d\r\n", c->slot - 95);
    return 0;
}

void MenuPerson::MainPageMove(int px, int py) {
    DescPopup* popup = g_game ? g_game->desc_popup.get() : nullptr;
    if (gourd->HitTest(px, py)) gourd->Hover(0, 0, popup);
    if (const Cell* c = CellAt(px, py)) {
        hovered_slot = c->slot;
        ItemBag* bag = Bag();
        GameCursor* cursor = Cursor();
        if (popup) popup->SetAnchor(y + c->y, y + c->y + kCellSize, x + c->x + kCellSize / 2, 1);
        if (bag && bag->HasItem(c->slot)) {
            char* desc = bag->desc[c->slot];
            const uint32_t now = timeGetTime();
            const bool stale = desc[0] == 'X' && int32_t(now / 1000) - std::atoi(desc + 1) >= 11;
            if (desc[0] == 0 || stale) {
                Send("desc %d\r\n", c->slot - 95);
                std::snprintf(desc, ItemBag::kDescSize, "X%d", int(now / 1000));
            } else if (popup && desc[0] != 'X') {
                std::snprintf(popup->text, sizeof popup->text, "%s", desc);
            }
            if (cursor && !Kept(cursor->CursorMode()) && cursor->CursorMode() != 31 && cursor->CursorMode() != 43)
                cursor->SetMode(43);
        } else {
            if (popup) std::snprintf(popup->text, sizeof popup->text, "%s", GetTextLine(c->tip));
            if (cursor && (cursor->CursorMode() == 31 || cursor->CursorMode() == 43)) cursor->SetMode(44);
        }
        return;
    }
    for (int k = 0; k < 5; ++k) {
        const int ty = k == 0 ? 280 : k == 1 ? 305 : k == 2 ? 332 : k == 3 ? 360 : 389;
        if (px >= 185 && px <= 245 && py >= ty && py <= ty + 13 && popup) {
            std::snprintf(popup->text, sizeof popup->text, "%s", GetTextLine(1458 + k));
            return;
        }
    }
}

void MenuPerson::PlaceBeside(MenuWindow& other) const {
    int px = other.x;
    if (x - other.w >= 0)
        px = x - other.w;
    else if (x + w + other.w <= kScreenW)
        px = x + w;
    const int py = std::clamp(other.y, 0, std::max(0, kScreenH - other.h));
    other.SetPos(px, py);
}

// --- drawing ---

void MenuPerson::Draw(WCanvas* canvas) {
    if (!canvas) return;
    if (reselect) {
        reselect = 0;
        SelectPage(page);
    }
    {
        // What the window reads besides the shown state, as the window's own key
        // (MenuWindow::DrawKept) signs it, and the page.
        uint64_t key = KeptDraw::Mix(uint64_t(uint32_t(x)) | uint64_t(uint32_t(y)) << 32, shown_version);
        key = KeptDraw::Mix(key, uint64_t(uint32_t(w)) | uint64_t(uint32_t(h)) << 32);
        key = KeptDraw::Mix(key, uint64_t(uint32_t(redraw)) | uint64_t(uint32_t(page)) << 32);
        const KeptDraw kept(canvas, &page_memo, key, page_memo, KeepsDraws());
        if (!kept.Skip()) {
            DrawTitleList(canvas);
            // The pet row's menu is drawn by the game screen, in front of every window.
            for (MenuButton* b : active_buttons) b->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
            if (font) {
                DrawText(canvas, font, x + 33, y + 49, GetTextLine(331), 0x000000, 0);
                DrawText(canvas, font, x + 96, y + 49, GetTextLine(332), 0x000000, 0);
                DrawText(canvas, font, x + 154, y + 49, GetTextLine(228), 0x000000, 0);
                if (g_roleAttr) {
                    DrawShadowedText(canvas, font, x + 180, y + 16, g_roleAttr->name, 0xFFFFFF, 0x000000, kDropShadow,
                                     1);
                    char level[64];
                    std::snprintf(level, sizeof level, "%d %s", g_roleAttr->level, GetTextLine(55));
                    DrawShadowedText(canvas, font, x + 77, y + 16, level, 0xFFFFFF, 0x000000, kDropShadow, 1);
                }
            }
            if (pages[size_t(page)].draw) pages[size_t(page)].draw(canvas);
        }
    }
    // The hero's figure moves by itself (its drawing advances it).
    if (page == 0 && font && g_roleAttr) figure->DrawAt(canvas, x + 173, y + 206);
    TcbImage* bg = pages[size_t(page)].background ? pages[size_t(page)].background : back.get();
    if (bg && bg->HasPicture()) {
        canvas->SetPos(x, y);
        canvas->Draw(bg->sprite, 0);
    }
    redraw = 0;
}

void MenuPerson::DrawMainPage(WCanvas* canvas) {
    if (!font || !g_roleAttr) return;
    const RoleAttr& r = *g_roleAttr;
    char buf[128];
    auto text = [&](int tx, int ty, const char* s, uint32_t colour = 0x000000) {
        DrawText(canvas, font, x + tx, y + ty, s, colour, 0);
    };
    auto right = [&](int edge, int ty, const char* s) { text(edge - 3 * int(std::strlen(s)), ty, s); };
    text(220, 48, "PK:");
    std::snprintf(buf, sizeof buf, "%d", r.pk_value);
    text(240, 48, buf);
    for (int k = 0; k < 5; ++k) {
        text(184, kTalentRowY[k], GetTextLine(139 + k));
        const int32_t v = g_giftPoints.talent[size_t(k)];
        std::snprintf(buf, sizeof buf, "%d", v);
        text(240, kTalentRowY[k], buf, v != *RoleTalent(*g_roleAttr, k) ? 0x00FF00 : 0x000000);
    }
    std::snprintf(buf, sizeof buf, "%s:", GetTextLine(144));
    text(185, 420, buf);
    std::snprintf(buf, sizeof buf, "%d", g_giftPoints.free_points);
    text(268, 420, buf);
    text(30, 286, GetTextLine(130));
    std::snprintf(buf, sizeof buf, "% 5d /% 5d", r.hp, r.max_hp);
    text(100, 286, buf);
    // A role with a vigour maximum shows vigour in the second row, as its mana bar does.
    const bool alt = g_game && g_game->mp_bar_shows_vigour;
    text(30, 308, GetTextLine(alt ? 347 : 131));
    std::snprintf(buf, sizeof buf, "% 5d /% 5d", alt ? r.vigour : r.mp, alt ? r.max_vigour : r.max_mp);
    text(100, 308, buf);
    const int32_t ranges[4][2] = {{r.attack_min, r.attack_max},
                                  {r.defence_min, r.defence_max},
                                  {r.magic_attack_min, r.magic_attack_max},
                                  {r.magic_defence_min, r.magic_defence_max}};
    for (int i = 0; i < 4; ++i) {
        text(30, 330 + 22 * i, GetTextLine(132 + i));
        std::snprintf(buf, sizeof buf, "% 5d -% 5d", ranges[i][0], ranges[i][1]);
        text(100, 330 + 22 * i, buf);
    }
    text(30, 418, GetTextLine(136));
    std::snprintf(buf, sizeof buf, "%d", r.dodge);
    right(130, 418, buf);
    text(30, 440, GetTextLine(137));
    std::snprintf(buf, sizeof buf, "%2.2f %%", r.rate_hundredths / 100.0);
    right(130, 440, buf);
    text(36, 472, GetTextLine(337));
    std::snprintf(buf, sizeof buf, "%d", r.potential);
    right(130, 472, buf);
    text(36, 497, GetTextLine(338));
    std::snprintf(buf, sizeof buf, "%d", r.cash);
    right(130, 497, buf);
    text(184, 472, GetTextLine(339));
    std::snprintf(buf, sizeof buf, "% 3d/% 3d", r.stamina, RoleAttr::kStaminaMax);
    text(240, 472, buf);
    text(184, 497, GetTextLine(340));
    std::snprintf(buf, sizeof buf, "%d", r.sheet_value);
    right(265, 497, buf);
    text(30, 520, GetTextLine(146));
    std::snprintf(buf, sizeof buf, "% 10d/% 10d", r.exp, r.next_level_exp);
    text(120, 520, buf);
    text(20, 72, GetTextLine(335));
    text(74, 72, r.alt_text);
    text(178, 72, GetTextLine(336));
    std::snprintf(buf, sizeof buf, "%.10s%s", r.name, std::strlen(r.name) > 10 ? ".." : "");
    text(235, 72, buf);
    gourd->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    ItemBag* bag = Bag();
    for (const Cell& c : kCells) {
        const int ix = x + c.x + 16, iy = y + c.y + 16;  // the icon's middle
        if (!bag || !bag->HasItem(c.slot)) {
            if (c.slot == hovered_slot && g_game) DrawCellHover(canvas, g_game->select_ring2, ix, iy);
            continue;
        }
        if (g_keyMods && g_keyMods->alt) {
            static constexpr uint32_t kQuality[] = {0xFFFFFF, 0x00FFFF, 0xFFFF00, 0xF076FC, 0x00FF00};
            const int q = bag->quality[c.slot];
            const uint32_t colour = q >= 1 && q <= 4 ? kQuality[q] : 0xFFFFFF;
            DrawText(canvas, font, x + c.x, y + c.y, bag->GetName(c.slot), colour, 40);
            DrawText(canvas, font, x + c.x + 1, y + c.y + 1, bag->GetName(c.slot), 0x000000, 40);
        }
        if (bag->GetCount(c.slot) > 1) {
            std::snprintf(buf, sizeof buf, "%d", bag->GetCount(c.slot));
            text(c.x + 2, c.y + 26, buf, 0xFFFFFF);
            text(c.x + 3, c.y + 27, buf);
        }
        if (c.slot == kCooledSlot && g_game && bag->HasCooldown(c.slot)) {
            TcaAnimation& wipe = g_game->freeze_anim;
            const hud_bars::ItemClock clock =
                hud_bars::ItemClockAt(timeGetTime(), bag->GetCooldownStart(c.slot),
                                      uint32_t(std::max(bag->GetCooldown(c.slot), 0)), wipe.count);
            DrawHudFrame(canvas, wipe, clock.frame, x + c.x, y + c.y);
        }
        if (TcbImage* icon = LoadItemIcon(bag->GetIconId(c.slot)); icon && icon->HasPicture()) {
            canvas->SetPos(ix, iy);
            canvas->Draw(icon->sprite, 0);
        }
        if (c.slot == hovered_slot && g_game) DrawCellHover(canvas, g_game->select_ring2, ix, iy);
    }
}
