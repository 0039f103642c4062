// The character sheet's talent points (the role's on page 0, the selected pet's
// on page 1) and the pet commands of page 1.
#include <cstring>

#include "core/EditFocus.h"
#include "scene/RoleAttr.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "windows/character/MenuPerson.h"

namespace {

int32_t RoleTalentValue(int k) {
    if (!g_roleAttr) return 0;
    const RoleAttr& r = *g_roleAttr;
    const int32_t t[5] = {r.constitution_talent, r.spirit_talent, r.strength_talent, r.endurance_talent,
                          r.agility_talent};
    return k >= 0 && k < 5 ? t[k] : 0;
}

int32_t RoleFreePoints() { return g_roleAttr ? g_roleAttr->attribute_points : 0; }

}  // namespace

void MenuPerson::SetPlusButtons(bool on) {
    for (auto& b : plus) SetButton(b.get(), on);
}

void MenuPerson::RefreshGiftButtons() {
    SetPlusButtons(g_giftPoints.free_points > 0);
    bool changed = g_giftPoints.free_points != RoleFreePoints();
    for (int k = 0; k < 5; ++k) {
        const bool above = g_giftPoints.talent[size_t(k)] > RoleTalentValue(k);
        SetButton(minus[size_t(k)].get(), above);
        changed = changed || g_giftPoints.talent[size_t(k)] != RoleTalentValue(k);
    }
    SetButton(confirm.get(), changed);
    SetButton(cancel.get(), changed);
}

void MenuPerson::OnGiftPlus(int row) {
    // A press that raced past the button's state still cannot spend a point
    // that is not there.
    if (row < 0 || row >= 5 || g_giftPoints.free_points <= 0) return;
    ++g_giftPoints.talent[size_t(row)];
    --g_giftPoints.free_points;
    RefreshGiftButtons();
}

void MenuPerson::OnGiftMinus(int row) {
    if (row < 0 || row >= 5 || g_giftPoints.talent[size_t(row)] <= RoleTalentValue(row)) return;
    --g_giftPoints.talent[size_t(row)];
    ++g_giftPoints.free_points;
    RefreshGiftButtons();
}

void MenuPerson::OnGiftConfirm() {
    const auto& t = g_giftPoints.talent;
    Send("gift %d %d %d %d %d\r\n", t[0], t[1], t[2], t[3], t[4]);
    RefreshGiftButtons();
    for (auto& b : minus) SetButton(b.get(), false);
}

void MenuPerson::OnGiftCancel() {
    for (int k = 0; k < 5; ++k) g_giftPoints.talent[size_t(k)] = RoleTalentValue(k);
    g_giftPoints.free_points = RoleFreePoints();
    SetButton(confirm.get(), false);
    SetButton(cancel.get(), false);
    for (auto& b : minus) SetButton(b.get(), false);
}

void MenuPerson::OnGiftUpgrade() { Send("gift upgrade\r\n"); }

// --- the selected pet ---

void MenuPerson::LoadPetPoints() {
    const PetRecord* p = SelectedPet();
    if (!p) return;
    for (int k = 0; k < 5; ++k) g_petGiftPoints.talent[size_t(k)] = p->Talent(k + 1);
    g_petGiftPoints.free_points = p->free_points;
    for (auto& b : pet_minus) SetButton(b.get(), false);
    SetButton(pet_confirm.get(), false);
    SetButton(pet_cancel.get(), false);
    for (auto& b : pet_plus) SetButton(b.get(), g_petGiftPoints.free_points > 0);
}

void MenuPerson::PetRefresh() {
    const PetRecord* p = SelectedPet();
    if (!p) return;
    for (auto& b : pet_plus) SetButton(b.get(), g_petGiftPoints.free_points > 0);
    bool changed = g_petGiftPoints.free_points != p->free_points;
    for (int k = 0; k < 5; ++k) {
        SetButton(pet_minus[size_t(k)].get(), g_petGiftPoints.talent[size_t(k)] > p->Talent(k + 1));
        changed = changed || g_petGiftPoints.talent[size_t(k)] != p->Talent(k + 1);
    }
    SetButton(pet_confirm.get(), changed);
    SetButton(pet_cancel.get(), changed);
}

void MenuPerson::OnPetGiftPlus(int row) {
    if (!SelectedPet() || row < 0 || row >= 5 || g_petGiftPoints.free_points <= 0) return;
    ++g_petGiftPoints.talent[size_t(row)];
    --g_petGiftPoints.free_points;
    PetRefresh();
}

void MenuPerson::OnPetGiftMinus(int row) {
    const PetRecord* p = SelectedPet();
    if (!p || row < 0 || row >= 5 || g_petGiftPoints.talent[size_t(row)] <= p->Talent(row + 1)) return;
    --g_petGiftPoints.talent[size_t(row)];
    ++g_petGiftPoints.free_points;
    PetRefresh();
}

void MenuPerson::OnPetGiftConfirm() {
    const PetRecord* p = SelectedPet();
    if (!p) return;
    int32_t d[5];
    for (int k = 0; k < 5; ++k) d[k] = g_petGiftPoints.talent[size_t(k)] - p->Talent(k + 1);
    Send("pet %x# gift %d %d %d %d %d\r\n", unsigned(p->id), d[0], d[1], d[2], d[3], d[4]);
}

void MenuPerson::OnPetSummon() {
    if (const PetRecord* p = SelectedPet()) Send("pet %x# show\r\n", unsigned(p->id));
}

void MenuPerson::OnPetRecall() {
    if (const PetRecord* p = SelectedPet()) Send("pet %x# hide\r\n", unsigned(p->id));
}

void MenuPerson::OnPetRename() {
    const PetRecord* p = SelectedPet();
    if (!p) return;
    // Blanks around the name go, in the box itself too.
    const char* s = rename_box->text;
    size_t begin = 0, end = std::strlen(s);
    while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
    char name[EditBox::kTextSize] = {};
    std::memcpy(name, s + begin, end - begin);
    rename_box->SetText(name);
    MaskBanned(name);
    Send("pet %x# rename %s\r\n", unsigned(p->id), name);
    if (rename_box->focused) ClearEditFocus();
}
