// The character sheet's pets: the pet message (record 161) and page 1.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/ChosenRow.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/PopupMenu.h"
#include "ui/TextDraw.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetQuality.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

// Record layout: byte 2 sub-type, bytes 3..6 pet id, payload from byte 7.
constexpr size_t kSub = 2;
constexpr size_t kId = 3;
constexpr size_t kPayload = 7;
constexpr int kStatInts = 25;  // level .. model

// A received text of at most `max` bytes, never ending in a cut character.
std::string BoundedText(std::string_view t, size_t max) {
    t = t.substr(0, std::min(t.size(), max));
    size_t end = 0;
    while (end < t.size()) {
        const int step = Utf8StepOf(uint8_t(t[end]));
        if (end + size_t(step) > t.size()) break;
        end += size_t(step);
    }
    return std::string(t.substr(0, end));
}

std::string DisplayName(std::string_view t) {
    std::string s = BoundedText(t, kPetNameMax);
    char buf[kPetNameMax + 1] = {};
    std::memcpy(buf, s.data(), s.size());
    GbkToDisplayInPlace(buf);
    return buf;
}

// The 25 ints from level to model, in the record's order.
void ReadStats(PetRecord& p, RecordView rec, size_t off) {
    int32_t* f[kStatInts] = {&p.level,       &p.pool1_cur,  &p.pool1_max,  &p.pool2_cur,  &p.pool2_max,
                             &p.range1_min,  &p.range1_max, &p.range2_min, &p.range2_max, &p.range3_min,
                             &p.range3_max,  &p.range4_min, &p.range4_max, &p.value_a,    &p.percent,
                             &p.talent1,     &p.talent2,    &p.talent3,    &p.talent4,    &p.talent5,
                             &p.free_points, &p.value_b,    &p.exp,        &p.exp_next,   &p.model};
    for (int i = 0; i < kStatInts; ++i) *f[i] = rec.I32(off + 4 * size_t(i));
}

void SetExpGain(uint32_t id, int32_t gain) {
    if (!g_roleAttr) return;
    const int e = g_roleAttr->FindPet(int32_t(id));
    if (e >= 0 && e < RoleAttr::kPetSlots) g_roleAttr->pets[e][RoleAttr::kPetGainField] = gain;
}

}  // namespace

const PetRecord* MenuPerson::SelectedPet() const {
    if (selected_pet < 0 || selected_pet >= own_count) return nullptr;
    return &pets[size_t(selected_pet)];
}

int MenuPerson::FindOwnPet(uint32_t id) const {
    if (id == 0) return -1;
    for (int i = 0; i < own_count; ++i)
        if (pets[size_t(i)].id == id) return i;
    return -1;
}

void MenuPerson::ClearPets() {
    for (PetRecord& p : pets) p.Clear();
    own_count = partner_count = shop_count = 0;
    pet_stamps.fill(0);
    selected_pet = -1;
    active_pet = -1;
    if (pet_list) pet_list->Clear();
}

void MenuPerson::PetRowColour(int slot) {
    const PetRecord& p = pets[size_t(slot)];
    pet_list->SetRowColor(slot, p.timer ? 0xFF0000 : p.flag == 1 ? 0x0000FF : 0x000000);
}

