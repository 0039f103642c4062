// EmoteIconSet: the 100 animated emote icons that chat texts show for their
// "#NN" codes (icons 0..88 big emotes, 89..99 the channel icons), loaded from
// "emote/01.tca" .. "emote/100.tca" of the pack "emote.dat". One set exists,
// g_emoteIcons, made by whoever needs it first and freed at shutdown.
//
// Each icon advances one frame every 4 loop frames. An icon that did not load
// has no frames: the chat drawing skips it and Tick leaves it alone.
#pragma once
#include <cstdint>
#include <memory>

class TcaAnimation;

class EmoteIconSet {
public:
    static constexpr int kIconCount = 100;

    EmoteIconSet();
    ~EmoteIconSet();
    EmoteIconSet(const EmoteIconSet&) = delete;
    EmoteIconSet& operator=(const EmoteIconSet&) = delete;

    // Opens "emote.dat" (it stays open) and loads the 100 icons; frames and
    // last_drawn start at 0.
    void Load();
    // One animation step; called once per loop frame by the game screen's draw.
    void Tick();
    // Deletes the icons.
    void Release();

    // Icon n, or null when n is outside 0..99 or the icon has no frames.
    const TcaAnimation* Icon(int n) const;

    std::unique_ptr<TcaAnimation> icons[kIconCount];
    int32_t frames[kIconCount] = {};      // current frame of each icon
    int32_t last_drawn[kIconCount] = {};  // the frame the chat drawing showed last
    int32_t tick = 0;                     // divider counter
};

extern EmoteIconSet* g_emoteIcons;
