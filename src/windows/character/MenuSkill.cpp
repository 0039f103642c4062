#include "windows/character/MenuSkill.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/WApplication.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "ui/ScrollBar.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuLearn.h"

using namespace skills;

namespace {

constexpr uint16_t kRemovalForm = 0xFFFF;
constexpr uint8_t kCooldownStartForm = 0xFF;
constexpr int kSkillsPerGroupId = 10;  // a skill's group id is its id / 10

// Groups the learning window and other pages name by these flags.
constexpr int kFlagGroupA = 161;  // bit 0
constexpr int kFlagGroupB = 261;  // bit 1

// Arts that never show on the assistant page.
constexpr std::string_view kHiddenArts[] = {"奇门遁甲", "神游", "炼丹术"};

// Message 80 fields.
constexpr size_t kIdAt = 2, kLevelAt = 4, kTailAt = 5, kCooldownAt = 7, kNameAt = 9, kRemovedIdAt = 4;
// Message 83 / 85 fields.
constexpr size_t kGroupIdAt = 2, kGroupLevelAt = 4, kRemovedGroupAt = 4, kValueAt = 6, kGroupNameAt = 10;

// True when the record holds every byte before `end` (its terminating 0 comes
// at `end` or later).
bool Holds(RecordView rec, size_t end) { return rec.Size() > end; }

uint32_t Seconds(int32_t s) { return s > 0 ? uint32_t(s) * 1000u : 0u; }

void SendKey(int key, int32_t id) {
    char line[40];
    const int n = std::snprintf(line, sizeof line, "key %d %d\r\n", key, int(id));
    if (n > 0) SendLine(line, n);
}

// An item name goes out up to its first control byte: a name never carries a
// second line into the command.
void SendKey(int key, const char* name) {
    char line[32 + kKeyNameSize];
    size_t len = 0;
    while (len < kKeyNameSize && name[len] && uint8_t(name[len]) >= 0x20) ++len;
    const int n = std::snprintf(line, sizeof line, "key %d %.*s\r\n", key, int(len), name);
    if (n > 0) SendLine(line, std::min(n, int(sizeof line) - 1));
}

void SendKeyEmpty(int key) { SendKey(key, int32_t(0)); }

void EmptyLink(KeySlot& k) { k.type = k.id = k.pos = 0; }

void ClearSkills(SkillGroup& g) {
    for (SkillEntry& e : g.skills) e = SkillEntry{};
}

// Moves the group's content, its crafting mark included: the mark names the
// category, not the place it stands at.
void MoveGroup(SkillGroup& to, const SkillGroup& from) {
    to.id = from.id;
    std::memcpy(to.name, from.name, sizeof to.name);
    std::memcpy(to.desc, from.desc, sizeof to.desc);
    to.level = from.level;
    to.value = from.value;
    to.craft_flag = from.craft_flag;
    std::memcpy(to.skills, from.skills, sizeof to.skills);
}

bool IsHiddenArt(std::string_view name) {
    return std::find(std::begin(kHiddenArts), std::end(kHiddenArts), name) != std::end(kHiddenArts);
}

void SendContent(int key, const KeySlot& k) {
    if (k.HasItem())
        SendKey(key, k.item_name);
    else
        SendKey(key, k.id);
}

}  // namespace

int MenuSkill::Open(int arg) {
    for (KeySlot& k : key_slots) k = KeySlot{};
    for (SkillList* list : {&sect, &assistant}) {
        for (SkillGroup& g : list->groups) g = SkillGroup{};
        list->top = list->first = list->selected = 0;
    }
    for (SkillSet& s : sets) {
        std::memset(s.name, 0, sizeof s.name);
        std::memset(s.ids, 0, sizeof s.ids);
    }
    for (SkillEntry& a : actions) a = SkillEntry{};
    set_top = set_first = set_selected = 0;
    highlighted_cell = 0;
    CooldownsChanged();
    GameWindow::Open(arg);
    ResetWindow();
    return 0;
}

