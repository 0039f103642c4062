// GlobalsFixture: every test that touches the client's named globals derives from
// it. SetUp gives the test its own empty program folder and resets the settings;
// TearDown frees whatever the test left in the globals (through the program's own
// teardown) and restores the folder, so no test leaks state into another.
#pragma once
#include <string>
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
