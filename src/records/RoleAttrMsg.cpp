#include "records/RoleAttrMsg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/Utf8.h"
#include "records/HandleServerMsg.h"
#include "records/RecordText.h"
#include "records/WorldCommon.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/EditBox.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuSetting.h"
#include "windows/social/MenuChannel.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuSell.h"

namespace {

constexpr uint8_t kCode = 2;

using world::Holds;

// The echo line replaces the record in its buffer (formatted apart first: the
// values come from the record itself).
template <typename... Args>
void Echo(RecordView rec, const char* format, Args... args) {
    if (!rec.IsWritable()) return;
    char line[512];
    std::snprintf(line, sizeof line, DisplayText(format), args...);
    rec.WriteText(0, line);
}

// Echo formats of the codes that store one number.
struct EchoFormat {
    uint8_t code;
    const char* format;
    int32_t RoleAttr::*field;
};
constexpr EchoFormat kNumberEchoes[] = {
    {10, "体魄天赋 %d", &RoleAttr::constitution_talent},
    {11, "精神天赋 %d", &RoleAttr::spirit_talent},
    {12, "力量天赋 %d", &RoleAttr::strength_talent},
    {13, "耐力天赋 %d", &RoleAttr::endurance_talent},
    {14, "敏捷天赋 %d", &RoleAttr::agility_talent},
    {20, "ＨＰ %d", &RoleAttr::hp},
    {21, "最大ＨＰ %d", &RoleAttr::max_hp},
    {22, "ＭＰ %d", &RoleAttr::mp},
    {23, "最大ＭＰ %d", &RoleAttr::max_mp},
    {24, "攻击力 %d", &RoleAttr::attack_min},
    {25, "防御力 %d", &RoleAttr::defence_min},
    {26, "法攻 %d", &RoleAttr::magic_attack_min},
    {27, "法防 %d", &RoleAttr::magic_defence_min},
    {28, "躲闪 %d", &RoleAttr::dodge},
    {30, "元气 %d", &RoleAttr::vigour},
    {31, "最大元气 %d", &RoleAttr::max_vigour},
    {40, "经验 %d", &RoleAttr::exp},
    {41, "潜能 %d", &RoleAttr::potential},
    {42, "功德 %d", &RoleAttr::merit},
    {43, "属性点 %d", &RoleAttr::attribute_points},
    {44, "等级 %d", &RoleAttr::level},
    {53, "职业等级 %d", &RoleAttr::profession_level},
    {54, "职业经验 %d", &RoleAttr::profession_exp},
    {60, "仁爱 %d", &RoleAttr::benevolence},
    {61, "正义 %d", &RoleAttr::justice},
    {62, "忠实 %d", &RoleAttr::loyalty},
    {63, "诚信 %d", &RoleAttr::honesty},
    {64, "勇敢 %d", &RoleAttr::courage},
    {65, "智谋 %d", &RoleAttr::wisdom},
    {66, "声望 %d", &RoleAttr::prestige},
    {67, "贡献 %d", &RoleAttr::contribution},
    {68, "体力 %d", &RoleAttr::stamina},
    {70, "现金 %d", &RoleAttr::cash},
    {71, "存款 %d", &RoleAttr::deposit},
    {200, "兵种 %d", &RoleAttr::troop_type},
    {201, "兵力 %d", &RoleAttr::troop_strength},
    {202, "装备度 %d", &RoleAttr::equipment_degree},
    {203, "训练度 %d", &RoleAttr::training_degree},
    {204, "士气 %d", &RoleAttr::morale},
    {205, "行动力 %d", &RoleAttr::action_points},
};

void EchoStored(RecordView rec, const RoleAttr& r) {
    const uint8_t code = rec.U8(kCode);
    // A maximum of 0 shows no line (the bars stay as they were).
    if ((code == 21 && r.max_hp == 0) || ((code == 22 || code == 23) && r.max_mp == 0)) return;
    for (const EchoFormat& e : kNumberEchoes)
        if (e.code == code) return Echo(rec, e.format, r.*e.field);
    switch (code) {
        case 4: Echo(rec, "中文名字:%s", r.name); break;
        case 50: Echo(rec, "国家 %s", r.country); break;
        case 51: Echo(rec, "职业 %s", r.profession); break;
        case 52: Echo(rec, "头衔 %s", r.title); break;
        case 161:
            Echo(rec, "初始化1:性别:%d, 国家:%s, 职业:%s, 头衔:%s", r.sex, r.country, r.profession, r.title);
            break;
        case 162:
            Echo(rec, "初始化2:体魄 %d, 灵性 %d, 力量 %d, 耐力 %d, 速度 %d", r.constitution_talent, r.spirit_talent,
                 r.strength_talent, r.endurance_talent, r.agility_talent);
            break;
        case 163:
            Echo(rec, "初始化3:HP:%d/%d, MP:%d/%d, 攻击:%d, 防御:%d, 法攻:%d, 法防:%d, 躲闪:%d", r.hp, r.max_hp, r.mp,
                 r.max_mp, r.attack_min, r.defence_min, r.magic_attack_min, r.magic_defence_min, r.dodge);
            break;
        case 164:
            Echo(rec, "初始化4:经验:%d, 潜能:%d, 属性:%d, 等级:%d,  金钱:%d", r.exp, r.potential, r.attribute_points,
                 r.level, r.cash);
            break;
        case 165:
            Echo(rec, "初始化5:仁爱:%d, 正义:%d, 忠实:%d, 诚信:%d, 勇敢:%d, 智谋:%d, 声望:%d, 贡献:%d, 体力:%d",
                 r.benevolence, r.justice, r.loyalty, r.honesty, r.courage, r.wisdom, r.prestige, r.contribution,
                 r.stamina);
            break;
        default: break;
    }
}

// NPCs (up to the first empty pool entry) choose their head marker again.
void RefreshNpcMarks(int64_t raisedFlag) {
    for (Person* p : g_persons) {
        if (!p) break;
        if (p->id < 0 || p->cType != 128) continue;
        if (raisedFlag >= 0) p->RaiseNpcTask(int32_t(raisedFlag));
        p->UpdateNpcMark();
        if (raisedFlag >= 0) p->UpdateNpcMarkFromTable(p->id);
    }
}

// Codes 120..127, 143 and 166: the player's server-side options for the
// settings window (made when missing). The value is an int32 when the record
// holds one, else its single byte.
void SettingRecord(RecordView rec) {
    const uint8_t code = rec.U8(kCode);
    if (!Holds(rec, 4)) return;
    const int32_t value = Holds(rec, 7) ? rec.I32(3) : rec.U8(3);
    if (code == 143) {
        g_mouseSetting = value != 0 ? 1 : 0;
        return;
    }
    if (!g_game || !g_game->windows) return;
    auto& slot = g_game->windows->setting;
    if (!slot) slot = std::make_unique<MenuSetting>(nullptr, 0, 0, 0, 0);
    MenuSetting& setting = *slot;
    if (code == 166) {
        // Bytes 0..5: options 0..5.
        if (!Holds(rec, 9)) return;
        for (int i = 0; i < 6; ++i) setting.SetOption(i, rec.U8(3 + size_t(i)));
        setting.ClearSavedAttackMode();
        return;
    }
    if (code == 120) {
        setting.ClearSavedAttackMode();
        return;
    }
    // 121..125 options 0..4, 126 option 6, 127 option 7.
    const int index = code <= 125 ? code - 121 : code - 120;
    setting.SetOption(index, value);
}

// The item bag of the game object once it has one (the item windows' branch
// adds it).
template <class Game>
void ItemBagRecord(Game* game, RecordView rec) {
    if constexpr (requires { game->item_bag->OnMoneyRecord(rec); }) {
        if (game && game->item_bag) game->item_bag->OnMoneyRecord(rec);
    }
}
template <class Game>
bool RenameBagItem(Game* game, int32_t itemId, RecordView rec) {
    if constexpr (requires { game->item_bag->FindBagSlot(itemId); }) {
        if (!game || !game->item_bag) return false;
        ItemBag& bag = *game->item_bag;
        for (int s = 0; s < ItemBag::kSlotCount; ++s) {
            if (bag.id[s] != itemId || itemId <= 0) continue;
            char name[32];
            rec.CopyText(7, name);
            CutHalfGbkChar(name);
            GbkToDisplayInPlace(name);
            std::snprintf(bag.name[s], sizeof bag.name[s], "%s", name);
            return true;
        }
    }
    return false;
}

// Codes 1, 2, 5, 81 and 245: values of a person.
bool ApplyPersonCode(RecordView rec) {
    const uint8_t code = rec.U8(kCode);
    if (!Holds(rec, 7)) return false;
    const int32_t id = rec.I32(3);
    Person* p = code == 5 ? world::PoolPersonById(id) : world::PersonById(id);
    if (!p) return false;
    switch (code) {
        case 1:
            if (!Holds(rec, 8)) return false;
            p->cType = rec.U8(7);
            break;
        case 2: {
            if (!Holds(rec, 8)) return false;
            const bool wasDying = p->if_die != 0;
            if (rec.U8(7) == 0) {
                p->if_die = 0;
                p->status = 0;
                if (p == g_hero && wasDying && g_roleAttr && g_roleAttr->walk_pending == 1) ResetHeroToWalkStart();
            } else {
                p->if_die = 1;
                p->status = 3;
                if (p == g_hero) {
                    world::StopFollowing(true);
                    world::ShowGame();
                    p->QueueAction(int8_t(uint8_t(p->weapon + 3)), 0);
                    char line[16];
                    int n = std::snprintf(line, sizeof line, "desc me%c%c", 13, 10);
                    g_personScene.SendLine(line, n);
                }
            }
            break;
        }
        case 5:
            rec.CopyText(7, p->charname);
            CutHalfGbkChar(p->charname);
            GbkToDisplayInPlace(p->charname);
            break;
        case 81:
            std::memset(p->shopname, 0, sizeof p->shopname);
            rec.CopyText(7, p->shopname);
            CutHalfGbkChar(p->shopname);
            GbkToDisplayInPlace(p->shopname);
            p->shopflag = p->shopname[0] ? 1 : 0;
            break;
        default:  // 245
            if (!Holds(rec, 8)) return false;
            p->move_speed = rec.U8(7);
            break;
    }
    return true;
}

// Codes 130..137 (one chat channel switch, state in byte 3) and 166 (all
// eight, bytes 9..16): the channel window keeps them; the game shows its
// channel button while one is on.
void ChannelStates(RecordView rec) {
    const uint8_t code = rec.U8(kCode);
    // A record cut before its states changes nothing.
    if (!g_game || !g_game->windows || !Holds(rec, code == 166 ? 16 : 3)) return;
    auto& slot = g_game->windows->channel;
    if (!slot) slot = std::make_unique<MenuChannel>(nullptr, 0, 0, 0, 0);
    if (code == 166) {
        for (int r = 0; r < MenuChannel::kRows; ++r) slot->SetChannelState(r, rec.U8(9 + size_t(r)));
    } else {
        slot->SetChannelState(code - 130, rec.U8(3));
    }
    g_game->channel_state_flag = slot->AllChannelsOff() ? 0 : 1;
    slot->redraw = 1;
}

// Code 80: the stall's name, put into the stall window's name box.
void StallName(RecordView rec) {
    GameWindows* w = records::Windows();
    if (!w) return;
    char name[EditBox::kTextSize];
    rec.CopyText(3, name);
    CutHalfGbkChar(name);
    GbkToDisplayInPlace(name);
    records::Ensure(w->sell)->name_box->SetText(name);
}

// Code 144: 0 windowed, 1 full screen; other values change nothing.
void DisplayMode(RecordView rec) {
    if (!Holds(rec, 4)) return;
    const uint8_t mode = rec.U8(3);
    if (mode <= 1 && g_recordHooks.set_full_screen) g_recordHooks.set_full_screen(mode == 1);
}

}  // namespace

