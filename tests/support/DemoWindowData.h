// The demo data set as a window's golden-picture test uses it: the packs the
// build makes in build/<preset>/demo-pristine (never the run folder), its text
// table, the item icons and the HUD's fonts. Such a test is skipped when the demo data was not built or the
// font packages are missing.
//
//   if (std::string why = DemoWindowData::SkipReason("menu/shop.dat"); !why.empty()) GTEST_SKIP() << why;
//   MakeGameObjects();
//   demo.Open();
//   ... the window, drawn ...
//   demo.Close();  // in TearDown, after the window and before GlobalsFixture::TearDown
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/TextTable.h"
#include "engine/WFile.h"
#include "engine/WFont.h"
#include "scene/HudCommon.h"
#include "support/DemoSet.h"
#include "support/TestFonts.h"

class DemoWindowData {
public:
    static std::string Dir() { return kDemoDir; }

    // Why a test of the window whose pack is `pack` cannot run; empty when it can.
    static std::string SkipReason(const char* pack) {
        if (!std::filesystem::exists(Dir() + "/" + pack)) return "demo data not built";
        if (!test_fonts::FontsInstalled()) return "font packages not installed";
        return {};
    }

    // Reads from the demo folder from now on: its text table, the item icons
    // and the label, wrapped and plain fonts of the HUD.
    void Open() {
        WFile::SetBaseDir(Dir());
        LoadTextTable((Dir() + "/menu/vl.dat").c_str());
        WFile::OpenDataFile(kIcons);
        label = test_fonts::MakeFont(14);
        wrapped = test_fonts::MakeFont(13);
        plain = test_fonts::MakeFont(16);
        g_hudText.label = label.get();
        g_hudText.wrapped = wrapped.get();
        g_hudText.plain = plain.get();
    }

    // Undoes Open (also after a skipped set-up, which opened nothing).
    void Close() {
        g_hudText.label = g_hudText.wrapped = g_hudText.plain = nullptr;
        label.reset();
        wrapped.reset();
        plain.reset();
        if (WFile::IsDataFileOpen(kIcons)) WFile::CloseDataFile(kIcons);
    }

private:
    static constexpr const char* kIcons = "item/bag.dat";
    std::unique_ptr<WFont> label, wrapped, plain;
};
