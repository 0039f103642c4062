// MenuPetCmd: the pet command bar near the bottom of the game screen. It picks
// the companions to command (one selector each and an "all" selector), sends
// them attack, follow, wait and stance lines, and casts or auto-casts up to
// three skills of the companion that is the character sheet's own pet.
//
// The companion list, the selection and each companion's mode and state live in
// RoleAttr (they outlive the bar); the skills are the sheet's pet records
// (PetBook). The bar is shown exactly while the player has companions.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

class UiButton;
class UiImageButton;
class UiImageButtonBase;
class UiSharedImageButton;
class WCanvas;
struct PetRecord;
struct PetSkill;

class MenuPetCmd : public GameWindow {
public:
    static constexpr int kControls = 14;
    static constexpr int kCommandControls = 9;  // attack .. pasmode
    static constexpr int kSelectorFirst = 9;    // all, then companions 1..4
    static constexpr int kSlots = 3;
    static constexpr int kCompanions = 4;
    static constexpr int kAllCompanions = 99;  // companion selection: every companion
    static constexpr int kBarWidth = 224;
    static constexpr int kSelectorBand = 20;  // the selectors sit above the body
    static constexpr int kSkillAreaX = 75;    // the skill slots, 25 pixels each
    static constexpr int kSlotStep = 25;
    static constexpr int kHomeX = 500, kHomeY = 494;
    // Control indexes in the control list.
    enum Control { kAttack, kFollow, kWait, kSkill1, kSkill2, kSkill3, kAttMode, kDefMode, kPasMode, kAll, kPet1 };

    MenuPetCmd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPetCmd() override;

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Hidden at the home place (lower without the shortcut bar's bottom row or
    // with the main bar collapsed), skills reloaded. Returns 1.
    int Open(int arg) override;
    // The whole bar with the selector band above it, edges included.
    bool HitTest(int px, int py) override;
    // The bar's body without the selector band.
    bool HitBody(int px, int py) const;
    // The game's right release while the bar is the front window.
    int OnRButtonUp(WPARAM wParam, LPARAM lParam);

    // After every companion-list record: shown while there are companions, the
    // selector follows the selection, skills reloaded.
    void SyncWithPets();
    // Fills the three skill slots from the active pet's usable skills.
    void LoadSkillSlots();
    // Starts and ends the slots' cooldowns (once a frame).
    void TickCooldowns();
    // Moves the bar by dy (it follows the main bar's slide); returns the new y.
    int ShiftY(int dy);

    // The companion commands (buttons, Ctrl+1..3).
    void OnPetCmdAttack();
    void OnPetCmdFollow();
    void OnPetCmdWait();
    void OnPetCmdFollowAlt();
    void OnPetCmdWaitAlt();
    void OnPetCmdModeAttack();
    void OnPetCmdModeDefend();
    void OnPetCmdModePassive();
    // Selector i: 0..3 a companion, kAllCompanions all.
    void OnPetCmdSelect(int companion);

    // The skill shown in slot s of the active pet, or null.
    PetSkill* SlotSkill(int s) const;
    // The description the tooltip shows for the hovered skill (null: none yet).
    const char* HoverDescription() const;
    // The game's tooltip asks for the hovered skill while this window is its subject.
    bool DescribeSlot(int slot, DescPopup::Description& out) override;
    // The slot under the point (clamped to 0..2); the point must lie in the skill area.
    int SlotAt(int px) const;
    bool InSkillArea(int px, int py) const;
    // The number of seconds the countdown of slot s shows now; 0 when none.
    int CountdownSeconds(int s) const;
    // The controls input goes to, in routing order: the command controls, the
    // selected selector, the other shown selectors.
    int RouteOrder(UiButton* (&order)[kControls]) const;

    std::unique_ptr<UiImageButton> attmode, defmode, pasmode, attack, follow, wait;
    std::unique_ptr<UiSharedImageButton> skill_buttons[kSlots];
    TcbImage slot_icons[kSlots];
    std::unique_ptr<UiImageButton> selectors[kCompanions];
    std::unique_ptr<UiImageButton> all_selector;
    int selector_count = 0;
    UiImageButtonBase* controls[kControls] = {};
    UiImageButtonBase* selected_selector = nullptr;
    TcaAnimation blank;
    int auto_cast_slot = 0;       // slot + 3 of the auto-cast skill; 0 none
    int32_t auto_cast_skill = 0;  // its id, which the slot follows as the pet's skills change; 0 none
    uint8_t slot_filled[kSlots] = {};
    int slot_skill[kSlots] = {-1, -1, -1};  // index of the active pet's skill in slot s; -1 empty
    PetSkill* hover_skill = nullptr;        // the skill whose description the tooltip shows
    TcbImage back0, back1;
    TcbImage* back = nullptr;
    TcaAnimation marker;
    int positions[2][kControls][2] = {};  // [vertical][control] = window-relative x, y
    int frame_counter = 0;
    uint8_t auto_cast_on = 0;  // the server's auto-cast state
    int vertical = 0;

private:
    // Runs `send` for each commanded companion entry (none, the selected one, or all).
    template <class Fn>
    void ForCommanded(Fn&& send);
    void ApplyLayout(int verticalLayout);
    void SetSelectedSelector();
    void CastSlot(int s);
    void DrawMarkerAt(WCanvas* canvas, int sx, int sy, int frame);
};
