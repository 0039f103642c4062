// MapSound: one ambient sound of the current map, read from the map package.
#pragma once
#include <memory>

#include "engine/WSound.h"

struct MapSound {
    int x = 0;  // walking cell
    int y = 0;
    int number = 0;  // sound number (GetSoundPath)
    // The music must go before the sound that opened it.
    std::unique_ptr<WSound> sound;
    std::unique_ptr<WMusic> music;

    void Clear() {
        music.reset();
        sound.reset();
        x = y = number = 0;
    }
};