MenuLearn* MenuSkill::Learn() const { return g_game && g_game->windows ? g_game->windows->learn.get() : nullptr; }

// ---------------------------------------------------------------- use

void MenuSkill::UseSkill(int n) {
    if (n == 0) {
        FollowHoveredPerson();
        return;
    }
    if (n < 0 || n >= kActions) return;
    const SkillEntry& a = actions[n];
    if (a.id <= 0) return;
    char line[64];
    int len = 0;
    auto target = []() -> Person* {
        Person* t = IsTargetValid() ? g_targetPerson : nullptr;
        return t && !t->if_die ? t : nullptr;
    };
    switch (a.level) {
        case 11: len = std::snprintf(line, sizeof line, "pf2 %d\r\n", int(a.id)); break;
        case 13:
        case 19:
            if (Person* t = target()) {
                if (t->is_player)
                    len = std::snprintf(line, sizeof line, "pf2 %d %d\r\n", int(a.id), int(t->real_id));
                else
                    len = std::snprintf(line, sizeof line, "pf2 %d %x#\r\n", int(a.id), unsigned(t->id));
            } else if (a.level == 19) {
                len = std::snprintf(line, sizeof line, "pf2 %d\r\n", int(a.id));
            } else if (g_game && g_game->cursor) {
                std::snprintf(line, sizeof line, "pf %d", int(a.id));
                g_game->cursor->SetMode(2, line);
            }
            break;
        case 14: {
            // The cell under the pointer as the key or click that uses the
            // skill found it, not where the arrow was drawn a frame before.
            if (!g_hero) return;
            int px = 0, py = 0;
            WGetCursorPos(px, py);
            const int cx = (g_hero->x * 48 + px - 406) / 48;
            const int cy = (g_hero->y * 32 - py + 318) / 32;
            len = std::snprintf(line, sizeof line, "pf2 %d %d %d\r\n", int(a.id), cx, cy);
            break;
        }
        default: break;
    }
    if (len > 0) SendLine(line, len);
}

// ---------------------------------------------------------------- message 80

void MenuSkill::OnSkillMessage(RecordView rec) {
    const uint16_t id = rec.U16(kIdAt);
    if (id == kRemovalForm) {
        if (!Holds(rec, kRemovedIdAt + 2)) return;
        const int removed = rec.U16(kRemovedIdAt);
        if (removed == 0) return;
        if (removed < kFirstSkillId) {
            for (int i = 0; i < kActions; ++i)
                if (actions[i].id == removed) {
                    actions[i] = SkillEntry{};
                    // The entry stays free for the next action: the keys that
                    // named this one go, not on to whatever comes there.
                    for (KeySlot& k : key_slots)
                        if (!k.HasItem() && k.id == removed) EmptyLink(k);
                    if (g_game) g_game->shortcut_bar.ForgetAction(i);
                    break;
                }
            return;
        }
        if (!RemoveSkillFrom(sect, removed, 0)) RemoveSkillFrom(assistant, removed, 1);
        return;
    }
    // The fixed fields must all be there; the name may be empty.
    if (id == 0 || !Holds(rec, kNameAt)) return;

    if (id < kFirstSkillId) {
        SkillEntry* e = nullptr;
        for (SkillEntry& a : actions)
            if (a.id == id) {
                e = &a;
                break;
            }
        if (!e)
            for (SkillEntry& a : actions)
                if (a.id == 0) {
                    e = &a;
                    break;
                }
        if (!e) return;
        e->id = id;
        e->icon = IconFor(id);
        e->level = rec.I8(kLevelAt);
        e->cd_tail = rec.I16(kTailAt);
        CopyDisplayText(rec.Text(kNameAt), e->name);
        return;
    }

    const int group_id = id / kSkillsPerGroupId;
    for (int g = 0; g < kGroups; ++g) {
        if (sect.groups[g].id == group_id && ApplySkill(sect, false, g, rec)) return;
        if (assistant.groups[g].id == group_id && ApplySkill(assistant, true, g, rec)) return;
    }
}

