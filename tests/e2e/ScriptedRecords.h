// The records a scripted server (tools/lib/TestServer) sends in the tests that
// run the whole client against it: the session greeting, the login's answer
// with a character list of one hero, and the demo town with that hero in it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "DemoHeroes.h"
#include "TestServer.h"

namespace scripted {

using Bytes = TestServer::Bytes;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The session greeting record: subtype 1, two bytes, the 32-byte login key and the server time.
inline Bytes SessionGreeting() {
    Bytes payload(3 + 32 + 4, 0x11);
    payload[0] = 1;
    return TestServer::ShortRecord(73, payload);
}

constexpr uint32_t kHeroId = 1001;  // the one hero of the list
constexpr int kTownX = 55, kTownY = 39;

// Login accepted and a character list of one hero.
inline Bytes AcceptedWithOneHero() {
    Bytes out = TestServer::ShortRecord(73, {2});
    DemoHero hero;
    hero.slot = 1;
    hero.id = kHeroId;
    hero.name = "Ayla";
    DemoHeroes::ListRecord(hero, 12, &out);
    return out;
}

// Little-endian fields of a record's payload.
inline void Put(Bytes& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutText(Bytes& b, const char* text, size_t width) {
    const size_t n = std::min(std::strlen(text), width ? width : std::strlen(text));
    b.insert(b.end(), text, text + n);
    b.insert(b.end(), width ? width - n : 1, 0);
}
// The map record of the demo town with the hero's cell.
inline Bytes TownRecord() {
    Bytes b;
    Put(b, 1, 2);
    Put(b, kTownX, 2);
    Put(b, kTownY, 2);
    PutText(b, "Greenvale", 0);
    return b;
}
// The hero's own figure (full form) on that cell, standing, facing 2.
inline Bytes HeroFigureRecord() {
    Bytes b;
    for (const auto& [v, n] : std::initializer_list<std::pair<uint32_t, int>>{
             {10, 1}, {kHeroId, 4}, {kTownX, 2}, {kTownY, 2}, {2, 1},  {1, 1}, {1, 1},      {0, 2},  {0, 4},
             {0, 2},  {0, 2},       {0, 2},      {0, 2},      {0, 2},  {0, 2}, {0, 2},      {60, 1}, {1, 1},
             {0, 2},  {0, 2},       {100, 1},    {0, 1},      {50, 1}, {0, 1}, {kHeroId, 4}})
        Put(b, v, n);
    PutText(b, "Ayla", 16);
    PutText(b, "Wanderer", 0);
    return b;
}
// The town and the hero's figure in it: what shows the world.
inline Bytes TownWithHero() {
    return Cat({TestServer::ShortRecord(60, TownRecord()), TestServer::ShortRecord(105, HeroFigureRecord())});
}

}  // namespace scripted
