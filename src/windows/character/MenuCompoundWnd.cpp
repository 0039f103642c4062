#include "windows/character/MenuCompoundWnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Audio.h"
#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"
#include "ui/TreeCtrl.h"
#include "ui/UiCursor.h"
#include "windows/GameWindows.h"
#include "windows/character/CraftCommon.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuMake.h"
#include "windows/character/MenuSkill.h"
#include "windows/social/MenuOrg.h"

namespace {

constexpr char kPack[] = "menu/compoundwnd.dat";
constexpr uint32_t kTextColour = 0x000000;
constexpr int kHomeX = 480;

using craft::Bag;
using craft::Line;
using craft::PointX;
using craft::PointY;

// Edges included.
bool InBox(int px, int py, int left, int top, int right, int bottom) {
    return px >= left && px <= right && py >= top && py <= bottom;
}

void Wrapped(WCanvas* canvas, int x, int y, const char* text, int width) {
    if (g_hudText.wrapped && text && text[0])
        DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, x, y, text, kTextColour, width, 0);
}

void Label(WCanvas* canvas, int x, int y, const char* text) {
    if (g_hudText.label && text && text[0]) DrawText(canvas, g_hudText.label, x, y, text, kTextColour, 0);
}

// The items of a material the bag holds allow have / need makes; a need of 0
// or less (a broken record) limits nothing.
int Limit(int have, int need) { return need > 0 ? have / need : MenuCompoundWnd::kNoLimit; }

template <class Node>
Node* ChildById(TreeCtrl& tree, TreeNode* parent, int id) {
    TreeNode* found = tree.FindChild(parent, [id](TreeNode& n) {
        auto* r = dynamic_cast<Node*>(&n);
        return r && r->record.id == id;
    });
    return static_cast<Node*>(found);
}

// A record's text field and its node's name from a received name.
template <class Node>
void Rename(Node& node, std::string_view text) {
    CopyField(node.record.name, sizeof node.record.name, text);
    GbkToDisplayInPlace(node.record.name);
    node.SetName(node.record.name);
}

}  // namespace

