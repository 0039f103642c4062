#include "core/MissingData.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

class MissingDataTest : public ::testing::Test {
protected:
    void SetUp() override { ClearMissingDataReport(); }
    void TearDown() override {
        SetMissingDataHook(nullptr);
        ClearMissingDataReport();
    }
};

TEST_F(MissingDataTest, NotesEachFileOnceWithTheInnermostAskerAndCallsTheHookPerNewEntry) {
    std::vector<std::string> hooked;
    SetMissingDataHook([&](const MissingDataEntry& e) { hooked.push_back(e.file + "|" + e.asker + "|" + e.why); });
    EXPECT_EQ(MissingDataReportText(), "");
    ReportMissingData("menu/a.tcb");
    {
        MissingDataAsker window("MenuSkill");
        ReportMissingData("menu/b.tca", "unreadable");
        {
            MissingDataAsker record("server record 7");
            ReportMissingData("menu/c.tcb");
        }
        ReportMissingData("menu/d.tcb");
        ReportMissingData("menu/a.tcb");  // again: the first note stays
    }
    EXPECT_STREQ(CurrentMissingDataAsker(), "start-up");
    const std::vector<std::string> want = {"menu/a.tcb|start-up|not found", "menu/b.tca|MenuSkill|unreadable",
                                           "menu/c.tcb|server record 7|not found", "menu/d.tcb|MenuSkill|not found"};
    EXPECT_EQ(hooked, want);
    ASSERT_EQ(MissingDataReport().size(), 4u);
    EXPECT_EQ(MissingDataReportText().substr(0, 33), "menu/a.tcb (start-up): not found\n");
    ClearMissingDataReport();
    EXPECT_TRUE(MissingDataReport().empty());
}

// A server that names a new picture in every record: the report keeps its
// first files and counts the rest, and only what it keeps reaches the hook.
TEST_F(MissingDataTest, ReportStaysBoundedWhenFilesAreNamedWithoutEnd) {
    size_t hooked = 0;
    SetMissingDataHook([&](const MissingDataEntry&) { ++hooked; });
    const size_t named = kMissingDataNoted + 5000;
    for (size_t i = 0; i < named; ++i) ReportMissingData(("figure/" + std::to_string(i) + ".tca").c_str());
    const std::vector<MissingDataEntry> report = MissingDataReport();
    ASSERT_EQ(report.size(), kMissingDataNoted);
    EXPECT_EQ(report.front().file, "figure/0.tca");
    EXPECT_EQ(report.back().file, "figure/" + std::to_string(kMissingDataNoted - 1) + ".tca");
    EXPECT_EQ(hooked, kMissingDataNoted);
    EXPECT_EQ(MissingDataNotNoted(), 5000u);
    const std::string text = MissingDataReportText();
    EXPECT_NE(text.find("5000 more misses not noted"), std::string::npos) << text.substr(text.size() - 200);
    // A file the report holds is still noted once; the count starts again with the report.
    ReportMissingData("figure/0.tca");
    EXPECT_EQ(MissingDataNotNoted(), 5000u);
    ClearMissingDataReport();
    EXPECT_EQ(MissingDataNotNoted(), 0u);
}

TEST_F(MissingDataTest, AskersBelongToTheirThread) {
    MissingDataAsker main("MenuBuy");
    std::thread other([] { ReportMissingData("map/x.dat"); });
    other.join();
    ASSERT_EQ(MissingDataReport().size(), 1u);
    EXPECT_EQ(MissingDataReport()[0].asker, "start-up");
}

}  // namespace