void MenuPerson::OnPetMessage(RecordView rec) {
    const int sub = rec.U8(kSub);
    const uint32_t id = rec.U32(kId);
    // Every sub-type carries its id; a record cut before it is dropped.
    if (!rec.Has(kPayload - 1)) return;
    auto has = [&rec](size_t n) { return rec.Has(kPayload, n); };
    if (sub >= 23 && sub <= 25) return ApplyPartnerOrShop(sub, id, rec);
    const int slot = FindOwnPet(id);
    if (sub == 1) {
        if (!has(4 * (1 + kStatInts) + 1)) return;
        if (slot < 0) return AddOwnPet(id, rec);
        PetRecord& p = pets[size_t(slot)];
        const int32_t oldExp = p.exp;
        p.order = rec.I32(kPayload);
        ReadStats(p, rec, kPayload + 4);
        p.flag = rec.U8(kPayload + 4 + 4 * kStatInts);
        p.name = DisplayName(rec.Text(kPayload + 4 + 4 * kStatInts + 1, kPetNameMax));
        pet_list->SetCell(p.name.c_str(), slot, 0);
        pet_list->SetRowColor(slot, p.flag ? 0x0000FF : 0x000000);
        // A known pet keeps its row: the other lists take the new name, no new row.
        if (hooks.pets_changed) hooks.pets_changed(kPetRenamed, slot);
        SetExpGain(id, p.exp - oldExp);
        return;
    }
    if (sub == 27) {
        // Cooldown restart of the active pet's skill; the id field must be 0.
        if (id != 0 || active_pet < 0 || active_pet >= own_count || !has(7)) return;
        const int32_t skillId = rec.I32(kPayload);
        for (PetSkill& s : pets[size_t(active_pet)].skills) {
            if (s.Empty() || s.skill_id != skillId) continue;
            if (rec.U8(kPayload + 4) == 0xFF) {
                int32_t v = rec.I16(kPayload + 5);
                if (v < 1) v += s.cooldown_seconds;
                s.remaining_ms = v * 1000;
                s.end_time = 0;
            }
            break;
        }
        return;
    }
    if (slot < 0) return;
    PetRecord& p = pets[size_t(slot)];
    switch (sub) {
        case 2:
            if (!has(32)) return;
            for (size_t i = 0; i < 8; ++i) p.quality[i] = rec.I32(kPayload + 4 * i);
            break;
        case 3:
            if (!has(1)) return;
            p.shown = rec.U8(kPayload);
            BuildPageButtons(page);
            break;
        case 4:
            if (!has(4)) return;
            p.timer = rec.I32(kPayload);
            PetRowColour(slot);
            pet_stamps[size_t(slot)] = int32_t(timeGetTime() / 1000);
            break;
        case 5: {
            if (!has(4)) return;
            const int32_t old = p.exp;
            p.exp = rec.I32(kPayload);
            SetExpGain(id, p.exp - old);
            break;
        }
        case 6: {
            if (!has(4 * 24)) return;
            const int32_t old = p.exp;
            const int32_t model = p.model;
            ReadStats(p, rec, kPayload);  // 24 ints: model keeps its value
            p.model = model;
            SetExpGain(id, p.exp - old);
            if (slot == selected_pet) LoadPetPoints();
            break;
        }
        case 7:
            if (!has(4)) return;
            p.quality[7] = rec.I32(kPayload);
            break;
        case 8:
            if (!has(4)) return;
            p.value_b = rec.I32(kPayload);
            break;
        case 9:
            // Shown exactly as received.
            p.name = BoundedText(rec.Text(kPayload, kPetNameMax), kPetNameMax);
            pet_list->SetCell(p.name.c_str(), slot, 0);
            if (hooks.pets_changed) hooks.pets_changed(kPetRenamed, slot);
            break;
        case 10: RemoveOwnPet(slot); break;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16: {
            if (!has(8)) return;
            int32_t* pairs[6][2] = {{&p.pool1_cur, &p.pool1_max},   {&p.pool2_cur, &p.pool2_max},
                                    {&p.range1_min, &p.range1_max}, {&p.range2_min, &p.range2_max},
                                    {&p.range3_min, &p.range3_max}, {&p.range4_min, &p.range4_max}};
            *pairs[sub - 11][0] = rec.I32(kPayload);
            *pairs[sub - 11][1] = rec.I32(kPayload + 4);
            break;
        }
        case 17:
            if (!has(4)) return;
            p.value_a = rec.I32(kPayload);
            break;
        case 18: {
            if (!has(24)) return;
            int32_t* f[6] = {&p.talent1, &p.talent2, &p.talent3, &p.talent4, &p.talent5, &p.free_points};
            for (size_t i = 0; i < 6; ++i) *f[i] = rec.I32(kPayload + 4 * i);
            break;
        }
        case 19:
            if (!has(5)) return;
            if (rec.U8(kPayload + 4) == 0)
                RemovePetSkill(p, rec.I32(kPayload));
            else
                AddPetSkill(p, rec.Sub(kPayload));
            PetSkillChanged();
            break;
        case 20:
            if (!has(4)) return;
            p.percent = rec.I32(kPayload);
            break;
        case 21: {
            if (!has(4)) return;
            PetRecord* target = DescriptionTarget();
            if (!target) return;
            const int32_t skillId = rec.I32(kPayload);
            for (PetSkill& s : target->skills) {
                if (s.Empty() || s.skill_id != skillId) continue;
                s.desc = BoundedText(rec.Text(kPayload + 4), kPetSkillDescMax);
                if (g_systemCodePage) {
                    char buf[kPetSkillDescMax + 1] = {};
                    std::memcpy(buf, s.desc.data(), s.desc.size());
                    GbkToDisplayInPlace(buf);
                    s.desc = buf;
                }
                break;
            }
            if (GameWindows* w = g_game ? g_game->windows : nullptr) {
                if (!w->pet_quality) w->pet_quality = std::make_unique<MenuPetQuality>(nullptr, 0, 0, 0, 0);
                w->pet_quality->TakeRecord(target);
            }
            break;
        }
        case 22:
            if (!has(5)) return;
            if (slot != active_pet) return;
            p.command_value = rec.I32(kPayload);
            if (hooks.pet_command_value) hooks.pet_command_value(rec.U8(kPayload + 4));
            break;
        case 26:
            if (!has(4)) return;
            p.tint = rec.I32(kPayload);
            break;
        case 28:
            if (!has(4)) return;
            p.marker = rec.I32(kPayload);
            break;
        default: break;
    }
}

