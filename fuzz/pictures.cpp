// Fuzzes the picture loaders (TCB, TCA, TCP in all forms) and the sprite mirror
// over a member of arbitrary bytes. The first input byte picks the magic the
// member starts with (or, from 8 on, keeps the input as it is); the rest is the
// member. The member is a loose file in a scratch program folder (loose files are
// read the same way as pack members, without mounting a pack per input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "ui/SpriteData.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"

namespace {

const char* const kMagic[8] = {"TCB ", "TCB+", "TCA ", "TCA+", "TCP ", "TCP+", "TCP#", "TCP$"};

void DrawAll(WCanvas& canvas, const WObject* obj) {
    if (obj && obj->IsValid()) canvas.Draw(*obj, 0);
}

char g_scratchDir[] = "/tmp/fuzz_pictures.XXXXXX";
std::string g_scratchFile;

void RemoveScratch() {
    std::remove(g_scratchFile.c_str());
    std::remove(g_scratchDir);
}

// Makes the scratch program folder (removed at exit) and returns the member's
// file path there.
std::string ScratchFile() {
    if (!mkdtemp(g_scratchDir)) return std::string();
    WFile::SetBaseDir(g_scratchDir);
    g_scratchFile = std::string(g_scratchDir) + "/x.bin";
    std::atexit(RemoveScratch);
    return g_scratchFile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    std::vector<uint8_t> member(data + 1, data + size);
    if (pick < 8 && member.size() >= 4) std::memcpy(member.data(), kMagic[pick], 4);

    // The mirror straight over the bytes.
    std::vector<uint8_t> mirrored = MirrorSpriteData(member.data(), member.size());
    if (!mirrored.empty()) {
        std::vector<uint8_t> back = MirrorSpriteData(mirrored);
        (void)back;
    }

    static const std::string file = ScratchFile();
    if (file.empty()) return 0;
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        if (!member.empty()) std::fwrite(member.data(), 1, member.size(), f);
        std::fclose(f);
    } else {
        return 0;
    }

    static WCanvas canvas(64, 64);
    canvas.Reset();
    canvas.SetPos(8, 8);
    {
        TcbImage tcb;
        if (tcb.Load("x.bin") == 0) DrawAll(canvas, &tcb.sprite);
        tcb.Load("x.bin", 3, int(member.size() / 2));
    }
    {
        TcaAnimation tca;
        if (tca.Load("x.bin") == 0)
            for (int i = 0; i < tca.count && i < 16; ++i) DrawAll(canvas, tca.Frame(i));
        tca.LoadFile("x.bin", 0);
    }
    {
        TcpSpriteSet tcp;
        if (tcp.Load("x.bin") == 0)
            for (int d = 0; d < tcp.dirs && d < 8; ++d) DrawAll(canvas, tcp.Frame(d, 0));
    }
    return 0;
}
