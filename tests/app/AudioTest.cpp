// Effects by number, the map music table and the map music, on the headless
// sound objects (silent, but they keep what was asked of them).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/ClientObjects.h"
#include "app/Startup.h"
#include "core/Audio.h"
#include "engine/WSound.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuSetting.h"

namespace {

class AudioTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        Objects().sound.Make(nullptr, 1000000);
        g_musicSwitch = 1;
        g_musicTable = {};
    }
    void TearDown() override {
        FreeAudio();
        Objects().sound.Reset();
        g_musicTable = {};
        g_musicSwitch = 1;
        Objects().game.Reset();
        Objects().role_attr.Reset();
        GlobalsFixture::TearDown();
    }
    // The game screen with its settings window.
    MenuSetting& MakeGame(bool shown) {
        Objects().game.Make(nullptr, 0, 0, 0, 0);
        g_game->Show(shown);
        if (!g_game->windows->setting) g_game->windows->setting = std::make_unique<MenuSetting>(nullptr, 0, 0, 0, 0);
        return *g_game->windows->setting;
    }
    void OnMap(int map) {
        if (!g_roleAttr) Objects().role_attr.Make();
        g_roleAttr->map_id = map;
    }
    std::string MapTrack() const { return g_mapMusic ? g_mapMusic->Path() : std::string(); }
    static bool EndsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

}  // namespace

TEST_F(AudioTest, SoundNumbersName) {
    struct Case {
        int number;
        const char* path;
    } cases[] = {
        {1000, "music/main/1000.mp3"},
        {1999, "music/main/1999.mp3"},
        {2000, "music/scene/2000.mp3"},
        {2500, "music/scene/2500.mp3"},
        {999, ""},
        {3000, ""},
        {-1500, ""},
        {-999, ""},
        {0, ""},
    };
    for (const Case& c : cases) {
        char buf[50];
        std::memset(buf, 'x', sizeof buf);
        GetSoundPath(c.number, buf, sizeof buf);
        EXPECT_STREQ(buf, c.path) << c.number;
    }
    char small[29];
    std::memset(small, 'x', sizeof small);
    GetSoundPath(1000, small, sizeof small);
    EXPECT_EQ(small[0], 'x');  // too small: untouched
}

TEST_F(AudioTest, EffectsPlayWhenTheirFileExists) {
    WriteFile("music/main/1000.mp3", "ID3");
    WriteFile("music/scene/2500.mp3", "ID3");
    struct Case {
        int number;
        const char* file;  // "" = nothing plays
    } cases[] = {{1000, "music/main/1000.mp3"}, {999, ""}, {2500, "music/scene/2500.mp3"}, {1001, ""}};
    int plays = 0;
    for (const Case& c : cases) {
        PlaySoundById(c.number);
        if (*c.file) {
            ++plays;
            EXPECT_TRUE(EndsWith(g_sound->LastEffect(), c.file)) << c.number << " " << g_sound->LastEffect();
        }
        EXPECT_EQ(g_sound->EffectCount(), plays) << c.number;
    }
    ASSERT_NE(g_lastMusic, nullptr);
    EXPECT_TRUE(EndsWith(g_lastMusic->Path(), "music/scene/2500.mp3"));
}

TEST_F(AudioTest, SoundOptionMutesOnlyTheGameScreen) {
    WriteFile("music/main/1000.mp3", "ID3");
    MenuSetting& settings = MakeGame(false);
    settings.sound_option = 0;
    PlaySoundById(1000);  // front-end screens: still plays
    EXPECT_EQ(g_sound->EffectCount(), 1);
    g_game->Show(true);
    PlaySoundById(1000);
    EXPECT_EQ(g_sound->EffectCount(), 1);
    settings.sound_option = 1;
    PlaySoundById(1000);
    EXPECT_EQ(g_sound->EffectCount(), 2);
}

