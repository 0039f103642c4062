#include "scene/GroundTiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/WFile.h"
#include "engine/WPictureFileJob.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/WritableDir.h"
#include "ui/SpriteData.h"
#include "ui/TcaAnimation.h"

namespace {

struct Pos {
    int x, y;
};

constexpr Pos kBasePos[GroundTiles::kBaseDiamonds] = {{0, 0},  {64, 0},  {128, 0},  {32, 16}, {96, 16},
                                                      {0, 32}, {64, 32}, {128, 32}, {32, 48}, {96, 48},
                                                      {0, 64}, {64, 64}, {128, 64}};

constexpr Pos kTransitionPos[GroundTiles::kTransitionDiamonds] = {
    {0, 16},    {32, 0},    {32, 64},   {64, 48},   {96, 32},   {128, 16}, {96, 64},  {128, 48},  {288, 0},
    {320, 16},  {192, 16},  {224, 32},  {256, 48},  {288, 64},  {192, 48}, {224, 64}, {288, 160}, {320, 144},
    {192, 144}, {224, 128}, {256, 112}, {288, 96},  {192, 112}, {224, 96}, {0, 144},  {32, 160},  {32, 96},
    {64, 112},  {96, 128},  {128, 144}, {96, 96},   {128, 112}, {160, 0},  {160, 32}, {160, 64},  {320, 80},
    {256, 80},  {192, 80},  {160, 160}, {160, 128}, {160, 96},  {0, 80},   {64, 80},  {128, 80},  {0, 48},
    {32, 32},   {64, 16},   {96, 0},    {224, 0},   {256, 16},  {288, 32}, {320, 48}, {224, 160}, {256, 144},
    {288, 128}, {320, 112}, {0, 112},   {32, 128},  {64, 144},  {96, 160}};

// Variant diamonds: rows 16 pixels apart, six on even rows from x 0, five on odd
// rows from x 32, index row by row.
Pos VariantPos(int index) {
    int row = 0;
    while (index >= (row % 2 == 0 ? 6 : 5)) index -= row++ % 2 == 0 ? 6 : 5;
    return {(row % 2 == 0 ? 0 : 32) + 64 * index, 16 * row};
}

// The pack of the sheets, held open by a worker that reads one.
constexpr const char* kTilePack = "surface/tile.dat";

// JPG sheets loaded in this run (the WalkMessage log counts them).
int g_jpgSheets = 0;

int ClampIndex(int index, int count) { return index >= 0 && index < count ? index : 0; }

int ClampTile(int t) { return t < 1 ? 1 : (t > GroundTiles::kTiles ? GroundTiles::kTiles : t); }

void CopyDiamond(WLozenge& out, const std::unique_ptr<WLozenge[]>& group, int index) {
    if (group)
        out = group[size_t(index)];
    else
        out.Release();
}

}  // namespace

// A sheet being decoded on a job's worker.
struct GroundTiles::PendingSheet {
    Kind kind;
    int a, b, group;
    std::string stem;
    std::unique_ptr<WPictureFileJob> job;
};

GroundTiles::GroundTiles() : anim_slots_(std::make_unique<AnimSlot[]>(kAnimSlots)) {
    std::fill_n(base_state_, kTiles + 1, -1);
    std::fill_n(variant_state_, kTiles + 1, -1);
    std::fill_n(&transition_state_[0][0], (kTiles + 1) * (kTiles + 1), -1);
    std::remove(WritableFile(WritableKind::State, "tile.txt").c_str());  // the sheet log starts fresh each run
}

GroundTiles::~GroundTiles() = default;

void GroundTiles::ScanAnimations() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int s = 0; s < kAnimSlots; ++s) {
        anim_slots_[s].animation.reset();
        anim_slots_[s].has_animation = 0;
        anim_slots_[s].frame = 0;
    }
    char name[40];
    for (int g = 0; g < 64; ++g) {
        std::snprintf(name, sizeof name, "surface/%02d.dat", g);
        WFile::OpenDataFile(name);
        if (g < 1) continue;
        // The disk is asked for loose files only where their folder is there.
        std::snprintf(name, sizeof name, "surface/%02d", g);
        const bool looseFolder = WFile::LooseFolderMayExist(name);
        for (int i = 13; i < 64; ++i) {
            std::snprintf(name, sizeof name, "surface/%02d/%02d.tca", g, i);
            if (!WFile::ExistsIn(looseFolder, name)) continue;
            AnimSlot& slot = anim_slots_[(g - 1) * 64 + (i - 1)];
            slot.has_animation = 1;
            slot.frame = 0;
        }
    }
}

// --- diamonds ---

