// Golden pictures of the skill window and the skill-learning window on the demo
// art, filled by records as a player sees them: the sect page with a selected
// group, its costs and a skill cooling down, and a teacher's offers with the
// chosen group's text and costs. Skipped when the demo data or the fonts are
// missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WFont.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/DemoSet.h"
#include "support/FakeClock.h"
#include "support/GoldenPicture.h"
#include "support/RecordBuilder.h"
#include "support/TestFonts.h"
#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuSkill.h"

namespace {

constexpr char kFolder[] = "tests/windows/character/golden";

// The game's texts the two windows show, by line number.
void LoadWindowTexts() {
    std::vector<std::string> lines(2100);
    lines[21] = "Sect";
    lines[466] = "Aid";
    lines[467] = "Basic";
    lines[267] = "Skills";
    lines[2066] = " level ";
    lines[2067] = "Next level costs";
    lines[146] = "exp";
    lines[98] = "gold";
    lines[337] = "pot";
    lines[1930] = "Your level";
    lines[289] = "!!";
    lines[286] = "!";
    std::string bytes = "vl";
    for (const std::string& l : lines) bytes += l + "\r\n";
    LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class SkillWindowGoldenTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/skill.dat")) GTEST_SKIP() << "demo data not built";
        if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        WFile::SetBaseDir(kDemoDir);
        LoadWindowTexts();
        pic_open_ = WFile::OpenDataFile("menu/pic.dat");
        clock_ = std::make_unique<FakeClockScope>(1000000);
        label_ = test_fonts::MakeFont(14, 7, 400);
        wrapped_ = test_fonts::MakeFont(13, 6, 400);
        g_hudText.label = label_.get();
        g_hudText.wrapped = wrapped_.get();
        MakeGameObjects();
        // The game screen's bar pictures, the cooldown wipe among them, as the
        // main bar loads them when the game starts.
        const bool main_open = WFile::OpenDataFile("menu/main.dat");
        g_game->LoadBarPictures(g_game->SkinFolder());
        if (main_open) WFile::CloseDataFile("menu/main.dat");
        ASSERT_GT(g_game->freeze_anim.count, 0) << "the cooldown wipe did not load";
    }
    void TearDown() override {
        g_hudText.label = g_hudText.wrapped = nullptr;
        label_.reset();
        wrapped_.reset();
        clock_.reset();
        if (pic_open_) WFile::CloseDataFile("menu/pic.dat");
        WindowsFixture::TearDown();
    }

    static void Feed(MenuSkill& s, int type, int id, int level, const char* name) {
        std::vector<uint8_t> rec =
            RecordBuilder::Short(uint8_t(type)).U16(uint16_t(id)).U16(uint16_t(level)).I32(0).Raw(name).Build();
        if (type == 83)
            s.UpdateSkillGroup(RecordView(rec.data(), rec.size()));
        else
            s.AddSkillGroup(RecordView(rec.data(), rec.size()));
    }
    static void Feed80(MenuSkill& s, MenuLearn* l, int id, int level, int cooldown, const char* name) {
        std::vector<uint8_t> rec = RecordBuilder::Short(80)
                                       .U16(uint16_t(id))
                                       .U8(uint8_t(level))
                                       .I16(2)
                                       .I16(int16_t(cooldown))
                                       .Raw(name)
                                       .Build();
        s.OnSkillMessage(RecordView(rec.data(), rec.size()));
        if (l) l->OnSkillMessage(RecordView(rec.data(), rec.size()));
    }
    static RgbaImage Picture(MenuWindow& w) {
        WCanvas canvas(w.w, w.h);
        w.x = w.y = 0;
        w.Draw(&canvas);
        canvas.Clear(0);
        return golden::FromCanvas(canvas);
    }

    // Mean brightness (sum of the channels) of the grid's cell `c` on the first row.
    static double CellBrightness(const RgbaImage& img, int c) {
        constexpr int kLeft = 14, kTop = 329, kPitch = 35, kInner = 33;
        double sum = 0;
        for (int y = kTop; y < kTop + kInner; ++y)
            for (int x = kLeft + kPitch * c; x < kLeft + kPitch * c + kInner; ++x) {
                const uint8_t* p = img.At(x, y);
                sum += p[0] + p[1] + p[2];
            }
        return sum / (kInner * kInner);
    }

    std::unique_ptr<FakeClockScope> clock_;
    std::unique_ptr<WFont> label_, wrapped_;
    bool pic_open_ = false;
};

TEST_F(SkillWindowGoldenTest, SectPage) {
    g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    MenuSkill& s = *g_game->windows->skill;
    ASSERT_GT(s.w, 0) << "the sect page's picture did not load";
    Feed(s, 83, 123, 12, "Swordplay");
    Feed(s, 83, 124, 150, "Iron fist");
    Feed(s, 83, 125, 1, "Breath");
    Feed80(s, nullptr, 1231, 3, 0, "Slash");
    Feed80(s, nullptr, 1232, 1, 10, "Whirl");
    Feed80(s, nullptr, 1233, 0, 0, "Not yet");
    s.TickCooldowns();  // the whirl cools down from now
    std::snprintf(s.sect.groups[0].desc, sizeof s.sect.groups[0].desc, "%s", "The way of the blade.");
    s.Show(true);
    const RgbaImage picture = Picture(s);
    // The whirl's cell lies under the cooldown wipe, darker than the idle slash's.
    EXPECT_LT(CellBrightness(picture, 1), 0.7 * CellBrightness(picture, 0));
    golden::Check(picture, "skill_sect", kFolder);
}

TEST_F(SkillWindowGoldenTest, LearningWindow) {
    g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    g_game->windows->learn = std::make_unique<MenuLearn>(nullptr, 0, 0, 0, 0);
    MenuLearn& l = *g_game->windows->learn;
    ASSERT_GT(l.w, 0);
    // Both learn buttons inside the window, the upper one ending where the lower begins.
    const ControlGeom &all = l.learn_all_button->geom, &one = l.learn_one_button->geom;
    EXPECT_LE(all.y + all.h, one.y);
    for (const ControlGeom* b : {&all, &one}) EXPECT_LE(b->x + b->w, l.w);
    std::vector<uint8_t> teacher = RecordBuilder::Short(115).U16(0).U32(0x5a).I16(10).I16(0).Build();
    l.OpenForTeacher(RecordView(teacher.data(), teacher.size()).Sub(4));
    for (auto [id, level, max, name] : {std::tuple{650, 5, 10, "Archery"}, {700, 1, 20, "Smithing"}}) {
        std::vector<uint8_t> offer =
            RecordBuilder::Short(115).I16(int16_t(id)).I16(int16_t(level)).I16(int16_t(max)).Raw(name).Build();
        l.SetOffer(RecordView(offer.data(), offer.size()).Sub(2));
    }
    Feed80(*g_game->windows->skill, &l, 6501, 1, 0, "Volley");
    Feed80(*g_game->windows->skill, &l, 6502, 0, 0, "Rain");
    l.selected = 0;
    l.SetOfferDesc(650, "Arrows from afar.");
    g_roleAttr->exp = 5000;
    g_roleAttr->potential = 10;  // too little for the second way
    g_roleAttr->cash = 5000;
    golden::Check(Picture(l), "skill_learn", kFolder);
}

}  // namespace
