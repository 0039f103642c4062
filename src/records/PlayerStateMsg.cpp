#include "records/PlayerStateMsg.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "control/Walking.h"
#include "core/DisplayText.h"
#include "records/RecordText.h"
#include "records/WorldCommon.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/TeamModel.h"
#include "ui/ChatBox.h"
#include "ui/NoticeBanner.h"
#include "ui/TcbImage.h"
#include "windows/character/MenuHairChange.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuBfList.h"
#include "windows/info/MenuProgress.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuGroupMenu.h"

using namespace records;

PlayerStateHooks g_playerStateHooks;

namespace {

constexpr int32_t kStatusBusy = 9002;
constexpr int32_t kStatus9024 = 9024;

Person* PersonById(int32_t id) {
    if (id <= 0) return nullptr;
    if (g_hero && g_hero->id == id) return g_hero;
    for (Person* p : g_persons)
        if (p && p->id == id) return p;
    return nullptr;
}

Person* PoolByRealId(int32_t realId) {
    for (Person* p : g_persons)
        if (p && p->id != -1 && p->real_id == realId) return p;
    return nullptr;
}

void AddChat(const char* text) {
    if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(text, 0);
}

void LoadIcon(std::unique_ptr<TcbImage>& image, const char* size, int32_t statusId) {
    if (!image) image = std::make_unique<TcbImage>();
    char path[64];
    std::snprintf(path, sizeof path, "menu/pic/state/%s/%04d.tcb", size, int(statusId));
    if (image->Load(path) == 0 && image->HasPicture()) return;
    std::snprintf(path, sizeof path, "menu/pic/state/def_%s.tcb", size);
    image->Load(path);
}

// The icon slot of a status id, given the first free slot when it has none; -1
// when the table is full (the chat box is told). `existed` tells which.
int IconSlot(int32_t statusId, bool* existed) {
    *existed = false;
    for (int i = 0; i < kStatusIconCount; ++i)
        if (g_statusIconIds[i] == statusId && statusId != 0) {
            *existed = true;
            return i;
        }
    for (int i = 0; i < kStatusIconCount; ++i) {
        if (g_statusIconIds[i] != 0) continue;
        g_statusIconIds[i] = statusId;
        LoadIcon(g_statusIconsBig[i], "big", statusId);
        LoadIcon(g_statusIconsSmall[i], "small", statusId);
        return i;
    }
    AddChat(DisplayText(kStatusTableFullText));
    return -1;
}

int FindStatus(const Person& p, int32_t statusId) { return p.FindStatus(statusId, g_statusIconIds, kStatusIconCount); }

void BusyEffect(Person& hero, int32_t value) {
    if (value != 0) {
        hero.iBusy = 1;
        // A busy figure neither follows nor attacks.
        world::EndFollowAndAttack();
    } else {
        hero.iBusy = 0;
    }
    const int slot = g_playerStateHooks.perform_slot ? g_playerStateHooks.perform_slot(kStatusBusy) : 0;
    // The busy mark repeats in front of the figure (10 ticks a frame) until cleared.
    auto setSlot = [&hero, slot](int i, bool on) {
        hero.magic[i] = on ? slot : 0;
        hero.magic_tick[i] = 0;
        hero.mcount[i] = on ? 10 : 0;
        hero.mflag[i] = on ? 2 : 0;
        hero.magic_layer[i] = on ? 2 : 0;
    };
    for (int i = 0; i < Person::kMagicSlots; ++i) {
        if (hero.magic[i] != slot || slot == 0) continue;
        setSlot(i, value != 0);
        return;
    }
    if (value == 0 || slot == 0) return;
    for (int i = 0; i < Person::kMagicSlots; ++i)
        if (hero.magic[i] == 0) {
            setSlot(i, true);
            return;
        }
}

void HeroStatusList(RecordView rec, bool countdown) {
    Person* hero = g_hero;
    GameWindows* w = Windows();
    if (!hero || !w) return;
    const size_t n = LengthOf(rec);
    if (n < 3) return;
    const size_t count = (n - 3) / 4;
    const uint8_t flag = rec.U8(n - 1);
    for (size_t e = 0; e < count; ++e) {
        const int32_t status = rec.I16(2 + 4 * e);
        const int32_t value = rec.I16(4 + 4 * e);
        if (status == kStatusBusy) BusyEffect(*hero, value);
        if (status == kStatus9024) w->screen.status9024_on = 1;
        if (value == 0) {
            if (status == kStatus9024) w->screen.status9024_on = 0;
            const int at = FindStatus(*hero, status);
            if (at >= 0) hero->RemoveStatus(at);
            continue;
        }
        bool existed = false;
        const int slot = IconSlot(status, &existed);
        if (slot < 0) return;
        const bool marked = status == 7401 || status == 11;
        int at = FindStatus(*hero, status);
        if (at >= 0) {
            hero->statuses[at].top_row = flag;
            hero->statuses[at].duration = value;
            hero->statuses[at].end_time = 0;
        } else if (hero->status_count < Person::kStatusSlots) {
            at = hero->status_count++;
            hero->statuses[at] = PersonStatus{};
            hero->statuses[at].status_slot = slot;
            hero->statuses[at].top_row = flag;
            hero->statuses[at].duration = value;
        }
        if (marked && g_roleAttr && (existed || at >= 0)) g_roleAttr->status_mark_icon = slot;
        if (countdown && at >= 0) hero->statuses[at].in_minutes = 1;
    }
}

void StatusText(Person* p, int32_t status, std::string_view text) {
    if (!p) return;
    const int at = FindStatus(*p, status);
    if (at >= 0) CopyDisplay(text, p->statuses[at].text);
}

void Rush(RecordView rec, int endX, int endY) {
    if (!g_playerStateHooks.launch_rush) return;
    RushArgs a;
    a.source_id = rec.I32(2);
    a.start_x = rec.U16(10);
    a.start_y = rec.U16(12);
    a.end_x = endX;
    a.end_y = endY;
    a.value18 = rec.U16(18);
    a.value22 = rec.U16(22);
    a.byte24 = rec.U8(24);
    a.byte25 = rec.U8(25);
    a.k = rec.U8(21) == 3 ? 1 : 0;
    g_playerStateHooks.launch_rush(a);
}

void GroupColour(RecordView rec, int32_t v) {
    if (v <= 0 || !g_hero || !g_roleAttr) return;
    Person* p = g_hero->real_id == v ? g_hero : PoolByRealId(v);
    if (!p) return;
    const char* own = g_roleAttr->group_name;
    const size_t ownLen = strnlen(own, sizeof g_roleAttr->group_name);
    static constexpr std::string_view kNoneGbk = "\xA3\xAD\xA3\xAD";  // "－－" as the server sends it
    const std::string_view ownText(own, ownLen);
    if (ownText.empty() || ownText.starts_with(kNoneGbk) || ownText.starts_with("－－")) {
        g_hero->name_color = 0x0000FF;
        if (p != g_hero) p->name_color = 0xFF0000;
        return;
    }
    std::string mine(own, ownLen);
    while (!mine.empty() && mine.back() == ' ') mine.pop_back();
    p->name_colored = 1;
    p->name_color = rec.Text(7, 10) == mine ? 0x3259C8 : 0xD89C40;
}

void Banner(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    char text[257];
    CopyDisplay(rec.Text(3, 256), text);
    BannerLines& b = w->screen.banner_lines;
    for (auto& l : b.line) l.clear();
    b.counter[0] = b.counter[1] = 0;
    std::string_view t(text);
    const size_t bar = t.find('|');
    if (bar == std::string_view::npos) {
        b.line[0] = t;
    } else {
        b.line[0] = t.substr(0, bar);
        b.line[1] = t.substr(bar + 1);
    }
}

void Follow(RecordView rec) {
    GameWindows* w = Windows();
    RoleAttr* r = g_roleAttr;
    if (!w || !r || !g_hero) return;
    if (w->screen.follow_on == 0 || IsShown(w->progress)) {
        world::StopFollowing(false);
        return;
    }
    if (g_hero->iBusy != 0) return;
    const int32_t leader = w->team ? w->team->member_ids[0] : 0;
    if ((g_hero->action != 1 && g_hero->action != 2) || leader == 0 || leader != rec.I32(3) ||
        leader == g_hero->real_id) {
        world::StopFollowing(false);
        return;
    }
    // The walk driver walks the player after the leader.
    if (Person* p = PoolByRealId(leader)) {
        FollowPerson(p, leader);
    } else {
        g_game->StepTowardScreenPoint(rec.I32(7), rec.I32(11));
    }
}

}  // namespace