void GroundTiles::GetDiamond(WLozenge& out, uint32_t word) {
    const int first = int(word & 0x1F) + 1;
    const int second = int((word >> 5) & 0x1F) + 1;
    const int index = int((word >> 10) & 0x3F);
    std::lock_guard<std::mutex> lock(mutex_);
    if (first != second)
        GetTransitionLocked(out, first, second, index);
    else if (index >= 14)
        GetVariantLocked(out, first, index - 14);
    else
        GetBaseLocked(out, first, index);
}

void GroundTiles::GetBaseDiamond(WLozenge& out, int tile, int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    GetBaseLocked(out, tile, index);
}

void GroundTiles::GetTransitionDiamond(WLozenge& out, int first, int second, int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    GetTransitionLocked(out, first, second, index);
}

void GroundTiles::GetVariantDiamond(WLozenge& out, int tile, int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    GetVariantLocked(out, tile, index);
}

void GroundTiles::GetBaseLocked(WLozenge& out, int tile, int index) {
    tile = ClampTile(tile);
    if (!base_requested_[tile]) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.jpg", tile);
        LoadTileLocked(name);
        base_requested_[tile] = 1;
    }
    CopyDiamond(out, base_diamonds_[base_state_[tile] > 0 ? base_state_[tile] : 0], ClampIndex(index, kBaseDiamonds));
}

void GroundTiles::GetTransitionLocked(WLozenge& out, int first, int second, int index) {
    first = ClampTile(first);
    second = ClampTile(second);
    if (!transition_requested_[first][second]) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d%02d.jpg", first, second);
        LoadTileLocked(name);
        transition_requested_[first][second] = 1;
    }
    const int group = transition_state_[first][second] > 0 ? transition_state_[first][second] : 0;
    CopyDiamond(out, transition_diamonds_[group], ClampIndex(index, kTransitionDiamonds));
}

void GroundTiles::GetVariantLocked(WLozenge& out, int tile, int index) {
    tile = ClampTile(tile);
    if (!variant_requested_[tile]) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d%02d.jpg", tile, tile);
        LoadTileLocked(name);
        variant_requested_[tile] = 1;
    }
    CopyDiamond(out, variant_diamonds_[variant_state_[tile] > 0 ? variant_state_[tile] : 0],
                ClampIndex(index, kVariantDiamonds));
}

// --- sheets ---

void GroundTiles::LoadTile(const char* name) {
    std::lock_guard<std::mutex> lock(mutex_);
    LoadTileLocked(name);
}

void GroundTiles::LoadTileLocked(const char* name) {
    if (!name) return;
    const size_t len = std::strlen(name);
    auto twoDigits = [&](size_t at, int* v) {
        if (at + 2 > len) return false;
        const char a = name[at], b = name[at + 1];
        if ((a != ' ' && (a < '0' || a > '9')) || b < '0' || b > '9') return false;
        *v = (a == ' ' ? 0 : (a - '0') * 10) + (b - '0');
        return true;
    };
    int a = 0, b = 0;
    if (len > 2 && name[2] == '.') {
        if (twoDigits(0, &a) && InTile(a)) LoadSheet(Kind::Base, a, a);
    } else if (len > 4 && name[4] == '.') {
        if (!twoDigits(0, &a) || !twoDigits(2, &b) || !InTile(a) || !InTile(b)) return;
        // The kind follows the two-digit texts: equal texts name a variant sheet.
        if (std::memcmp(name, name + 2, 2) == 0)
            LoadSheet(Kind::Variant, a, a);
        else
            LoadSheet(Kind::Transition, a, b);
    }
}

int* GroundTiles::StateOf(Kind kind, int a, int b) {
    return kind == Kind::Base ? &base_state_[a] : kind == Kind::Variant ? &variant_state_[a] : &transition_state_[a][b];
}

WBitmap& GroundTiles::PictureOf(Kind kind, int group) {
    return kind == Kind::Base      ? base_pictures_[group]
           : kind == Kind::Variant ? variant_pictures_[group]
                                   : transition_pictures_[group];
}

void GroundTiles::LoadSheet(Kind kind, int a, int b) {
    int* state = StateOf(kind, a, b);
    if (*state >= 0) return;
    char stem[8];
    if (kind == Kind::Base)
        std::snprintf(stem, sizeof stem, "%02d", a);
    else
        std::snprintf(stem, sizeof stem, "%02d%02d", a, b);
    // Beyond the last transition group a new pair gets none (it shows group 0).
    if (kind == Kind::Transition && transition_count_ >= kTransitionGroups) {
        *state = 0;
        return;
    }
    const int group = kind == Kind::Transition ? transition_count_ : a;
    ++sheet_requests_;
    std::vector<std::string> paths{std::string("surface/tile/") + stem + ".jpg",
                                   std::string("surface/tile/") + stem + ".bmp"};
    if (WPictureFileJob::IsLarge(paths)) {
        // The group is the sheet's from now on; its diamonds come with it.
        auto job = std::make_unique<WPictureFileJob>();
        if (job->Start(kTilePack, std::move(paths))) {
            *state = group;
            if (kind == Kind::Transition) ++transition_count_;
            pending_.push_back({kind, a, b, group, stem, std::move(job)});
            return;
        }
    }
    const int loaded = LoadFirstPictureMember(PictureOf(kind, group), {paths[0].c_str(), paths[1].c_str()});
    if (loaded < 0) {
        *state = 0;
        return;
    }
    *state = group;
    if (kind == Kind::Transition) ++transition_count_;
    SheetLoaded(kind, group, stem, loaded == 0);
}

