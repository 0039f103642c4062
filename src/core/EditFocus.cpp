#include "core/EditFocus.h"

#include "scene/WinGame.h"

EditControl* g_focusEdit = nullptr;
int g_focusEditKind = kEditKindBox;

void SetEditFocus(EditControl* control, int kind) {
    g_focusEdit = control;
    g_focusEditKind = kind;
    if (g_game) g_game->chat_typing = 0;
}

void ClearEditFocus() {
    if (g_game) g_game->chat_typing = 1;
    if (g_focusEdit) {
        g_focusEdit->focus = 0;
        g_focusEdit = nullptr;
    }
    if (g_game && g_game->chat_first == 0) g_game->chat_typing = 0;
}

bool EditFocusTakesKeys() { return g_focusEdit && !(g_game && g_game->chat_typing); }
