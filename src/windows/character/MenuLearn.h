// MenuLearn: the skill-learning window. A teacher (record 115) offers up to 40
// skill groups with the player's level and the teacher's highest level; the
// window shows the chosen group's text, its skills and the costs of the next
// level, and sends one of the two "learn" lines.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/WObject.h"
#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/DescSubject.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class EditBox;
class MenuButton;
class ScrollBar;
class TextBox;

// A cost line under a skill offer: `lead`, then the amount with its unit and,
// when it costs money at all, ", " and the money with its unit
// (" 20 Exp, 35 Money"; " 20 Exp" when the money is 0).
std::string LearnCostText(const char* lead, long amount, const char* unit, long money, const char* money_unit);

class MenuLearn : public GameWindow {
public:
    static constexpr int kOffers = 40;
    static constexpr int kSkillRows = 64;
    static constexpr int kRowSkills = 14;
    static constexpr int kNameSize = 200;
    static constexpr int kDescSize = 1100;
    static constexpr int kSkillNameSize = 20;
    static constexpr int kSkillDescSize = 256;
    static constexpr int kVisibleRows = 7;

    // One offered group; id 0 marks a free offer.
    struct LearnOffer {
        int32_t id = 0;
        int32_t level = 0;      // the player's level in the group
        int32_t max_level = 0;  // the highest level this teacher teaches
        char name[kNameSize] = {};
        char group_desc[kDescSize] = {};  // record 53's text (kept, not drawn)
        char desc[kDescSize] = {};        // record 54's text; empty = not asked yet
    };
    // One skill of an offered group (row i belongs to offer i).
    struct LearnSkillEntry {
        int32_t id = 0;
        int32_t icon = 0;  // 1-based index into the skill icon cache
        char name[kSkillNameSize] = {};
        int32_t level = 0;
        char desc[kSkillDescSize] = {};  // empty = never asked; "X<seconds>" = asked then
    };

    MenuLearn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuLearn() override;

    // --- records (short-form shapes) ---
    // 80: a skill of an offered group (only while a teacher's offers are open).
    void OnSkillMessage(RecordView record);
    // 115 with bytes 2 and 3 zero, from its byte 4: teacher id, amount, second number.
    void OpenForTeacher(RecordView payload);
    // 115 otherwise, from its byte 2: group id, level, highest level, name.
    void SetOffer(RecordView payload);
    // 83 and group removals: the shown level of the offered group.
    void SetOfferLevel(int group_id, int level);
    // 53: the group text; an empty one also forgets the group's skill texts.
    void SetGroupDesc(int group_id, std::string_view text);
    // 54: the offer's own text.
    void SetOfferDesc(int group_id, std::string_view text);
    // 55: the text of every offered skill with that id.
    void SetSkillDesc(int skill_id, std::string_view text);
    // The offer holding `group_id` up to the first free one, or -1.
    int OfferOf(int group_id) const;

    // --- window ---
    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnHover(int x, int y) override;
    // Hidden, placed, every offer and skill emptied. Returns 0.
    int Open(int arg) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // The two learn buttons: "learn <teacher># !! <group>" and "... ! <group>".
    void Learn(bool all);
    // The skill cell under the window point (16 + 34 col, 329 + 34 row, six
    // columns, a 1-pixel gutter), -1 none.
    static int CellAt(int dx, int dy);
    // The scroll bar's move: one row up, or twelve down when that offer exists.
    void OnScroll();

    LearnOffer offers[kOffers];
    LearnSkillEntry skills[kSkillRows][kRowSkills];
    uint32_t teacher_id = 0;
    bool teacher = false;  // a teacher's offers are open
    int32_t second_number = 0;
    int selected = -1;
    int first = 0;

    std::unique_ptr<MenuButton> learn_all_button, learn_one_button, close_button, help_button;
    std::unique_ptr<EditBox> amount_box;
    std::unique_ptr<ScrollBar> scroll_bar, level_bar;
    // The chosen offer's description in its own area above the cost lines,
    // scrolled by its bar when it is longer.
    std::unique_ptr<TextBox> desc_box;
    std::unique_ptr<ScrollBar> desc_bar;
    TcbImage back;
    TcbImage row_image;
    WBitmap selection_bar;

private:
    void UpdateScrollRange();
    MenuButton* ButtonAt(int dx, int dy) const;
    void PointPopupAtCell(int cell);
    // The chosen offer's description shows (its bar takes presses).
    bool DescShown() const;
    // Puts the chosen offer's description into its area (when it changed);
    // whether there is one.
    bool RefreshDesc();

    std::string desc_shown_;  // the text desc_box holds
};