void MenuPerson::AddOwnPet(uint32_t id, RecordView rec) {
    if (own_count >= kOwnPetMax) return;
    const int32_t order = rec.I32(kPayload);
    int at = 0;
    while (at < own_count && pets[size_t(at)].order < order) ++at;
    // Later records move up one slot; the last slot of the own range is free.
    std::move_backward(pets.begin() + at, pets.begin() + own_count, pets.begin() + own_count + 1);
    std::move_backward(pet_stamps.begin() + at, pet_stamps.begin() + own_count, pet_stamps.begin() + own_count + 1);
    PetRecord& p = pets[size_t(at)];
    p.Clear();
    p.id = id;
    p.order = order;
    ReadStats(p, rec, kPayload + 4);
    p.flag = rec.U8(kPayload + 4 + 4 * kStatInts);
    p.name = DisplayName(rec.Text(kPayload + 4 + 4 * kStatInts + 1, kPetNameMax));
    pet_stamps[size_t(at)] = 0;
    pet_list->InsertRow(p.name.c_str(), at);
    pet_list->SetRowColor(at, p.flag ? 0x0000FF : 0x000000);
    ++own_count;
    if (selected_pet >= at) ++selected_pet;
    if (active_pet >= at) ++active_pet;
    // The list shows more rows than the four own pets, so it never scrolls.
    if (hooks.pets_changed) hooks.pets_changed(kPetAdded, at);
}

void MenuPerson::RemoveOwnPet(int slot) {
    std::move(pets.begin() + slot + 1, pets.begin() + own_count, pets.begin() + slot);
    std::move(pet_stamps.begin() + slot + 1, pet_stamps.begin() + own_count, pet_stamps.begin() + slot);
    --own_count;
    pets[size_t(own_count)].Clear();
    pet_stamps[size_t(own_count)] = 0;
    if (active_pet == slot)
        active_pet = -1;
    else if (active_pet > slot)
        --active_pet;
    pet_list->DeleteRow(slot);
    // The choice follows its pet; the menu on a pet that left closes.
    if (MoveChosen(selected_pet, ChosenAfterRemove(selected_pet, slot))) pet_menu->Close();
    if (selected_pet >= own_count) selected_pet = -1;
    if (selected_pet >= 0) TakePetLook(pets[size_t(selected_pet)]);
    BuildPageButtons(page);
    if (hooks.pets_changed) hooks.pets_changed(kPetRemoved, slot);
}

void MenuPerson::LoadSkillIcon(PetRecord& p, int i) {
    auto& icon = p.skill_icons[size_t(i)];
    if (icon) return;
    icon = std::make_unique<TcbImage>();
    char path[64];
    std::snprintf(path, sizeof path, "menu/pic/petperform/%5d.tcb", int(p.skills[size_t(i)].skill_id));
    if (icon->Load(path) != 0) icon->Load("menu/pic/01.tcb");
}

