// The login screen tests' fixture on a rank fixture `Base` (FrontEndTestOn): the
// screen's art in memory (background, remember mark, light, sparks, emote and
// buttons) and the screen made, typed into and freed by the test.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/EditFocus.h"
#include "frontend/FrontEndFixtures.h"
#include "frontend/MenuLogin.h"

namespace login_test {

inline constexpr int kEmoteFrames = 10;  // more frames than the delay table holds

inline picture_test::MemoryPack::Members LoginArt() {
    picture_test::MemoryPack::Members m;
    m["menu/login/back.tcb"] = BuildTcb(frontend_test::Panel(800, 600, 0x203040, 0x405060, 240, 110, 320, 140));
    m["menu/login/save.tcb"] = BuildTcb(button_test::Solid(13, 13, 0x00FC00));
    for (int i = 0; i < 16; ++i) {
        char path[40];
        std::snprintf(path, sizeof path, "menu/login/light/%02d.tcb", i);
        m[path] = BuildTcb(button_test::Solid(40, 40, 0xF8F800));
    }
    std::vector<RgbaImage> sparks;
    for (int i = 0; i < 6; ++i) sparks.push_back(button_test::Solid(4, 4, 0xF88000 + uint32_t(i * 8)));
    m["menu/login/fire.tca"] = BuildTca(sparks);
    std::vector<RgbaImage> emote;
    for (int i = 0; i < kEmoteFrames; ++i) emote.push_back(button_test::Solid(60, 30, 0x800000 + uint32_t(i * 0x0800)));
    m["menu/login/emote.tca"] = BuildTca(emote);
    const char* buttons[] = {"login", "apply", "pay", "web", "staff", "exit"};
    for (const char* b : buttons) m[std::string("menu/login/") + b + ".tca"] = button_test::SolidTca(4, 40, 24);
    m["menu/login/return.tca"] = button_test::SolidTca(4, 44, 28);
    return m;
}

}  // namespace login_test

template <class Base>
class MenuLoginFixtureOn : public frontend_test::FrontEndTestOn<Base> {
protected:
    void SetUp() override {
        frontend_test::FrontEndTestOn<Base>::SetUp();
        this->packs.push_back(std::make_unique<picture_test::MemoryPack>("menu/login.dat", login_test::LoginArt()));
    }
    void TearDown() override {
        login.reset();
        g_menuLogin = nullptr;
        frontend_test::FrontEndTestOn<Base>::TearDown();
    }
    MenuLogin& Make() {
        login = std::make_unique<MenuLogin>(nullptr, 0, 0, 0, 0);
        g_menuLogin = login.get();
        return *login;
    }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            if (login->OnChar(uint8_t(*p), 0) && g_focusEdit) g_focusEdit->OnChar(uint8_t(*p), 0);
    }
    std::unique_ptr<MenuLogin> login;
};
