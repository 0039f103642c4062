// The pictures loaded from several packs, each pack and each picture within its
// own cap, together never keep more than the pictures' memory budget (the one
// decoded pictures share): a picture past it is refused and named in the
// missing-data report, and the room a released picture gives back serves the
// next. A picture the budget has no room for is refused from the size its
// pack entry declares, before it is inflated, and no entry inflates past the
// size it declares.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "ZipWriter.h"
#include "core/MissingData.h"
#include "engine/WFile.h"
#include "engine/WObject.h"
#include "support/FrameTimeScale.h"
#include "support/PictureFixtures.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"

namespace {

using picture_test::DeflatedPack;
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

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Loads the picture at `path` with the loader its extension names; 0 on success.
int LoadAny(const std::string& path) {
    const char* p = path.c_str();
    switch (path.back()) {
        case 'a': return TcaAnimation().Load(p);
        case 'p': return TcpSpriteSet().Load(p);
        default: return TcbImage().Load(p);
    }
}

TEST_F(PictureBudgetTest, APicturePastTheBudgetIsRefusedBeforeItInflates) {
    // Three packs of large pictures, each within the member and pack caps,
    // each of 8 MiB that deflate to a few KiB (a magic and zeros); the budget
    // has room for none of them. Each is refused from the size its entry
    // declares: nothing of it is inflated, and all nine take less than a
    // frame's processor time (inflated, they took about 100 ms).
    constexpr size_t kLarge = size_t(8) << 20;
    std::vector<std::unique_ptr<DeflatedPack>> packs;
    std::vector<std::string> paths;
    for (const char* folder : {"pa", "pb", "pc"}) {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
        for (const char* kind : {"tcb", "tca", "tcp"}) {
            std::vector<uint8_t> bytes(kLarge, 0);
            std::string magic = kind;
            for (char& c : magic) c = char(c - 'a' + 'A');
            std::memcpy(bytes.data(), (magic + " ").data(), 4);
            members.emplace_back(std::string(folder) + "/big." + kind, std::move(bytes));
            paths.push_back(members.back().first);
        }
        packs.push_back(std::make_unique<DeflatedPack>(std::string(folder) + ".dat", members));
    }
    PictureShare::SetBudget(PictureShare::Held() + (size_t(1) << 20));
    MissingDataAsker asker("PictureBudgetTest");
    std::string expected;
    const uint64_t read0 = WFile::MemberBytesRead();
    const double cpu0 = ThreadCpuMs();
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_NE(LoadAny(path), 0);
        expected += path + " (PictureBudgetTest): past the memory budget of the pictures\n";
    }
    const double cpu = ThreadCpuMs() - cpu0;
    EXPECT_EQ(WFile::MemberBytesRead() - read0, 0u) << "a picture past the budget was inflated before it was refused";
    const double limit = 50.0 * FrameTimeScale();
    EXPECT_LE(cpu, limit) << "ms of processor time to refuse nine pictures past the budget";
    EXPECT_EQ(MissingDataReportText(), expected);
}

TEST_F(PictureBudgetTest, AnEntryInflatesNoFurtherThanItDeclares) {
    // A picture whose pack entry lies about its size: what is read (and
    // inflated) is bounded by the size declared, either way; a lie that
    // declares more than the data holds fails as unreadable.
    const std::vector<uint8_t> tcb = BuildTcb(MakeFrame(60, 40, 3));
    struct Row {
        const char* what;
        size_t real;
        uint32_t declared;
    };
    const Row rows[] = {
        {"declares 64 KiB, inflates to 8 MiB", size_t(8) << 20, 64u << 10},
        {"declares 8 MiB, inflates to the picture alone", 0, 8u << 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<uint8_t> bytes = tcb;
        bytes.resize(std::max(tcb.size(), row.real), 0);
        const DeflatedPack pack("lie.dat", {{"lie/pic.tcb", bytes}}, row.declared);
        const size_t held = PictureShare::Held();
        const uint64_t read0 = WFile::MemberBytesRead();
        {
            TcbImage image;
            if (image.Load("lie/pic.tcb") == 0) {
                EXPECT_LE(image.buffer_size, size_t(row.declared));
            }
            EXPECT_LE(PictureShare::Held() - held, size_t(row.declared));
        }
        EXPECT_LE(WFile::MemberBytesRead() - read0, uint64_t(std::min<size_t>(row.declared, bytes.size())));
        EXPECT_EQ(PictureShare::Held(), held);
    }
    ClearMissingDataReport();
}

}  // namespace
