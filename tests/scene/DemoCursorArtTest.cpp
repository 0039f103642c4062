// The demo's mouse cursors tell the player what a click does: talking to a
// townsperson is not shown with the attack's sword, and the team, trade and
// give buttons' waiting modes each look unlike the plain pointer and unlike one
// another. A golden picture shows every cursor the game uses, side by side.
// Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/GameCursor.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "support/SceneFixture.h"
#include "ui/TcaAnimation.h"

namespace {

class DemoCursorArtTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/cursor.dat")) GTEST_SKIP() << "demo data not built";
        WFile::SetBaseDir(kDemoDir);
        ASSERT_TRUE(WFile::OpenDataFile("cursor.dat"));
    }
    void TearDown() override {
        WFile::CloseDataFile("cursor.dat");
        SceneFixture::TearDown();
    }

    // The first frame of cursor n drawn alone on a 24 x 24 canvas.
    static RgbaImage Picture(int n) {
        char path[32];
        std::snprintf(path, sizeof path, "cursor/%02d.tca", n);
        TcaAnimation anim;
        anim.Load(path, 0, 0);
        WCanvas canvas(24, 24);
        if (const FrameSprite* f = anim.Frame(0)) {
            canvas.SetPos(0, 0);
            canvas.Draw(*f, 0);
        }
        canvas.Clear(0);
        return golden::FromCanvas(canvas);
    }
    static bool Same(const RgbaImage& a, const RgbaImage& b) { return a.rgba == b.rgba; }
};

TEST_F(DemoCursorArtTest, EachModeShowsWhatAClickDoes) {
    // Modes with their enter (and leave) animations: the same picture throughout.
    struct Mode {
        const char* what;
        std::vector<int> numbers;
    };
    const std::vector<Mode> modes = {
        {"pointer", {0}},      {"attack", {1, 53, 54}}, {"talk", {25, 47, 48}}, {"pick up", {7, 45, 46}},
        {"team", {4, 57, 58}}, {"trade", {5, 67, 68}},  {"give", {3, 69, 70}},  {"aim", {2, 14, 55}},
        {"blocked", {27, 61}}, {"wait", {15, 49, 50}},  {"look", {29, 51, 52}},
    };
    std::vector<RgbaImage> first;
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.what);
        const RgbaImage head = Picture(m.numbers[0]);
        for (size_t i = 1; i < m.numbers.size(); ++i)
            EXPECT_TRUE(Same(head, Picture(m.numbers[i]))) << "cursor " << m.numbers[i] << " is not the " << m.what;
        for (size_t k = 0; k < first.size(); ++k)
            EXPECT_FALSE(Same(head, first[k])) << m.what << " looks like the " << modes[k].what;
        first.push_back(head);
    }

    // Every cursor side by side, as the player meets them.
    WCanvas sheet(24 * int(modes.size()) + 2 * int(modes.size()), 28);
    for (size_t k = 0; k < modes.size(); ++k) {
        char path[32];
        std::snprintf(path, sizeof path, "cursor/%02d.tca", modes[k].numbers[0]);
        TcaAnimation anim;
        anim.Load(path, 0, 0);
        if (const FrameSprite* f = anim.Frame(0)) {
            sheet.SetPos(2 + 26 * int(k), 2);
            sheet.Draw(*f, 0);
        }
    }
    sheet.Clear(0x5BC9);  // a grass green where the world would be
    golden::Check(golden::FromCanvas(sheet), "cursors_demo", "tests/scene/golden");
}

}  // namespace
