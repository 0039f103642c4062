// The settings window's fixture on a rank fixture `Base`
// (wintest::WindowFixtureOn): the game's settings window, a press at a point
// of it and the value of a [syssetting] key of the ini file.
#pragma once
#include <string>

#include "core/Config.h"
#include "platform/Profile.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuSetting.h"

template <class Base>
class MenuSettingFixtureOn : public wintest::WindowFixtureOn<Base> {
protected:
    static MenuSetting& Setting() { return *g_game->windows->setting; }
    static void Click(int rx, int ry) { Setting().OnLButtonDown(0, wintest::At(Setting().x + rx, Setting().y + ry)); }
    static std::string Ini(const char* key) {
        char value[16] = {};
        GetPrivateProfileStringA("syssetting", key, "(none)", value, sizeof value, g_iniFileName.c_str());
        return value;
    }
};
