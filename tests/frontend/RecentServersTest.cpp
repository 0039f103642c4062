// The recent servers: saved to vd.ini and read back, moves, the eleventh entry,
// names with blanks, stale keys and bad values.
#include "frontend/RecentServers.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Config.h"
#include "platform/Profile.h"
#include "support/FrontEndFixture.h"

namespace {

class RecentServersTest : public FrontEndFixture {
protected:
    const char* Ini() const { return g_iniFileName.c_str(); }
    std::string Key(const char* key) const {
        char out[100] = {};
        GetPrivateProfileStringA(RecentServers::kSection, key, "", out, sizeof out, Ini());
        return out;
    }
};

TEST_F(RecentServersTest, SavedAndReadBack) {
    RecentServers r;
    r.Add("East", "Gate One", "10.0.0.1", 7000);
    r.Add("West", "Hill", "10.0.0.2", 7001);
    r.Save(Ini(), 2);
    EXPECT_EQ(Key("1"), "East Gate_One 10.0.0.1 7000 1");
    EXPECT_EQ(Key("2"), "West Hill 10.0.0.2 7001 1");
    EXPECT_EQ(GetPrivateProfileIntA("LOGIN", "ServerGroup", 0, Ini()), 3u);

    RecentServers back;
    back.Load(Ini());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_STREQ(back.At(0).name, "Gate One");  // the blank came back
    EXPECT_STREQ(back.At(1).group, "West");
    EXPECT_STREQ(back.At(1).address, "10.0.0.2");
    EXPECT_EQ(back.At(1).port, 7001);
    EXPECT_EQ(back.At(1).use_count, 1);
}

TEST_F(RecentServersTest, ReloginToTheNewestEntryTakesTheAddressJustUsed) {
    struct Case {
        const char* what;
        const char* address;
        int port;
        const char* saved;  // key 2 afterwards
    };
    const Case cases[] = {
        {"same place: the file does not change", "10.0.0.2", 7000, "East B 10.0.0.2 7000 3"},
        {"moved to another address", "10.9.9.9", 7000, "East B 10.9.9.9 7000 3"},
        {"moved to another port", "10.0.0.2", 9999, "East B 10.0.0.2 9999 3"},
        {"moved altogether", "10.9.9.9", 9999, "East B 10.9.9.9 9999 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("vd.ini", "[DEFAULT SERVER]\n1=East A 10.0.0.1 7000 1\n2=East B 10.0.0.2 7000 3\n");
        const std::string before = ReadFile("vd.ini");
        RecentServers r;
        r.Load(Ini());
        r.Add("East", "B", c.address, c.port);
        r.Save(Ini(), -1);
        EXPECT_EQ(Key("1"), "East A 10.0.0.1 7000 1");
        EXPECT_EQ(Key("2"), c.saved);
        if (std::string(c.address) == "10.0.0.2" && c.port == 7000) {
            EXPECT_EQ(ReadFile("vd.ini"), before);
        }
        // The next start preselects the newest entry: where the server is now.
        RecentServers next;
        next.Load(Ini());
        ASSERT_EQ(next.Count(), 2);
        EXPECT_STREQ(next.At(1).address, c.address);
        EXPECT_EQ(next.At(1).port, c.port);
    }
}

TEST_F(RecentServersTest, EarlierEntryMovesToTheEndKeepingItsUseCount) {
    WriteFile("vd.ini",
              "[DEFAULT SERVER]\n1=East A 10.0.0.1 7000 5\n2=East B 10.0.0.2 7000 1\n3=West C 10.0.0.3 7000 2\n");
    RecentServers r;
    r.Load(Ini());
    ASSERT_EQ(r.Count(), 3);
    r.Add("East", "A", "10.0.0.9", 7100);
    r.Save(Ini(), -1);
    EXPECT_EQ(Key("1"), "East B 10.0.0.2 7000 1");
    EXPECT_EQ(Key("2"), "West C 10.0.0.3 7000 2");
    EXPECT_EQ(Key("3"), "East A 10.0.0.9 7100 5");
}

// An entry chosen before a login was accepted is found where it moved: the
// server used moves to the newest place, the ones after it move up, and a
// full list drops its oldest.
TEST_F(RecentServersTest, AChosenEntryIsFollowedWhereItMoves) {
    struct Case {
        const char* what;
        int count;         // entries s0.. before the login
        const char* used;  // the server logged in to
        int follow, now;   // the chosen entry before and after
    };
    const Case cases[] = {
        {"the chosen one used", 4, "s1", 1, 3},   {"an earlier one used", 4, "s1", 2, 1},
        {"a later one used", 4, "s2", 1, 1},      {"the newest used", 4, "s3", 3, 3},
        {"a new one appended", 4, "new", 2, 2},   {"a full list's oldest dropped", 10, "new", 0, -1},
        {"a full list shifted", 10, "new", 5, 4}, {"none chosen", 4, "s1", -1, -1},
        {"a choice of no entry", 4, "s1", 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecentServers r;
        for (int i = 0; i < c.count; ++i) r.Add("G", ("s" + std::to_string(i)).c_str(), "1.1.1.1", 7000 + i);
        const std::string before = c.follow >= 0 && c.follow < c.count ? r.At(c.follow).name : "";
        EXPECT_EQ(r.Add("G", c.used, "1.1.1.1", 7000, c.follow), c.now);
        if (c.now >= 0) {
            EXPECT_EQ(r.At(c.now).name, before);
        }
    }
}

TEST_F(RecentServersTest, EleventhServerDropsTheOldest) {
    RecentServers r;
    for (int i = 1; i <= 11; ++i) r.Add("G", ("s" + std::to_string(i)).c_str(), "1.1.1.1", 7000 + i);
    r.Save(Ini(), -1);
    EXPECT_EQ(r.Count(), 10);
    EXPECT_EQ(Key("1"), "G s2 1.1.1.1 7002 1");
    EXPECT_EQ(Key("10"), "G s11 1.1.1.1 7011 1");
}

TEST_F(RecentServersTest, ShorterListDeletesStaleKeysAndNoGroupKeepsServerGroup) {
    WriteFile("vd.ini",
              "[LOGIN]\nServerGroup=4\n[DEFAULT SERVER]\n1=G a 1.1.1.1 1 1\n2=G b 1.1.1.1 1 1\n"
              "3=G c 1.1.1.1 1 1\n");
    RecentServers r;
    r.Add("G", "z", "2.2.2.2", 2);
    r.Save(Ini(), -1);
    EXPECT_EQ(Key("1"), "G z 2.2.2.2 2 1");
    EXPECT_EQ(Key("2"), "");
    EXPECT_EQ(Key("3"), "");
    EXPECT_EQ(GetPrivateProfileIntA("LOGIN", "ServerGroup", 0, Ini()), 4u);
}

TEST_F(RecentServersTest, LoadingStopsAtTheFirstBadKey) {
    struct Case {
        const char* what;
        std::string ini;
        int count;
    } cases[] = {
        {"five good", "1=G a 1.1.1.1 1 1\n2=G b 1.1.1.1 1 1\n", 2},
        {"four fields", "1=G a 1.1.1.1 1 1\n2=G b 1.1.1.1 1\n3=G c 1.1.1.1 1 1\n", 1},
        {"a name with a blank", "1=G a b 1.1.1.1 1 1\n2=G c 1.1.1.1 1 1\n", 0},
        {"a gap in the keys", "1=G a 1.1.1.1 1 1\n3=G c 1.1.1.1 1 1\n", 1},
        {"not a number", "1=G a 1.1.1.1 x 1\n", 0},
        {"over-long fields are cut", "1=" + std::string(30, 'g') + " " + std::string(25, 'n') + " 1.1.1.1 1 1\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("vd.ini", "[DEFAULT SERVER]\n" + c.ini);
        RecentServers r;
        r.Load(Ini());
        EXPECT_EQ(r.Count(), c.count);
        for (int i = 0; i < r.Count(); ++i) {
            EXPECT_LT(std::string(r.At(i).group).size(), 20u);
            EXPECT_LT(std::string(r.At(i).name).size(), 20u);
        }
    }
}

}  // namespace
