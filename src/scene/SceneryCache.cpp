#include "scene/SceneryCache.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "core/MissingData.h"
#include "engine/WFile.h"
#include "platform/FileSystem.h"
#include "scene/MapFileReader.h"
#include "scene/MapTextScan.h"
#include "ui/TcaAnimation.h"

namespace {

constexpr int kRecords = SceneryCache::kGroups * SceneryCache::kImages;
constexpr size_t kRecordSize = 16;
// object.txt lists a few hundred pairs; a file past this size is read this far.
constexpr size_t kMaxFlatFile = size_t(4) << 20;

std::string OnDisk(const char* name) {
    if (WFile::BaseDir().empty()) return name;
    return WFile::BaseDir() + "/" + name;
}

// A plain file of at most `limit` bytes; false when it is not there or not fit to read.
bool ReadPlainFile(const char* name, size_t limit, std::vector<uint8_t>& out) {
    return ReadRegularFile(OnDisk(name).c_str(), limit, out) == FileReadStatus::Ok;
}

void PutU32(std::string& out, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.append(b, 4);
}

// The pack of a group's images.
std::string PackName(int group) {
    char pack[24];
    std::snprintf(pack, sizeof pack, "object/%02d.dat", group);
    return pack;
}

}  // namespace

namespace {
// Each cache's versions start past every earlier cache's.
std::atomic<uint64_t> g_versionBase{0};
constexpr uint64_t kVersionsACache = uint64_t(1) << 40;
}  // namespace

SceneryCache::SceneryCache()
    : descriptors_(std::make_unique<Descriptor[]>(kRecords)),
      slots_(std::make_unique<Slot[]>(kSlots)),
      version_(g_versionBase.fetch_add(kVersionsACache) + 1) {
    ReadFlatFile();
    ReadIndexFile();
}

SceneryCache::~SceneryCache() {
    for (int g = 1; g <= kGroups; ++g)
        if (opened_packs_[size_t(g - 1)]) WFile::CloseDataFile(PackName(g).c_str());
}

void SceneryCache::ReadFlatFile() {
    std::vector<uint8_t> bytes;
    if (!ReadPlainFile(kFlatFile, kMaxFlatFile, bytes)) return;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    MapTextScan s(text);
    int g = 0, n = 0, pairs = 0;
    bool half = false;
    while (s.Int(g)) {
        if (!s.Int(n)) {
            half = true;  // a group without its image
            break;
        }
        ++pairs;
        if (g >= 0 && g < kGroups && n >= 0 && n < kImages) flat_[g][n] = 1;
    }
    // Reading stops at the first line that gives no pair: at the end of the
    // file, the file was cut inside its last pair; before it, the rest is lost.
    s.SkipSpace();
    if (half && s.AtEnd())
        ReportDamagedData(kFlatFile, kCutShortText);
    else if (half || !s.AtEnd())
        ReportDamagedData(kFlatFile, "damaged: the pairs stop before its end");
    else if (pairs == 0)
        ReportDamagedData(kFlatFile, "empty: no entries");
}

void SceneryCache::ReadIndexFile() {
    // Read only: a read-only install must still draw its scenery.
    std::vector<uint8_t> bytes;
    const FileReadStatus status = ReadRegularFile(OnDisk(kIndexFile).c_str(), size_t(kRecords) * kRecordSize, bytes);
    // Without the file the anchors stay zero (it is made by a check run); a
    // file that is there but cannot be read or ends short of its last record
    // is named, as the scenery it leaves out would be drawn out of place.
    if (status != FileReadStatus::Ok && status != FileReadStatus::Missing)
        ReportDamagedData(kIndexFile, FileReadStatusText(status));
    else if (status == FileReadStatus::Ok && bytes.size() != size_t(kRecords) * kRecordSize)
        ReportDamagedData(kIndexFile, kCutShortText);
    if (status != FileReadStatus::Ok) return;
    MapFileReader r(bytes);
    for (int k = 0; k < kRecords && r.Has(kRecordSize); ++k) {
        Descriptor& d = descriptors_[k];
        d.anchor_x = r.I32();
        d.anchor_y = r.I32();
        d.width = r.I32();
        d.height = r.I32();
    }
}

const SceneryCache::Descriptor* SceneryCache::Find(int group, int image) const {
    if (group < 1 || group > kGroups || image < 1 || image > kImages) return nullptr;
    return &descriptors_[size_t(group - 1) * kImages + size_t(image - 1)];
}

bool SceneryCache::Cached(const Descriptor& d) const {
    const Slot& s = slots_[d.slot];
    return s.animation && s.generation == d.generation;
}

