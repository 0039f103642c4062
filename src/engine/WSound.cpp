#include "engine/WSound.h"

#include "platform/FileSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <map>
#include <set>

#include "engine/WEngine.h"

// The process's audio device and what it shares: the decoded effects (by file)
// and the WMusic objects alive, so that closing the device or a WSound leaves
// none of them pointing at freed things.
struct AudioDevice {
    int refs = 0;
    bool open = false;
    std::map<std::string, Mix_Chunk*> chunks;
    std::set<WMusic*> musics;
    WMusic* stream_owner = nullptr;

    void Acquire() {
        if (refs++ > 0 || WEngine_IsHeadless()) return;
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the application loop keeps SIGTERM and SIGINT
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "sound: no audio device (%s); playing silent\n", SDL_GetError());
            return;
        }
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            std::fprintf(stderr, "sound: cannot open the audio device (%s); playing silent\n", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_AllocateChannels(kChannels);
        open = true;
    }

    void Release() {
        if (refs <= 0 || --refs > 0) return;
        if (!open) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (WMusic* m : musics) {
            m->ReleaseStream();
            m->channel_ = -1;
            m->chunk_ = nullptr;
        }
        stream_owner = nullptr;
        for (auto& c : chunks)
            if (c.second) Mix_FreeChunk(c.second);
        chunks.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }

    // The decoded sound of a file, decoded once; null when it cannot be decoded.
    Mix_Chunk* Chunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) std::fprintf(stderr, "sound: cannot decode %s (%s)\n", path.c_str(), Mix_GetError());
        chunks.emplace(path, c);
        return c;
    }

    static constexpr int kChannels = 32;
    static constexpr int kMaxChannels = 128;
};

namespace {
AudioDevice& Device() {
    static AudioDevice* d = new AudioDevice;  // outlives static destructors
    return *d;
}
}  // namespace

WSound::WSound(HWND wnd, int bufferSize) {
    (void)wnd;
    (void)bufferSize;
    Device().Acquire();
}

WSound::~WSound() {
    AudioDevice& d = Device();
    for (WMusic* m : d.musics)
        if (m->owner_ == this) m->owner_ = nullptr;
    d.Release();
}

bool WSound::HasAudio() { return Device().open; }

WMusic* WSound::OpenMusic(const char* path) {
    if (!path || !*path) return nullptr;
    // Only regular files: the mixer would block on a FIFO.
    std::FILE* f = OpenRegularFile(path);
    if (!f) return nullptr;
    std::fclose(f);
    auto* m = new WMusic(this, path);
    Device().musics.insert(m);
    ++opened_;
    return m;
}

WMusic::~WMusic() {
    AudioDevice& d = Device();
    // A one-shot effect keeps sounding: its decoded sound belongs to the device.
    channel_ = -1;
    chunk_ = nullptr;
    ReleaseStream();
    d.musics.erase(this);
}

void WMusic::ReleaseStream() {
    AudioDevice& d = Device();
    if (d.stream_owner == this) {
        if (d.open) Mix_HaltMusic();
        d.stream_owner = nullptr;
    }
    if (stream_) {
        Mix_FreeMusic(static_cast<Mix_Music*>(stream_));
        stream_ = nullptr;
    }
}

bool WMusic::Play(int mode) {
    if (!open_) return false;
    AudioDevice& d = Device();
    bool repeat = (mode & kPlayRepeat) != 0;
    Stop();
    stopped_ = false;
    playing_ = true;
    looping_ = repeat;
    ++plays_;
    if (!repeat && owner_) {
        ++owner_->effects_;
        owner_->last_effect_ = path_;
    }
    if (!d.open) return true;

    if (repeat) {
        if (!stream_) stream_ = Mix_LoadMUS(path_.c_str());
        if (!stream_) {
            std::fprintf(stderr, "sound: cannot decode %s (%s)\n", path_.c_str(), Mix_GetError());
            playing_ = false;
            return false;
        }
        if (d.stream_owner && d.stream_owner != this) {
            d.stream_owner->playing_ = false;
            d.stream_owner->ReleaseStream();
        }
        d.stream_owner = this;
        if (Mix_PlayMusic(static_cast<Mix_Music*>(stream_), -1) != 0) {
            playing_ = false;
            return false;
        }
        return true;
    }

    Mix_Chunk* c = d.Chunk(path_);
    if (!c) {
        playing_ = false;
        return false;
    }
    int ch = Mix_PlayChannel(-1, c, 0);
    if (ch < 0) {
        int n = Mix_AllocateChannels(-1);
        if (n < AudioDevice::kMaxChannels) {
            Mix_AllocateChannels(n * 2 > AudioDevice::kMaxChannels ? AudioDevice::kMaxChannels : n * 2);
            ch = Mix_PlayChannel(-1, c, 0);
        }
    }
    channel_ = ch;
    chunk_ = c;
    // No free channel: the effect is dropped, as a busy mixer would.
    return true;
}

void WMusic::Stop() {
    AudioDevice& d = Device();
    if (d.open) {
        if (channel_ >= 0 && chunk_ && Mix_GetChunk(channel_) == chunk_ && Mix_Playing(channel_))
            Mix_HaltChannel(channel_);
        if (d.stream_owner == this) Mix_HaltMusic();
    }
    channel_ = -1;
    if (playing_) stopped_ = true;
    playing_ = false;
}

void WMusic::Close() {
    Stop();
    ReleaseStream();
    chunk_ = nullptr;
    open_ = false;
}

bool WMusic::IsPlaying() const {
    if (!playing_) return false;
    AudioDevice& d = Device();
    if (!d.open) return true;
    if (looping_) return d.stream_owner == this && Mix_PlayingMusic();
    return channel_ >= 0 && chunk_ && Mix_GetChunk(channel_) == chunk_ && Mix_Playing(channel_);
}
