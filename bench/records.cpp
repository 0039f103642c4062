// What a player feels of the server link: received bytes framed into records
// (plain and enciphered) and handed to dispatch as the frame loop does it, and
// records dispatched. BM_FramePlain and BM_FrameEnciphered feed a burst to the
// link and take every record where it lies in the link's batch;
// BM_FrameEncipheredDispatched runs the frame loop's own step on them
// (DispatchQueuedRecords with a frame's limits, what MainApp::TakeRecords calls,
// with the client's link in g_net), whose dispatch goes to routes that only
// count (the handlers' own cost is BM_Dispatch's): the figure the target is read
// from. The case checks that every record of the burst reached a route through
// that step, and fails otherwise. Compare the figures within one run: bytes per second of
// framing against deciphering, records per second of dispatch against framing.
// Peer baseline in the same run: OpenSSL's EVP AES-256-ECB deciphering the same
// enciphered bytes; the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "BenchRatios.h"
#include "TestServer.h"
#include "app/MainApp.h"
#include "control/GameControls.h"
#include "engine/WEngine.h"
#include "net/Cipher.h"
#include "net/NetLink.h"
#include "records/DispatchServerMsg.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A burst of typical traffic: many short world records and a few long ones.
constexpr int kShortInBurst = 200, kLongInBurst = 4;
Bytes Burst() {
    Bytes all;
    for (int i = 0; i < kShortInBurst; ++i) {
        Bytes r = TestServer::ShortRecord(uint8_t(1 + i % 100), Bytes(size_t(8 + i % 40), uint8_t(i)));
        all.insert(all.end(), r.begin(), r.end());
    }
    for (int i = 0; i < kLongInBurst; ++i) {
        Bytes r = TestServer::LongRecord(62, Bytes(600, uint8_t('a' + i)));
        all.insert(all.end(), r.begin(), r.end());
    }
    return all;
}

// The dispatcher's routes swapped for one that only counts (the handlers' own
// cost is BM_Dispatch's); they are put back at the end.
class CountingRoutes {
public:
    CountingRoutes() : short_(g_shortRoutes), long_(g_longRoutes) {
        g_shortRoutes.fill(&Count);
        g_longRoutes.fill(&Count);
    }
    ~CountingRoutes() {
        g_shortRoutes = short_;
        g_longRoutes = long_;
    }
    CountingRoutes(const CountingRoutes&) = delete;
    CountingRoutes& operator=(const CountingRoutes&) = delete;

    // Records that reached a route since the routes were swapped.
    static int64_t Routed() { return routed_; }

private:
    static void Count(RecordView rec) {
        benchmark::DoNotOptimize(rec.Data());
        ++routed_;
    }
    static inline int64_t routed_ = 0;
    std::array<RecordHandler, 256> short_, long_;
};

// Where the frame loop hands a record to DispatchServerMsg: a call it cannot see
// into.
[[gnu::noinline]] void HandOff(unsigned char* rec, size_t n) {
    benchmark::DoNotOptimize(rec);
    benchmark::DoNotOptimize(n);
}

enum class Taking {
    HandOff,     // taken where it lies, handed to dispatch (NetLink::TakeEach, as MainApp::TakeRecords)
    Dispatched,  // the frame loop's own step (DispatchQueuedRecords with a frame's limits, as
                 // MainApp::TakeRecords): taken where it lies and through the dispatcher to
                 // the counting routes
    Copied,      // the earlier way: copied out by Receive into the frame loop's
                 // buffer, dispatched from there, the buffer cleared past it
};

// Takes every queued record as the frame loop does.
void Drain(NetLink& link, Taking taking, std::vector<uint8_t>& buffer, int64_t& records) {
    switch (taking) {
        case Taking::HandOff:
            link.TakeEach([&](unsigned char* r, int n) {
                if (!link.stop.load() && r[0] != 0) HandOff(r, size_t(n));
                ++records;
                return true;
            });
            break;
        case Taking::Dispatched:
            // as many frames' steps as the burst takes (one: it is far below a frame's share)
            for (int n; (n = DispatchQueuedRecords(link, MainApp::kRecordsPerFrame, MainApp::kRecordBytesPerFrame,
                                                   false)) > 0;)
                records += n;
            break;
        case Taking::Copied:
            for (int n; (n = link.Receive(buffer.data(), NetLink::kMaxRecord)) > 0; ++records) {
                if (!link.stop.load() && buffer[0] != 0) DispatchServerMsg(buffer.data(), buffer.size());
                std::memset(buffer.data(), 0, std::max(size_t(n) + 1, size_t(1024)));
            }
            break;
    }
}

