// The character creation screen tests' fixture on a rank fixture `Base`
// (FrontEndTestOn): the screen's art and two figure packs in memory, the sprite
// cache emptied, the screen made through the rank's screen owner and the notice
// banner's text.
#pragma once
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/Config.h"
#include "frontend/FrontEndFixtures.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/SelectionFixtures.h"
#include "scene/SpriteSetCache.h"
#include "scene/WinGame.h"
#include "ui/NoticeBanner.h"

namespace newlogin_test {

inline std::vector<uint8_t> Inverted(const std::string& s) {
    std::vector<uint8_t> out;
    for (char c : s) out.push_back(uint8_t(~uint8_t(c)));
    return out;
}

inline picture_test::MemoryPack::Members CreationArt() {
    using button_test::Solid;
    using button_test::SolidTca;
    picture_test::MemoryPack::Members m;
    RgbaImage back = frontend_test::Panel(800, 600, 0x203018, 0x405830, 245, 180, 370, 330);
    for (int y = 165; y < 330; ++y)
        for (int x = 445; x < 580; ++x) back.Set(x, y, 0, 0);  // the preview shows through
    m["menu/newlogin/back.tcb"] = BuildTcb(back);
    m["menu/newlogin/boy1.tcb"] = BuildTcb(Solid(60, 52, 0x305880));
    m["menu/newlogin/boy2.tcb"] = BuildTcb(Solid(60, 52, 0x50A0F8));
    m["menu/newlogin/girl1.tcb"] = BuildTcb(Solid(60, 52, 0x803058));
    m["menu/newlogin/girl2.tcb"] = BuildTcb(Solid(60, 52, 0xF850A0));
    for (int i = 1; i <= 5; ++i) {
        m["menu/newlogin/GG/GG" + std::to_string(i) + ".tcb"] = BuildTcb(Solid(64, 78, 0x202000 + 0x200000 * i));
        m["menu/newlogin/MM/MM" + std::to_string(i) + ".tcb"] = BuildTcb(Solid(64, 78, 0x200020 + 0x000020 * i));
    }
    for (const char* b : {"prestep", "create"}) m[std::string("menu/newlogin/") + b + ".tca"] = SolidTca(4, 72, 36);
    for (const char* b : {"left", "right"}) m[std::string("menu/newlogin/") + b + ".tca"] = SolidTca(4, 22, 20);
    for (const char* b : {"turnl", "turnr"}) m[std::string("menu/newlogin/") + b + ".tca"] = SolidTca(4, 20, 20);
    m["menu/newlogin/newlogin_banstr.dat"] = Inverted("bad*evil");
    return m;
}

}  // namespace newlogin_test

template <class Base>
class MenuNewLoginFixtureOn : public frontend_test::FrontEndTestOn<Base> {
protected:
    void SetUp() override {
        frontend_test::FrontEndTestOn<Base>::SetUp();
        g_spriteSetCache.Clear();
        g_newModels = 0;
        g_game->frame_counter = 100;  // the frame loop's count, which the sprite cache reads
        g_systemCodePage = 0;
        this->Mount(newlogin_test::CreationArt());
        // One "char.dat": the figure code opens and closes the packs it names itself.
        picture_test::MemoryPack::Members figures = frontend_test::FigurePack(10001, 0x3058C8);
        figures.merge(frontend_test::FigurePack(11001, 0xC83058));
        this->Mount(figures);
    }
    void TearDown() override {
        g_systemCodePage = 0;
        g_spriteSetCache.Clear();
        frontend_test::FrontEndTestOn<Base>::TearDown();
    }
    MenuNewLogin& Make() {
        Base::ScreenObjects().menu_new_login.Make(nullptr, 0, 0, 0, 0);
        return *g_menuNewLogin;
    }
    static std::string Notice() { return g_game->notice_banner->text; }
};
