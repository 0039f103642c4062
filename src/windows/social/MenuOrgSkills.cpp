// The organisation window's skill page: the organisation's skills with their
// levels and research progress, research and abandon for the leading ranks,
// and learning a skill for potential points or experience.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/GameFormula.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "platform/Clock.h"
#include "scene/HudCommon.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"
#include "ui/TextRenderer.h"
#include "ui/WordWrap.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/WindowParts.h"
#include "windows/social/MenuOrg.h"

using namespace orgwin;

namespace {

constexpr int32_t kFixedSkillIds[MenuOrg::kFixedSkills] = {104, 109, 401, 404, 405, 111, 121, 131, 141, 151,
                                                           161, 202, 402, 403, 620, 630, 640, 660, 650};
constexpr int kFirstSkillNameLine = 1982;
constexpr int kAskAgainSeconds = 10;
constexpr int kMaxSkillLevel = 150;

int32_t NowSeconds() { return int32_t(timeGetTime() / 1000); }

// The information block under the list (window-relative): the text's rows
// above the level line, the lines below it one row apart, and the learn
// buttons' column, which the cost lines stop short of.
constexpr int kInfoX = 20, kDescY = 185, kDescWidth = 190, kLevelY = 235, kInfoRow = 15, kButtonsX = 164;
constexpr int kDescRows = (kLevelY - kDescY) / kWrappedTextGap - 1;
constexpr int kBesideButtons = kButtonsX - kInfoX - 4;

// The description wrapped at its width on the rows above the level line; what
// does not fit there is left out rather than drawn over the lines below.
void DrawDescription(WCanvas* canvas, int x, int y, const char* text) {
    WFont* font = g_hudText.wrapped;
    if (!canvas || !font || !text) return;
    const std::string_view all(text);
    const auto measure = [font](std::string_view t, size_t at, int* width) -> size_t {
        const size_t n = std::max<size_t>(size_t(Utf8StepOf(uint8_t(t[at]))), 1);
        const std::string one(t.substr(at, n));
        *width = TextRenderer::MeasureText(font, one.c_str());
        return std::min(n, t.size() - at);
    };
    const std::vector<WrapLine> rows = WrapWords(all, kDescWidth - kWrappedTextGap, measure);
    for (size_t k = 0; k < rows.size() && k < size_t(kDescRows); ++k) {
        const std::string row(all.substr(rows[k].start, rows[k].end - rows[k].start));
        Text(canvas, x, y + kWrappedTextGap * int(k), row.c_str(), 0x000000);
    }
}

// One line of the block, stopped before the learn buttons' column.
void CostLine(WCanvas* canvas, int x, int y, const char* text, uint32_t rgb) {
    DrawClippedText(canvas, g_hudText.wrapped, x, y, text, rgb, kBesideButtons, false);
}

bool IsPlaceholder(const char* desc) { return desc[0] == 'X'; }

void SetEnabled(MenuButton* b, bool on) {
    const int want = on ? 1 : 0;
    if ((b->state != 0) == on) return;
    b->state = want;
    b->geom.dirty = 1;
}

}  // namespace

void MenuOrg::ResetSkills() {
    skills.fill(OrgSkillEntry{});
    for (int i = 0; i < kFixedSkills; ++i) {
        skills[size_t(i)].id = kFixedSkillIds[i];
        winparts::CopyText(GetTextLine(kFirstSkillNameLine + i), skills[size_t(i)].name);
    }
    research_id = 0;
    research_name[0] = 0;
    skill_first = 0;
    skill_selected = -1;
}

void MenuOrg::ApplySkillRecord(RecordView r) {
    switch (r.U8(0)) {
        case 30: {
            ApplyHeader(r, 10);
            char points[16];
            std::snprintf(points, sizeof points, "%d", int(r.I16(6)));
            skill_points->SetText(points);
            for (OrgSkillEntry& e : skills) {
                e.desc[0] = 0;
                e.level = 0;
                e.points = 0;
            }
            research_id = 0;
            research_name[0] = 0;
            FinishPage(kSkillsPage);
            break;
        }
        case 31: {
            const int32_t id = r.U16(1);
            if (id == 0) return;
            OrgSkillEntry* slot = nullptr;
            for (OrgSkillEntry& e : skills)
                if (e.id == id) {
                    slot = &e;
                    break;
                }
            if (!slot)
                for (OrgSkillEntry& e : skills)
                    if (e.id == 0) {
                        slot = &e;
                        break;
                    }
            if (!slot) return;
            slot->id = id;
            UpdateListScroll(3);
            slot->level = r.I16(3);
            slot->points = r.I32(5);
            ReadText(r, 9, 199, slot->name);
            break;
        }
        case 32:
            research_id = r.I16(1);
            ReadText(r, 3, 199, research_name);
            break;
        case 33:
            research_id = 0;
            research_name[0] = 0;
            break;
        default: break;
    }
}

