#include "core/EditFocus.h"

EditControl* g_focusEdit = nullptr;
int g_focusEditKind = kEditKindBox;
EditFocusHooks g_editFocusHooks;

namespace {

void SetChatTyping(int typing) {
    if (g_editFocusHooks.set_chat_typing) g_editFocusHooks.set_chat_typing(typing);
}

}  // namespace

void SetEditFocus(EditControl* control, int kind) {
    g_focusEdit = control;
    g_focusEditKind = kind;
    SetChatTyping(0);
}

void ClearEditFocus() {
    SetChatTyping(1);
    if (g_focusEdit) {
        g_focusEdit->focus = 0;
        g_focusEdit = nullptr;
    }
    if (g_editFocusHooks.chat_open && !g_editFocusHooks.chat_open()) SetChatTyping(0);
}

bool EditFocusTakesKeys() { return g_focusEdit && !(g_editFocusHooks.chat_typing && g_editFocusHooks.chat_typing()); }
