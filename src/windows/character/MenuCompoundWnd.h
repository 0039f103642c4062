// MenuCompoundWnd: the crafting window. A tree of the player's crafts (depth 1),
// their groups (depth 2) and recipes (depth 3), filled by the server's compound
// records (type 96); the chosen recipe's product and materials with the number
// of times the bag allows it; "pf4 <recipe> <count>" makes it. Recipes that need
// an auxiliary item go through the make window instead.
//
// Each tree node carries its record (CraftNode, CraftGroupNode, RecipeNode), so
// a record lives exactly as long as its node. `recipe` and `craft` never point
// into a removed subtree: removals drop them first.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"
#include "ui/TreeNode.h"
#include "windows/character/CraftCommon.h"
#include "windows/character/ProductTable.h"

class MenuButton;
class ScrollBar;
class TreeCtrl;
class WCanvas;

struct CraftRecord {
    int32_t id = 0;
    int32_t level = 0;
    int32_t value = 0;
    char name[128] = {};
    char desc[512] = {};
};

struct CraftGroupRecord {
    int32_t id = 0;
    char name[128] = {};
    char desc[512] = {};
};

struct RecipeRecord {
    static constexpr int kMaterials = 6;
    int32_t id = 0;
    int32_t info_a = 0, info_b = 0, info_c = 0;
    char name[128] = {};
    char desc[512] = {};
    int32_t extra_a = 0, extra_b = 0;
    int32_t product_id = 0;
    int32_t gender_flag = 0;
    int32_t flag_b = 0;
    int32_t aux_id = 0;
    int32_t material_id[kMaterials] = {};
    int32_t material_need[kMaterials] = {};
    int32_t material_count = 0;
};

template <class Record>
struct RecordNode : TreeNode {
    using TreeNode::TreeNode;
    Record record;
};
using CraftNode = RecordNode<CraftRecord>;
using CraftGroupNode = RecordNode<CraftGroupRecord>;
using RecipeNode = RecordNode<RecipeRecord>;

class MenuCompoundWnd : public GameWindow {
public:
    static constexpr int kCrafts = 8;
    static constexpr const char* kCraftNames[kCrafts] = {"裁缝", "机关", "酒食", "采冶",
                                                         "炼丹", "石刻", "铁匠", "药师"};
    static constexpr int kStartCount = 999999;
    static constexpr int kNoLimit = 9999999;
    static constexpr int kMaxButtons = 7;
    static constexpr int kShownMaterials = 6;
    static constexpr uint32_t kProductDescMs = 2000, kMaterialDescMs = 1000;
    static constexpr int kMakeCaptionLine = 71, kMakeAllCaptionLine = 72, kNothingToMakeLine = 1400;

    MenuCompoundWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuCompoundWnd() override;

    // One compound record (short form, or a long one moved by 3).
    void OnProductMessage(RecordView record);

    // The skill window's assistant page opens a craft: SelectCraft, SetCraftIndex, Show(true).
    void SelectCraft(const char* name);
    void SetCraftIndex(const char* name);
    void ReselectCraft();
    void SelectRecipe(RecipeRecord* r);

    void Make();
    void MakeAll();

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    // The number of times the bag's items allow the chosen recipe (kNoLimit
    // without a recipe or without materials that limit it).
    int CountMakeable() const;

    // Lookups by record id.
    CraftNode* FindCraft(int id) const;
    CraftGroupNode* FindGroup(CraftNode* craft, int id) const;
    RecipeNode* FindRecipe(CraftGroupNode* group, int id) const;

    ProductTable products;
    std::unique_ptr<TreeCtrl> tree;
    std::unique_ptr<ScrollBar> material_bar;
    std::unique_ptr<MenuButton> help_button, close_button, make_button, make_all_button, gender_button, less_button,
        more_button;
    MenuButton* active[kMaxButtons] = {};
    int active_count = 0;
    TcbImage back;

    RecipeRecord* recipe = nullptr;
    CraftRecord* craft = nullptr;
    int first_material = 0;
    int count = 0;
    int max = 0;
    int gender = -1;
    int craft_index = -1;
    craft::DescThrottle desc_requests;  // product and material descriptions share it

    // Where lines go (unset: SendLine).
    craft::SendHook send_line;

private:
    void RebuildButtons();
    void SetMakeButtonsEnabled(bool makeOn, bool makeAllOn);
    MenuButton* ButtonAt(LPARAM lParam) const;
    void Send(const char* text);
    // A description request, throttled by `gapMs` since the last one.
    void RequestDesc(int productId, uint32_t gapMs);
    void ShowDesc(const char* text, int top, int bottom, int centreX);
    void RemoveSubtree(TreeNode* node);
    // Drops `recipe` and `craft` when they lie in `node`'s subtree.
    void ForgetInside(TreeNode* node);
    void ApplyRemove(RecordView rec);
    void ApplyCraft(RecordView rec);
    void ApplyCraftDesc(RecordView rec);
    void ApplyRecipeInfo(RecordView rec);
    void ApplyGroup(RecordView rec);
    void ApplyGroupDesc(RecordView rec);
    RecipeNode* ApplyRecipe(RecordView rec, bool createOnly);
    void ApplyRecipeContent(RecordView rec);
};