bool MenuSkill::ApplySkill(SkillList& list, bool assistant_list, int g, RecordView rec) {
    SkillGroup& group = list.groups[g];
    const int id = rec.U16(kIdAt);
    const uint8_t form = rec.U8(kLevelAt);
    const int32_t tail = rec.I16(kTailAt);
    const int32_t cooldown = rec.I16(kCooldownAt);
    CooldownsChanged();  // a cooldown may be set below
    for (SkillEntry& e : group.skills) {
        if (e.id != id) continue;
        if (form == kCooldownStartForm) {
            if (assistant_list && e.cd_total != 0) return true;
            e.cd_total = Seconds(int32_t(rec.U16(kTailAt)) + std::max(e.cd_tail, 0));
            e.cd_end = 0;
            return true;
        }
        e.level = rec.I8(kLevelAt);
        if (!assistant_list) {
            e.cd_total = Seconds(cooldown);
            e.cd_end = 0;
        } else if (cooldown > 0) {
            e.cd_total = Seconds(cooldown + std::max(tail, 0));
            e.cd_end = 0;
        }
        e.cd_tail = tail;
        CopyDisplayText(rec.Text(kNameAt), e.name);
        return true;
    }
    for (int s = 0; s < kGroupSkills; ++s) {
        SkillEntry& e = group.skills[s];
        if (e.id != 0) continue;
        e = SkillEntry{};
        e.id = id;
        e.level = rec.I8(kLevelAt);
        e.cd_tail = tail;
        if (cooldown > 0) {
            e.cd_total = assistant_list ? Seconds(cooldown + std::max(tail, 0)) : Seconds(cooldown);
            e.cd_end = 0;
        }
        CopyDisplayText(rec.Text(kNameAt), e.name);
        for (int k = 0; k < kLinkedKeySlots; ++k) {
            if (key_slots[k].id != id) continue;
            key_slots[k].pos = g * kPosGroupStride + s + 1;
            if (assistant_list) key_slots[k].type = 2;
            e.key_slot = k + 1;
            break;
        }
        e.icon = IconFor(id);
        return true;
    }
    return false;  // the group is full: a later group with the same id may take it
}

bool MenuSkill::RemoveSkillFrom(SkillList& list, int skill_id, int table) {
    for (int g = 0; g < kGroups; ++g) {
        SkillGroup& group = list.groups[g];
        for (int s = 0; s < kGroupSkills; ++s) {
            if (group.skills[s].id != skill_id) continue;
            for (int t = s; t + 1 < kGroupSkills; ++t) group.skills[t] = group.skills[t + 1];
            group.skills[kGroupSkills - 1] = SkillEntry{};
            CooldownsChanged();  // the later entries moved up
            for (int k = 0; k < kLinkedKeySlots; ++k)
                if (key_slots[k].id == skill_id) {
                    EmptyLink(key_slots[k]);
                    break;
                }
            FollowRemoval(table, g, s);
            return true;
        }
    }
    return false;
}

void MenuSkill::FollowRemoval(int table, int group, int skill) {
    // Skill keys of the strip, on every page; items and actions keep theirs.
    for (KeySlot& k : key_slots) {
        if (k.HasItem() || k.id < kFirstSkillId || k.pos < 1) continue;
        const int p = k.pos - 1;
        const SkillPlace was{k.type == 2 ? 1 : 0, p / kPosGroupStride, p % kPosGroupStride};
        if (const std::optional<SkillPlace> now = PlaceAfterRemoval(was, table, group, skill))
            k.pos = now->group * kPosGroupStride + now->skill + 1;
        else
            EmptyLink(k);
    }
    if (g_game) g_game->shortcut_bar.FollowRemoval(table, group, skill);
}

// ---------------------------------------------------------------- groups

