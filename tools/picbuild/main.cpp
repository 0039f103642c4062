// picbuild: PNG pictures to the game's picture files (TCB, TCA, TCP) and back.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PictureIo.h"
#include "PictureReader.h"
#include "PictureWriter.h"
#include "PngFile.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  picbuild tcb IN.png OUT.tcb [--plus] [--anchor X,Y]\n"
    "      one picture; --plus writes the \"TCB+\" form with its size and anchor in the header\n"
    "  picbuild tca OUT.tca [--plus] [--anchor X,Y] FRAME.png...\n"
    "      an animation, one PNG per frame in order; --plus writes \"TCA+\"\n"
    "  picbuild tcp OUT.tcp --frames N [--dirs 8|5|2] [--plus] [--anchor X,Y] PICTURE.png...\n"
    "      a sprite set of N frames per direction; the pictures are given direction by\n"
    "      direction (dirs x N of them); --dirs 5 or 2 stores a reduced set that the\n"
    "      loader widens to 8 by mirroring; --plus writes \"TCP+\"\n"
    "  picbuild png IN.tcb|IN.tca|IN.tcp OUTPREFIX\n"
    "      writes every stored frame as PNG: OUTPREFIX.png for a picture,\n"
    "      OUTPREFIX_NNN.png for an animation, OUTPREFIX_dD_NNN.png for a sprite set\n"
    "All frames of a file share one 256-colour palette. The anchor (default 0,0) is\n"
    "stored in every frame.\n";

int Usage(const char* msg = nullptr) {
    if (msg) std::fprintf(stderr, "picbuild: %s\n\n", msg);
    std::fputs(kUsage, stderr);
    return 2;
}

int Error(const std::string& msg) {
    std::fprintf(stderr, "picbuild: %s\n", msg.c_str());
    return 1;
}

bool ParseInt(const std::string& s, int& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, v);
    return !s.empty() && r.ec == std::errc() && r.ptr == e;
}

struct Options {
    bool plus = false;
    int anchorX = 0, anchorY = 0;
    int frames = 0;  // tcp
    int dirs = 8;    // tcp
    std::vector<std::string> files;
};

// Splits options from file names. Returns an empty string or the complaint.
std::string ParseOptions(int argc, char** argv, int first, bool tcp, Options& o) {
    bool framesGiven = false;
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--plus") {
            o.plus = true;
        } else if (a == "--anchor") {
            std::string v;
            if (!value(v)) return "--anchor needs X,Y";
            size_t comma = v.find(',');
            if (comma == std::string::npos || !ParseInt(v.substr(0, comma), o.anchorX) ||
                !ParseInt(v.substr(comma + 1), o.anchorY) || o.anchorX < -32768 || o.anchorX > 32767 ||
                o.anchorY < -32768 || o.anchorY > 32767)
                return "--anchor needs two whole numbers X,Y between -32768 and 32767";
        } else if (tcp && a == "--frames") {
            std::string v;
            if (!value(v) || !ParseInt(v, o.frames) || o.frames <= 0 || o.frames > 32767)
                return "--frames needs a number of frames per direction (1 or more)";
            framesGiven = true;
        } else if (tcp && a == "--dirs") {
            std::string v;
            if (!value(v) || !ParseInt(v, o.dirs) || (o.dirs != 8 && o.dirs != 5 && o.dirs != 2))
                return "--dirs must be 8, 5 or 2";
        } else if (a == "--") {
            for (++i; i < argc; ++i) o.files.push_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else {
            o.files.push_back(a);
        }
    }
    if (tcp && !framesGiven) return "tcp needs --frames N";
    return {};
}

bool LoadPngs(const std::vector<std::string>& paths, std::vector<RgbaImage>& out, std::string& err) {
    out.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        if (!PngReadFile(paths[i], out[i], &err)) return false;
    return true;
}

int WriteResult(const std::string& path, const Bytes& bytes, const std::string& buildErr) {
    if (bytes.empty()) return Error(path + ": " + buildErr);
    std::string err;
    if (!WriteFileBytes(path, bytes, &err)) return Error(err);
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return 0;
}

