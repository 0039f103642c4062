// The skill tests' set-up (windows/character/SkillWindowFixture.h) with the
// player's walker, whose timed lines the test keeps (walks), on a rank fixture
// `Base`: the controls' own (SkillFixture), or the whole client's for a test
// that reaches the app (SkillFixtureOn<GlobalsFixture>).
#pragma once
#include <string>
#include <vector>

#include "control/Walking.h"
#include "support/ControlFixture.h"
#include "windows/character/SkillWindowFixture.h"

template <class Base>
class SkillFixtureOn : public SkillWindowFixtureOn<Base> {
protected:
    using SkillFixture = SkillFixtureOn;
    void SetUp() override {
        SkillWindowFixtureOn<Base>::SetUp();
        g_walker.hooks.send_timed = [this](const char* line) {
            walks.push_back(line);
            return 1;
        };
        g_walker.hooks.echo = [](const char*) {};
    }
    void TearDown() override {
        g_walker.hooks = {};
        g_walker.walked = false;
        g_walker.next_walk_time = 0;
        g_walker.attack_target_id = g_walker.walk_target = 0;
        g_pendingPathIndex = 0;
        SkillWindowFixtureOn<Base>::TearDown();
    }

    std::vector<std::string> walks;
};
using SkillFixture = SkillFixtureOn<ControlFixture>;
