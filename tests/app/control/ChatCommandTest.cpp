// The chat console's words and the state they change across the client: the
// mouse buttons, the overlay, the debug overlay with the record and walk-line
// echo (the application's hook), the frame count, the replay and the test log.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "control/ChatCommand.h"
#include "control/ChatCommandFixture.h"
#include "control/Walking.h"
#include "core/Config.h"
#include "core/TempLog.h"
#include "net/NetLink.h"
#include "platform/ProgramDir.h"
#include "records/DispatchServerMsg.h"
#include "scene/DebugOverlay.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/ParticleSystem.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "support/NetTestUtil.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/NoticeBanner.h"

namespace {

using Lines = std::vector<std::string>;

class ChatCommandTest : public ChatCommandFixtureOn<GlobalsFixture> {};

TEST_F(ChatCommandTest, ConsoleWordsChangeStateAndSendNothing) {
    g_game->chat_box->AddMessage("old", 0);
    g_game->frame_sum = 500;
    g_game->frame_longest = 90;
    g_game->frame_count_zero = 12;
    g_game->test_weapon = 4;
    g_game->test_weapon_level = 7;
    int replays = 0, frameResets = 0;
    g_chatCommandHooks.restart_replay = [&replays] { ++replays; };
    g_chatCommandHooks.reset_frame_count = [&frameResets] { ++frameResets; };
    struct Case {
        const char* typed;
        std::function<bool()> check;
    };
    const Case cases[] = {
        {"rbconvention", [] { return g_walker.mouse_swap == 1; }},
        {"lbconvention", [] { return g_walker.mouse_swap == 0; }},
        {"trans 50", [] { return g_game->overlay_frame == 127; }},
        {"trans 400", [] { return g_game->overlay_frame == 255; }},
        {"trans -3", [] { return g_game->overlay_frame == 0; }},
        {"trans 99999999999999999999", [] { return g_game->overlay_frame == 255; }},
        {"block", [] { return g_game->scene_mode == 1; }},
        {"block", [] { return g_game->scene_mode == 0; }},
        // The debug overlay and the record and walk-line echo together.
        {"debug", [] { return g_debug == 1 && g_echoTraffic == 1; }},
        {"debug", [] { return g_debug == 0 && g_echoTraffic == 0; }},
        {"cls", [] { return g_game->chat_box->LineCount() == 0; }},
        {"debug_framecount", [] { return g_personScene.frame_count_override == 48; }},
        {"setframecount= 0", [] { return g_personScene.frame_count_override == 1; }},
        {"setframecount= 12", [] { return g_personScene.frame_count_override == 12; }},
        {"debug_framecount", [] { return g_personScene.frame_count_override == 0; }},
        {"play\t3", [&replays] { return g_playMode == 3 && replays == 1; }},
        {"reset",
         [&frameResets] {
             return g_game->frame_sum == 0 && g_game->frame_longest == 0 && g_game->frame_count_zero == 0 &&
                    frameResets == 1;
         }},
        {"debug_new_char", [] { return g_hero->weapon == 4 && g_hero->weaponlevel == 7; }},
        {"debug_new_char", [] { return g_debugConsole.new_char_test == 0; }},
        {"font x", [] { return true; }},
        {"test 5", [] { return true; }},
        {"showanimarea", [] { return g_debugConsole.show_anim_area == 1 && g_game->redraw == 1; }},
        {"showanimarea", [] { return g_debugConsole.show_anim_area == 0; }},
        {"color ff8000", [] { return g_debugConsole.draw_colour == 0xFF8000u; }},
        {"color 12AB34", [] { return g_debugConsole.draw_colour == 0x12AB34u; }},
        {"color ff0000ff", [] { return g_debugConsole.draw_colour == 0x0000FFu; }},  // 0xRRGGBB kept
        {"color nothing", [] { return g_debugConsole.draw_colour == 0x0000FFu; }},   // not a colour: unchanged
        {"show_test_log", [] { return g_showTempLog; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        Enter(k.typed);
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(k.check());
    }
    g_playMode = 0;
}

}  // namespace
