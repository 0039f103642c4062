// MenuPerson: the character sheet. Three pages chosen by tabs: 0 the role's
// attributes and worn equipment, 1 the own pets, 2 the organisation. It owns
// the 30 pet records (own, trade partner's, shop's) that the pet windows read,
// fed by the pet message (record 161).
//
// Pages: pages 0 and 1 are built here; the organisation page (and any other)
// plugs in through SetPage with a SheetPage of callbacks, kept in its own file
// (MenuPersonOrg.cpp hosts OrgPages as page 2).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/CellHover.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"
#include "windows/character/PetRecords.h"

class EditBox;
class ListCtrl;
class MenuButton;
class MenuMessageWnd;
class OrgPages;
class Person;
class PopupMenu;
class WCanvas;
class WFont;

// A talent allocation not yet confirmed: five talents and the free points.
struct GiftPoints {
    std::array<int32_t, 5> talent{};
    int32_t free_points = 0;
};
// The main role's and the selected pet's pending allocations (one each per run).
extern GiftPoints g_giftPoints;
extern GiftPoints g_petGiftPoints;

// Pending talents := the role's confirmed values; refreshes the sheet's buttons
// when the sheet exists.
void ResetGiftPoints();

// One page of the sheet. Every callback may be empty; (x, y) are relative to
// the window.
struct SheetPage {
    std::function<void()> selected;                          // the page was chosen (also again)
    std::function<void(std::vector<MenuButton*>&)> buttons;  // appends its buttons after help and close
    std::function<void(WCanvas*)> draw;                      // content, before the page background
    std::function<int(int x, int y)> left_down;              // non-zero: the press was taken
    std::function<void(int x, int y)> left_up;
    std::function<void(int x, int y)> mouse_move;
    std::function<int(int x, int y)> right_down;  // non-zero: the press was taken
    std::function<void()> reset;                  // the window's Open
    TcbImage* background = nullptr;               // drawn last; none = the main page's
};

class MenuPerson : public GameWindow, public CellHoverWindow {
public:
    static constexpr int kPageCount = 3;
    static constexpr int kMaxActiveButtons = 21;

    // Why the sheet tells the pet windows about an own-pet change.
    static constexpr int kPetAdded = 1;
    static constexpr int kPetRenamed = 9;
    static constexpr int kPetRemoved = 10;

    // What the sheet asks of windows it does not own; each may be left empty.
    struct Hooks {
        std::function<void(const char* line)> send_line;         // empty: SendLine
        std::function<void(int op, int slot)> pets_changed;      // fusion window and trade rows
        std::function<void(int slot)> show_pet_bag;              // item window shows that pet's bag
        std::function<void(const PetRecord*)> show_pet_quality;  // toggles the quality window
        std::function<void()> toggle_fusion;
        std::function<void()> pet_skills_changed;  // the pet command bar
        std::function<void(int value)> pet_command_value;
        std::function<void()> open_help;
        std::function<void()> toggle_gourd;
        std::function<void(char* text)> mask_banned;                           // overwrites banned words in place
        std::function<void(const char* line, const char* text)> confirm_line;  // sent once confirmed
    };

    MenuPerson(HINSTANCE instance, int x, int y, int w, int h);
    // Lends the pet table to the pet windows (g_petBook) and sets the hooks that
    // keep them in step; tests may replace the hooks afterwards.
    void ConnectPetWindows();
    ~MenuPerson() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    // The hero's page changes with the input and the records only (its
    // cooldown wipe reads the clock); the pets' figures move by themselves. The
    // hero's figure does too: the page but its figure is kept on its own.
    bool KeepsDraws() const override { return page == 0; }
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    void OnPointerLeave() override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    // Pages outside 0..2 are ignored.
    void SelectPage(int page);
    void BuildPageButtons(int page);
    void SetPage(int n, SheetPage page);
    int CurrentPage() const { return page; }
    const std::vector<MenuButton*>& ActiveButtons() const { return active_buttons; }

    // Pets.
    void OnPetMessage(RecordView record);
    void SelectPet(int index);
    void OnPetListEvent(int event, int row);
    void OnPetMenu(int value);
    bool GetSummonCountdown(int* minutes, int* seconds);
    const PetRecord* SelectedPet() const;
    int OwnPetCount() const { return own_count; }
    // The figure lent to the pet information panel, showing `record`'s model;
    // null when the sheet has none.
    Person* PreviewPet(const PetRecord& record);

    // Organisation records of kinds 'P' to the grave accent (byte 0 the kind).
    void OnOrgMessage(RecordView record);
    OrgPages* Org() const { return org.get(); }

