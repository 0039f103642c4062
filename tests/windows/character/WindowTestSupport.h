// What the character window tests share: a game with its objects, pointer
// positions and the lines the windows sent.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WTypes.h"
#include "net/NetLink.h"
#include "net/RecordView.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"

namespace wintest {

inline LPARAM At(int x, int y) { return LPARAM((uint32_t(uint16_t(y)) << 16) | uint16_t(x)); }

// The lines queued on the link since the last call.
inline std::vector<std::string> Sent() {
    std::vector<std::string> out;
    char cmd[4096];
    for (int n; g_net && (n = g_net->PopCommand(cmd)) > 2;) out.emplace_back(cmd + 2, cmd + n);
    return out;
}

// The payload of a record built as a long record (type byte first in the
// builder), alone in a buffer of exactly its size: a read past it is a read
// outside the record.
struct Payload {
    std::vector<uint8_t> bytes;
    explicit Payload(const RecordBuilder& b) {
        auto r = b.Build();
        bytes.assign(r.begin() + 5, r.end() - 1);  // no header, no terminating 0
    }
    RecordView View() { return RecordView(bytes.data(), bytes.size()); }
};

// A game with its objects on the rank fixture `Base`: the windows' own
// (WindowFixture), or the whole client's for the tests that feed records or
// drive the controls (WindowFixtureOn<GlobalsFixture>).
template <class Base>
class WindowFixtureOn : public Base {
protected:
    using WindowFixture = WindowFixtureOn;
    void SetUp() override {
        Base::SetUp();
        Base::MakeGameObjects();
        Sent();
    }
};
using WindowFixture = WindowFixtureOn<WindowsFixture>;

}  // namespace wintest
