#include "frontend/FrontEndScreens.h"

#include <cstdlib>

#include "core/Config.h"
#include "engine/WApplication.h"
#include "engine/WFont.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "net/NetLink.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "scene/ScreenShell.h"
#include "ui/MenuMessageWnd.h"

FrontEndScreenHooks g_frontEndScreenHooks;

namespace {
uint32_t g_sessionGlyphMark = 0;

void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

void EnsureServerScreen() {
    if (!g_menuServer) Call(g_frontEndScreenHooks.make_server);
}
void EnsureLoginScreen() {
    if (!g_menuLogin) Call(g_frontEndScreenHooks.make_login);
}
void EnsureSelPersonScreen() {
    if (!g_menuSelPerson) Call(g_frontEndScreenHooks.make_sel_person);
}
void EnsureNewLoginScreen() {
    if (!g_menuNewLogin) Call(g_frontEndScreenHooks.make_new_login);
}
void EnsureStaffScreen() {
    if (!g_menuStaff) Call(g_frontEndScreenHooks.make_staff);
}

MenuWindow* FrontScreen() {
    MenuWindow* const screens[] = {g_menuNewLogin, g_menuLogin,     g_menuServer,
                                   g_menuStaff,    g_menuSelPerson, g_menuAgreement};
    for (MenuWindow* s : screens)
        if (s && s->IsShown()) return s;
    return nullptr;
}

void GiveUpLoginStep() {
    if (!g_net) return;
    g_net->AnswerCame();
    g_net->stop.store(1);
    g_net->Close();
}

uint32_t SessionGlyphMark() { return g_sessionGlyphMark; }
void MarkSessionGlyphs() { g_sessionGlyphMark = WFont::GlyphMark(); }

bool FirstLoginPending() {
    char value[20] = {};
    GetPrivateProfileStringA("LOGIN", "FirstLogin", "1", value, sizeof value, g_iniFileName.c_str());
    return std::atoi(value) != 0;
}

void OpenLoginScreen() {
    if (FirstLoginPending()) {
        if (!g_menuAgreement) Call(g_frontEndScreenHooks.make_agreement);
        if (g_menuAgreement) {
            // The agreement is a screen of its own: the list is hidden under it.
            if (g_menuServer) g_menuServer->Show(false);
            g_menuAgreement->Show(true);
            return;
        }
    }
    EnsureLoginScreen();
    if (g_menuLogin) g_menuLogin->Show(true);
}

void DeleteFrontEndScreens() {
    Call(g_frontEndScreenHooks.delete_all);
    // A box that answered a login step goes with the screens it stood over.
    if (g_screenShell && g_screenShell->message_box) g_screenShell->message_box->Show(false);
    // The password was kept for the selection and creation logins; play has begun.
    WipeLoginPassword();
}

void FrontEndPause(uint32_t ms) {
    if (g_frontEndHooks.pause)
        g_frontEndHooks.pause(ms);
    else
        Sleep(ms);
}

void FrontEndQuit() {
    if (g_frontEndHooks.quit)
        g_frontEndHooks.quit();
    else
        PostQuitMessage(0);
}

void FrontEndEnterWorld(int32_t ownId) {
    if (g_frontEndHooks.enter_world) g_frontEndHooks.enter_world(ownId);
}
