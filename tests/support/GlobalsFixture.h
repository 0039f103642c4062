// GlobalsFixture: the whole client, above the game's rank fixtures
// (support/SceneFixture.h). A test that drives the app or its objects derives
// from it. SetUp gives the test its own empty program folder, resets the
// settings and installs the client's hooks; TearDown frees whatever the test
// left in the globals (through the program's own teardown) and restores the
// folder, so no test leaks state into another.
#pragma once
#include <string>
#include "support/FrontEndFixture.h"

struct ClientObjects;

class GlobalsFixture : public FrontEndFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The client's objects, then the rank fixtures' own.
    void FreeObjects() override;

    // The game set-up of the record and wiring tests: a headless engine, the game
    // screen (800 x 600), an open link, the hero and the role attributes, all
    // owned by the client's object owner.
    static void MakeGameObjects();
    // The client's object owner (app/ClientObjects.h), which holds the screens
    // too.
    static ClientObjects& GameObjects();
    static ClientObjects& ScreenObjects() { return GameObjects(); }
};

// The same steps for code that does not use the fixture class.
void ResetClientGlobals();
void FreeClientGlobals();

// A log's text without the missing-data report's lines (tests that check the
// order of other log lines run on folders that hold only what they need).
inline std::string WithoutMissingDataLines(const std::string& log) {
    std::string out;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        end = end == std::string::npos ? log.size() : end + 1;
        if (log.compare(start, 14, "missing data: ") != 0) out.append(log, start, end - start);
        start = end;
    }
    return out;
}