void MenuSkill::ClearSkillGroups() {
    for (SkillList* list : {&sect, &assistant}) {
        for (SkillGroup& g : list->groups) {
            g.id = 0;
            g.level = 0;
            g.value = 0;
            std::memset(g.name, 0, sizeof g.name);
        }
        list->top = list->first = list->selected = 0;
    }
}

namespace {

void SetGroupFlag(int group_id, bool on) {
    if (!g_roleAttr) return;
    int bit = 0;
    if (group_id == kFlagGroupA)
        bit = 1;
    else if (group_id == kFlagGroupB)
        bit = 2;
    else
        return;
    if (on)
        g_roleAttr->skill_group_flags |= bit;
    else
        g_roleAttr->skill_group_flags &= ~bit;
}

}  // namespace

void MenuSkill::UpdateSkillGroup(RecordView rec) {
    if (!Holds(rec, kGroupIdAt + 2)) return;
    const uint16_t id = rec.U16(kGroupIdAt);
    if (id == 0) return;
    if (id == kRemovalForm) {
        if (!Holds(rec, kRemovedGroupAt + 2)) return;
        const int removed = rec.U16(kRemovedGroupAt);
        SetGroupFlag(removed, false);
        RemoveSectGroup(removed);
        RemoveAssistantGroup(removed);
        return;
    }
    if (!Holds(rec, kGroupNameAt)) return;
    if (MenuLearn* learn = Learn()) learn->SetOfferLevel(id, rec.U16(kGroupLevelAt));
    SetGroupFlag(id, true);
    StoreGroup(sect, kSectList, rec, false);
}

void MenuSkill::AddSkillGroup(RecordView rec) {
    if (!Holds(rec, kGroupNameAt)) return;
    const uint16_t id = rec.U16(kGroupIdAt);
    if (id == 0) return;
    if (MenuLearn* learn = Learn()) learn->SetOfferLevel(id, rec.U16(kGroupLevelAt));
    SetGroupFlag(id, true);
    StoreGroup(assistant, kAssistantList, rec, true);
}

void MenuSkill::StoreGroup(SkillList& list, int list_no, RecordView rec, bool assistant_list) {
    const int id = rec.U16(kGroupIdAt);
    const uint16_t level = rec.U16(kGroupLevelAt);
    const int32_t value = rec.I32(kValueAt);
    const std::string_view name = rec.Text(kGroupNameAt);
    for (SkillGroup& g : list.groups)
        if (g.id == id) {
            g.level = level;
            g.value = value;
            CopyDisplayText(name, g.name);
            return;
        }
    for (int i = 0; i < kGroups; ++i) {
        SkillGroup& g = list.groups[i];
        if (g.id != 0) continue;
        if (assistant_list && IsHiddenArt(name)) return;
        GatherSkills(list, assistant_list ? 1 : 0, i, id);
        g.id = id;
        g.level = level;
        g.value = value;
        CopyDisplayText(name, g.name);
        list.top = std::max(list.top, i);
        UpdateScrollRange(list_no);
        return;
    }
}

namespace {

bool NoSkills(const SkillGroup& g) { return g.skills[0].id == 0; }  // free entries only at the end

bool SkillsOf(const SkillGroup& g, int group_id) {
    return !NoSkills(g) && std::all_of(std::begin(g.skills), std::end(g.skills), [group_id](const SkillEntry& e) {
        return e.id == 0 || e.id / kSkillsPerGroupId == group_id;
    });
}

}  // namespace

void MenuSkill::GatherSkills(SkillList& list, int table, int i, int group_id) {
    SkillGroup& g = list.groups[i];
    if (SkillsOf(g, group_id)) return;
    // The lists were cleared and the groups come back in another order: the
    // group takes its own skills from where they were left, and skills of a
    // group still to come wait at a free place.
    int from = -1;
    for (int k = 0; k < kGroups && from < 0; ++k)
        if (k != i && list.groups[k].id == 0 && SkillsOf(list.groups[k], group_id)) from = k;
    for (int k = i + 1; k < kGroups && from < 0 && !NoSkills(g); ++k)
        if (list.groups[k].id == 0 && NoSkills(list.groups[k])) from = k;
    if (from >= 0)
        std::swap(g.skills, list.groups[from].skills);
    else
        ClearSkills(g);
    CooldownsChanged();
    FollowSkillIds(table);
}

