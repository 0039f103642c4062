#include "support/GlobalsFixture.h"

#include "app/ClientHooks.h"
#include "app/ClientObjects.h"
#include "app/Startup.h"
#include "app/WheelHandler.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/TextTable.h"
#include "engine/WEngine.h"
#include "net/NetLink.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"

// The program's own teardown frees the objects; the rest is what the start-up
// reads before it makes them.
void FreeClientGlobals() {
    FreeGlobalObjects();
    FreeTextTable();
    FreeDisplayBuffers();
    g_charsetTable = nullptr;
    ResetStartupState();
}

void ResetClientGlobals() {
    FreeClientGlobals();
    ResetConfig();
}

void GlobalsFixture::FreeObjects() {
    FreeGlobalObjects();
    FrontEndFixture::FreeObjects();
}

void GlobalsFixture::SetUp() {
    FrontEndFixture::SetUp();
    ResetStartupState();
    ResetWheelHandler();
    InstallClientHooks();
}

void GlobalsFixture::TearDown() {
    FreeObjects();
    ResetStartupState();
    RemoveClientHooks();
    ResetWheelHandler();
    FrontEndFixture::TearDown();
}

void GlobalsFixture::MakeGameObjects() {
    WEngine_SetHeadless(true);
    ClientObjects& o = Objects();
    o.game.Make(nullptr, 0, 0, 800, 600);
    o.net.Make()->stop.store(0);
    o.hero.Make();
    o.role_attr.Make();
}

ClientObjects& GlobalsFixture::GameObjects() { return Objects(); }
