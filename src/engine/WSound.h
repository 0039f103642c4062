// WSound and WMusic: sound effects and music from files (mp3 and the other
// formats SDL2_mixer reads).
//
// WSound opens the audio device (shared by every WSound of the process: the
// first one opens it, the last one closes it). OpenMusic gives a new WMusic for
// a file each call; the caller owns it. Play(kPlayOnce) plays the file once on a
// free mixer channel, so several effects sound at once; Play(kPlayRepeat) plays
// it as the looping music stream (one at a time: starting another one ends the
// previous). Stop ends the sound, Close also lets go of the file.
//
// Without an audio device (the headless back end, or when the device cannot be
// opened) everything still runs, silent, and the objects keep their state
// (file opened, playing, looping, stopped, effects requested) for tests.
//
// Used from the main thread.
#pragma once
#include <cstdint>
#include <string>

#include "engine/WTypes.h"

class WMusic;

class WSound {
public:
    // `wnd` is the main window (not needed here); `bufferSize` is accepted as
    // the client passes it (1,000,000) and has no effect.
    explicit WSound(HWND wnd = nullptr, int bufferSize = 1000000);
    ~WSound();
    WSound(const WSound&) = delete;
    WSound& operator=(const WSound&) = delete;

    // A new WMusic for the file at `path` (owned by the caller), or null when
    // the file cannot be opened for reading.
    WMusic* OpenMusic(const char* path);

    // true when sound reaches a real audio device.
    static bool HasAudio();

    // State kept for tests: how many plays of kPlayOnce the WMusic objects of
    // this WSound asked for, and the file of the last one.
    int EffectCount() const { return effects_; }
    const std::string& LastEffect() const { return last_effect_; }
    int OpenCount() const { return opened_; }

private:
    friend class WMusic;
    int effects_ = 0;
    int opened_ = 0;
    std::string last_effect_;
};

class WMusic {
public:
    // Play modes. Any mode without the repeat bit plays the file once (the
    // effects pass 1); kPlayRepeat loops it until Stop or Close.
    static constexpr int kPlayOnce = 1;
    static constexpr int kPlayRepeat = 0x10000;

    // Destroying a WMusic closes it; an effect already started plays to its end.
    ~WMusic();
    WMusic(const WMusic&) = delete;
    WMusic& operator=(const WMusic&) = delete;

    // Starts the file (from its beginning). false when the music is closed, or
    // when a real device could not decode the file.
    bool Play(int mode = kPlayOnce);
    void Stop();
    void Close();

    const std::string& Path() const { return path_; }
    bool IsOpen() const { return open_; }
    // Playing: started and neither stopped nor, with a real device, finished.
    bool IsPlaying() const;
    bool IsLooping() const { return looping_; }
    bool IsStopped() const { return stopped_; }
    int PlayCount() const { return plays_; }

private:
    friend class WSound;
    friend struct AudioDevice;
    WMusic(WSound* owner, std::string path) : owner_(owner), path_(std::move(path)) {}
    void ReleaseStream();

    WSound* owner_;
    std::string path_;
    bool open_ = true;
    bool playing_ = false;
    bool looping_ = false;
    bool stopped_ = false;
    int plays_ = 0;
    int channel_ = -1;        // mixer channel of the last one-shot play
    void* chunk_ = nullptr;   // Mix_Chunk of that play (owned by the device)
    void* stream_ = nullptr;  // Mix_Music while it is the looping stream
};
