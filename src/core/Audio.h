// Sound effects by number and the background music of the current map.
//
// Effects: numbers 1000..1999 are "music/main/%04d.mp3", 2000..2999
// "music/scene/%04d.mp3" in the program folder, played once on g_sound. The map
// music: the table "music\music.txt" gives each map its track
// "music/bgm/%03d.mp3", which loops until the next map change or stop.
// Main thread only.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class WSound;
class WMusic;

// The effect sound object, made and freed by start-up; effects and the map
// music are opened on it.
extern WSound* g_sound;

// What the game tells the audio: the settings window's switches (sounds only
// while the game screen shows) and the role's map (none before a role exists).
// Set at start-up; unset hooks mean "not muted" and "no map".
struct AudioHooks {
    std::function<bool()> sounds_muted;
    std::function<bool()> music_muted;
    std::function<std::optional<int>()> current_map;
};
extern AudioHooks g_audioHooks;

// The effect opened last; the ones before it play to their end on their own.
extern std::unique_ptr<WMusic> g_lastMusic;
// The looping track of the current map, or null.
extern std::unique_ptr<WMusic> g_mapMusic;
// 0 keeps the map music off. Set to 1 by the application object.
extern int g_musicSwitch;

constexpr char MusicTableFile[] = "music\\music.txt";
constexpr int kMusicTableSize = 200;
constexpr size_t kMusicNameSize = 20;  // 19 characters and the terminator

struct MusicTableEntry {
    char name[kMusicNameSize];
    int music;  // track number
    int map;    // map number
};

struct MusicTable {
    MusicTableEntry entries[kMusicTableSize];
    int count;
};
extern MusicTable g_musicTable;

// Writes the effect file of a sound number into the cleared buffer ("" for a
// number outside 1000..2999). Writes nothing when size is below 30.
void GetSoundPath(int number, char* buffer, size_t size);
// Plays an effect once. Nothing happens while the game screen is shown with the
// settings' sound option off, or when the file is missing.
void PlaySoundById(int number);

// Reads "music\music.txt": lines "name (map):music", at most 200 entries; a name
// longer than 19 characters is cut. A missing file leaves the table empty.
void LoadMusicTable();
// Writes "music/bgm/%03d.mp3" with the music number of the map's first entry (0
// when it has none) into the cleared buffer. Nothing when size is below 30.
void GetMapMusicPath(int map, char* buffer, size_t size);
// Stops the current track; unless `map` is -1 or the music switch is off, starts
// the track of the current map of the role record.
void PlayMapMusic(int map);
// Stops the music and, when `play` is true and the settings allow music, starts
// the current map's track.
void SetMapMusic(bool play);

// Shutdown, before g_sound is freed: closes the map music and stops and drops
// the last effect.
void FreeAudio();
