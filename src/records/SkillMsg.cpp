#include "records/SkillMsg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "records/RecordText.h"
#include "scene/RoleAttr.h"
#include "windows/character/MenuCompoundWnd.h"
#include "windows/character/MenuDecompoundWnd.h"
#include "windows/character/MenuEquipProficiency.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuLook.h"
#include "windows/character/MenuMake.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/MenuSparCompound.h"
#include "windows/social/MenuOrg.h"
#include "windows/trade/MenuItemWnd.h"

using namespace records;

KeyBindingHook g_keyBindingHook;

namespace {

// The bag opens beside a mixing window in the screen's middle, clear of it.
void ShowItemWindow() {
    if (!g_game) return;
    MenuItemWnd* items = Ensure(g_game->windows->item_wnd);
    items->Show(true);
    items->MoveAside();
}

}  // namespace

void HandleOpenMixWindowMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    switch (rec.U8(2)) {
        case 0: Ensure(w->equip_proficiency)->rate = rec.U8(3); break;
        case 2:
            Ensure(w->spar_compound)->Show(true);
            ShowItemWindow();
            break;
        case 3:
            Ensure(w->equip_proficiency)->Show(true);
            ShowItemWindow();
            break;
        default: break;
    }
}

void HandleCompanionListMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    if (g_roleAttr) g_roleAttr->UpdatePet(rec.Sub(2));
    Ensure(w->pet_cmd)->SyncWithPets();
}

void HandleSkillDescMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    const int id = rec.I16(2);
    const std::string_view text = rec.Text(4);
    if (text.empty()) {
        char line[32];
        const int n = std::snprintf(line, sizeof line, "desc skl %d\r\n", id);
        if (n > 0) SendText(std::string_view(line, size_t(n)));
    }
    Ensure(w->skill)->SetGroupDesc(id, text);
    if (w->org) {
        char shown[MenuLearn::kDescSize];
        CopyDisplay(text, shown);
        w->org->SetSkillDesc(id, shown);
    }
    if (w->learn) w->learn->SetGroupDesc(id, text);
}

void HandleLearnSkillDescMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (w && w->learn) w->learn->SetOfferDesc(rec.I16(2), rec.Text(4));
}

void HandleSkillPartDescMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    const int id = rec.I16(2);
    const std::string_view text = rec.Text(4);
    MenuSkill& skill = *Ensure(w->skill);
    if (id >= skills::kFirstSkillId && w->learn) w->learn->SetSkillDesc(id, text);
    skill.SetSkillDesc(id, text);
}

void HandleBindKeyMsg(RecordView rec) {
    char text[200];
    CopyDisplay(rec.Text(3), text);
    if (g_keyBindingHook) g_keyBindingHook(rec.U8(2), text);
}

void HandleSkillIconsMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    Ensure(w->skill)->OnSkillMessage(rec);
    Ensure(w->learn)->OnSkillMessage(rec);
}

void HandleSkillListMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    MenuSkill& skill = *Ensure(w->skill);
    if (rec.I16(2) == 0)
        skill.ClearSkillGroups();
    else
        skill.UpdateSkillGroup(rec);
}

void HandleSkillList2Msg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->skill)->AddSkillGroup(rec);
}

void HandleLookInfoMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    ConvertInPlace(rec, 2);
    Ensure(w->look)->OnLookMessage(rec.Sub(2));
}

void HandleCompoundMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    Ensure(w->compound)->OnProductMessage(rec);
    if (w->make) w->make->OnProductMessage(rec);
    if (rec.U8(2) == 10) {
        MenuDecompoundWnd& d = *Ensure(w->decompound);
        d.SetTargetId(rec);
        // The window takes an item dropped from the bag: the bag opens aside,
        // as it does for the mixing windows, and the window in front of it at
        // its left, where neither covers the other.
        ShowItemWindow();
        d.Show(true);
        if (w->item_wnd) d.SetPos(std::max(0, w->item_wnd->x - d.w), d.y);
    }
}

void HandleLearnOfferMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    MenuLearn& learn = *Ensure(w->learn);
    if (rec.U8(2) == 0 && rec.U8(3) == 0)
        learn.OpenForTeacher(rec.Sub(4));
    else
        learn.SetOffer(rec.Sub(2));
}

void HandlePetDataMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->person)->OnPetMessage(rec);
}