int SceneryCache::ChooseSlot(int mode, int stamp) const {
    const int lo = mode == 0 ? 0 : kFlatSlots;
    const int hi = mode == 0 ? kFlatSlots - 1 : kSlots - 1;
    if (slots_[hi].stamp == 0) {
        for (int i = lo; i <= hi; ++i)
            if (slots_[i].stamp == 0) return i;
    }
    int oldest = lo;
    int newest = slots_[lo].stamp;
    for (int i = lo + 1; i <= hi; ++i) {
        if (slots_[i].stamp < slots_[oldest].stamp) oldest = i;
        newest = std::max(newest, slots_[i].stamp);
    }
    if (int64_t(slots_[oldest].stamp) + kProtectedStamps >= int64_t(std::max(newest, stamp))) return -1;
    return oldest;
}

int SceneryCache::Prepare(int group, int image, int stamp, int x, int y, int mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Descriptor* d = const_cast<Descriptor*>(Find(group, image));
    if (!d || d->width <= 0 || d->height <= 0) return 0;

    const int64_t left = int64_t(x) - d->anchor_x, top = int64_t(y) - d->anchor_y;
    const bool onScreen = std::max<int64_t>(left, 0) < std::min<int64_t>(left + d->width, kScreenW) &&
                          std::max<int64_t>(top, 0) < std::min<int64_t>(top + d->height, kScreenH);

    const bool cached = Cached(*d);
    if (mode == 1 && !cached) return 0;  // drawing never loads
    bool load = !cached || !slots_[d->slot].animation->frames;
    if (!cached) {
        const std::string pack = PackName(group);
        if (!WFile::IsDataFileOpen(pack.c_str()) && WFile::OpenDataFile(pack.c_str()))
            opened_packs_[size_t(group - 1)] = true;
        const int chosen = ChooseSlot(mode, stamp);
        if (chosen < 0) return -1;
        d->slot = chosen;
        slots_[chosen].stamp = stamp;
        if (slots_[chosen].animation) slots_[chosen].animation->Release();
        Changed();
    }
    if (load) {
        Slot& s = slots_[d->slot];
        if (!s.animation) s.animation = std::make_unique<TcaAnimation>();
        char name[32];
        std::snprintf(name, sizeof name, "object/%02d/%02d.tca", group, image);
        s.animation->Release();
        Changed();
        if (s.animation->LoadFile(name, 1) != 0) {
            s.animation.reset();
            s.stamp = 0;
            return -2;
        }
        s.generation = d->generation = ++load_counter_;
        s.owner = int(d - descriptors_.get());
        Changed();
    }
    slots_[d->slot].stamp = stamp;
    return mode == 1 && !onScreen ? 0 : 1;
}

const FrameSprite* SceneryCache::CurrentFrame(int group, int image) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Descriptor* d = Find(group, image);
    if (!d || !Cached(*d)) return nullptr;
    const TcaAnimation& a = *slots_[d->slot].animation;
    const int frame = d->frame_counter / 3;
    return a.Frame(frame < a.count ? frame : 0);
}

void SceneryCache::Changed() { version_.fetch_add(1, std::memory_order_relaxed); }

void SceneryCache::Restamp(const InUse* used, size_t count, int stamp) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (size_t i = 0; i < count; ++i) {
        if (used[i].slot < 0 || used[i].slot >= kSlots) continue;
        Slot& s = slots_[used[i].slot];
        if (s.animation && s.generation == used[i].generation) s.stamp = stamp;
    }
}

void SceneryCache::AdvanceFrameClock() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    frame_clock_.fetch_add(1, std::memory_order_relaxed);
    // A cached image's slot holds its animation, loaded by it: walking the
    // slots finds every cached descriptor without walking all of them.
    for (int k = 0; k < kSlots; ++k) {
        const Slot& s = slots_[k];
        if (!s.animation || s.owner < 0) continue;
        Descriptor& d = descriptors_[s.owner];
        if (d.slot != k || !Cached(d)) continue;
        const int f = s.animation->count;
        d.frame_counter = f <= 0 ? 0 : (d.frame_counter + 1) % (3 * f);
    }
}

bool SceneryCache::WriteCheckFile() {
    std::string f;
    TcaAnimation a;
    char name[32];
    for (int g = 1; g <= kGroups; ++g)
        for (int n = 1; n <= kImages; ++n) {
            a.Release();
            std::snprintf(name, sizeof name, "object/%02d/%02d.tca", g, n);
            const bool ok = a.LoadFile(name, 1) == 0 && a.Frame(0);
            PutU32(f, ok ? uint32_t(int32_t(a.x)) : 0);
            PutU32(f, ok ? uint32_t(int32_t(a.y)) : 0);
            PutU32(f, ok ? uint32_t(int32_t(a.w)) : 0);
            PutU32(f, ok ? uint32_t(int32_t(a.h)) : 0);
        }
    return WriteFileAtomically(OnDisk(kIndexFile).c_str(), f, 0644, "check file");
}