void MenuPerson::AddPetSkill(PetRecord& p, RecordView r) {
    // r: skill id int; byte B; byte A; int16 base seconds; int16 remaining; name.
    const int32_t skillId = r.I32(0);
    if (skillId == 0) return;
    for (const PetSkill& s : p.skills)
        if (s.skill_id == skillId) return;
    for (int i = 0; i < kPetSkillCount; ++i) {
        PetSkill& s = p.skills[size_t(i)];
        if (!s.Empty()) continue;
        s = PetSkill{};
        s.skill_id = skillId;
        s.flag_b = r.U8(4);
        s.flag_a = r.U8(5);
        s.cooldown_seconds = r.I16(6);
        const int32_t remaining = r.I16(8);
        s.remaining_ms = remaining >= 1 ? remaining * 1000 : 0;
        s.end_time = 0;
        s.name = BoundedText(r.Text(10, kPetNameMax), kPetNameMax);
        LoadSkillIcon(p, i);
        return;
    }
}

void MenuPerson::RemovePetSkill(PetRecord& p, int32_t skillId) {
    int i = 0;
    while (i < kPetSkillCount && !(p.skills[size_t(i)].skill_id == skillId && p.skill_icons[size_t(i)])) ++i;
    if (i == kPetSkillCount) return;
    for (; i + 1 < kPetSkillCount && !p.skills[size_t(i + 1)].Empty(); ++i) {
        p.skills[size_t(i)] = std::move(p.skills[size_t(i + 1)]);
        p.skill_icons[size_t(i)] = std::move(p.skill_icons[size_t(i + 1)]);
    }
    p.skills[size_t(i)] = PetSkill{};
    p.skill_icons[size_t(i)].reset();
}

void MenuPerson::PetSkillChanged() {
    const int sel = pet_list->selected_row;
    if (sel >= 0 && sel < own_count) selected_pet = sel;
    GameWindows* w = g_game ? g_game->windows : nullptr;
    if (MenuPetQuality* quality = w ? w->pet_quality.get() : nullptr; quality && quality->IsShown() && SelectedPet())
        quality->TakeRecord(&pets[size_t(selected_pet)]);
    if (hooks.pet_skills_changed) hooks.pet_skills_changed();
}

PetRecord* MenuPerson::DescriptionTarget() {
    // The partner's selected pet, else the shop's, else the own selection.
    GameWindows* w = g_game ? g_game->windows : nullptr;
    if (MenuExchange* trade = w ? w->exchange.get() : nullptr;
        trade && trade->selected_partner_row >= 0 && trade->selected_partner_row < MenuExchange::kPetRows)
        return &pets[size_t(kPartnerPetFirst + trade->selected_partner_row)];
    if (MenuBuy* shop = w ? w->buy.get() : nullptr;
        shop && shop->IsShown() && shop->selected_pet >= 0 && shop->selected_pet < MenuBuy::kPetRows)
        return &pets[size_t(kShopPetFirst + shop->selected_pet)];
    return selected_pet >= 0 && selected_pet < own_count ? &pets[size_t(selected_pet)] : nullptr;
}

