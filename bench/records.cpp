// What a player feels of the server link: received bytes framed into records
// (plain and enciphered), and records dispatched. Compare the figures within one
// run: bytes per second of framing against deciphering, records per second of
// dispatch against framing. Peer baseline in the same run: OpenSSL's EVP
// AES-256-ECB deciphering the same enciphered bytes; the ratios are printed at
// the end.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "BenchRatios.h"
#include "TestServer.h"
#include "engine/WEngine.h"
#include "net/Cipher.h"
#include "net/NetLink.h"
#include "records/DispatchServerMsg.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A burst of typical traffic: many short world records and a few long ones.
Bytes Burst() {
    Bytes all;
    for (int i = 0; i < 200; ++i) {
        Bytes r = TestServer::ShortRecord(uint8_t(1 + i % 100), Bytes(size_t(8 + i % 40), uint8_t(i)));
        all.insert(all.end(), r.begin(), r.end());
    }
    for (int i = 0; i < 4; ++i) {
        Bytes r = TestServer::LongRecord(62, Bytes(600, uint8_t('a' + i)));
        all.insert(all.end(), r.begin(), r.end());
    }
    return all;
}

void Drain(NetLink& link, int64_t& records) {
    uint8_t rec[NetLink::kMaxRecord + 1];
    while (link.Receive(rec, int(sizeof rec)) > 0) ++records;
}

void BM_FramePlain(benchmark::State& state) {
    const Bytes burst = Burst();
    NetLink link;
    link.handshake_state.store(HandshakePlain);
    int64_t records = 0;
    for (auto _ : state) {
        link.Feed(burst.data(), int(burst.size()));
        Drain(link, records);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(burst.size()));
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramePlain);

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

void BM_FrameEnciphered(benchmark::State& state) {
    Enciphered e;
    const unsigned char* key = e.key;
    const Bytes& wire = e.wire;
    NetLink link;
    link.InstallSessionKey(key, 1);
    int64_t records = 0;
    for (auto _ : state) {
        // whole blocks each time: the link is left with nothing pending
        link.Feed(wire.data(), int(wire.size()));
        Drain(link, records);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameEnciphered);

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
}
BENCHMARK(BM_Dispatch);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {"enciphered framing vs EVP AES-256-ECB deciphering", "BM_FrameEnciphered", "BM_DecipherBaseline", 0.5},
            {"plain framing vs EVP AES-256-ECB deciphering", "BM_FramePlain", "BM_DecipherBaseline", 0},
        });
}