int CmdTcb(int argc, char** argv) {
    Options o;
    std::string bad = ParseOptions(argc, argv, 2, false, o);
    if (!bad.empty()) return Usage(bad.c_str());
    if (o.files.size() != 2) return Usage("tcb needs IN.png and OUT.tcb");
    std::vector<RgbaImage> images;
    std::string err;
    if (!LoadPngs({o.files[0]}, images, err)) return Error(err);
    Bytes out = BuildTcb(images[0], o.plus, o.anchorX, o.anchorY, &err);
    return WriteResult(o.files[1], out, err);
}

int CmdTca(int argc, char** argv) {
    Options o;
    std::string bad = ParseOptions(argc, argv, 2, false, o);
    if (!bad.empty()) return Usage(bad.c_str());
    if (o.files.size() < 2) return Usage("tca needs OUT.tca and at least one frame");
    if (o.files.size() - 1 > 32767) return Usage("too many frames");
    std::vector<std::string> inputs(o.files.begin() + 1, o.files.end());
    std::vector<RgbaImage> images;
    std::string err;
    if (!LoadPngs(inputs, images, err)) return Error(err);
    Bytes out = BuildTca(images, o.plus, o.anchorX, o.anchorY, &err);
    return WriteResult(o.files[0], out, err);
}

int CmdTcp(int argc, char** argv) {
    Options o;
    std::string bad = ParseOptions(argc, argv, 2, true, o);
    if (!bad.empty()) return Usage(bad.c_str());
    if (o.files.size() < 2) return Usage("tcp needs OUT.tcp and the pictures");
    std::vector<std::string> inputs(o.files.begin() + 1, o.files.end());
    if (inputs.size() != size_t(o.dirs) * size_t(o.frames))
        return Usage(("tcp with " + std::to_string(o.dirs) + " directions of " + std::to_string(o.frames) +
                      " frames needs " + std::to_string(o.dirs * o.frames) + " pictures, got " +
                      std::to_string(inputs.size()))
                         .c_str());
    std::vector<RgbaImage> images;
    std::string err;
    if (!LoadPngs(inputs, images, err)) return Error(err);
    Bytes out = BuildTcp(images, o.dirs, o.frames, o.plus, o.anchorX, o.anchorY, &err);
    return WriteResult(o.files[0], out, err);
}

int CmdPng(int argc, char** argv) {
    if (argc != 4) return Usage("png needs IN and OUTPREFIX");
    std::string in = argv[2], prefix = argv[3];
    Bytes bytes;
    std::string err;
    if (!ReadFileBytes(in, bytes, &err)) return Error(err);
    PictureFile pf;
    if (!ParsePicture(bytes, pf, &err)) return Error(in + ": " + err);
    std::printf("%s: \"%s\" %d x %d, anchor %d,%d", in.c_str(), pf.magic.c_str(), pf.header.w, pf.header.h, pf.header.x,
                pf.header.y);
    if (pf.kind == PictureKind::Tca) std::printf(", %d frames", pf.framesPerDir);
    if (pf.kind == PictureKind::Tcp) std::printf(", %d directions of %d frames", pf.dirs, pf.framesPerDir);
    if (pf.plus && pf.kind != PictureKind::Tcb) std::printf(", extra %d", pf.header.extra);
    std::printf("\n");
    for (size_t d = 0; d < pf.source.size(); ++d)
        if (pf.source[d] >= 0) std::printf("  direction %zu not stored (marker %d)\n", d, pf.source[d]);
    for (size_t i = 0; i < pf.frames.size(); ++i) {
        RgbaImage img;
        if (!DecodeSprite(pf.palette, pf.frames[i], img, &err))
            return Error(in + ": frame " + std::to_string(i) + ": " + err);
        char name[64];
        if (pf.kind == PictureKind::Tcb)
            name[0] = 0;
        else if (pf.kind == PictureKind::Tca)
            std::snprintf(name, sizeof name, "_%03d", pf.frameNo[i]);
        else
            std::snprintf(name, sizeof name, "_d%d_%03d", pf.frameDir[i], pf.frameNo[i]);
        std::string path = prefix + name + ".png";
        if (!PngWriteFile(path, img, &err)) return Error(err);
        std::printf("  %s\n", path.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string cmd = argv[1];
    if (cmd == "-h" || cmd == "--help" || cmd == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (cmd == "tcb") return CmdTcb(argc, argv);
    if (cmd == "tca") return CmdTca(argc, argv);
    if (cmd == "tcp") return CmdTcp(argc, argv);
    if (cmd == "png") return CmdPng(argc, argv);
    return Usage(("unknown command " + cmd).c_str());
}