void MenuSkill::FollowSkillIds(int table) {
    for (KeySlot& k : key_slots) {
        if (k.HasItem() || k.id < kFirstSkillId || k.pos < 1 || (k.type == 2) != (table == 1)) continue;
        if (const std::optional<SkillPlace> at = FindSkillIn(table, k.id))
            k.pos = at->group * kPosGroupStride + at->skill + 1;
        else
            EmptyLink(k);
    }
    if (g_game) g_game->shortcut_bar.FollowSkillIds(table);
}

void MenuSkill::RemoveGroup(SkillList& list, int group_id, int table) {
    int g = -1;
    for (int i = 0; i < kGroups && g < 0; ++i)
        if (list.groups[i].id == group_id) g = i;
    if (g >= 0) {
        for (int i = g; i + 1 < kGroups; ++i) MoveGroup(list.groups[i], list.groups[i + 1]);
        CooldownsChanged();  // the later groups' entries moved up
        list.groups[kGroups - 1] = SkillGroup{};
        // Keys of the group that goes are emptied; those of the later groups
        // follow their group one place up.
        FollowRemoval(table, g, -1);
    }
    if (MenuLearn* learn = Learn()) learn->SetOfferLevel(group_id, 0);
}

void MenuSkill::RemoveSectGroup(int group_id) { RemoveGroup(sect, group_id, 0); }

void MenuSkill::RemoveAssistantGroup(int group_id) { RemoveGroup(assistant, group_id, 1); }

void MenuSkill::SetAssistantGroup(int group_id, const char* name, const char* desc, int level, int value, int craft) {
    if (!name || group_id == 0) return;
    SkillGroup* g = nullptr;
    int index = -1;
    for (int i = 0; i < kGroups && !g; ++i)
        if (assistant.groups[i].id == group_id) g = &assistant.groups[i];
    if (!g)
        for (int i = 0; i < kGroups && !g; ++i)
            if (assistant.groups[i].id == 0) {
                g = &assistant.groups[i];
                index = i;
            }
    if (!g) return;
    g->id = group_id;
    if (level != -1) g->level = uint16_t(level);
    if (value != -1) g->value = value;
    if (craft != -1) g->craft_flag = craft;
    CopyDisplayText(name, g->name);
    if (desc) CopyDisplayText(desc, g->desc);
    if (index >= 0) {
        ClearSkills(*g);
        assistant.top = std::max(assistant.top, index);
        UpdateScrollRange(kAssistantList);
    }
}

void MenuSkill::AddSkillSet(RecordView p) {
    SkillSet* set = nullptr;
    int index = 0;
    for (int i = 0; i < kSets && !set; ++i)
        if (sets[i].name[0] == 0) {
            set = &sets[i];
            index = i;
        }
    if (!set) return;
    const int n = std::max<int>(p.I8(0), 0);
    std::memset(set->ids, 0, sizeof set->ids);
    for (int i = 0; i < n && i < kGroupSkills; ++i) set->ids[i] = p.U16(1 + 2 * size_t(i));
    const size_t at = 1 + 2 * size_t(n);
    const int length = std::max<int>(p.I8(at), 0);
    CopyDisplayText(p.Text(at + 1, size_t(length)), set->name);
    CopyDisplayText(p.Text(at + 1 + size_t(length)), set->desc);
    set_top = std::max(set_top, index);
    UpdateScrollRange(kAssistantList);
    UpdateSetRange();
}

void MenuSkill::UpdateSetRange() {
    // The lines of the set list: its first shown row, up to a full last page.
    const int rows = HasSets() ? set_top + 1 : 0;
    const int lines = rows <= kVisibleRows ? 1 : rows - (kVisibleRows - 1);
    if (set_bar) set_bar->SetLineCount(lines);
    set_first = std::clamp(set_first, 0, lines - 1);
}

