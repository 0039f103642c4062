// The team model's fixture on a rank fixture `Base` (TeamWindowFixtureOn): the
// player's own id and the slots filled and read as lists of member ids.
#pragma once
#include <cstdio>
#include <vector>

#include "scene/Person.h"
#include "scene/TeamModel.h"
#include "windows/GameWindows.h"
#include "windows/social/TeamWindowsSupport.h"

template <class Base>
class TeamModelFixtureOn : public teamtest::TeamWindowFixtureOn<Base> {
public:
    using Ids = std::vector<int32_t>;

protected:
    void SetUp() override {
        teamtest::TeamWindowFixtureOn<Base>::SetUp();
        g_hero->real_id = kOwn;
    }
    static TeamModel& T() { return *g_game->windows->team; }
    // Fills the slots in order (0 = empty) and names each member after its id.
    void SetIds(const Ids& ids) {
        for (int i = 0; i < TeamModel::kMembers; ++i) T().ClearSlot(i);
        for (size_t i = 0; i < ids.size(); ++i) {
            T().member_ids[i] = ids[i];
            std::snprintf(T().members[i].name, sizeof T().members[i].name, "m%d", int(ids[i]));
        }
    }
    Ids GetIds() {
        Ids out(T().member_ids, T().member_ids + TeamModel::kMembers);
        while (!out.empty() && out.back() == 0) out.pop_back();
        return out;
    }
    static constexpr int32_t kOwn = 500;
};
