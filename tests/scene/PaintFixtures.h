// Helpers of the actor painting tests: solid-colour pictures built into packs
// mounted from memory, a perform cache over them, the shared painting pictures,
// and a small canvas with the actor's anchor inside it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PersonFixtures.h"
#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/NpcTaskTable.h"
#include "scene/PerformCache.h"
#include "scene/PersonPaint.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "support/PictureFixtures.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"

namespace paint_test {

using person_test::PersonFixture;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00, kCyan = 0x00FFFF,
                   kMagenta = 0xFF00FF, kWhite = 0xFFFFFF, kGrey = 0x808080;

using picture_test::Solid;

// An animation of `frames` solid frames (the colour of frame k is rgb, the
// width grows by `grow` per frame so that frames can be told apart).
inline std::vector<uint8_t> SolidAnim(int frames, int w, int h, uint32_t rgb, int ax, int ay, int grow = 0) {
    std::vector<RgbaImage> v;
    for (int k = 0; k < frames; ++k) v.push_back(Solid(w + grow * k, h, rgb));
    std::string err;
    std::vector<uint8_t> bytes = BuildTca(v, true, ax, ay, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

inline std::vector<uint8_t> SolidTcb(int w, int h, uint32_t rgb, int ax = 0, int ay = 0) {
    std::string err;
    std::vector<uint8_t> bytes = BuildTcb(Solid(w, h, rgb), true, ax, ay, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

// A body set: 8 directions of `frames` solid frames, anchored at its foot.
inline std::vector<uint8_t> SolidSet(int frames, int w, int h, uint32_t rgb) {
    std::vector<RgbaImage> v;
    for (int k = 0; k < 8 * frames; ++k) v.push_back(Solid(w, h, rgb));
    std::string err;
    std::vector<uint8_t> bytes = BuildTcp(v, 8, frames, true, w / 2, h, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

template <class T>
std::unique_ptr<T> LoadPicture(const char* path) {
    auto p = std::make_unique<T>();
    EXPECT_EQ(p->Load(path), 0) << path;
    return p;
}

class PaintFixture : public PersonFixture {
protected:
    static constexpr int kW = 64, kH = 64;
    // Anchor of a non-player actor on its own cell (no g_hero).
    static constexpr int kSx = 32, kSy = 40;

    void SetUp() override {
        PersonFixture::SetUp();
        packs_.push_back(std::make_unique<picture_test::MemoryPack>(
            "perform/9.dat", picture_test::MemoryPack::Members{
                                 {"perform/9/9001.tca", SolidAnim(2, 4, 4, kMagenta, 2, 4)},
                                 {"perform/9/9003.tca", SolidAnim(2, 6, 6, kYellow, 3, 6)},
                                 {"perform/9/9004.tca", SolidAnim(2, 4, 4, kCyan, 2, 4)},
                                 {"perform/9/9007.tca", SolidAnim(2, 4, 4, kWhite, 2, 4)},
                                 {"perform/9/9046.tca", SolidAnim(2, 4, 4, kGreen, 2, 4)},
                             }));
        picture_test::MemoryPack::Members ones{{"perform/1/1.tca", SolidAnim(1, 2, 2, kGrey, 1, 2)}};
        packs_.push_back(std::make_unique<picture_test::MemoryPack>("perform/1.dat", ones));
        packs_.push_back(std::make_unique<picture_test::MemoryPack>(picture_test::MemoryPack::Members{
            {"char/body.tcp", SolidSet(8, 6, 10, kRed)},
            {"fx/shadow.tcb", SolidTcb(10, 3, kBlue, 5, 1)},
            {"fx/ring_red.tca", SolidAnim(3, 14, 5, kMagenta, 7, 2)},
            {"fx/ring_blue.tca", SolidAnim(3, 14, 5, kCyan, 7, 2)},
            {"fx/sparkle.tca", SolidAnim(10, 3, 3, kWhite, 1, 3)},
            {"fx/sparkle_back.tca", SolidAnim(10, 5, 5, kYellow, 2, 4, 1)},
            {"fx/icon.tcb", SolidTcb(4, 4, kGreen, 2, 4)},
            {"fx/label.tca", SolidAnim(10, 6, 2, kWhite, 0, 0)},
            {"fx/digits.tca", SolidAnim(12, 3, 4, kYellow, 0, 0, 1)},  // frame k is 3 + k wide
            {"fx/critical.tcb", SolidTcb(4, 8, kGreen)},
            {"fx/bar_frame.tcb", SolidTcb(37, 4, kBlue)},
            {"fx/bar_column.tcb", SolidTcb(1, 4, kRed)},
            {"fx/pet_frame.tcb", SolidTcb(36, 3, kCyan)},
            {"fx/pet_column.tcb", SolidTcb(1, 3, kMagenta)},
            {"fx/sell1.tcb", SolidTcb(3, 6, kRed)},
            {"fx/sell2.tcb", SolidTcb(4, 6, kGreen)},
            {"fx/sell3.tcb", SolidTcb(3, 6, kBlue)},
            {"fx/bad.tcb", {'T', 'C', 'B', ' ', 0}},
        }));
        perform_ = std::make_unique<PerformCache>();
        g_personScene.perform = perform_.get();
        g_personScene.view_base_x = kSx - 430;
        g_personScene.view_base_y = kSy - 302;
        g_personScene.view_x = kSx - 430;
        g_personScene.view_y = kSy - 302;
        g_personPaint = PersonPaint{};
        g_npcTaskTable.Clear();
        g_roleAttr = &role_;
        canvas_.Create(kW, kH);
    }
    void TearDown() override {
        g_personPaint = PersonPaint{};
        g_npcTaskTable.Clear();
        g_roleAttr = nullptr;
        g_personScene.perform = nullptr;
        perform_.reset();
        packs_.clear();
        PersonFixture::TearDown();
    }

    void LoadShared() {
        PersonPaint& pp = g_personPaint;
        pp.shadow = LoadPicture<TcbImage>("fx/shadow.tcb");
        pp.sel_red_anim = LoadPicture<TcaAnimation>("fx/ring_red.tca");
        pp.sel_blue_anim = LoadPicture<TcaAnimation>("fx/ring_blue.tca");
        pp.sparkle[0] = LoadPicture<TcaAnimation>("fx/sparkle.tca");
        pp.sparkle[1] = LoadPicture<TcaAnimation>("fx/sparkle_back.tca");
        pp.level_up_anim = LoadPicture<TcaAnimation>("fx/label.tca");
        pp.dodge_anim = LoadPicture<TcaAnimation>("fx/label.tca");
        pp.exp_add_anim = LoadPicture<TcaAnimation>("fx/label.tca");
        for (auto& row : pp.number_fonts)
            for (auto& f : row) f = LoadPicture<TcaAnimation>("fx/digits.tca");
    }

    // A figure of one red layer (cloth 99, layer order kept as it is).
    Person& Figure(int32_t id) {
        Person& p = Make(id, 30, 30);
        p.cloth = 99;
        // The cache hands out slots that rested two frame stamps.
        g_personScene.frame_stamp = 10;
        p.if_blit = 10;
        p.AttachLayer(0, "char/body", 10);
        p.maxframe = 8;
        p.maxdir = 8;
        EXPECT_NE(p.LayerSet(0), nullptr);
        return p;
    }

    int Slot(int32_t performId) { return perform_->GetPerformSlot(performId); }

    uint32_t Rgb(int x, int y) const { return PixelToRgb(canvas_.PixelAt(x, y)); }
    // How much of the pixel is covered (0 nothing, 255 fully).
    int Covered(int x, int y) const { return 255 - canvas_.RemainingAt(x, y); }
    bool Blank() const {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (canvas_.RemainingAt(x, y) != 255) return false;
        return true;
    }
    // One frame with the actor alone on it.
    void Redraw(Person& p) {
        canvas_.Reset();
        g_personPaint.NewLabelFrame();
        p.Draw(&canvas_);
    }

    std::vector<std::unique_ptr<picture_test::MemoryPack>> packs_;
    std::unique_ptr<PerformCache> perform_;
    RoleAttr role_;
    WCanvas canvas_;
};

}  // namespace paint_test
