#include "support/WindowsFixture.h"

#include "scene/GameWindowSet.h"
#include "windows/GameWindows.h"

void WindowsFixture::SetUp() {
    SceneFixture::SetUp();
    InstallGameWindows();
}

void WindowsFixture::TearDown() {
    GameWindowSet::make_set = nullptr;
    SceneFixture::TearDown();
}
