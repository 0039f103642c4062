// GlobalsFixture: every test that touches the client's named globals derives from
// it. SetUp gives the test its own empty program folder and resets the settings;
// TearDown frees whatever the test left in the globals (through the program's own
// teardown) and restores the folder, so no test leaks state into another.
#pragma once
#include "support/ProgramDirFixture.h"

class GlobalsFixture : public ProgramDirFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game set-up of the record and wiring tests: a headless engine, the game
    // screen (800 x 600), an open link, the hero and the role attributes.
    static void MakeGameObjects();
};

// The same steps for code that does not use the fixture class.
void ResetClientGlobals();
void FreeClientGlobals();