struct Enciphered {
    unsigned char key[32];
    Bytes wire;
    Enciphered() {
        Bytes burst = Burst();
        burst.resize((burst.size() + 15) / 16 * 16, 0);  // whole blocks, zero padding
        for (int i = 0; i < 32; ++i) key[i] = uint8_t(i * 7 + 1);
        // The server's side of the cipher: encipher the burst once.
        CipherSchedule enc, dec;
        AesSetKeys(key, enc, dec);
        wire = burst;
        AesEncryptBlocks(enc, wire.data(), wire.size());
        ClearSchedule(enc);
        ClearSchedule(dec);
    }
};

// A burst fed to the link (whole blocks each time: nothing is left pending), then
// every record taken.
void RunFraming(benchmark::State& state, bool enciphered, Taking taking) {
    const Enciphered e;
    const Bytes wire = enciphered ? e.wire : Burst();
    NetLink link;
    link.stop.store(0);                  // as on a live link (no thread is started)
    link.phase = NetLink::Phase::World;  // in play: every record type is taken
    if (enciphered)
        link.InstallSessionKey(e.key, 1);
    else
        link.handshake_state.store(HandshakePlain);
    CountingRoutes routes;
    // The link the frame loop takes from is the client's link.
    NetLink* const was = g_net;
    g_net = &link;
    std::vector<uint8_t> buffer(NetLink::kMaxRecord + 1);
    int64_t records = 0;
    const int64_t routed_before = CountingRoutes::Routed();
    for (auto _ : state) {
        link.Feed(wire.data(), int(wire.size()));
        Drain(link, taking, buffer, records);
    }
    link.stop.store(1);
    g_net = was;
    // The figure counts only when every record of every burst went the whole way.
    if (records != int64_t(kShortInBurst + kLongInBurst) * int64_t(state.iterations()))
        return state.SkipWithError("the burst's records were not all taken");
    if (taking != Taking::HandOff && CountingRoutes::Routed() - routed_before != records)
        return state.SkipWithError("the records taken did not all reach the dispatcher's routes");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}

void BM_FramePlain(benchmark::State& state) { RunFraming(state, false, Taking::HandOff); }
BENCHMARK(BM_FramePlain);
void BM_FrameEnciphered(benchmark::State& state) { RunFraming(state, true, Taking::HandOff); }
BENCHMARK(BM_FrameEnciphered);
void BM_FrameEncipheredDispatched(benchmark::State& state) { RunFraming(state, true, Taking::Dispatched); }
BENCHMARK(BM_FrameEncipheredDispatched);
void BM_FrameEncipheredCopied(benchmark::State& state) { RunFraming(state, true, Taking::Copied); }
BENCHMARK(BM_FrameEncipheredCopied);

// Peer baseline: the same enciphered bytes deciphered by EVP AES-256-ECB.
void BM_DecipherBaseline(benchmark::State& state) {
    Enciphered e;
    Bytes out(e.wire.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, e.key, nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    for (auto _ : state) {
        int n = 0;
        EVP_DecryptUpdate(ctx, out.data(), &n, e.wire.data(), int(e.wire.size()));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(e.wire.size()));
}
BENCHMARK(BM_DecipherBaseline);

void BM_Dispatch(benchmark::State& state) {
    WEngine_SetHeadless(true);
    InstallGameWindows();
    InstallGameControls();
    // The game object takes its pointer and notice banner from the screens' shell.
    g_screenShell = new ScreenShell;
    g_game = new WinGame(nullptr, 0, 0, 800, 600);
    g_net = new NetLink;
    g_hero = new Person;
    g_roleAttr = new RoleAttr;
    std::vector<Bytes> records;
    for (int i = 0; i < 64; ++i)
        records.push_back(TestServer::ShortRecord(uint8_t(100 + i % 20), Bytes(size_t(10 + i), uint8_t(i))));
    Bytes buf(NetLink::kMaxRecord + 1);
    int64_t n = 0;
    for (auto _ : state) {
        for (const Bytes& r : records) {
            std::memcpy(buf.data(), r.data(), r.size());
            DispatchServerMsg(buf.data(), buf.size());
            ++n;
        }
    }
    state.counters["records/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
    delete g_roleAttr;
    g_roleAttr = nullptr;
    delete g_hero;
    g_hero = nullptr;
    delete g_net;
    g_net = nullptr;
    delete g_game;
    g_game = nullptr;
    delete g_screenShell;
    g_screenShell = nullptr;
}
BENCHMARK(BM_Dispatch);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {"enciphered, the frame loop's DispatchQueuedRecords vs deciphering", "BM_FrameEncipheredDispatched",
             "BM_DecipherBaseline", 0.5},
            {"enciphered framing alone vs EVP AES-256-ECB deciphering", "BM_FrameEnciphered", "BM_DecipherBaseline", 0},
            {"enciphered, copied out by Receive (earlier way) vs deciphering", "BM_FrameEncipheredCopied",
             "BM_DecipherBaseline", 0},
            {"plain framing vs EVP AES-256-ECB deciphering", "BM_FramePlain", "BM_DecipherBaseline", 0},
        },
        bench::Time::Processor);
}
