#include "platform/WritableDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/ProgramDir.h"
#include "support/ProgramDirFixture.h"
#include "support/TempDir.h"

namespace {

// The user's folders from the XDG variables and the home folder.
TEST(XdgUserFoldersTest, VariablesWinOverTheHomeFolderAndRelativeOnesAreIgnored) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        UserFolders want;
    };
    const Case cases[] = {
        {"home only",
         {{"HOME", "/home/ann"}},
         {"/home/ann/.config/vd", "/home/ann/.local/state/vd", "/home/ann/Pictures/vd"}},
        {"every variable",
         {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s/"}, {"XDG_PICTURES_DIR", "/p"}},
         {"/c/vd", "/s/vd", "/p/vd"}},
        {"relative and empty variables",
         {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "conf"}, {"XDG_STATE_HOME", ""}},
         {"/home/ann/.config/vd", "/home/ann/.local/state/vd", "/home/ann/Pictures/vd"}},
        {"no home folder", {{"XDG_STATE_HOME", "/s"}}, {"", "/s/vd", ""}},
        {"a relative home folder", {{"HOME", "ann"}}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        const UserFolders got = XdgUserFolders("vd", [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got.settings, c.want.settings) << c.name;
        EXPECT_EQ(got.state, c.want.state) << c.name;
        EXPECT_EQ(got.pictures, c.want.pictures) << c.name;
    }
}

// Sets environment variables for one test and puts them back.
class ScopedEnv {
public:
    void Set(const char* name, const std::string& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string());
        }
        setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name) {
        Set(name, "");
        unsetenv(name);
    }
    ~ScopedEnv() {
        for (const auto& [name, old] : saved_)
            if (old.first)
                setenv(name.c_str(), old.second.c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::pair<bool, std::string>> saved_;
};

class WritableDirTest : public ProgramDirFixture {
protected:
    void SetUp() override {
        ProgramDirFixture::SetUp();
        env_.Set("XDG_CONFIG_HOME", user_.File("config"));
        env_.Set("XDG_STATE_HOME", user_.File("state"));
        env_.Set("XDG_PICTURES_DIR", user_.File("pictures"));
    }
    TempDir user_{"vd-user"};
    ScopedEnv env_;
};

// A folder the client can write keeps everything, screenshots in its "bmp".
TEST_F(WritableDirTest, AWritableProgramFolderKeepsWhatTheClientWrites) {
    EXPECT_FALSE(ChooseWritableFolders(dir(), "vd"));
    EXPECT_FALSE(UsingUserFolders());
    EXPECT_EQ(WritableFolder(WritableKind::Settings), dir());
    EXPECT_EQ(WritableFolder(WritableKind::State), dir());
    EXPECT_EQ(WritableFolder(WritableKind::Pictures), dir() + "/bmp");
    EXPECT_EQ(WritableFile(WritableKind::State, "\\log.txt"), dir() + "/log.txt");
    WriteFile("vd.ini", "[LOGIN]\r\n");
    EXPECT_EQ(SettingsFile("vd.ini"), dir() + "/vd.ini");
    EXPECT_EQ(UserOrShippedFile("server.lst"), dir() + "/server.lst");
    EXPECT_FALSE(user_.Exists("config"));
}

// An installed data folder (its mark, whoever runs the client) sends every
// write to the user's folders; the settings start as a copy of the shipped
// ones and the user's copy is kept from then on.
TEST_F(WritableDirTest, AnInstalledDataFolderSendsWritesToTheUsersFolders) {
    WriteFile(kInstalledMarker, "");
    WriteFile("vd.ini", "[LOGIN]\r\nshipped=1\r\n");
    WriteFile("server.lst", "shipped list");
    EXPECT_TRUE(ChooseWritableFolders(dir(), "vd"));
    EXPECT_TRUE(UsingUserFolders());
    EXPECT_EQ(WritableFolder(WritableKind::Settings), user_.File("config/vd"));
    EXPECT_EQ(WritableFolder(WritableKind::State), user_.File("state/vd"));
    EXPECT_EQ(WritableFolder(WritableKind::Pictures), user_.File("pictures/vd"));
    EXPECT_TRUE(user_.Exists("config/vd") && user_.Exists("state/vd")) << "the folders are made at the choice";
    EXPECT_EQ(WritableFile(WritableKind::State, "txt\\a.txt"), user_.File("state/vd/txt/a.txt"));

    EXPECT_EQ(SettingsFile("vd.ini"), user_.File("config/vd/vd.ini"));
    EXPECT_EQ(user_.Read("config/vd/vd.ini"), "[LOGIN]\r\nshipped=1\r\n");
    user_.Write("config/vd/vd.ini", "[LOGIN]\r\nmine=1\r\n");
    EXPECT_EQ(SettingsFile("vd.ini"), user_.File("config/vd/vd.ini"));
    EXPECT_EQ(user_.Read("config/vd/vd.ini"), "[LOGIN]\r\nmine=1\r\n") << "the user's copy was replaced";
    EXPECT_EQ(ReadFile("vd.ini"), "[LOGIN]\r\nshipped=1\r\n");

    EXPECT_EQ(UserOrShippedFile("server.lst"), dir() + "/server.lst");
    user_.Write("config/vd/server.lst", "my list");
    EXPECT_EQ(UserOrShippedFile("server.lst"), user_.File("config/vd/server.lst"));

    UseProgramFolder();
    EXPECT_EQ(WritableFolder(WritableKind::State), dir());
}

// An installed game run without a home folder (HOME and the XDG variables
// unset) has no folder of the user's: nothing joins to a path at the root,
// and what is missing is named for start-up to say.
TEST_F(WritableDirTest, WithoutAHomeFolderNothingIsWrittenAtTheRoot) {
    WriteFile(kInstalledMarker, "");
    WriteFile("vd.ini", "[LOGIN]\r\n");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_PICTURES_DIR"}) env_.Unset(name);
    EXPECT_TRUE(ChooseWritableFolders(dir(), "vd"));
    EXPECT_EQ(MissingUserFolders(), "HOME (or XDG_CONFIG_HOME and XDG_STATE_HOME)");
    EXPECT_EQ(WritableFile(WritableKind::State, "vdclient.lock"), "");
    EXPECT_EQ(WritableFile(WritableKind::Settings, "vd.ini"), "");
    EXPECT_EQ(SettingsFile("vd.ini"), "");
    EXPECT_EQ(MakeWritableFolder(WritableKind::Pictures), "");
    EXPECT_EQ(UserOrShippedFile("server.lst"), dir() + "/server.lst");
    UseProgramFolder();
    EXPECT_EQ(MissingUserFolders(), "");
}

}  // namespace
