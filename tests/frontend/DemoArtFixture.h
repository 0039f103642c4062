// The front end's demo art tests' fixture on a rank fixture `Base`
// (FrontEndTestOn): the demo packs and texts the build made, skipped when the
// demo data or the fonts are missing.
#pragma once
#include <filesystem>

#include "core/TextTable.h"
#include "engine/WFile.h"
#include "frontend/FrontEndFixtures.h"
#include "support/DemoSet.h"
#include "ui/ImageButtonFixtures.h"

template <class Base>
class DemoArtFixtureOn : public frontend_test::FrontEndTestOn<Base> {
protected:
    void SetUp() override {
        frontend_test::FrontEndTestOn<Base>::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/login.dat")) GTEST_SKIP() << "demo data not built";
        if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        WFile::OpenDataFile("menu/share.dat");
    }
};
