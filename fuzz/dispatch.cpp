// Arbitrary records, short and long, into the record dispatcher: nothing may be
// read or written outside the record's buffer, and nothing may crash.
//
// Input: the record bytes themselves, handed over in a buffer of exactly their
// size (so any read past the end is caught), with the traffic echo on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/ClientObjects.h"
#include "control/GameControls.h"
#include "engine/WEngine.h"
#include "net/NetLink.h"
#include "records/DispatchServerMsg.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "windows/GameWindows.h"

namespace {

// The least of the client the dispatcher touches: the game object with its chat
// box, the link's stop flag, the player's own figure and attribute record, and a
// few pool entries.
void SetUpGlobals() {
    static bool done = false;
    if (done) return;
    done = true;
    WEngine_SetHeadless(true);
    // The game object with its windows and controls, as the client makes it.
    InstallGameWindows();
    InstallGameControls();
    Objects().game.Make(nullptr, 0, 0, 800, 600);
    Objects().net.Make();
    Objects().hero.Make();
    Objects().role_attr.Make();
    // Ids and real ids 2..5 and 1002..1005, so that records naming persons find them.
    for (int i = 0; i < 4; ++i) {
        Objects().persons.Make(i);
        g_persons[i]->id = i + 2;
        g_persons[i]->real_id = 1002 + i;
    }
    // A map for the actors' cell lists, so that the world records reach them.
    static std::unique_ptr<GameMap> map = std::make_unique<GameMap>();
    g_personScene.map = map.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetUpGlobals();
    g_net->stop.store(0);
    g_hero->id = 1;
    // Actors the world records can name (ids 2..5).
    for (int i = 0; i < 4; ++i)
        if (g_persons[i]->id == -1) g_persons[i]->id = 2 + i;
    g_echoTraffic = 1;
    std::vector<uint8_t> buf(data, data + size);
    DispatchServerMsg(buf.data(), buf.size());
    if (g_game->chat_box->LineCount() > 200) g_game->chat_box->Clear();
    return 0;
}
