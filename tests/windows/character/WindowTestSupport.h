// What the character window tests share: a game with its objects, pointer
// positions and the lines the windows sent.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "engine/WTypes.h"
#include "net/NetLink.h"
#include "support/GlobalsFixture.h"

namespace wintest {

inline LPARAM At(int x, int y) { return LPARAM((uint32_t(uint16_t(y)) << 16) | uint16_t(x)); }

// The lines queued on the link since the last call.
inline std::vector<std::string> Sent() {
    std::vector<std::string> out;
    char cmd[4096];
    for (int n; g_net && (n = g_net->PopCommand(cmd)) > 2;) out.emplace_back(cmd + 2, cmd + n);
    return out;
}

class WindowFixture : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        MakeGameObjects();
        Sent();
    }
};

}  // namespace wintest
