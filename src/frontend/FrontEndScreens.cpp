#include "frontend/FrontEndScreens.h"

#include "frontend/LoginLines.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"

namespace {

template <typename T>
void DeleteScreen(T*& screen) {
    delete screen;
    screen = nullptr;
}

template <typename T>
void EnsureScreen(T*& screen) {
    if (!screen) screen = new T(nullptr, 0, 0, 0, 0);
}

}  // namespace

void EnsureServerScreen() { EnsureScreen(g_menuServer); }
void EnsureLoginScreen() { EnsureScreen(g_menuLogin); }
void EnsureSelPersonScreen() { EnsureScreen(g_menuSelPerson); }

void DeleteFrontEndScreens() {
    DeleteScreen(g_menuAgreement);
    DeleteScreen(g_menuSelPerson);
    DeleteScreen(g_menuServer);
    DeleteScreen(g_menuStaff);
    DeleteScreen(g_menuLogin);
    DeleteScreen(g_menuNewLogin);
    // The password was kept for the selection and creation logins; play has begun.
    WipeLoginPassword();
}