bool GroundTiles::TakeReadySheets() {
    std::lock_guard<std::mutex> lock(mutex_);
    bool came = false;
    std::erase_if(pending_, [this, &came](PendingSheet& p) {
        if (!p.job->Ready()) return false;
        std::vector<PictureLoad> results;
        const int loaded = p.job->Take(PictureOf(p.kind, p.group), &results);
        if (loaded >= 0) {
            SheetLoaded(p.kind, p.group, p.stem.c_str(), loaded == 0);
            came = true;
        } else {
            ReportFirstPictureMember(p.job->Paths(), results);
            *StateOf(p.kind, p.a, p.b) = 0;
        }
        return true;
    });
    return came;
}

int GroundTiles::PendingSheets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(pending_.size());
}

void GroundTiles::SheetLoaded(Kind kind, int group, const char* stem, bool jpg) {
    if (jpg && kind != Kind::Variant) {
        ++g_jpgSheets;
        if (walk_message) {
            if (FILE* log = OpenAppendFile(WritableFile(WritableKind::State, "tile.txt").c_str(), "log")) {
                std::fprintf(log, "%d %u%s%s\n", g_jpgSheets, timeGetTime(), "打开", stem);
                std::fclose(log);
            }
        }
    }
    Cut(kind, group);
}

void GroundTiles::Cut(Kind kind, int group) {
    if (kind == Kind::Base) {
        base_diamonds_[group] = std::make_unique<WLozenge[]>(kBaseDiamonds);
        for (int i = 0; i < kBaseDiamonds; ++i)
            base_diamonds_[group][i].Create(base_pictures_[group], kBasePos[i].x, kBasePos[i].y, 16);
    } else if (kind == Kind::Transition) {
        transition_diamonds_[group] = std::make_unique<WLozenge[]>(kTransitionDiamonds);
        for (int i = 0; i < kTransitionDiamonds; ++i)
            transition_diamonds_[group][i].Create(transition_pictures_[group], kTransitionPos[i].x, kTransitionPos[i].y,
                                                  16);
    } else {
        variant_diamonds_[group] = std::make_unique<WLozenge[]>(kVariantDiamonds);
        for (int i = 0; i < kVariantDiamonds; ++i) {
            Pos p = VariantPos(i);
            variant_diamonds_[group][i].Create(variant_pictures_[group], p.x, p.y, 16);
        }
    }
}

// --- animations ---

int GroundTiles::AnimSlotOf(uint32_t word) {
    const int first = int(word & 0x1F);
    const int second = int((word >> 5) & 0x1F);
    const int index = int((word >> 10) & 0x3F);
    return second < first ? 2048 + second * 64 + index : second * 64 + index;
}

int GroundTiles::HasAnimation(uint32_t word) {
    const int first = int(word & 0x1F);
    const int second = int((word >> 5) & 0x1F);
    if (second > first) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    return anim_slots_[AnimSlotOf(word)].has_animation;
}

const FrameSprite* GroundTiles::NextAnimFrame(uint32_t word) {
    const int first = int(word & 0x1F);
    const int second = int((word >> 5) & 0x1F);
    const int index = int((word >> 10) & 0x3F);
    const int slotIndex = AnimSlotOf(word);
    const int folder = second < first ? second + 33 : second + 1;
    std::lock_guard<std::mutex> lock(mutex_);
    AnimSlot& slot = anim_slots_[slotIndex];
    if (!slot.animation) {
        slot.animation = std::make_unique<TcaAnimation>();
        char name[40];
        std::snprintf(name, sizeof name, "surface/%02d/%02d.tca", folder, index + 1);
        slot.animation->Load(name);
        if (!slot.animation->frames || slot.animation->count <= 0) {
            slot.animation->Release();
            slot.animation->Load("surface/00/00.tca");
        }
    }
    anim_age_[slotIndex] = 0;
    const TcaAnimation& a = *slot.animation;
    // Even the fallback may be missing: no frame rather than a division by zero.
    if (!a.frames || a.count <= 0) return nullptr;
    slot.frame = (slot.frame + 1) % a.count;
    return a.Frame(slot.frame);
}
