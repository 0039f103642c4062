// What a picture worker spends on a large picture: a 2048 x 2048 true-colour
// TGA with alpha read out of its pack (stored, and deflated as the data packs
// keep pictures) and decoded, the work copy a job makes of it, and the same
// file decoded from memory into an alpha bitmap and into a plain bitmap. The
// peer baseline in the same run copies the file's bytes once into a fresh
// buffer; read each figure as a multiple of its time (processor time of the
// thread, as a worker's).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "BenchRatios.h"
#include "ZipWriter.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "engine/WObject.h"

namespace {

constexpr int kSide = 2048;
constexpr const char* kPack = "benchpictures.dat";
constexpr const char* kMembers[2] = {"benchpictures/stored.tga", "benchpictures/deflated.tga"};

// A 32-bit top-down TGA of kSide x kSide: colour and alpha gradients, so that
// neither the deflater nor the decoder meets one colour throughout.
const std::vector<uint8_t>& TgaBytes() {
    static const std::vector<uint8_t> tga = [] {
        std::vector<uint8_t> b(18 + size_t(kSide) * kSide * 4);
        b[2] = 2;
        b[12] = uint8_t(kSide), b[13] = uint8_t(kSide >> 8);
        b[14] = uint8_t(kSide), b[15] = uint8_t(kSide >> 8);
        b[16] = 32;
        b[17] = 0x28;  // top-down, 8 alpha bits
        size_t at = 18;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                b[at++] = uint8_t(x);
                b[at++] = uint8_t(y);
                b[at++] = uint8_t(x ^ y);
                b[at++] = uint8_t((x + y) >> 3);
            }
        return b;
    }();
    return tga;
}

bool MountPictures() {
    static const bool mounted = [] {
        WEngine_SetHeadless(true);
        ZipWriter zip;
        if (!zip.Add(kMembers[0], TgaBytes(), ZipWriter::Method::Store) ||
            !zip.Add(kMembers[1], TgaBytes(), ZipWriter::Method::Deflate))
            return false;
        const std::vector<uint8_t> pack = zip.Finish();
        return WFile::OpenDataFileFromMemory(kPack, pack.data(), pack.size());
    }();
    return mounted;
}

// The member read and decoded with its alpha, as a job's worker does
// (0: stored, 1: deflated).
void BM_TgaMember(benchmark::State& state) {
    if (!MountPictures()) return state.SkipWithError("pack not mounted");
    const char* member = kMembers[state.range(0)];
    for (auto _ : state) {
        WAlphaBitmap picture;
        if (picture.LoadTGAMember(member) != PictureLoad::Ok) return state.SkipWithError("member not loaded");
        benchmark::DoNotOptimize(picture.Pixels());
    }
}
BENCHMARK(BM_TgaMember)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The copy of a decoded picture a job makes for its caller to paint on.
void BM_TgaWorkCopy(benchmark::State& state) {
    WAlphaBitmap picture;
    if (!picture.LoadTGA(TgaBytes().data(), TgaBytes().size())) return state.SkipWithError("picture not decoded");
    for (auto _ : state) {
        WAlphaBitmap copy;
        if (!copy.Create(picture, 0, 0, picture.GetW(), picture.GetH())) return state.SkipWithError("no copy");
        benchmark::DoNotOptimize(copy.Pixels());
    }
}
BENCHMARK(BM_TgaWorkCopy)->Unit(benchmark::kMillisecond);

// The file decoded from memory: with its alpha, and as a plain bitmap.
template <class Bitmap>
void BM_InMemory(benchmark::State& state) {
    const std::vector<uint8_t>& tga = TgaBytes();
    for (auto _ : state) {
        Bitmap picture;
        bool decoded;
        if constexpr (std::is_same_v<Bitmap, WAlphaBitmap>)
            decoded = picture.LoadTGA(tga.data(), tga.size());
        else
            decoded = picture.Load(tga.data(), tga.size());
        if (!decoded) return state.SkipWithError("picture not decoded");
        benchmark::DoNotOptimize(picture.Pixels());
    }
}
BENCHMARK(BM_InMemory<WAlphaBitmap>)->Name("BM_TgaInMemory")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InMemory<WBitmap>)->Name("BM_PlainBitmapInMemory")->Unit(benchmark::kMillisecond);

// Baseline: the file's bytes copied once into a fresh buffer.
void BM_CopyOfTheBytes(benchmark::State& state) {
    const std::vector<uint8_t>& tga = TgaBytes();
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> copy(new uint8_t[tga.size()]);
        std::memcpy(copy.get(), tga.data(), tga.size());
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyOfTheBytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kBase = "BM_CopyOfTheBytes";
    return bench::RunWithRatios(
        argc, argv,
        {{"TGA member read and decoded (stored) / one copy of its bytes", "BM_TgaMember/0", kBase, 0, true},
         {"TGA member read and decoded (deflated) / one copy of its bytes", "BM_TgaMember/1", kBase, 0, true},
         {"the job's work copy of the picture / one copy of the bytes", "BM_TgaWorkCopy", kBase, 0, true},
         {"TGA decoded from memory with its alpha / one copy of its bytes", "BM_TgaInMemory", kBase, 0, true},
         {"TGA decoded from memory, plain bitmap / one copy of its bytes", "BM_PlainBitmapInMemory", kBase, 0, true}},
        bench::Time::Processor);
}
