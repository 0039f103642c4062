#include "scene/GameResources.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/WObject.h"
#include "engine/WPictureFileJob.h"
#include "ui/SpriteData.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb Expand(uint16_t c) { return {(c >> 8) & 0xF8, (c >> 3) & 0xFC, (c & 0x1F) << 3}; }

uint16_t Pack(Rgb c) { return uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }

constexpr int kDarkRed = 50;
constexpr int kLighten = 170;

}  // namespace

void PaletteTint(uint16_t* palette, uint32_t rgb) {
    if (!palette) return;
    const int tr = int((rgb >> 16) & 0xFF), tg = int((rgb >> 8) & 0xFF), tb = int(rgb & 0xFF);
    for (int i = 0; i < 256; ++i) {
        Rgb c = Expand(palette[i]);
        if (c.r < kDarkRed) continue;
        c = {std::min(c.r + kLighten, 255), std::min(c.g + kLighten, 255), std::min(c.b + kLighten, 255)};
        c = Expand(Pack(c));
        palette[i] = Pack({(c.r * tr) >> 8, (c.g * tg) >> 8, (c.b * tb) >> 8});
    }
}

bool NumberFonts::LoadTinted(TcaAnimation& font, int size, int colour) {
    constexpr size_t kPaletteBytes = 256 * sizeof(uint16_t);
    if (size < 0 || size >= kSizes || colour < 0 || colour >= kColours) return false;
    if (font.Load(kFiles[size_t(size)]) != 0) return false;
    if (!font.buffer || font.buffer_size < kPaletteBytes) {
        font.Release();
        return false;
    }
    // The palette sits at the start of the animation's own buffer.
    uint16_t palette[256];
    std::memcpy(palette, font.buffer.get(), kPaletteBytes);
    PaletteTint(palette, kTints[size_t(colour)]);
    std::memcpy(font.buffer.get(), palette, kPaletteBytes);
    return true;
}

void NumberFonts::Load() {
    for (int j = 0; j < kSizes; ++j)
        for (int k = 0; k < kColours; ++k) LoadTinted(fonts[k][j], j, k);
}

void MouseTrail::Step(bool add, int x, int y) {
    for (Point& p : points_) ++p.age;
    while (!points_.empty() && points_.front().age >= life_) points_.pop_front();
    if (add && life_ > 0) points_.push_back({x, y, 0});
}

struct LatePictures::Entry {
    std::unique_ptr<WPictureFileJob> job;
    WAlphaBitmap* first = nullptr;
    WAlphaBitmap* second = nullptr;
    Landed landed;
};

LatePictures::LatePictures() = default;

LatePictures::~LatePictures() { Clear(); }

size_t LatePictures::Pending() const { return entries_.size(); }

// (A job that goes is given up: its worker stops and frees what it made.)
void LatePictures::Clear() { entries_.clear(); }

void LatePictures::Drop(const WAlphaBitmap* target) {
    std::erase_if(entries_, [target](const Entry& e) { return e.first == target || e.second == target; });
}

bool LatePictures::Start(const char* pack, const char* path, WAlphaBitmap* first, WAlphaBitmap* second, Landed landed) {
    if (!path || !first) return false;
    std::vector<std::string> paths{path};
    if (!WPictureFileJob::IsLarge(paths)) return false;
    auto job = std::make_unique<WPictureFileJob>();
    if (!job->StartTga(pack, std::move(paths), second != nullptr)) return false;
    first->Release();
    if (second) second->Release();
    entries_.push_back({std::move(job), first, second, std::move(landed)});
    return true;
}

bool LatePictures::Poll() {
    // (told after the list is whole again: a hook may start or drop pictures)
    std::vector<std::pair<Landed, bool>> told;
    std::erase_if(entries_, [&told](Entry& e) {
        if (!e.job->Ready()) return false;
        std::vector<PictureLoad> results;
        const bool loaded = e.job->Take(*e.first, &results) >= 0;
        if (loaded) {
            if (e.second) e.job->TakeWorkCopy(*e.second);
        } else {
            ReportFirstPictureMember(e.job->Paths(), results);
        }
        told.emplace_back(std::move(e.landed), loaded);
        return true;
    });
    for (auto& [landed, loaded] : told)
        if (landed) landed(loaded);
    return !told.empty();
}

bool LoadTgaTwice(const char* path, WAlphaBitmap* first, WAlphaBitmap* second, LatePictures* late, const char* pack,
                  LatePictures::Landed landed) {
    if (!path) return false;
    if (late && late->Start(pack, path, first ? first : second, first ? second : nullptr, std::move(landed)))
        return true;
    bool ok = true;
    for (WAlphaBitmap* b : {first, second}) {
        if (!b) continue;
        if (!ReportedPictureLoad(path, b->LoadTGAMember(path))) {
            b->Release();
            ok = false;
        }
    }
    return ok;
}

void LoadItemPicture(WAlphaBitmap& picture, const char* path, int w, int h, uint16_t colour, LatePictures* late) {
    const auto fill = [&picture, w, h, colour] {
        picture.Create(w, h);
        picture.ClearColor(colour);
    };
    const auto landed = [fill](bool loaded) {
        if (!loaded) fill();
    };
    if (!LoadTgaTwice(path, &picture, nullptr, late, nullptr, landed)) fill();
}
