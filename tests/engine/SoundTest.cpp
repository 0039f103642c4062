#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/WEngine.h"
#include "engine/WSound.h"
#include "support/TempDir.h"

namespace {

// A short PCM WAV file (silence), which the mixer decodes like the mp3 files.
std::vector<uint8_t> MakeWav(int samples) {
    std::vector<uint8_t> b;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    uint32_t data = uint32_t(samples) * 2;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);      // PCM
    put16(1);      // mono
    put32(22050);  // rate
    put32(44100);  // bytes per second
    put16(2);
    put16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(data);
    b.resize(b.size() + data, 0);
    return b;
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        wasHeadless_ = WEngine_IsHeadless();
        dir_ = tmp_.path();
    }
    void TearDown() override { WEngine_SetHeadless(wasHeadless_); }
    TempDir tmp_{"vd-sound"};
    std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::string p = (dir_ / name).string();
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
    bool wasHeadless_ = true;
    std::filesystem::path dir_;
};

TEST_F(Sound, HeadlessMusicKeepsItsState) {
    WEngine_SetHeadless(true);
    WSound sound(nullptr, 1000000);
    EXPECT_FALSE(WSound::HasAudio());
    EXPECT_EQ(sound.OpenMusic((dir_ / "missing.mp3").c_str()), nullptr);
    EXPECT_EQ(sound.OpenMusic(nullptr), nullptr);
    EXPECT_EQ(sound.OpenMusic(""), nullptr);

    std::string path = Write("001.mp3", {0xFF, 0xFB, 0x90, 0x00});
    std::unique_ptr<WMusic> music(sound.OpenMusic(path.c_str()));
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsOpen());
    EXPECT_EQ(music->Path(), path);
    EXPECT_FALSE(music->IsPlaying());

    EXPECT_TRUE(music->Play(WMusic::kPlayRepeat));
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->IsLooping());
    EXPECT_FALSE(music->IsStopped());
    EXPECT_EQ(sound.EffectCount(), 0);  // music is no effect

    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->IsStopped());
    EXPECT_TRUE(music->IsOpen());

    EXPECT_TRUE(music->Play(WMusic::kPlayRepeat));  // again from the start
    EXPECT_EQ(music->PlayCount(), 2);
    music->Close();
    EXPECT_FALSE(music->IsOpen());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(music->Play(WMusic::kPlayRepeat));
}

TEST_F(Sound, EffectsPlayOnceAndEachOpenGivesANewMusic) {
    WEngine_SetHeadless(true);
    WSound sound(nullptr, 1000000);
    std::string a = Write("1000.mp3", {1, 2, 3});
    std::string b = Write("2500.mp3", {4, 5, 6});
    std::unique_ptr<WMusic> m1(sound.OpenMusic(a.c_str()));
    std::unique_ptr<WMusic> m2(sound.OpenMusic(a.c_str()));
    std::unique_ptr<WMusic> m3(sound.OpenMusic(b.c_str()));
    ASSERT_TRUE(m1 && m2 && m3);
    EXPECT_NE(m1.get(), m2.get());
    EXPECT_EQ(sound.OpenCount(), 3);
    for (auto* m : {m1.get(), m2.get(), m3.get()}) {
        EXPECT_TRUE(m->Play(1));
        EXPECT_FALSE(m->IsLooping());
        EXPECT_TRUE(m->IsPlaying());  // several at once
    }
    EXPECT_EQ(sound.EffectCount(), 3);
    EXPECT_EQ(sound.LastEffect(), b);
}

TEST_F(Sound, MusicOutlivingItsSoundStaysSafe) {
    WEngine_SetHeadless(true);
    std::string a = Write("track.mp3", {1});
    std::unique_ptr<WMusic> m;
    {
        WSound sound;
        m.reset(sound.OpenMusic(a.c_str()));
        ASSERT_NE(m, nullptr);
    }
    EXPECT_TRUE(m->Play(1));
    m->Stop();
    m->Close();
}

TEST_F(Sound, RealMixerPlaysDecodesAndRefusesBrokenFiles) {
    WEngine_SetHeadless(false);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string wav = Write("tone.wav", MakeWav(22050));
    std::string bad = Write("bad.mp3", std::vector<uint8_t>(64, 0x5A));
    {
        WSound sound(nullptr, 1000000);
        if (!WSound::HasAudio()) GTEST_SKIP() << "no audio driver";
        std::unique_ptr<WMusic> effect(sound.OpenMusic(wav.c_str()));
        std::unique_ptr<WMusic> track(sound.OpenMusic(wav.c_str()));
        std::unique_ptr<WMusic> broken(sound.OpenMusic(bad.c_str()));
        ASSERT_TRUE(effect && track && broken);
        EXPECT_TRUE(effect->Play(1));
        EXPECT_TRUE(effect->IsPlaying());
        EXPECT_TRUE(track->Play(WMusic::kPlayRepeat));
        EXPECT_TRUE(track->IsPlaying());
        EXPECT_FALSE(broken->Play(1));
        EXPECT_FALSE(broken->IsPlaying());
        // A second looping track replaces the first.
        std::unique_ptr<WMusic> next(sound.OpenMusic(wav.c_str()));
        EXPECT_TRUE(next->Play(WMusic::kPlayRepeat));
        EXPECT_FALSE(track->IsPlaying());
        EXPECT_TRUE(next->IsPlaying());
        next->Stop();
        EXPECT_FALSE(next->IsPlaying());
        effect->Stop();
        EXPECT_FALSE(effect->IsPlaying());
        // Dropping a playing effect lets it play out; nothing dangles.
        EXPECT_TRUE(effect->Play(1));
        effect.reset();
    }
    EXPECT_FALSE(WSound::HasAudio());  // the last WSound closed the device
}

}  // namespace