void HandleNoticeMsg(RecordView rec) {
    // The banner is the screen shell's: a notice reaches the screens before
    // the world too (a name taken on the creation screen).
    char text[256];
    rec.CopyText(2, text);
    if (NoticeBanner* banner = ShellBanner()) banner->Show(text);
    if (!g_game) return;
    GameWindows* w = Windows();
    static constexpr std::string_view kOverload = "您携带的东西太多了";
    if (w && w->screen.autohunt_on && std::string_view(text).starts_with(kOverload)) ++w->screen.overload_count;
}

void HandleMapTitleMsg(RecordView rec) {
    if (GameWindows* w = Windows()) CopyDisplay(rec.Text(2), w->screen.map_title);
}

void HandleHoverDescMsg(RecordView rec) {
    // Bounded by the screen's buffer: a longer text is cut, never overrun.
    if (GameWindows* w = Windows()) CopyDisplay(rec.Text(6), w->screen.hover_text);
}

void HandleDodgeMsg(RecordView rec) {
    Person* p = PersonById(rec.I32(2));
    if (p && g_playerStateHooks.show_dodge) g_playerStateHooks.show_dodge(p);
}

void HandleHeroIdResetMsg(RecordView) {
    if (g_hero) g_hero->id = -1;
}

void HandlePersonColourMsg(RecordView rec) {
    Person* p = PersonById(rec.I32(2));
    if (!p || p->is_player == 2) return;
    p->name_colored = 1;
    p->name_color = rec.U32(6);
}

