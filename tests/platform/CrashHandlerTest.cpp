#include "platform/CrashHandler.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace {

TEST(CrashHandlerTest, DumpNameFollowsTheProgramAndLocalTime) {
    struct Case {
        const char* program;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {"vdclient", 2026, 12, 1, 3, 4, 5},
        {"vdclient", 1999, 1, 31, 23, 59, 59},
        {"a b.exe", 2008, 4, 2, 0, 0, 0},
        {"", 12345, 10, 10, 10, 10, 10},
    };
    for (const Case& c : cases) {
        char expect[256];
        std::snprintf(expect, sizeof expect, "%s.%d-%02d-%02d.%02d.%02d.%02d.dmp", c.program, c.y, c.mo, c.d, c.h, c.mi,
                      c.s);
        char got[256];
        size_t n = FormatCrashDumpName(got, sizeof got, c.program, c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(std::string(got), expect);
        EXPECT_EQ(n, std::string(expect).size());
    }
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 12;
    t.tm_hour = 13;
    t.tm_min = 8;
    t.tm_sec = 37;
    EXPECT_EQ(CrashDumpName("vdclient", t), "vdclient.2026-12-12.13.08.37.dmp");

    // A buffer too small gives nothing rather than a cut name.
    char small[10];
    EXPECT_EQ(FormatCrashDumpName(small, sizeof small, "vdclient", 2026, 1, 1, 1, 1, 1), 0u);
    EXPECT_EQ(small[0], '\0');
    char exact[33];  // "vdclient.2026-01-01.01.01.01.dmp" is 32 characters
    EXPECT_EQ(FormatCrashDumpName(exact, sizeof exact, "vdclient", 2026, 1, 1, 1, 1, 1), 32u);
}

}  // namespace

// The process leaves no core file (it would hold the password and the key).
TEST(CrashHandlerTest, NoCoreFile) {
    ASSERT_TRUE(DisableCoreFiles());
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &limit), 0);
    EXPECT_EQ(limit.rlim_cur, 0u);
    EXPECT_EQ(limit.rlim_max, 0u);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}
