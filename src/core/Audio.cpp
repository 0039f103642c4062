#include "core/Audio.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/WSound.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"

WSound* g_sound = nullptr;
AudioHooks g_audioHooks;
std::unique_ptr<WMusic> g_lastMusic;
std::unique_ptr<WMusic> g_mapMusic;
int g_musicSwitch = 1;
MusicTable g_musicTable = {};

namespace {

// The table names at most 200 maps: anything near this size is not a music table.
constexpr size_t kMusicTableMaxBytes = size_t(1) << 20;

// The full path of a file below the program folder (letters in any case), or "".
std::string ProgramFilePath(const char* relative) {
    if (!relative || !*relative) return std::string();
    return FindPathNoCase(ProgramDir(), NativePath(relative));
}

bool SoundsMuted() { return g_audioHooks.sounds_muted && g_audioHooks.sounds_muted(); }
bool MusicMuted() { return g_audioHooks.music_muted && g_audioHooks.music_muted(); }
std::optional<int> CurrentMap() { return g_audioHooks.current_map ? g_audioHooks.current_map() : std::nullopt; }

// A cursor over the table text with the matching rules of "%s (%03d):%03d\n".
class TableScanner {
public:
    explicit TableScanner(const std::string& text) : s_(text) {}
    bool AtEnd() const { return p_ >= s_.size(); }
    void SkipSpace() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    // One word; at most size - 1 characters are kept, the rest of it is passed over.
    bool Word(char* out, size_t size) {
        SkipSpace();
        size_t n = 0;
        const size_t start = p_;
        while (p_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[p_]))) {
            if (n + 1 < size) out[n++] = s_[p_];
            ++p_;
        }
        out[n] = '\0';
        return p_ > start;
    }
    bool Literal(char c) {
        if (p_ < s_.size() && s_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    // A decimal number of at most 3 characters (sign included).
    bool Number3(int& out) {
        SkipSpace();
        size_t width = 0;
        bool negative = false;
        if (p_ < s_.size() && (s_[p_] == '-' || s_[p_] == '+')) {
            negative = s_[p_] == '-';
            ++p_;
            ++width;
        }
        int value = 0, digits = 0;
        while (width < 3 && p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) {
            value = value * 10 + (s_[p_] - '0');
            ++p_;
            ++width;
            ++digits;
        }
        if (digits == 0) return false;
        out = negative ? -value : value;
        return true;
    }

private:
    const std::string& s_;
    size_t p_ = 0;
};

}  // namespace

void GetSoundPath(int number, char* buffer, size_t size) {
    if (!buffer || size < 30) return;
    std::memset(buffer, 0, size);
    switch (number / 1000) {
        case 1: std::snprintf(buffer, size, "music/main/%04d.mp3", number); break;
        case 2: std::snprintf(buffer, size, "music/scene/%04d.mp3", number); break;
        default: break;
    }
}

void PlaySoundById(int number) {
    if (SoundsMuted()) return;
    char name[50];
    GetSoundPath(number, name, sizeof name);
    if (!name[0] || !g_sound) return;
    const std::string path = ProgramFilePath(name);
    if (path.empty()) return;
    WMusic* music = g_sound->OpenMusic(path.c_str());
    if (!music) return;
    g_lastMusic.reset(music);
    g_lastMusic->Play(WMusic::kPlayOnce);
}

void LoadMusicTable() {
    g_musicTable = {};
    const std::string path = ProgramFilePath(MusicTableFile);
    if (path.empty()) return;
    std::string text;
    if (const FileReadStatus status = ReadRegularFile(path.c_str(), kMusicTableMaxBytes, text);
        status != FileReadStatus::Ok) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), FileReadStatusText(status));
        return;
    }
    TableScanner scan(text);
    while (g_musicTable.count < kMusicTableSize) {
        scan.SkipSpace();
        if (scan.AtEnd()) break;
        MusicTableEntry& e = g_musicTable.entries[g_musicTable.count];
        // A line that does not match leaves its slot to the next one.
        if (!scan.Word(e.name, sizeof e.name)) break;
        scan.SkipSpace();
        int map = 0, music = 0;
        if (!scan.Literal('(') || !scan.Number3(map) || !scan.Literal(')') || !scan.Literal(':') ||
            !scan.Number3(music))
            continue;
        e.map = map;
        e.music = music;
        ++g_musicTable.count;
    }
}

void GetMapMusicPath(int map, char* buffer, size_t size) {
    if (!buffer || size < 30) return;
    std::memset(buffer, 0, size);
    int music = 0;
    for (int i = 0; i < g_musicTable.count && i < kMusicTableSize; ++i) {
        if (g_musicTable.entries[i].map == map) {
            music = g_musicTable.entries[i].music;
            break;
        }
    }
    std::snprintf(buffer, size, "music/bgm/%03d.mp3", music);
}

void PlayMapMusic(int map) {
    g_mapMusic.reset();
    if (g_musicSwitch == 0 || map == -1) return;
    // Every caller passes -1 or the current map: the track is the role record's map's.
    const std::optional<int> current = CurrentMap();
    if (!current || !g_sound) return;
    char name[128];
    GetMapMusicPath(*current, name, sizeof name);
    if (!name[0]) return;
    const std::string path = ProgramFilePath(name);
    if (path.empty()) return;
    std::unique_ptr<WMusic> music(g_sound->OpenMusic(path.c_str()));
    if (!music || !music->Play(WMusic::kPlayRepeat)) return;
    g_mapMusic = std::move(music);
}

void SetMapMusic(bool play) {
    PlayMapMusic(-1);
    if (!play) return;
    if (MusicMuted()) return;
    if (const std::optional<int> map = CurrentMap(); map && *map >= 0) PlayMapMusic(*map);
}

void FreeAudio() {
    g_mapMusic.reset();
    if (g_lastMusic) g_lastMusic->Stop();
    g_lastMusic.reset();
}