void MenuPerson::ApplyPartnerOrShop(int sub, uint32_t id, RecordView rec) {
    // A shown trade window owns the record (its partner's pets), else a shown
    // shop (its pets on sale); rows that are not found take nothing.
    GameWindows* w = g_game ? g_game->windows : nullptr;
    MenuExchange* trade = w ? w->exchange.get() : nullptr;
    MenuBuy* shop = w ? w->buy.get() : nullptr;
    const bool partner = trade && trade->IsShown();
    if (!partner && !(shop && shop->IsShown())) return;
    int row = -1;
    if (partner) {
        partner_count = trade->partner_pet_count;
        row = trade->FindPetRow(int32_t(id));
        if (row < 0 || row >= MenuExchange::kPetRows) return;
    } else {
        shop_count = shop->pet_count;
        if (sub == 23) {
            row = shop->selected_pet;
        } else {
            for (int k = 0; k < shop->pet_count && k < MenuBuy::kPetRows; ++k)
                if (shop->pets[k].pet_id == int32_t(id)) row = k;
        }
        if (row < 0 || row >= MenuBuy::kPetRows) return;
    }
    PetRecord& p = pets[size_t((partner ? kPartnerPetFirst : kShopPetFirst) + row)];
    auto has = [&rec](size_t n) { return rec.Has(kPayload, n); };
    auto showInfo = [&] {
        if (partner)
            trade->ShowPetInfo(trade->shown_partner_pet);
        else
            shop->ShowPetInfo(shop->selected_pet);
    };
    switch (sub) {
        case 23:
            if (!has(4 * kStatInts + 1)) return;
            if (!partner) {
                p.Clear();
                shop->pets[row].pet_id = int32_t(id);
            }
            p.id = id;
            ReadStats(p, rec, kPayload);
            p.flag = rec.U8(kPayload + 4 * kStatInts);
            p.name = DisplayName(rec.Text(kPayload + 4 * kStatInts + 1, kPetNameMax));
            if (partner && p.flag == 1)
                for (int k = 0; k < trade->partner_pet_count && k < MenuExchange::kPetRows; ++k)
                    if (trade->partner_pets[k].id == int32_t(id)) trade->partner_list->SetRowColor(k, 0x0000FF);
            return;
        case 24: {
            if (!has(32)) return;
            for (size_t i = 0; i < 8; ++i) p.quality[i] = rec.I32(kPayload + 4 * i);
            if (!w->pet_quality) w->pet_quality = std::make_unique<MenuPetQuality>(nullptr, 0, 0, 0, 0);
            const int selected = partner ? trade->selected_partner_row : shop->selected_pet;
            if (selected < 0 || selected >= MenuBuy::kPetRows) return;
            if (partner) w->pet_quality->TakeRecord(&pets[size_t(kPartnerPetFirst + selected)]);
            w->pet_quality->Show(true);
            showInfo();
            return;
        }
        case 25:
            if (!has(4 * kPetSkillCount)) return;
            for (int i = 0; i < kPetSkillCount; ++i) {
                p.skills[size_t(i)].skill_id = rec.I32(kPayload + 4 * size_t(i));
                p.skill_icons[size_t(i)].reset();
                if (!p.skills[size_t(i)].Empty()) LoadSkillIcon(p, i);
            }
            showInfo();
            return;
        default: return;
    }
}

// --- selection, menu and countdown ---

void MenuPerson::SelectPet(int index) {
    if (index < 0 || index >= own_count) {
        selected_pet = -1;
        BuildPageButtons(page);
        return;
    }
    selected_pet = index;
    PetRecord& pet = pets[size_t(index)];
    rename_box->SetText(pet.name.c_str());
    GameWindows* w = g_game ? g_game->windows : nullptr;
    if (MenuItemWnd* items = w ? w->item_wnd.get() : nullptr; items && items->IsShown() && items->pet_bag)
        items->ShowPetBag(pet.name.c_str());
    BuildPageButtons(page);
    if (MenuPetQuality* quality = w ? w->pet_quality.get() : nullptr; quality && quality->IsShown())
        quality->TakeRecord(&pet);
    TakePetLook(pet);
    LoadPetPoints();
    if (MenuBuy* shop = w ? w->buy.get() : nullptr) shop->selected_pet = -1;
}

void MenuPerson::TakePetLook(const PetRecord& rec) {
    Person& f = *pet_figure;
    f.cloth = 99;
    f.hair = rec.model;
    f.tint[1] = rec.tint ? int32_t(PixelToRgb(uint16_t(rec.tint))) : 0;
    f.LoadImages();
}

Person* MenuPerson::PreviewPet(const PetRecord& record) {
    Person& f = *exchange_figure;
    f.cloth = 99;
    f.hair = record.model;
    f.tint[1] = 0;
    f.LoadImages();
    return &f;
}

