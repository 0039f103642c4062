#include "ui/EmoteIconSet.h"

#include <cstdio>

#include "engine/WFile.h"
#include "ui/TcaAnimation.h"

EmoteIconSet* g_emoteIcons = nullptr;

namespace {
constexpr int kTickDivider = 4;

int FrameCountOf(const TcaAnimation* a) { return a && a->frames && a->count > 0 ? a->count : 0; }
}  // namespace

EmoteIconSet::EmoteIconSet() = default;
EmoteIconSet::~EmoteIconSet() = default;

void EmoteIconSet::Load() {
    // The pack is open while the icons are read (they keep their own bytes), so
    // that a set made again after play leaves no further hold on it.
    const bool opened = WFile::OpenDataFile("emote.dat");
    char path[32];
    for (int n = 0; n < kIconCount; ++n) {
        icons[n] = std::make_unique<TcaAnimation>();
        std::snprintf(path, sizeof path, "emote/%02d.tca", n + 1);
        icons[n]->Load(path, 0, 0);  // a failure leaves the icon without frames
        frames[n] = 0;
        last_drawn[n] = 0;
    }
    tick = 0;
    if (opened) WFile::CloseDataFile("emote.dat");
}

void EmoteIconSet::Tick() {
    if (tick == 0) {
        for (int n = 0; n < kIconCount; ++n) {
            if (const int count = FrameCountOf(icons[n].get())) frames[n] = (frames[n] + 1) % count;
        }
    }
    tick = (tick + 1) % kTickDivider;
}

void EmoteIconSet::Release() {
    for (auto& icon : icons) icon.reset();
}

const TcaAnimation* EmoteIconSet::Icon(int n) const {
    if (n < 0 || n >= kIconCount) return nullptr;
    const TcaAnimation* a = icons[n].get();
    return FrameCountOf(a) ? a : nullptr;
}
