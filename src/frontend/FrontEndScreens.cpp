#include "frontend/FrontEndScreens.h"

#include "engine/WApplication.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "platform/Clock.h"

FrontEndScreenHooks g_frontEndScreenHooks;

namespace {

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

void DeleteFrontEndScreens() {
    Call(g_frontEndScreenHooks.delete_all);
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