TEST_F(AudioTest, MusicTableReadsEntriesAndSkipsBrokenLines) {
    std::string text =
        "town (001):005\n"
        "field (002):007\n"
        "again (001):009\n"   // the same map again: the first entry wins
        "broken (00x):004\n"  // fails: its slot goes to the next entry
        "averyveryverylongname_that_goes_on (003):011\r\n"
        "short (4):12\n";
    WriteFile("music/music.txt", text);
    LoadMusicTable();
    ASSERT_EQ(g_musicTable.count, 5);
    EXPECT_STREQ(g_musicTable.entries[3].name, "averyveryverylongna");  // 19 characters kept
    EXPECT_EQ(g_musicTable.entries[3].map, 3);
    EXPECT_EQ(g_musicTable.entries[3].music, 11);
    EXPECT_EQ(g_musicTable.entries[4].map, 4);
    struct Case {
        int map;
        const char* path;
    } cases[] = {{1, "music/bgm/005.mp3"},
                 {2, "music/bgm/007.mp3"},
                 {3, "music/bgm/011.mp3"},
                 {4, "music/bgm/012.mp3"},
                 {77, "music/bgm/000.mp3"}};
    for (const Case& c : cases) {
        char buf[128];
        GetMapMusicPath(c.map, buf, sizeof buf);
        EXPECT_STREQ(buf, c.path) << c.map;
    }
    char small[20] = "keep";
    GetMapMusicPath(1, small, sizeof small);
    EXPECT_STREQ(small, "keep");
}

TEST_F(AudioTest, MusicTableStopsAt200AndMissingFileLeavesItEmpty) {
    std::string text;
    for (int i = 0; i < 250; ++i) text += "m" + std::to_string(i) + " (" + std::to_string(i % 1000) + "):001\n";
    WriteFile("music/music.txt", text);
    LoadMusicTable();
    EXPECT_EQ(g_musicTable.count, kMusicTableSize);
    EXPECT_STREQ(g_musicTable.entries[199].name, "m199");

    std::filesystem::remove(dir() + "/music/music.txt");
    LoadMusicTable();
    EXPECT_EQ(g_musicTable.count, 0);
}

TEST_F(AudioTest, MapMusicLoopsTheCurrentMapsTrack) {
    WriteFile("music/music.txt", "town (001):005\nfield (002):007\n");
    WriteFile("music/bgm/005.mp3", "ID3");
    WriteFile("music/bgm/000.mp3", "ID3");
    LoadMusicTable();
    OnMap(1);
    SetMapMusic(true);
    ASSERT_NE(g_mapMusic, nullptr);
    EXPECT_TRUE(EndsWith(MapTrack(), "music/bgm/005.mp3"));
    EXPECT_TRUE(g_mapMusic->IsLooping());

    OnMap(2);  // its track file is missing: nothing plays
    SetMapMusic(true);
    EXPECT_EQ(g_mapMusic, nullptr);

    OnMap(9);  // no entry: track 000
    SetMapMusic(true);
    EXPECT_TRUE(EndsWith(MapTrack(), "music/bgm/000.mp3"));

    PlayMapMusic(-1);  // the quit dialog's stop
    EXPECT_EQ(g_mapMusic, nullptr);

    g_musicSwitch = 0;
    PlayMapMusic(9);
    EXPECT_EQ(g_mapMusic, nullptr);
}

TEST_F(AudioTest, MapChangeWithMusicOffStopsTheOldTrack) {
    WriteFile("music/music.txt", "town (001):005\nfield (002):007\n");
    WriteFile("music/bgm/005.mp3", "ID3");
    WriteFile("music/bgm/007.mp3", "ID3");
    LoadMusicTable();
    MenuSetting& settings = MakeGame(true);
    OnMap(1);
    SetMapMusic(true);
    ASSERT_NE(g_mapMusic, nullptr);
    settings.music_option = 0;
    OnMap(2);
    SetMapMusic(true);
    EXPECT_EQ(g_mapMusic, nullptr);
    settings.music_option = 1;
    SetMapMusic(true);
    EXPECT_TRUE(EndsWith(MapTrack(), "music/bgm/007.mp3"));
    SetMapMusic(false);
    EXPECT_EQ(g_mapMusic, nullptr);
    OnMap(-1);  // no map yet
    SetMapMusic(true);
    EXPECT_EQ(g_mapMusic, nullptr);
}
