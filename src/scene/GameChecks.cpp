#include "scene/GameChecks.h"

#include <cstring>

#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"

namespace {

constexpr int kDescTextBelow = 25;  // the popup's top edge below the given point
constexpr int kMinInviteRank = 5;

// Copies at most size - 1 bytes of `src` into `dst` (cleared first), backing
// off to the start of a character that the limit would cut.
void CopyWholeChars(char* dst, size_t size, const char* src) {
    std::memset(dst, 0, size);
    if (!src || size == 0) return;
    size_t n = strnlen(src, size - 1);
    if (n == size - 1 && src[n] != '\0') {
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(dst, src, n);
}

}  // namespace

bool IsTargetValid() {
    if (g_targetId > 0 && g_targetPerson && g_targetPerson->id == g_targetId) return true;
    g_targetId = -1;
    g_targetPerson = nullptr;
    return false;
}

void ShowDescText(const char* text, LPARAM point) {
    if (!g_game || !g_game->desc_popup) return;
    DescPopup& popup = *g_game->desc_popup;
    const int x = int(uint32_t(point) & 0xFFFF);
    const int y = int((uint32_t(point) >> 16) & 0xFFFF);
    popup.SetAnchor(y + kDescTextBelow, y + kDescTextBelow, x, 1);
    CopyWholeChars(popup.text, sizeof popup.text, text);
}

bool CanInviteToOrg() { return g_roleAttr && g_roleAttr->org_rank >= kMinInviteRank; }

bool RoleLevelCheck() { return false; }
