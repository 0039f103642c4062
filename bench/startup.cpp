// Start-up to the first drawn frame, headless: the client run as a player's
// machine runs it (`vdclient --headless --frames 1` over a copy of the demo data
// set, a child process timed from its start to its end), against a bare SDL2
// program that does what any program of these libraries must before its first
// frame: the client's shared libraries loaded (it is this program, started again
// with --bare-first-frame, linked to each library the client links), PhysicsFS started with the menu pack mounted and a
// member read, FreeType started with the client's three font files opened, and a
// line of text rendered and blended onto an 800 x 600 RGB565 SDL surface. Both
// run as child processes in the same run; with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true they take turns. Read the ratio at
// the end (the client's time over the bare program's), and the peak resident
// size of each (`peak_MiB`, the most a child of the case held) with its ratio.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <ft2build.h>
#include <openssl/crypto.h>
#include <zlib.h>
#include FT_FREETYPE_H
#include <physfs.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "engine/FontFaces.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The demo data set, copied once into a folder of this run's own (the client
// writes its settings and log beside its data; the build's copy stays as built).
const fs::path& DataCopy() {
    static const fs::path copy = [] {
        fs::path dir = fs::temp_directory_path() / ("vd_bench_startup_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::copy(ProgramFolder() / "demo-pristine", dir, fs::copy_options::recursive);
        return dir;
    }();
    return copy;
}

// The largest peak resident size (bytes) of a child of each case ("client", "bare").
std::map<std::string, double> g_peak;

// Runs a program to its end, its output thrown away; false when it failed.
// `peak` takes the most the child held resident (bytes).
bool RunChild(const std::vector<std::string>& args, double& peak) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    peak = std::max(peak, double(usage.ru_maxrss) * 1024.0);  // kilobytes on Linux
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void TimeChild(benchmark::State& state, const char* who, const std::vector<std::string>& args) {
    double peak = 0;
    for (auto _ : state) {
        if (!RunChild(args, peak)) {
            state.SkipWithError(("the child failed: " + args[0]).c_str());
            break;
        }
    }
    state.counters["peak_MiB"] = peak / double(1 << 20);
    double& kept = g_peak[who];
    kept = std::max(kept, peak);
}

void BM_ClientFirstFrame(benchmark::State& state) {
    TimeChild(state, "client",
              {(ProgramFolder() / "vdclient").string(), "--headless", "--frames", "1", "--data", DataCopy().string()});
}

void BM_BareSdlFirstFrame(benchmark::State& state) {
    TimeChild(state, "bare", {fs::read_symlink("/proc/self/exe").string(), "--bare-first-frame", DataCopy().string()});
}

BENCHMARK(BM_ClientFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BareSdlFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The bare program: its first frame, then its end.
int BareFirstFrame(const char* data) {
    // The client's other libraries, loaded with the program as the client's are
    // (a call into each keeps the linker from leaving it out).
    if (!IMG_Linked_Version() || !Mix_Linked_Version() || !curl_version() || OpenSSL_version_num() == 0 ||
        !zlibVersion())
        return 1;
    if (SDL_Init(0) != 0) return 1;
    if (!PHYSFS_init(nullptr)) return 1;
    const std::string pack = std::string(data) + "/menu/share.dat";
    if (!PHYSFS_mount(pack.c_str(), nullptr, 1)) return 1;
    char** members = PHYSFS_enumerateFiles("menu/share");
    bool read = false;
    for (char** m = members; m && *m && !read; ++m) {
        if (PHYSFS_File* f = PHYSFS_openRead(("menu/share/" + std::string(*m)).c_str())) {
            std::vector<char> bytes(size_t(std::max<PHYSFS_sint64>(PHYSFS_fileLength(f), 0)));
            read = PHYSFS_readBytes(f, bytes.data(), bytes.size()) == PHYSFS_sint64(bytes.size());
            PHYSFS_close(f);
        }
    }
    PHYSFS_freeList(members);
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return 1;
    std::vector<FT_Face> faces;
    for (const FontFaceEntry* e : {&FindFontFace("Tahoma", 400), &FindFontFace("Tahoma", 700), &FallbackFontFace()}) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, FontFacePath(*e).c_str(), e->index, &face) != 0) return 1;
        FT_Set_Pixel_Sizes(face, 0, 13);
        faces.push_back(face);
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    if (!frame) return 1;
    SDL_FillRect(frame, nullptr, 0);
    int x = 20;
    for (const char* s = "Choose a server"; *s; ++s) {
        if (FT_Load_Char(faces[0], FT_ULong(uint8_t(*s)), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = faces[0]->glyph;
        for (unsigned r = 0; r < g->bitmap.rows; ++r) {
            auto* d = static_cast<uint16_t*>(frame->pixels) + (40 - g->bitmap_top + int(r)) * (frame->pitch / 2) + x +
                      g->bitmap_left;
            const uint8_t* a = g->bitmap.buffer + int(r) * g->bitmap.pitch;
            for (unsigned k = 0; k < g->bitmap.width; ++k)
                if (a[k] >= 128) d[k] = 0xFFFF;
        }
        x += int(g->advance.x >> 6);
    }
    SDL_FreeSurface(frame);
    for (FT_Face f : faces) FT_Done_Face(f);
    FT_Done_FreeType(lib);
    PHYSFS_deinit();
    SDL_Quit();
    return read ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare-first-frame") == 0) return BareFirstFrame(argv[2]);
    const int rc = bench::RunWithRatios(
        argc, argv,
        {
            {"client start-up to its first frame vs a bare SDL program", "BM_ClientFirstFrame/iterations:3/real_time",
             "BM_BareSdlFirstFrame/iterations:3/real_time", 1.2, true},
        },
        bench::Time::Real, [] {
            const double client = g_peak["client"], bare = g_peak["bare"];
            if (client <= 0 || bare <= 0) return std::vector<bench::Figure>{};
            char note[64];
            std::snprintf(note, sizeof note, "(%.1f MiB against %.1f MiB)", client / double(1 << 20),
                          bare / double(1 << 20));
            return std::vector<bench::Figure>{
                {"client peak resident size vs the bare program's", client / bare, 1.2, "the memory", note}};
        });
    std::error_code ignored;
    fs::remove_all(DataCopy(), ignored);
    return rc;
}
