#include "support/WindowsFixture.h"

#include "windows/GameWindows.h"

void WindowsFixture::SetUp() {
    SceneFixture::SetUp();
    InstallGameWindows();
}

void WindowsFixture::TearDown() {
    RemoveGameWindows();
    SceneFixture::TearDown();
}
