#include "core/LocalDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

TEST(LocalDateTimeTest, FieldsOfTheLocalTime) {
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    LocalDateTime t;
    t.Set(1234567890);  // 2009-02-13 23:31:30 UTC
    EXPECT_EQ(t.GetYear(), 2009);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 13);
    EXPECT_EQ(t.GetHour(), 23);
    EXPECT_EQ(t.GetMinute(), 31);
    EXPECT_EQ(t.GetSecond(), 30);
    t.Update();
    EXPECT_GE(t.GetYear(), 2024);
    // A fixed wall clock: new snapshots and updates read it, until it is taken away.
    LocalDateTime::SetWallClock([] { return std::time_t(1234567890); });
    EXPECT_EQ(LocalDateTime().GetSecond(), 30);
    t.Set(0);
    t.Update();
    EXPECT_EQ(t.GetYear(), 2009);
    LocalDateTime::SetWallClock(nullptr);
    t.Update();
    EXPECT_GE(t.GetYear(), 2024);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