void MenuPerson::OnPetListEvent(int event, int row) {
    // Only presses choose a pet; the list also reports the row under the pointer.
    if (event != ListCtrl::kEventClick && event != ListCtrl::kEventRightClick) return;
    SelectPet(row);
    if (event != 1 || !SelectedPet()) return;
    const PetRecord& p = *SelectedPet();
    pet_menu->Clear();
    auto cb = [this](int value) { OnPetMenu(value); };
    pet_menu->AddItem(GetTextLine(1466), 1, cb);
    pet_menu->AddItem(GetTextLine(1467), 2, cb);
    if (p.shown)
        pet_menu->AddItem(GetTextLine(1468), 4, cb);
    else
        pet_menu->AddItem(GetTextLine(1469), 3, cb);
    pet_menu->AddItem(GetTextLine(1470), 5, cb);
    pet_menu->AddItem(GetTextLine(1471), 6, cb);
    pet_menu->AddItem(GetTextLine(1472), 7, cb);
    pet_menu->ShowAt(x + 32 + 40, y + pet_list->geom.y + pet_list->GetRowY(row));
}

void MenuPerson::OnPetMenu(int value) {
    const PetRecord* p = SelectedPet();
    if (!p) return;
    switch (value) {
        case 1:
            if (hooks.show_pet_bag) hooks.show_pet_bag(selected_pet);
            break;
        case 2:
            if (hooks.show_pet_quality) hooks.show_pet_quality(p);
            break;
        case 3: Send("pet %x# show\r\n", unsigned(p->id)); break;
        case 4: Send("pet %x# hide\r\n", unsigned(p->id)); break;
        case 5: Send("pet %x# lock\r\n", unsigned(p->id)); break;
        case 6: {
            // Sent only when the player confirms in the message box.
            char line[64];
            std::snprintf(line, sizeof line, "pet %x# free\r\n", unsigned(p->id));
            ConfirmLine(line, GetTextLine(1473));
            break;
        }
        default: break;
    }
}

bool MenuPerson::GetSummonCountdown(int* minutes, int* seconds) {
    if (!SelectedPet()) return false;
    const int32_t now = int32_t(timeGetTime() / 1000);
    for (int i = 0; i < own_count; ++i) {
        PetRecord& p = pets[size_t(i)];
        if (p.timer == 0) continue;
        if (pet_stamps[size_t(i)] != now) {
            p.timer = std::max(0, p.timer - (now - pet_stamps[size_t(i)]));
            pet_stamps[size_t(i)] = now;
        }
        if (minutes) *minutes = p.timer >= 60 ? p.timer / 60 : 0;
        if (seconds) *seconds = p.timer >= 60 ? 0 : p.timer;
        return true;
    }
    return false;
}

// --- page 1 ---

int MenuPerson::PetPageLeftDown(int px, int py, WPARAM wParam, LPARAM lParam) {
    if (pet_menu->open) {
        if (pet_menu->OnClick(wParam, lParam)) return 1;
        pet_menu->open = 0;
    }
    if (pet_list->ClickAt(wParam, lParam)) return 1;
    if (SelectedPet()) {
        const ControlGeom& g = rename_box->geometry;
        if (px >= g.x && px <= g.x + g.w && py >= g.y && py <= g.y + g.h) {
            // The box takes the keyboard as well as the caret.
            const bool hadKeys = rename_box->focused && g_focusEdit == rename_box.get();
            SetEditFocus(rename_box.get(), kEditKindBox);
            rename_box->OnLButtonDown(wParam, lParam);
            // The press that gives it the keyboard selects the name, so that
            // typing replaces it; later presses only move the caret.
            if (!hadKeys) rename_box->select_all = 1;
            return 1;
        }
        GameCursor* cursor = g_game ? g_game->cursor.get() : nullptr;
        ItemBag* bag = g_game ? g_game->item_bag.get() : nullptr;
        if (cursor && bag && cursor->CursorMode() == 16 && px >= 110 && px <= 233 && py >= 53 && py <= 188) {
            const int kind = bag->GetKind(bag->picked_slot);
            if (bag->HasItem(bag->picked_slot) && (kind == 9 || kind == 10 || kind == 11 || kind == 26)) {
                Send("use %x# pet %x#\r\n", unsigned(bag->GetId(bag->picked_slot)), unsigned(SelectedPet()->id));
                cursor->SetMode(0);
            }
            return 1;
        }
    }
    return 0;
}