    // Talent points.
    void RefreshGiftButtons();
    void LoadPetPoints();
    void OnGiftPlus(int row);
    void OnGiftMinus(int row);
    void OnGiftConfirm();
    void OnGiftCancel();
    void OnGiftUpgrade();
    void OnPetGiftPlus(int row);
    void OnPetGiftMinus(int row);
    void OnPetGiftConfirm();
    void OnPetSummon();
    void OnPetRecall();
    void OnPetRename();

    Hooks hooks;

    std::array<PetRecord, kPetSlotCount> pets;
    int own_count = 0;
    int partner_count = 0;
    int shop_count = 0;
    std::array<int32_t, 10> pet_stamps{};  // seconds, per own slot
    int selected_pet = -1;
    int active_pet = -1;  // the own pet that is out

    int reselect = 0;  // 1: the next Draw selects the current page again
    // Preview figures: the player (appearance of g_hero), the selected own pet
    // and the one lent to the pet information panel. Directions are their cur_dir.
    std::unique_ptr<Person> figure, pet_figure, exchange_figure;
    int hovered_slot = 0;  // worn slot under the mouse on page 0; 0 none
    uint32_t last_equip_time = 0;
    bool equip_sent = false;

    // Buttons by role.
    std::unique_ptr<MenuButton> help, close, gourd, confirm, cancel, turn_left, turn_right, upgrade, titles;
    std::array<std::unique_ptr<MenuButton>, 5> plus, minus, pet_plus, pet_minus;
    std::unique_ptr<MenuButton> pet_confirm, pet_cancel, pet_bag, pet_quality, summon, recall, fusion, rename;
    std::unique_ptr<MenuButton> pet_turn_left, pet_turn_right;

    std::unique_ptr<ListCtrl> pet_list;
    std::unique_ptr<EditBox> rename_box;
    std::unique_ptr<PopupMenu> pet_menu;
    std::unique_ptr<TcbImage> back, pet_back;
    std::unique_ptr<MenuMessageWnd> release_box;  // asks before a pet is set free

    // Page 2: the organisation pages, their sub-page buttons and backgrounds.
    std::unique_ptr<OrgPages> org;
    std::unique_ptr<MenuButton> befriend, invite, chat, accept, refuse, spare;
    std::array<std::unique_ptr<TcbImage>, 3> org_back;

    // The player figure dresses as the hero (again when the hero's look changes).
    void TakeHeroLook();

    // Places a window the sheet opens beside the sheet (left of it where it
    // fits, else right of it), so that neither covers the other's buttons.
    void PlaceBeside(MenuWindow& other) const;

private:
    KeptDrawMemo page_memo;  // the hero's page but its figure, kept while the figure moves
    void Send(const char* fmt, ...);
    void ConfirmLine(const char* line, const char* text);
    void MaskBanned(char* text);
    void ToggleGourd();
    MenuButton* ButtonAt(int px, int py) const;
    void MakeButtons();
    void ConnectOrgPages();
    // Page 0's open title list takes a press first; true when it took it.
    bool TitleListTakesPress(int px, int py);
    void DrawTitleList(WCanvas* canvas);
    void DrawMainPage(WCanvas* canvas);
    void DrawPetPage(WCanvas* canvas);
    int MainPageLeftDown(int px, int py);
    int MainPageRightDown(int px, int py);
    void MainPageMove(int px, int py);
    int PetPageLeftDown(int px, int py, WPARAM wParam, LPARAM lParam);
    void PetRefresh();
    void TakePetLook(const PetRecord& rec);
    void SetPlusButtons(bool on);
    void SetButton(MenuButton* b, bool on);
    int FindOwnPet(uint32_t id) const;
    void ClearPets();
    void PetRowColour(int slot);
    void LoadSkillIcon(PetRecord& rec, int i);
    void PetSkillChanged();
    void ApplyPartnerOrShop(int sub, uint32_t id, RecordView rec);
    void AddOwnPet(uint32_t id, RecordView rec);
    void RemoveOwnPet(int slot);
    void RemovePetSkill(PetRecord& rec, int32_t skillId);
    void AddPetSkill(PetRecord& rec, RecordView rec7);
    PetRecord* DescriptionTarget();

    int page = 0;
    std::array<SheetPage, kPageCount> pages{};
    std::vector<MenuButton*> active_buttons;
    WFont* font = nullptr;
    uint32_t page1_frames = 0;
    int countdown_second = -1;
    int countdown_same = 0;
};