void MenuOrg::SetSkillDesc(int skillId, const char* text) {
    for (OrgSkillEntry& e : skills) {
        if (e.id == 0) return;
        if (e.id == skillId) {
            winparts::CopyText(text ? text : "", e.desc);
            redraw = 1;
            return;
        }
    }
}

const OrgSkillEntry* MenuOrg::SelectedSkill() const {
    if (skill_selected < 0 || skill_selected >= kSkills || skills[size_t(skill_selected)].id == 0) return nullptr;
    return &skills[size_t(skill_selected)];
}

int MenuOrg::OwnSkillLevel(const char* name) {
    const MenuSkill* skill = g_game && g_game->windows ? g_game->windows->skill.get() : nullptr;
    if (!skill || !name || !*name) return -1;
    for (const auto& g : skill->sect.groups)
        if (std::strcmp(g.name, name) == 0) return g.level;
    return -1;
}

void MenuOrg::AskSkillDesc(OrgSkillEntry& e) {
    const int32_t now = NowSeconds();
    if (e.desc[0] && (!IsPlaceholder(e.desc) || now - std::atoi(e.desc + 1) <= kAskAgainSeconds)) return;
    Send("desc skl %d%c%c", e.id, 13, 10);
    std::snprintf(e.desc, sizeof e.desc, "X%d", now);
}

void MenuOrg::OnLearn(bool withExperience) {
    const OrgSkillEntry* e = SelectedSkill();
    if (!e) return;
    Send(withExperience ? "learn %x# !! %d%c%c" : "learn %x# ! %d%c%c", manager_id, e->id, 13, 10);
    ClearEditFocus();
}

void MenuOrg::OnResearch(int value) {
    const OrgSkillEntry* e = SelectedSkill();
    if (!e) return;
    Send("talk %x# research.%d.%d%c%c", manager_id, e->id, value, 13, 10);
}

void MenuOrg::OnAbandon() {
    const OrgSkillEntry* e = SelectedSkill();
    if (!e) return;
    char line[96], text[300];
    std::snprintf(line, sizeof line, "talk %x# abandon.%d%c%c", manager_id, e->id, 13, 10);
    std::snprintf(text, sizeof text, DisplayText("你确定要放弃 %s 技能吗？"), e->name);
    Confirm(line, text);
}

