// A program may end with the client's objects still alive (a fuzz target, a
// tool that calls exit): their destructors then run after the window code's
// function-local lists are gone, and must not touch one. Under the address
// sanitizer a touch ends the child with an error instead of 0.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ClientObjects.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "support/GlobalsFixture.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuSetting.h"
#include "windows/social/MenuOthers.h"

namespace {

class ProgramExit : public GlobalsFixture {};

TEST_F(ProgramExit, EndingWithEveryKindOfShownWindowAliveIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallGameWindows();
            MakeGameObjects();
            GameWindows* windows = g_game->windows;
            if (!windows || !windows->setting || !windows->others) std::exit(3);
            // One window shown by the player, one that came in by itself
            // (sent behind the others, as notices and the pet bar are).
            windows->others->Show(true);
            windows->setting->Show(true);
            SendWindowToBack(windows->setting.get());
            if (!ShownByItself(windows->setting.get())) std::exit(4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
