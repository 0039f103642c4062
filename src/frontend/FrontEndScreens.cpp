#include "frontend/FrontEndScreens.h"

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

}  // namespace

void DeleteFrontEndScreens() {
    DeleteScreen(g_menuAgreement);
    DeleteScreen(g_menuSelPerson);
    DeleteScreen(g_menuServer);
    DeleteScreen(g_menuStaff);
    DeleteScreen(g_menuLogin);
    DeleteScreen(g_menuNewLogin);
}
