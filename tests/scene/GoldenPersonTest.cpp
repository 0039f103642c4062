// Golden pictures of actors in several states on fixture art: selected with
// name and title, hurt with a critical number and a short life bar, speaking in
// a framed bubble, an NPC with its task mark and a front effect, a player
// keeping a stall, and the status icon row.
#include <gtest/gtest.h>

#include <cstring>

#include "PaintFixtures.h"
#include "engine/FontFaces.h"
#include "engine/WFont.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"

using namespace paint_test;

namespace {

using test_fonts::MakeFont;

// A figure of 8 directions with a patterned 20 x 70 frame.
std::vector<uint8_t> FigureSet(int seed) {
    std::vector<RgbaImage> v;
    for (int k = 0; k < 8; ++k) v.push_back(picture_test::MakeFrame(20, 70, seed, 2));
    std::string err;
    std::vector<uint8_t> bytes = BuildTcp(v, 8, 1, true, 10, 70, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

class GoldenPersonTest : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        LoadShared();
        art_ = std::make_unique<picture_test::MemoryPack>("golden.dat",
                                                          picture_test::MemoryPack::Members{
                                                              {"golden/figure1.tcp", FigureSet(1)},
                                                              {"golden/figure2.tcp", FigureSet(7)},
                                                              {"golden/fill.tcb", SolidTcb(7, 16, 0x303048)},
                                                              {"golden/corner.tcb", SolidTcb(3, 3, 0xC0C0C0)},
                                                              {"golden/edge_h.tcb", SolidTcb(7, 2, 0xC0C0C0)},
                                                              {"golden/edge_v.tcb", SolidTcb(2, 16, 0xC0C0C0)},
                                                          });
        PersonPaint& pp = g_personPaint;
        font13_ = MakeFont(13, 6);
        font14_ = MakeFont(14, 7);
        name_ = MakeFont(13, 6);
        outline_ = MakeFont(13, 6);
        pp.text_font13 = font13_.get();
        pp.text_font14 = font14_.get();
        pp.name_font = name_.get();
        pp.name_outline_font = outline_.get();
        pp.label_font = font14_.get();
        pp.critical_icon = LoadPicture<TcbImage>("fx/critical.tcb");
        const char* frame[9] = {"golden/fill.tcb",   "golden/corner.tcb", "golden/corner.tcb",
                                "golden/corner.tcb", "golden/corner.tcb", "golden/edge_h.tcb",
                                "golden/edge_h.tcb", "golden/edge_v.tcb", "golden/edge_v.tcb"};
        for (int k = 0; k < 9; ++k) pp.text_frame[k] = LoadPicture<TcbImage>(frame[k]);
        pp.stall[0][0] = LoadPicture<TcbImage>("fx/sell1.tcb");
        pp.stall[0][1] = LoadPicture<TcbImage>("fx/sell2.tcb");
        pp.stall[0][2] = LoadPicture<TcbImage>("fx/sell3.tcb");
        for (int k : {0, 2}) {
            g_personScene.bar_pictures[k] = LoadPicture<TcbImage>("fx/bar_frame.tcb");
            g_personScene.bar_pictures[k + 1] = LoadPicture<TcbImage>("fx/bar_column.tcb");
        }
        g_statusIconsSmall[1] = LoadPicture<TcbImage>("fx/icon.tcb");
        g_statusIconsSmall[2] = LoadPicture<TcbImage>("fx/critical.tcb");
        hero_ = &Make(1, 30, 30);
        g_hero = hero_;
        g_personScene.view_base_x = 64 + 96 - 430;
        g_personScene.view_base_y = 190 - 302;
        canvas_.Create(480, 200);
    }
    void TearDown() override {
        g_statusIconsSmall[1].reset();
        g_statusIconsSmall[2].reset();
        g_personPaint = PersonPaint{};
        font13_.reset();
        font14_.reset();
        name_.reset();
        outline_.reset();
        art_.reset();
        PaintFixture::TearDown();
    }
    Person& Actor(int32_t id, int cellX, const char* name, const char* set) {
        Person& p = Make(id, cellX, 30);
        p.cloth = 99;
        g_personScene.frame_stamp = 10;
        p.if_blit = 10;
        p.AttachLayer(0, set, 10);
        p.maxframe = 1;
        std::strcpy(p.charname, name);
        return p;
    }

    std::unique_ptr<picture_test::MemoryPack> art_;
    std::unique_ptr<WFont> font13_, font14_, name_, outline_;
    Person* hero_ = nullptr;
};

TEST_F(GoldenPersonTest, PersonsInSeveralStates) {
    // Selected team member with a title and a full life bar.
    Person& selected = Actor(2, 28, "Kim", "golden/figure1");
    selected.is_player = 2;
    selected.selected = 1;
    std::strcpy(selected.title, "Guard");
    // Hurt: a critical hit floating up and a short life bar.
    Person& hurt = Actor(3, 30, "Lee", "golden/figure2");
    hurt.is_player = 2;
    hurt.life_bar = 15;
    hurt.AddFloatingNumber(1234, 0, 1);
    hurt.float_age[0] = 10;
    // Speaking, in colours.
    Person& speaker = Actor(4, 32, "Ana", "golden/figure1");
    std::strcpy(speaker.speech, "Hello \x1b[1;33mgold\x1b[2;37;0m!\nbye");
    speaker.LayoutSpeech();
    speaker.speech_timer = 1;
    speaker.cType = 16;
    // An NPC with the open-task mark and a player keeping a stall.
    Person& npc = Actor(5, 34, "Smith", "golden/figure2");
    npc.cType = 128;
    npc.task_count = 1;
    npc.tasks[0].codes[0] = 5;
    npc.UpdateNpcMark();
    npc.SetMagic(9001, 3, 2, 2);
    npc.is_trans = 1;
    Person& stall = Actor(6, 36, "Bo", "golden/figure1");
    stall.is_player = 1;
    stall.shopflag = 1;
    std::memcpy(stall.shopname, "Cheap", 5);
    stall.statuses[0].status_slot = 1;
    stall.statuses[0].top_row = 1;
    stall.statuses[1].status_slot = 2;
    stall.statuses[2].status_slot = 1;
    stall.status_count = 3;

    for (Person* p : {&selected, &hurt, &speaker, &npc, &stall}) p->Draw(&canvas_);
    stall.DrawStatusIcons(&canvas_, 440, 186, 6, 0);
    canvas_.Clear(RgbToPixel(0x406040));
    golden::Check(golden::FromCanvas(canvas_), "persons", "tests/scene/golden");
}

}  // namespace