void HandleSelectTargetMsg(RecordView rec) {
    if (!g_roleAttr) return;
    const int32_t realId = rec.I32(2);
    for (Person* p : g_persons) {
        // A free pool entry is nobody, whatever real id it kept.
        if (!p || p->id == -1 || p->real_id != realId) continue;
        g_roleAttr->target_on = 1;
        g_roleAttr->target_id = p->id;
        g_roleAttr->target_person = p;
        return;
    }
}

void HandleHeroStatusListMsg(RecordView rec) { HeroStatusList(rec, false); }
void HandleHeroStatusList2Msg(RecordView rec) { HeroStatusList(rec, true); }

void HandleHeroStatusDescMsg(RecordView rec) { StatusText(g_hero, rec.I16(2), rec.Text(4)); }

void HandlePersonStatusListMsg(RecordView rec) {
    Person* p = PersonById(rec.I32(2));
    const size_t n = LengthOf(rec);
    if (!p || n < 8) return;
    const uint8_t m = rec.U8(n - 2);
    const uint8_t flag = rec.U8(n - 1);
    const size_t count = (n - 8) / 2;
    for (size_t e = 0; e < count; ++e) {
        const int32_t status = rec.I16(6 + 2 * e);
        int at = FindStatus(*p, status);
        if (m == 0) {
            if (at >= 0) p->RemoveStatus(at);
            continue;
        }
        bool existed = false;
        const int slot = IconSlot(status, &existed);
        if (slot < 0) return;
        if (at < 0) {
            if (p->status_count >= Person::kStatusSlots) return;
            at = p->status_count++;
            p->statuses[at] = PersonStatus{};
            p->statuses[at].status_slot = slot;
        }
        p->statuses[at].duration = m;
        p->statuses[at].end_time = 0;
        p->statuses[at].top_row = flag;
    }
}

void HandlePersonStatusDescMsg(RecordView rec) { StatusText(PersonById(rec.I32(2)), rec.I16(6), rec.Text(8)); }

void HandlePersonEffectShowMsg(RecordView rec) {
    const int32_t id = rec.I32(2);
    Person* p = g_hero && g_hero->id == id ? g_hero : nullptr;
    for (int i = 0; !p && i < kPersonPoolSize; ++i)
        if (g_persons[i] && g_persons[i]->id == id) p = g_persons[i];
    if (!p || !g_playerStateHooks.push_action) return;
    const uint16_t values[4] = {rec.U16(10), rec.U16(12), rec.U16(14), rec.U16(16)};
    const int m = rec.U8(19);
    const int c = rec.U8(18);
    if (m == 0)
        g_playerStateHooks.push_action(p, (c + 20) % 256, 0, 0, values);
    else if ((m >= 1 && m <= 3) || (m >= 5 && m <= 7) || m == 9)
        g_playerStateHooks.push_action(p, (c + 30) % 256, m, 0, values);
}

void HandleWorldMapMarksMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    Ensure(w->world_map)->SetPlaceMarks(rec.Sub(2));
    if (g_game->cursor) g_game->cursor->SetMode(0);
}

void HandleRushMsg(RecordView rec) {
    const int32_t target = rec.I32(14);
    if (g_hero && g_hero->id == target) Rush(rec, g_hero->x, g_hero->y);
    for (Person* p : g_persons)
        if (p && p->id == target) {
            Rush(rec, p->x, p->y);
            break;
        }
}

void HandleRushAtMsg(RecordView rec) { Rush(rec, rec.U16(14), rec.U16(16)); }

void HandleMisc162Msg(RecordView rec) {
    GameWindows* w = Windows();
    RoleAttr* r = g_roleAttr;
    if (!w) return;
    const int32_t v = rec.I32(3);
    switch (rec.U8(2)) {
        case 1:
        case 2: {
            // The key is the four bytes at 3 as a text; a record that ends
            // before them is dropped.
            if (!r || LengthOf(rec) < 7) break;
            char key[sizeof RoleAttr::TextEntry::key] = {};
            for (size_t k = 0; k < 4; ++k) key[k] = char(rec.U8(3 + k));
            if (rec.U8(2) == 2) {
                r->RemoveTextEntry(key);
                break;
            }
            char text[sizeof RoleAttr::TextEntry::text];
            CopyDisplay(rec.Text(7), text);
            r->SetTextEntry(key, text);
            break;
        }
        case 3:
            if (r) r->aux_flag = rec.U8(3);
            break;
        case 4:
            // The VIP value is a whole int: 256 is VIP too.
            if (r) r->vip_flag = v;
            break;
        case 6:
            for (Person* p : g_persons)
                if (p && p->id != -1 && p->real_id == v) {
                    p->icon_level = rec.U8(7);
                    break;
                }
            break;
        case 7:
            if (w->group_menu) w->group_menu->SetGroupMember(rec.Sub(3));
            break;
        case 8:
            if (IsShown(w->group_menu)) w->group_menu->RequestInfo();
            [[fallthrough]];
        case 10:
            if (r) r->vip_level = rec.U8(3);
            if (g_hero && r) g_hero->icon_level = r->vip_level;
            w->screen.vip_changed = 1;
            break;
        case 11: {
            MenuHairChange& h = *Ensure(w->hair_change);
            if (!h.IsShown()) h.Show(true);
            break;
        }
        case 12:
            // The same value is the player's face number, which the hair window reads.
            if (g_hero) g_hero->hunt_mark = g_hero->face = v;
            GroupColour(rec, v);
            break;
        case 13: GroupColour(rec, v); break;
        default: break;
    }
}

void HandleAnnounceMsg(RecordView rec) {
    if (!g_game) return;
    char text[1024];
    rec.CopyText(2, text);
    g_game->AddAnnouncement(text);
}

void HandleMisc165Msg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    switch (rec.U8(2)) {
        case 1: Banner(rec); break;
        case 2: Follow(rec); break;
        case 3:
            if (rec.U8(3) != 0) {
                w->screen.follow_on = 1;
            } else {
                w->screen.follow_on = 0;
                world::StopFollowing(false);
            }
            break;
        case 4: Ensure(w->dak)->Open(rec.Sub(3)); break;
        case 5: Ensure(w->skill)->AddSkillSet(rec.Sub(3)); break;
        default: HandleMisc165LongMsg(rec); break;
    }
}

void HandleMisc165LongMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    if (rec.U8(2) == 6) {
        MenuBfList& bf = *Ensure(w->bf_list);
        bf.SetResult(rec.Sub(3));
        bf.Show(true);
    } else if (rec.U8(2) == 7) {
        Ensure(w->bf_list)->AddRankRow(rec.Sub(3));
    }
}

void HandleRoleValueMsg(RecordView rec) {
    if (rec.U8(2) == 1 && g_roleAttr) g_roleAttr->aux_value = rec.I32(3);
}
