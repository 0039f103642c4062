// The pictures loaded from several packs, each pack and each picture within its
// own cap, together never keep more than the pictures' memory budget (the one
// decoded pictures share): a picture past it is refused and named in the
// missing-data report, and the room a released picture gives back serves the
// next.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/MissingData.h"
#include "engine/WObject.h"
#include "support/PictureFixtures.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

namespace {

using picture_test::MakeFrame;
using picture_test::MemoryPack;

class PictureBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearMissingDataReport();
        budget_before_ = PictureShare::SetBudget(PictureShare::kBudget);
    }
    void TearDown() override {
        PictureShare::SetBudget(budget_before_);
        ClearMissingDataReport();
    }
    size_t budget_before_ = 0;
};

TEST_F(PictureBudgetTest, PicturesOfSeveralPacksStayWithinTheBudget) {
    // Three packs of three pictures, each near the largest a picture may be
    // read from (scaled down here: the caps are what the budget is measured
    // against, not the test's memory).
    const std::vector<uint8_t> tcb = BuildTcb(MakeFrame(600, 400, 3));
    const std::vector<uint8_t> tca = BuildTca({MakeFrame(600, 400, 4)});
    ASSERT_GT(tcb.size(), 200000u);
    std::vector<std::unique_ptr<MemoryPack>> packs;
    std::vector<std::string> paths;
    for (const char* folder : {"pa", "pb", "pc"}) {
        MemoryPack::Members members;
        for (int i = 0; i < 3; ++i) {
            const std::string path = std::string(folder) + "/p" + std::to_string(i) + (i == 2 ? ".tca" : ".tcb");
            members[path] = i == 2 ? tca : tcb;
            paths.push_back(path);
        }
        packs.push_back(std::make_unique<MemoryPack>((std::string(folder) + ".dat").c_str(), members));
    }
    const size_t before = PictureShare::Held();
    // Room for four of the nine.
    const size_t budget = before + 4 * tcb.size() + tcb.size() / 2;
    PictureShare::SetBudget(budget);
    std::vector<std::unique_ptr<TcbImage>> images;
    std::vector<std::unique_ptr<TcaAnimation>> animations;
    MissingDataAsker asker("PictureBudgetTest");
    int loaded = 0;
    std::string refused;
    for (const std::string& path : paths) {
        int r;
        if (path.back() == 'a') {
            animations.push_back(std::make_unique<TcaAnimation>());
            r = animations.back()->Load(path.c_str());
        } else {
            images.push_back(std::make_unique<TcbImage>());
            r = images.back()->Load(path.c_str());
        }
        if (r == 0)
            ++loaded;
        else
            refused += path + " (PictureBudgetTest): past the memory budget of the pictures\n";
        EXPECT_LE(PictureShare::Held(), budget) << path;
    }
    EXPECT_EQ(loaded, 4);
    EXPECT_EQ(MissingDataReportText(), refused);
    // A picture given back makes room for the next one.
    images.front()->Release();
    TcbImage again;
    EXPECT_EQ(again.Load("pc/p1.tcb"), 0);
    EXPECT_LE(PictureShare::Held(), budget);
    again.Release();
    images.clear();
    animations.clear();
    EXPECT_EQ(PictureShare::Held(), before) << "a released picture did not give its share back";
}

}  // namespace