void MenuPerson::DrawPetPage(WCanvas* canvas) {
    if (!font) return;
    char buf[128];
    auto text = [&](int tx, int ty, const char* s, uint32_t colour = 0x000000) {
        DrawText(canvas, font, x + tx, y + ty, s, colour, 0);
    };
    ++page1_frames;
    pet_list->Render(canvas, 0, 255);
    text(206, 254, GetTextLine(55));
    static constexpr int kLabelY[] = {286, 308, 330, 352, 374, 396, 418, 440};
    for (int i = 0; i < 8; ++i) text(30, kLabelY[i], GetTextLine(130 + i));
    static constexpr int kTalentY[] = {283, 310, 337, 364, 391, 420};
    for (int i = 0; i < 6; ++i) text(185, kTalentY[i], GetTextLine(139 + i));
    // The last three labels; their values stand on the same rows.
    static constexpr int kBondY = 473, kPetsHeldY = 498, kExpY = 521;
    text(32, kBondY, GetTextLine(145));
    text(32, kPetsHeldY, GetTextLine(346));
    text(32, kExpY, GetTextLine(146));
    if (const PetRecord* p = SelectedPet()) {
        rename_box->Draw(*canvas, x, y, 0);
        std::snprintf(buf, sizeof buf, "%d", p->level);
        text(267, 256, buf);
        std::snprintf(buf, sizeof buf, "%d / %d", p->pool1_cur, p->pool1_max);
        text(103, 285, buf);
        std::snprintf(buf, sizeof buf, "%d / %d", p->pool2_cur, p->pool2_max);
        text(103, 308, buf);
        const int32_t ranges[4][2] = {{p->range1_min, p->range1_max},
                                      {p->range2_min, p->range2_max},
                                      {p->range3_min, p->range3_max},
                                      {p->range4_min, p->range4_max}};
        static constexpr int kRangeY[] = {331, 353, 375, 396};
        for (int i = 0; i < 4; ++i) {
            std::snprintf(buf, sizeof buf, "%d - %d", ranges[i][0], ranges[i][1]);
            text(103, kRangeY[i], buf);
        }
        std::snprintf(buf, sizeof buf, "%d", p->value_a);
        text(103, 419, buf);
        static constexpr int kPetTalentY[] = {282, 308, 336, 364, 392};
        for (int k = 0; k < 5; ++k) {
            const int32_t v = g_petGiftPoints.talent[size_t(k)];
            std::snprintf(buf, sizeof buf, "%d", v);
            text(240, kPetTalentY[k], buf, v != p->Talent(k + 1) ? 0x00FF00 : 0x000000);
        }
        std::snprintf(buf, sizeof buf, "%d", g_petGiftPoints.free_points);
        text(271, 420, buf);
        std::snprintf(buf, sizeof buf, "%d", p->value_b);
        text(102, kBondY, buf);
        std::snprintf(buf, sizeof buf, "%d / %d", p->exp, p->exp_next);
        text(102, kExpY, buf);
        std::snprintf(buf, sizeof buf, "%2.2f %%", p->percent / 100.0);
        text(105, 440, buf);
        if (p->marker) text(140, 177, GetTextLine(1474), 0x008000);
        int minutes = 0, seconds = 0;
        if (p->timer && GetSummonCountdown(&minutes, &seconds)) {
            if (seconds != countdown_second) {
                countdown_second = seconds;
                countdown_same = 0;
            }
            ++countdown_same;
            if (minutes > 0)
                std::snprintf(buf, sizeof buf, DisplayText("召唤：%02d 分钟"), minutes);
            else if (seconds <= 30 && countdown_same > 20)
                std::snprintf(buf, sizeof buf, "%s", DisplayText("召唤：   秒"));
            else
                std::snprintf(buf, sizeof buf, DisplayText("召唤：%02d 秒"), seconds);
            text(154, 55, buf, 0xFF0000);
        }
        pet_figure->DrawAt(canvas, x + 223, y + 181);
    }
    std::snprintf(buf, sizeof buf, "%d", own_count);
    text(95, kPetsHeldY, buf);
    if (page1_frames % 960 == 0) {
        for (int i = 0; i < own_count; ++i) {
            PetRecord& p = pets[size_t(i)];
            if (p.timer != 1) continue;
            p.timer = 0;
            pet_list->SetCell(p.name.c_str(), i, 0);
            PetRowColour(i);
        }
    }
}