int MenuOrg::SkillsLeftDown(int rx, int ry, WPARAM wParam, LPARAM lParam) {
    const ControlGeom& g = skill_points->geometry;
    if (rx >= g.x && rx <= g.x + g.w && ry >= g.y && ry <= g.y + g.h) {
        ClearEditFocus();
        SetEditFocus(skill_points.get(), 0);
        skill_points->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (rx < 18 || rx > 196 || ry < 68 || ry > 172) return -1;
    const int row = RowAt(ry, 68, skill_first, kSkills, kSkillRows);
    if (row >= 0 && skills[size_t(row)].id > 0) skill_selected = row;
    if (skill_selected >= 0 && skill_selected < kSkills && skills[size_t(skill_selected)].id > 0)
        AskSkillDesc(skills[size_t(skill_selected)]);
    redraw = 1;
    return -1;  // the panel rule decides
}

int MenuOrg::SkillsRightDown(int rx, int ry, LPARAM lParam) {
    if (rx < 18 || rx > 196 || ry < 68 || ry > 172) return -1;
    const int row = RowAt(ry, 68, skill_first, kSkills, kSkillRows);
    if (row < 0 || skills[size_t(row)].id == 0) return 0;
    skill_selected = row;
    if (own_rank >= 8) {
        research_menu->Clear();
        for (int v = 1; v <= 3; ++v) research_menu->AddItem(GetTextLine(2006 + v), v, [this](int n) { OnResearch(n); });
        research_menu->AddItem(GetTextLine(2010), 0, [this](int n) { OnResearch(n); });
        research_menu->AddItem(GetTextLine(2011));
        skill_menu->Clear();
        skill_menu->AddItem(GetTextLine(2004), true);
        skill_menu->AddItem(GetTextLine(1624), 1, [this](int) { OnAbandon(); });
        skill_menu->AddItem(GetTextLine(42));
        skill_menu->ShowAt(winparts::PointX(lParam), winparts::PointY(lParam));
    }
    redraw = 1;
    return 1;
}

void MenuOrg::DrawSkillsPage(WCanvas* canvas) {
    skill_bar->Draw(canvas);
    for (int k = 0; k < kSkillRows; ++k) {
        const int i = skill_first + k;
        if (i < 0 || i >= kSkills || skills[size_t(i)].id == 0) break;
        const OrgSkillEntry& e = skills[size_t(i)];
        const int ry = y + 69 + kRowHeight * k;
        const bool sel = i == skill_selected;
        // The chosen row reads dark on its light bar.
        Text(canvas, x + 40, ry, e.name, sel ? 0x000000 : 0x29AA31);
        if (e.level >= 0) {
            char level[16];
            std::snprintf(level, sizeof level, "%3d", int(e.level));
            Text(canvas, x + 167, ry, level, sel ? 0x000000 : 0xFF0000);
        }
        if (e.level > 0 && e.points >= 0) {
            const int64_t span = int64_t(5) * (e.level + 1) * (e.level + 1);
            int64_t percent = (int64_t(100) * e.points + 100) / span;
            percent = std::clamp<int64_t>(percent, 1, 100);
            const bool researching = research_id != 0 && std::strcmp(e.name, research_name) == 0;
            ScrollBar& bar = researching ? *research_bar : *progress;
            bar.geom.x = 79;
            bar.geom.y = 69 + kRowHeight * k + 3;
            bar.SetThumbLength(int(118 * percent / 100));
            bar.pos_x = 0;
            bar.geom.dirty = 1;
            bar.Render(canvas, 0, 255);
        }
        winparts::DrawPicture(canvas, skill_icon, x + 207, ry);
        if (sel) Bar(canvas, x + 19, ry - 1, 248, 16, 0xEC48);
    }
    if (const OrgSkillEntry* e = SelectedSkill(); e && e->desc[0] && !IsPlaceholder(e->desc)) DrawSkillInfo(canvas, *e);
    skill_points->Draw(*canvas, x, y, 0);
}

void MenuOrg::DrawSkillInfo(WCanvas* canvas, const OrgSkillEntry& e) {
    DrawDescription(canvas, x + kInfoX, y + kDescY, e.desc);
    const int own = OwnSkillLevel(e.name);
    const bool found = own >= 0;
    const int level = found ? own : 0;
    const bool flagged = found && e.id >= 620 && e.id <= 670;
    const long pot = SkillPotentialCost(level), money = SkillMoneyCost(level);
    const long exp = found ? OrgSkillExpCost(level) : SkillExpCost(level);
    const int required = SkillLevelRequired(level, flagged);
    const int left = x + kInfoX;
    if (found && (level >= kMaxSkillLevel || level >= e.level)) {
        Text(canvas, left, y + kLevelY + kInfoRow, GetTextLine(2064), 0x000000, 200);
        SetEnabled(learn_potential.get(), false);
        SetEnabled(learn_experience.get(), false);
        return;
    }
    char buf[300];
    std::snprintf(buf, sizeof buf, "%s%s%d", e.name, GetTextLine(1908), level);
    Text(canvas, left, y + kLevelY, buf, 0x000000);
    Text(canvas, left, y + kLevelY + kInfoRow, GetTextLine(2067), 0x000000);
    const RoleAttr* role = g_roleAttr;
    const bool moneyShort = !role || role->cash < money;
    const bool expShort = !role || uint32_t(role->exp) < uint32_t(exp);
    const bool potShort = !role || uint32_t(role->potential) < uint32_t(pot);
    // Both costs of a line stand apart: the separator is the text table's
    // (the full-width comma of the built-in texts reads ", " in English).
    const char* comma = DisplayText("，");
    std::snprintf(buf, sizeof buf, " %ld%s%s%ld%s", exp, GetTextLine(2183), comma, money, GetTextLine(2187));
    CostLine(canvas, left, y + kLevelY + 2 * kInfoRow, buf, expShort || moneyShort ? 0xFF0000 : 0x000000);
    std::snprintf(buf, sizeof buf, " %ld%s%s%ld%s", pot, GetTextLine(2139), comma, money, GetTextLine(2187));
    CostLine(canvas, left, y + kLevelY + 3 * kInfoRow, buf, potShort || moneyShort ? 0xFF0000 : 0x000000);
    SetEnabled(learn_experience.get(), !(expShort || moneyShort));
    SetEnabled(learn_potential.get(), !(potShort || moneyShort));
    std::snprintf(buf, sizeof buf, " %d%s", required, GetTextLine(2196));
    CostLine(canvas, left, y + kLevelY + 4 * kInfoRow, buf, 0x000000);
}