void HandleRoleAttrMsg(RecordView rec) {
    // The bag and the skill window keep what many of these records change.
    if (GameWindows* w = records::Windows()) {
        records::Ensure(w->item_wnd);
        records::Ensure(w->skill);
    }
    if (!Holds(rec, 3)) return;
    const uint8_t code = rec.U8(kCode);
    switch (code) {
        case 1:
        case 2:
        case 5:
        case 81:
        case 245: ApplyPersonCode(rec); return;
        case 6:
            if (Holds(rec, 7)) RenameBagItem(g_game, rec.I32(3), rec);
            return;
        case 72: ItemBagRecord(g_game, rec); return;  // the bag tells the money windows
        case 240:
            if (Holds(rec, 4)) g_personScene.walk_enabled = rec.U8(3) != 0 ? 1 : 0;
            return;
        case 130:
        case 131:
        case 132:
        case 133:
        case 134:
        case 135:
        case 136:
        case 137: ChannelStates(rec); return;
        case 20:
            // Nothing at all while the player's figure is dying.
            if (g_hero && g_hero->if_die) return;
            break;
        case 120:
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126:
        case 127:
        case 143: SettingRecord(rec); return;
        case 166:
            // Every channel switch and every server-side option at once.
            ChannelStates(rec);
            SettingRecord(rec);
            return;
        case 80: StallName(rec); return;
        case 144: DisplayMode(rec); return;
        default: break;
    }
    RoleAttr* role = g_roleAttr;
    if (!role) return;
    if (code == 33) {
        // The flag number is stored only inside the bitmap's range.
        if (!Holds(rec, 8)) return;
        const int64_t flag = rec.I32(3);
        role->SetTaskFlag(flag, rec.U8(7) != 0);
        if (flag >= 0 && flag < RoleAttr::kTaskFlagCount) RefreshNpcMarks(flag);
        return;
    }
    if (!role->ApplyAttribute(rec)) return;
    if (code == 44) RefreshNpcMarks(-1);
    if (code == 70 && g_game && g_game->windows && g_game->windows->buy && g_game->windows->buy->IsShown())
        g_game->windows->buy->SyncMoney();
    // The HUD's life, energy and experience bars follow the values.
    if (g_game) g_game->UpdateRoleBars(code);
    EchoStored(rec, *role);
}
