#include "frontend/FrontEndScreens.h"

#include "engine/WApplication.h"
#include "frontend/FrontEndHooks.h"

#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "platform/Clock.h"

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
void EnsureNewLoginScreen() { EnsureScreen(g_menuNewLogin); }
void EnsureStaffScreen() { EnsureScreen(g_menuStaff); }

void DeleteFrontEndScreens() {
    DeleteScreen(g_menuAgreement);
    DeleteScreen(g_menuSelPerson);
    DeleteScreen(g_menuServer);
    DeleteScreen(g_menuStaff);
    DeleteScreen(g_menuLogin);
    DeleteScreen(g_menuNewLogin);
}

FrontEndHooks g_frontEndHooks;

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
