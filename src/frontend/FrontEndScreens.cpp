#include "frontend/FrontEndScreens.h"

#include "frontend/LoginLines.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"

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

void DeleteFrontEndScreens() {
    Call(g_frontEndScreenHooks.delete_all);
    // The password was kept for the selection and creation logins; play has begun.
    WipeLoginPassword();
}