void MenuSkill::UpdateScrollRange(int list_no) {
    if (list_no != kSectList && list_no != kAssistantList) return;
    const SkillList& list = list_no == kSectList ? sect : assistant;
    for (int n = 1; n < kGroups; ++n)
        if (list.groups[n].id == 0) {
            scroll_lines[list_no - 1] = n <= kVisibleRows ? 1 : n - (kVisibleRows - 1);
            if (ScrollBar* bar = list_no == kSectList ? sect_bar.get() : assistant_bar.get())
                bar->SetLineCount(scroll_lines[list_no - 1]);
            return;
        }
}

// ---------------------------------------------------------------- descriptions

void MenuSkill::SetGroupDesc(int group_id, std::string_view text) {
    for (SkillList* list : {&sect, &assistant})
        for (SkillGroup& g : list->groups) {
            if (g.id != group_id) continue;
            CopyDisplayText(text, g.desc);
            if (text.empty())
                for (SkillEntry& e : g.skills)
                    if (e.icon > 0) e.desc[0] = 0;
            break;
        }
}

void MenuSkill::SetSkillDesc(int id, std::string_view text) {
    if (id == 0) return;
    if (id < kFirstSkillId) {
        for (SkillEntry& a : actions)
            if (a.id == id) {
                CopyDisplayText(text, a.desc);
                return;
            }
        return;
    }
    for (SkillGroup& g : sect.groups)
        for (SkillEntry& e : g.skills)
            if (e.id == id) {
                CopyDisplayText(text, e.desc);
                return;
            }
    for (SkillGroup& g : assistant.groups) {
        if (g.id == 0) return;
        for (SkillEntry& e : g.skills)
            if (e.id == id) {
                CopyDisplayText(text, e.desc);
                return;
            }
    }
}

// ---------------------------------------------------------------- cooldowns

void MenuSkill::StartCooldown(int skill_id) {
    if (skill_id == 0) return;
    for (SkillGroup& g : sect.groups)
        for (SkillEntry& e : g.skills) {
            if (e.id != skill_id) continue;
            if (e.cd_total == 0) return;
            const uint32_t now = timeGetTime();
            const uint32_t tail = Seconds(e.cd_tail);
            if (e.cd_end - now > tail) {
                e.cd_end = now + tail;
                if (e.cd_end == 0) e.cd_end = 1;
            }
            return;
        }
}

// ---------------------------------------------------------------- key slots

void MenuSkill::RemapItemHotkeys(int bag_a, int bag_b) {
    for (KeySlot& k : key_slots) {
        if (!k.HasItem()) continue;
        if (k.pos == bag_a)
            k.pos = bag_b;
        else if (k.pos == bag_b)
            k.pos = bag_a;
    }
}

void MenuSkill::ClearHotkey(int slot) {
    if (slot < 0 || slot >= kKeySlots) return;
    key_slots[slot] = KeySlot{};
    SendKeyEmpty(slot + 1);
}

void MenuSkill::MoveHotkey(int a, int b) {
    if (a < 0 || a >= kKeySlots || b < 0 || b >= kKeySlots || a == b) return;
    if (key_slots[a].Empty() && key_slots[b].Empty()) return;
    const int from = key_slots[a].Empty() ? b : a;
    const int to = from == a ? b : a;
    KeySlot& src = key_slots[from];
    KeySlot& dst = key_slots[to];
    // The type markers change places with the contents, as whole slots do.
    if (dst.Empty()) {
        SendKeyEmpty(from + 1);
        SendContent(to + 1, src);
        const int32_t target_type = dst.type;
        dst = src;
        src = KeySlot{};
        src.type = target_type;
        return;
    }
    std::swap(src, dst);
    SendContent(to + 1, dst);
    SendContent(from + 1, src);
}