MenuCompoundWnd::MenuCompoundWnd(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    if (back.Load("menu/compoundwnd/back.tcb") == 0) {
        w = back.w;
        h = back.h;
    }
    auto button = [this](int bx, int by, const char* image, const char* caption, std::function<void()> click) {
        return craft::MakeButton(this, bx, by, image, caption, std::move(click));
    };
    help_button = button(16, 7, "menu/share/help.tca", nullptr, nullptr);
    close_button = button(200, 7, "menu/share/close.tca", nullptr, [this] { Show(!IsShown()); });
    make_button = button(174, 312, "menu/share/sharebutton.tca", Line(kMakeCaptionLine), [this] { Make(); });
    make_all_button = button(8, 312, "menu/share/share_button.tca", Line(kMakeAllCaptionLine), [this] { MakeAll(); });
    gender_button = button(209, 199, "menu/compoundwnd/down.tca", nullptr, [this] {
        gender = gender == 1 ? 2 : 1;
        redraw = 1;
    });
    less_button = button(74, 314, "menu/compoundwnd/left.tca", nullptr, [this] {
        if (--count < 0) count = max;
        redraw = 1;
    });
    more_button = button(157, 314, "menu/compoundwnd/right.tca", nullptr, [this] {
        if (++count > max) count = max;
        redraw = 1;
    });
    make_button->state = StateButton::kDisabled;
    make_all_button->state = StateButton::kDisabled;
    tree = std::make_unique<TreeCtrl>(this, 21, 31, 202, 106, "menu/share/scroll.tca");
    tree->LoadIcons("menu/share/addsub.tca");
    material_bar =
        std::make_unique<ScrollBar>(this, 213, 185, 10, 118, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    material_bar->SetChangeCallback([this](int line, int) {
        first_material = 2 * (line & 0xFFFF);
        redraw = 1;
    });
    products.Load();
    // Without a recipe the window still offers close and help; Open's
    // SelectRecipe(nullptr) changes nothing here and so builds no list.
    RebuildButtons();
    Open(0);
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuCompoundWnd::~MenuCompoundWnd() {
    for (MenuButton* b : {help_button.get(), close_button.get(), make_button.get(), make_all_button.get(),
                          gender_button.get(), less_button.get(), more_button.get()})
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

int MenuCompoundWnd::Open(int) {
    SetShownFlag(false);
    SetPos(kHomeX, (kScreenH - h) / 2);
    SelectRecipe(nullptr);
    craft = nullptr;
    first_material = max = count = 0;
    gender = -1;
    tree->Reset();  // the records go with their nodes
    return 1;
}

void MenuCompoundWnd::Show(bool flag) {
    GameWindow::Show(flag);
    if (flag) count = kStartCount;
}

// ---- choosing ----

void MenuCompoundWnd::SelectCraft(const char* name) {
    TreeNode* node = tree->FindByName(name);
    if (!node) return;
    tree->SetDisplayRoot(node);
    // A group or recipe of the same name is no craft.
    auto* c = dynamic_cast<CraftNode*>(node);
    craft = c ? &c->record : nullptr;
    SelectRecipe(nullptr);
}

void MenuCompoundWnd::SetCraftIndex(const char* name) {
    craft_index = -1;
    if (!name) return;
    for (int i = 0; i < kCrafts; ++i)
        if (std::strcmp(kCraftNames[i], name) == 0) {
            craft_index = i;
            return;
        }
}

void MenuCompoundWnd::ReselectCraft() {
    if (craft_index >= 0 && craft_index < kCrafts) SelectCraft(kCraftNames[craft_index]);
}

void MenuCompoundWnd::SelectRecipe(RecipeRecord* r) {
    if (r == recipe) return;
    recipe = r;
    RebuildButtons();
    first_material = 0;
    if (r) {
        if (r->gender_flag) gender = 1;
        // One line for each first row of two the boxes can show: six
        // materials fill them, so the list never scrolls into blank boxes.
        const int rows = (r->material_count + 1) / 2;
        material_bar->SetLineCount(rows - kShownMaterials / 2 + 1);
    } else {
        gender = -1;
        material_bar->SetLineCount(0);
    }
    material_bar->SetLine(0);
    redraw = 1;
}

void MenuCompoundWnd::RebuildButtons() {
    active_count = 0;
    auto add = [this](MenuButton* b) {
        if (active_count < kMaxButtons) active[active_count++] = b;
    };
    add(close_button.get());
    add(help_button.get());
    if (recipe) {
        add(make_all_button.get());
        add(make_button.get());
        add(less_button.get());
        add(more_button.get());
        if (recipe->gender_flag) add(gender_button.get());
    }
    for (int i = active_count; i < kMaxButtons; ++i) active[i] = nullptr;
}

// ---- making ----

void MenuCompoundWnd::Send(const char* text) { craft::Send(send_line, text); }

void MenuCompoundWnd::Make() {
    if (!recipe) return;
    char line[64];
    if (recipe->aux_id != 0) {
        if (!g_game || !g_game->windows) return;
        auto& slot = g_game->windows->make;
        if (!slot) slot = std::make_unique<MenuMake>(nullptr, 0, 0, 0, 0);
        MenuMake& make = *slot;
        make.Reset();
        for (int i = 0; i < recipe->material_count && i < RecipeRecord::kMaterials; ++i) {
            if (make.row_count >= MenuMake::kRows) break;
            const ProductEntry* e = products.Find(recipe->material_id[i]);
            if (!e) continue;
            const int row = make.row_count;
            make.rows[row].id = recipe->material_id[i];
            make.SetRowName(row, e->name);
            make.SetRowNeed(row, recipe->material_need[i]);
            make.SetRowPicture(row, e->picture);
            make.SetRowDesc(row, e->desc);
            ++make.row_count;
        }
        make.recipe_id = recipe->id;
        make.aux_id = recipe->aux_id;
        make.gender_flag = recipe->gender_flag;
        if (const ProductEntry* p = products.Find(recipe->product_id)) make.SetProductName(p->name);
        make.Show(true);
    } else if (count > 0) {
        std::snprintf(line, sizeof line, "pf4 %d %d\r\n", recipe->id, count);
        Send(line);
    } else if (g_game && g_game->notice_banner) {
        g_game->notice_banner->Show(Line(kNothingToMakeLine));
    }
}

void MenuCompoundWnd::MakeAll() {
    if (!recipe) return;
    char line[64];
    std::snprintf(line, sizeof line, "pf4 %d %d\r\n", recipe->id, max);
    Send(line);
}

int MenuCompoundWnd::CountMakeable() const {
    int limit = kNoLimit;
    if (!recipe) return limit;
    const ItemBag* bag = Bag();
    for (int i = 0; i < recipe->material_count && i < RecipeRecord::kMaterials; ++i) {
        const ProductEntry* e = products.Find(recipe->material_id[i]);
        if (!e) continue;
        const int have = bag ? bag->CountByIcon(e->picture) : 0;
        const int n = Limit(have, recipe->material_need[i]);
        if (n < limit) limit = n;
    }
    return limit;
}

void MenuCompoundWnd::SetMakeButtonsEnabled(bool makeOn, bool makeAllOn) {
    for (auto [b, on] : {std::pair{make_button.get(), makeOn}, std::pair{make_all_button.get(), makeAllOn}}) {
        if (!on) {
            if (b->state != StateButton::kDisabled) b->geom.dirty = 1;
            b->state = StateButton::kDisabled;
        } else if (b->state == StateButton::kDisabled) {
            b->state = StateButton::kNormal;
            b->geom.dirty = 1;
        }
    }
}

// ---- drawing ----

void MenuCompoundWnd::Draw(WCanvas* canvas) {
    if (!canvas) return;
    material_bar->Render(canvas, 0, 255);
    tree->Render(canvas, 0, 255);
    if (recipe) {
        if (const ProductEntry* p = products.Find(recipe->product_id)) {
            Wrapped(canvas, x + 63, y + 149, p->name, w - 63 - 8);
            craft::DrawItemIcon(canvas, p->picture, x + 31, y + 167);
        }
        if (const ProductEntry* a = products.Find(recipe->aux_id))
            Wrapped(canvas, x + 96, y + 168, a->name, w - 96 - 8);
        max = CountMakeable();
        for (int i = 0; i < recipe->material_count && i < RecipeRecord::kMaterials; ++i) {
            const ProductEntry* e = products.Find(recipe->material_id[i]);
            if (!e || i < first_material || i >= first_material + kShownMaterials) continue;
            const int d = i - first_material, c = d % 2, r = d / 2;
            craft::DrawItemIcon(canvas, e->picture, x + 31 + 100 * c, y + 213 + 38 * r);
            Wrapped(canvas, x + 54 + 100 * c, y + 202 + 37 * r, e->name, 58);
            char need[16];
            std::snprintf(need, sizeof need, "%d", recipe->material_need[i]);
            Label(canvas, x + 54 + 100 * c, y + 214 + 37 * r, need);
        }
        if (count > max) count = max;
        char number[16];
        std::snprintf(number, sizeof number, "%d", count);
        Label(canvas, x + 120, y + 315, number);
        SetMakeButtonsEnabled(max >= 1, max >= 1 && recipe->aux_id == 0);
    }
    if (gender == 1 || gender == 2) Label(canvas, x + 166, y + 194, GbkToDisplay(gender == 1 ? "Boy" : "Girl"));
    for (int i = 0; i < active_count; ++i) active[i]->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    if (back.HasPicture()) {
        canvas->SetPos(x, y);
        canvas->Draw(back.sprite, 0);
    }
    redraw = 0;
}

// ---- input ----

MenuButton* MenuCompoundWnd::ButtonAt(LPARAM lParam) const {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    for (int i = 0; i < active_count; ++i)
        if (active[i]->HitTest(px, py)) return active[i];
    return nullptr;
}

int MenuCompoundWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (material_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (tree->OnLButtonDown(wParam, lParam)) {
        TreeNode* node = tree->GetSelected();
        auto* r = node && node->depth == 3 ? dynamic_cast<RecipeNode*>(node) : nullptr;
        SelectRecipe(r ? &r->record : nullptr);
        count = kStartCount;
        return 1;
    }
    if (MenuButton* b = ButtonAt(lParam))
        b->Press(wParam, lParam);  // the click sound, then the button's press
    else
        g_dragWindow = this;
    return 1;
}

int MenuCompoundWnd::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    material_bar->OnLButtonUp(wParam, lParam);
    tree->OnLButtonUp(wParam, lParam);
    if (MenuButton* b = ButtonAt(lParam)) b->OnLButtonUp(wParam, lParam);
    return 1;
}

void MenuCompoundWnd::RequestDesc(int productId, uint32_t gapMs) {
    if (!desc_requests.Due(gapMs)) return;
    char line[48];
    std::snprintf(line, sizeof line, "desc product %d\r\n", productId);
    Send(line);
}

void MenuCompoundWnd::ShowDesc(const char* text, int top, int bottom, int centreX) {
    craft::ShowDesc(text, y + top, y + bottom, x + centreX);
}

int MenuCompoundWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (material_bar->OnMouseMove(wParam, lParam)) return 1;
    if (tree->OnMouseMove(wParam, lParam)) return 1;
    if (g_game && g_game->cursor && !IsBusyCursorMode(g_game->cursor->CursorMode())) g_game->cursor->LeaveMode();
    if (MenuButton* b = ButtonAt(lParam)) {
        b->Hover(wParam, lParam);
        return 1;
    }
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (recipe && InBox(px, py, 14, 150, 48, 184)) {
        if (const ProductEntry* p = products.Find(recipe->product_id)) {
            if (!p->desc[0])
                RequestDesc(p->id, kProductDescMs);
            else
                ShowDesc(p->desc, 184, 184, 48);
        }
        return 1;
    }
    for (int k = 0; recipe && k < kShownMaterials; ++k) {
        const int c = k % 2, r = k / 2;
        if (!InBox(px, py, 14 + 100 * c, 196 + 38 * r, 48 + 100 * c, 230 + 34 * r)) continue;
        const int i = first_material + k;
        if (i >= recipe->material_count || i >= RecipeRecord::kMaterials) break;
        if (const ProductEntry* e = products.Find(recipe->material_id[i])) {
            if (!e->desc[0])
                RequestDesc(e->id, kMaterialDescMs);
            else
                ShowDesc(e->desc, 230 + 34 * r, 230 + 34 * r, 48 + 100 * c);
        }
        return 1;
    }
    tree->OnMouseMove(wParam, lParam);
    return 1;
}

int MenuCompoundWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

int MenuCompoundWnd::OnKeyDown(int, LPARAM) { return 1; }

// ---- the compound record ----

CraftNode* MenuCompoundWnd::FindCraft(int id) const { return ChildById<CraftNode>(*tree, nullptr, id); }

CraftGroupNode* MenuCompoundWnd::FindGroup(CraftNode* c, int id) const {
    return c ? ChildById<CraftGroupNode>(*tree, c, id) : nullptr;
}

RecipeNode* MenuCompoundWnd::FindRecipe(CraftGroupNode* group, int id) const {
    return group ? ChildById<RecipeNode>(*tree, group, id) : nullptr;
}

void MenuCompoundWnd::ForgetInside(TreeNode* node) {
    node->Walk([this](TreeNode& n) {
        if (auto* r = dynamic_cast<RecipeNode*>(&n); r && &r->record == recipe) SelectRecipe(nullptr);
        if (auto* c = dynamic_cast<CraftNode*>(&n); c && &c->record == craft) craft = nullptr;
        return true;
    });
}

void MenuCompoundWnd::RemoveSubtree(TreeNode* node) {
    if (!node) return;
    ForgetInside(node);
    tree->RemoveNode(node);
}

void MenuCompoundWnd::OnProductMessage(RecordView rec) {
    switch (rec.U8(2)) {
        case 0: ApplyRemove(rec); break;
        case 1: ApplyCraft(rec); break;
        case 2: ApplyCraftDesc(rec); break;
        case 3: ApplyRecipeInfo(rec); break;
        case 4: ApplyGroup(rec); break;
        case 5: ApplyGroupDesc(rec); break;
        case 6: ApplyRecipe(rec, false); break;
        case 7:
            if (RecipeNode* r = ApplyRecipe(rec, true)) {
                r->record.extra_a = rec.I16(11);
                r->record.extra_b = rec.I16(13);
            }
            break;
        case 8: ApplyRecipeContent(rec); break;
        case 11: products.SetDesc(rec.U16(3), rec.Text(5)); break;
        default: break;  // 9 and 10 belong to the make and decompose windows
    }
    redraw = 1;
}

void MenuCompoundWnd::ApplyRemove(RecordView rec) {
    CraftNode* c = FindCraft(rec.U16(3));
    if (!c) return;
    const int length = rec.U8(0);
    if (length == 5) {
        const int id = c->record.id;
        RemoveSubtree(c);
        if (g_game && g_game->windows && g_game->windows->skill) g_game->windows->skill->RemoveAssistantGroup(id);
    } else {
        CraftGroupNode* g = FindGroup(c, rec.U16(5));
        if (length == 7)
            RemoveSubtree(g);
        else
            RemoveSubtree(FindRecipe(g, rec.I32(7)));
    }
    ReselectCraft();
}

void MenuCompoundWnd::ApplyCraft(RecordView rec) {
    const int id = rec.U16(3), level = rec.U16(5), value = rec.I32(7);
    const std::string_view name = rec.Text(11);
    CraftNode* c = FindCraft(id);
    if (!c) {
        auto node = std::make_unique<CraftNode>("");
        node->record.id = id;
        c = static_cast<CraftNode*>(tree->AddNode(nullptr, std::move(node)));
    }
    c->record.level = level;
    c->record.value = value;
    CopyField(c->record.name, sizeof c->record.name, name);
    if (g_game && g_game->windows) {
        auto& skill = g_game->windows->skill;
        if (!skill) skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
        skill->SetAssistantGroup(id, c->record.name, nullptr, level, value, 1);
        if (MenuLearn* learn = g_game->windows->learn.get()) learn->SetOfferLevel(id, level);
    }
    GbkToDisplayInPlace(c->record.name);
    c->SetName(c->record.name);
    tree->Relayout();
}

void MenuCompoundWnd::ApplyCraftDesc(RecordView rec) {
    const int id = rec.U16(3);
    const std::string text(rec.Text(5));
    if (CraftNode* c = FindCraft(id)) {
        CopyField(c->record.desc, sizeof c->record.desc, text);
        GbkToDisplayInPlace(c->record.desc);
    }
    if (!g_game || !g_game->windows) return;
    if (MenuSkill* skill = g_game->windows->skill.get())
        skill->SetAssistantGroup(id, nullptr, text.c_str(), -1, -1, -1);
    if (MenuOrg* org = g_game->windows->org.get()) org->SetSkillDesc(id, text.c_str());
}

void MenuCompoundWnd::ApplyRecipeInfo(RecordView rec) {
    RecipeNode* r = FindRecipe(FindGroup(FindCraft(rec.U16(3)), rec.U16(5)), rec.U16(7));
    if (!r) return;
    r->record.info_a = rec.I8(9);
    r->record.info_b = rec.U16(10);
    r->record.info_c = rec.U16(12);
    CopyField(r->record.name, sizeof r->record.name, rec.Text(14));
}

void MenuCompoundWnd::ApplyGroup(RecordView rec) {
    CraftNode* c = FindCraft(rec.U16(3));
    if (!c) return;
    const int id = rec.U16(5);
    CraftGroupNode* g = FindGroup(c, id);
    if (!g) {
        auto node = std::make_unique<CraftGroupNode>("");
        node->record.id = id;
        g = static_cast<CraftGroupNode*>(tree->AddNode(c, std::move(node)));
    }
    Rename(*g, rec.Text(7));
    tree->Relayout();
}

void MenuCompoundWnd::ApplyGroupDesc(RecordView rec) {
    CraftGroupNode* g = FindGroup(FindCraft(rec.U16(3)), rec.U16(5));
    if (!g) return;
    CopyField(g->record.desc, sizeof g->record.desc, rec.Text(7));
    GbkToDisplayInPlace(g->record.desc);
}

RecipeNode* MenuCompoundWnd::ApplyRecipe(RecordView rec, bool createOnly) {
    CraftGroupNode* g = FindGroup(FindCraft(rec.U16(3)), rec.U16(5));
    if (!g) return nullptr;
    const int id = rec.I32(7);
    RecipeNode* r = FindRecipe(g, id);
    if (r && createOnly) return r;
    if (!r) {
        auto node = std::make_unique<RecipeNode>("");
        node->record.id = id;
        r = static_cast<RecipeNode*>(tree->AddNode(g, std::move(node)));
    }
    if (!createOnly) Rename(*r, rec.Text(11));
    tree->Relayout();
    return r;
}

void MenuCompoundWnd::ApplyRecipeContent(RecordView rec) {
    RecipeNode* node = FindRecipe(FindGroup(FindCraft(rec.U16(3)), rec.U16(5)), rec.I32(7));
    if (!node) return;
    RecipeRecord& r = node->record;
    r.product_id = rec.U16(11);
    r.gender_flag = rec.I8(13);
    r.flag_b = rec.I8(14);
    r.aux_id = rec.U16(15);
    // The length byte may claim more pairs than the record holds or the
    // recipe keeps: only pairs inside both count.
    int n = (int(rec.U8(0)) - 17) / 4;
    const int body = int(rec.Size()) - 1;  // without the closing 0
    const int held = body > 17 ? (body - 17) / 4 : 0;
    if (n > held) n = held;
    if (n > RecipeRecord::kMaterials) n = RecipeRecord::kMaterials;
    if (n < 0) n = 0;
    for (int i = 0; i < RecipeRecord::kMaterials; ++i) {
        r.material_id[i] = i < n ? rec.U16(17 + 4 * i) : 0;
        r.material_need[i] = i < n ? rec.U16(19 + 4 * i) : 0;
    }
    r.material_count = n;
}
