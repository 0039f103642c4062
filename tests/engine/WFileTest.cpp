#include "engine/WFile.h"

#include "ZipWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Text(std::span<const uint8_t> b) { return std::string(b.begin(), b.end()); }

class WFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
        ASSERT_FALSE(dir_.empty());
        WFile::CloseAll();
        WFile::SetBaseDir(dir_);
    }
    void TearDown() override {
        WFile::CloseAll();
        WFile::SetMaxMemberSize(0);
        WFile::SetMaxPackTotal(0);
    }
    TempDir tmp_{"vd-wfile"};

    void WriteFile(const std::string& rel, const std::string& content) {
        fs::path p = fs::path(dir_) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    void WritePack(const std::string& rel, const ZipWriter& zip) {
        fs::create_directories((fs::path(dir_) / rel).parent_path());
        ASSERT_TRUE(zip.WriteFile(dir_ + "/" + rel));
    }
    // The text of a member, or "<missing>".
    static std::string Member(const std::string& path) {
        std::vector<uint8_t> bytes;
        return WFile::Load(path.c_str(), bytes) ? Text(bytes) : "<missing>";
    }

    std::string dir_;
};

ZipWriter BuyPack() {
    ZipWriter zip;
    zip.Add("ADD.TCA", "add-bytes", ZipWriter::Method::Deflate);
    zip.Add("sub.tca", "sub-bytes", ZipWriter::Method::Store);
    zip.Add("Pic\\Small\\x.bin", std::string(5000, 'x'), ZipWriter::Method::Auto);
    return zip;
}

TEST_F(WFileTest, NormalizePath) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"menu\\buy\\ADD.TCA", "menu/buy/ADD.TCA"},
        {"./menu//buy/./x", "menu/buy/x"},
        {"/vd.ini", "vd.ini"},
        {"\\server.lst", "server.lst"},
        {dir_ + "/menu/quit/back.tcb", "menu/quit/back.tcb"},
        {dir_ + "\\menu\\quit.dat", "menu/quit.dat"},
        {"menu/a/../b", "menu/b"},
        {"../etc/passwd", ""},
        {"menu/../../x", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WFile::NormalizePath(c.in.c_str()), c.out) << c.in;
    EXPECT_EQ(WFile::NormalizePath(nullptr), "");

    // A relative program folder is made absolute, so absolute member paths under it match.
    WFile::SetBaseDir("data\\demo/");
    std::string abs = fs::current_path().string() + "/data/demo";
    EXPECT_EQ(WFile::BaseDir(), abs);
    EXPECT_EQ(WFile::NormalizePath((abs + "/menu/x.tcb").c_str()), "menu/x.tcb");
}

TEST_F(WFileTest, MembersFoundByMixedCaseAndBackslashPaths) {
    WritePack("menu/buy.dat", BuyPack());
    ASSERT_TRUE(WFile::OpenDataFile("menu/buy.dat"));
    struct Case {
        std::string path, expect;
    } cases[] = {
        {"menu/buy/ADD.TCA", "add-bytes"},
        {"menu\\buy\\add.tca", "add-bytes"},
        {"MENU/Buy/add.Tca", "add-bytes"},
        {"./menu//buy/SUB.tca", "sub-bytes"},
        {"/menu/buy/sub.tca", "sub-bytes"},
        {dir_ + "/menu/buy/add.tca", "add-bytes"},
        {dir_ + "\\menu\\buy\\ADD.tca", "add-bytes"},
        {"menu/buy/../buy/sub.tca", "sub-bytes"},
        {"menu/buy/pic/SMALL/X.BIN", std::string(5000, 'x')},
        {"menu/buy/missing.tca", "<missing>"},
        {"menu/buy", "<missing>"},
        {"menu/buy/pic", "<missing>"},
        {"add.tca", "<missing>"},
        {"../menu/buy/add.tca", "<missing>"},
        {"", "<missing>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Member(c.path), c.expect) << c.path;
    EXPECT_TRUE(WFile::Exists("menu\\BUY\\sub.tca"));
    EXPECT_FALSE(WFile::Exists("menu/buy/none"));
}

TEST_F(WFileTest, PackNameWithProgramFolderPrefixAndOtherCase) {
    ZipWriter zip;
    zip.Add("back.tcb", "probe");
    WritePack("Menu/Quit.DAT", zip);
    // The version probe: absolute pack name with '\', absolute member name with '/'.
    std::string pack = dir_ + "\\menu\\quit.dat";
    ASSERT_TRUE(WFile::OpenDataFile(pack.c_str()));
    WFile f;
    EXPECT_EQ(f.Open((dir_ + "/menu/quit/back.tcb").c_str()), 0);
    EXPECT_EQ(f.GetSize(), 5u);
    EXPECT_TRUE(WFile::IsDataFileOpen("menu/quit.dat"));
    WFile::CloseDataFile(pack.c_str());
    EXPECT_FALSE(WFile::IsDataFileOpen("menu/quit.dat"));
    EXPECT_NE(f.Open("menu/quit/back.tcb"), 0);
    EXPECT_FALSE(WFile::OpenDataFile("menu/none.dat"));
}

TEST_F(WFileTest, LooseFileWinsOverMember) {
    WritePack("menu/buy.dat", BuyPack());
    WriteFile("Menu/Buy/ADD.TCA", "loose-add");
    WriteFile("Menu/Buy/Extra.TXT", "loose-extra");
    ASSERT_TRUE(WFile::OpenDataFile("menu/buy.dat"));
    EXPECT_EQ(Member("Menu/Buy/ADD.TCA"), "loose-add");
    EXPECT_EQ(Member("menu/buy/add.tca"), "loose-add");  // found without case on disk too
    EXPECT_EQ(Member("menu/buy/sub.tca"), "sub-bytes");
    EXPECT_EQ(Member("menu\\buy\\extra.txt"), "loose-extra");
    WFile::CloseDataFile("menu/buy.dat");
    // Loose files need no open pack.
    EXPECT_EQ(Member("MENU/BUY/EXTRA.TXT"), "loose-extra");
    EXPECT_EQ(Member("menu/buy/sub.tca"), "<missing>");
    // A folder is not a member.
    EXPECT_EQ(Member("menu/buy"), "<missing>");
}

TEST_F(WFileTest, PackOpenedTwiceStaysOpenAfterOneClose) {
    WritePack("menu/share.dat", BuyPack());
    ASSERT_TRUE(WFile::OpenDataFile("menu/share.dat"));
    ASSERT_TRUE(WFile::OpenDataFile("MENU\\share.dat"));
    EXPECT_EQ(WFile::DataFileRefCount("menu/share.dat"), 2);
    WFile::CloseDataFile("menu/share.dat");
    EXPECT_EQ(WFile::DataFileRefCount("menu/share.dat"), 1);
    EXPECT_EQ(Member("menu/share/add.tca"), "add-bytes");
    WFile::CloseDataFile("menu/share.dat");
    EXPECT_EQ(WFile::DataFileRefCount("menu/share.dat"), 0);
    EXPECT_EQ(Member("menu/share/add.tca"), "<missing>");
    WFile::CloseDataFile("menu/share.dat");  // one close too many does nothing
    ASSERT_TRUE(WFile::OpenDataFile("menu/share.dat"));
    EXPECT_EQ(Member("menu/share/sub.tca"), "sub-bytes");
}

TEST_F(WFileTest, MemoryMountCopiesTheBytes) {
    std::vector<uint8_t> bytes = BuyPack().Finish();
    ASSERT_TRUE(WFile::OpenDataFileFromMemory("menu/mem.dat", bytes.data(), bytes.size()));
    std::fill(bytes.begin(), bytes.end(), 0);  // the caller's buffer may go
    EXPECT_EQ(Member("menu/mem/Add.tca"), "add-bytes");
    EXPECT_TRUE(WFile::OpenDataFileFromMemory("menu/mem.dat", nullptr, 0));  // counts up
    WFile::CloseDataFile("menu/mem.dat");
    EXPECT_EQ(Member("menu/mem/sub.tca"), "sub-bytes");
    WFile::CloseDataFile("menu/mem.dat");
    EXPECT_EQ(Member("menu/mem/sub.tca"), "<missing>");
    EXPECT_FALSE(WFile::OpenDataFileFromMemory("menu/empty.dat", nullptr, 0));
}

TEST_F(WFileTest, FolderInPlaceOfAPackIsRefusedAndFullPathMembersAreFound) {
    // A folder named like a pack is not mounted: its files are not members.
    WriteFile("surface/tile.dat/Grass.JPG", "jpg");
    EXPECT_FALSE(WFile::OpenDataFile("surface/tile.dat"));
    EXPECT_FALSE(WFile::IsDataFileOpen("surface/tile.dat"));
    EXPECT_EQ(Member("surface/tile/grass.jpg"), "<missing>");

    ZipWriter zip;
    zip.Add("map/080/080.map", "map-bytes");
    WritePack("map/080.dat", zip);
    ASSERT_TRUE(WFile::OpenDataFile("map/080.dat"));
    EXPECT_EQ(Member("map/080/080.MAP"), "map-bytes");
}

TEST_F(WFileTest, DiskPackMembersAreReadWholeAcrossItsReadAheadBlocks) {
    // A pack on disk is read a block at a time: members small and large (past
    // the 32 KiB block, stored and deflated, the directory itself spanning
    // blocks) come out byte for byte.
    auto bytes = [](size_t n, uint32_t seed) {
        std::string b(n, '\0');
        for (char& c : b) c = char((seed = seed * 1103515245u + 12345u) >> 24);
        return b;
    };
    const size_t sizes[] = {0, 1, 2, 4, 300, 32767, 32768, 32769, 100000};
    ZipWriter zip;
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < 600; ++i) {
        const size_t n = sizes[size_t(i) % std::size(sizes)];
        members.emplace_back("many/" + std::to_string(i) + ".bin", bytes(n, uint32_t(i)));
        zip.Add(members.back().first, members.back().second,
                i % 2 ? ZipWriter::Method::Deflate : ZipWriter::Method::Store);
    }
    WritePack("many.dat", zip);
    ASSERT_TRUE(WFile::OpenDataFile("many.dat"));
    for (size_t i = 0; i < members.size(); i += 7) {  // out of the pack's order
        SCOPED_TRACE(members[i].first);
        std::vector<uint8_t> got;
        ASSERT_TRUE(WFile::Load(members[i].first.c_str(), got));
        EXPECT_TRUE(Text(got) == members[i].second);
    }
    for (size_t i = members.size(); i-- > 0;) {
        std::vector<uint8_t> got;
        ASSERT_TRUE(WFile::Load(members[i].first.c_str(), got)) << members[i].first;
        EXPECT_TRUE(Text(got) == members[i].second) << members[i].first;
    }
}

TEST_F(WFileTest, FirstOpenedPackWins) {
    ZipWriter a, b;
    a.Add("x.txt", "from-dat");
    b.Add("x.txt", "from-zip");
    b.Add("y.txt", "only-zip");
    WritePack("p.dat", a);
    WritePack("p.zip", b);
    ASSERT_TRUE(WFile::OpenDataFile("p.dat"));
    ASSERT_TRUE(WFile::OpenDataFile("p.zip"));
    EXPECT_EQ(Member("p/x.txt"), "from-dat");
    EXPECT_EQ(Member("p/y.txt"), "only-zip");
    WFile::CloseDataFile("p.dat");
    EXPECT_EQ(Member("p/x.txt"), "from-zip");
}

TEST_F(WFileTest, ReadSkipSeekStopAtTheEnd) {
    ZipWriter zip;
    zip.Add("ten.bin", "0123456789");
    std::vector<uint8_t> bytes = zip.Finish();
    ASSERT_TRUE(WFile::OpenDataFileFromMemory("t.dat", bytes.data(), bytes.size()));
    WFile f;
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, 4), 0u);  // nothing open
    ASSERT_EQ(f.Open("t/ten.bin"), 0);
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.GetSize(), 10u);
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(f.Skip(4), 4u);
    EXPECT_EQ(f.Read(buf, 4), 2u);
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(f.Read(buf, 4), 0u);
    EXPECT_EQ(f.Skip(3), 0u);
    EXPECT_TRUE(f.Seek(3));
    EXPECT_EQ(f.Tell(), 3u);
    EXPECT_EQ(f.Skip(100), 7u);
    EXPECT_TRUE(f.Seek(10));
    EXPECT_FALSE(f.Seek(11));
    EXPECT_EQ(f.Tell(), 10u);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Read(buf, 1), 0u);
    // Opening another member replaces the first; a failed open leaves nothing open.
    ASSERT_EQ(f.Open("t/ten.bin"), 0);
    EXPECT_NE(f.Open("t/none.bin"), 0);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.GetSize(), 0u);
}

TEST_F(WFileTest, OversizedMemberRefused) {
    ZipWriter zip;
    zip.Add("big.bin", std::string(100, 'b'));
    WritePack("s.dat", zip);
    WriteFile("s/loose.bin", std::string(100, 'l'));
    ASSERT_TRUE(WFile::OpenDataFile("s.dat"));
    WFile::SetMaxMemberSize(64);
    EXPECT_EQ(Member("s/big.bin"), "<missing>");
    EXPECT_EQ(Member("s/loose.bin"), "<missing>");
    WFile::SetMaxMemberSize(0);
    EXPECT_EQ(Member("s/big.bin"), std::string(100, 'b'));
}

// A head check sees a member's first bytes, as many as it asks for, before the
// rest is read (inflated from a pack, or read from a loose file): refused there,
// the rest is never read (counted for the pack member); admitted, the member is
// read whole.
TEST_F(WFileTest, AHeadCheckDecidesFromTheFirstBytesBeforeTheRestIsRead) {
    const std::string body = "HEAD" + std::string(100000, 'r');
    ZipWriter zip;
    zip.Add("packed.bin", body, ZipWriter::Method::Deflate);
    WritePack("h.dat", zip);
    WriteFile("h/loose.bin", body);
    ASSERT_TRUE(WFile::OpenDataFile("h.dat"));
    struct Row {
        const char* member;
        bool admit;
    };
    for (const Row row :
         {Row{"h/packed.bin", false}, Row{"h/packed.bin", true}, Row{"h/loose.bin", false}, Row{"h/loose.bin", true}}) {
        SCOPED_TRACE(testing::Message() << row.member << (row.admit ? " admitted" : " refused"));
        std::vector<size_t> seen;  // the bytes the check was shown, each time
        std::string head;
        const auto check = [&](const uint8_t* b, size_t n, size_t declared) -> size_t {
            seen.push_back(n);
            EXPECT_EQ(declared, body.size());
            if (n < 4) return 4;
            head.assign(b, b + 4);
            return row.admit ? WFile::kHeadAdmit : WFile::kHeadRefuse;
        };
        const uint64_t read0 = WFile::MemberBytesRead();
        WFile f;
        const int opened = f.Open(row.member, 0, nullptr, check);
        EXPECT_EQ(seen, (std::vector<size_t>{0, 4}));
        EXPECT_EQ(head, "HEAD");
        if (row.admit) {
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(Text(f.Bytes()), body);
        } else {
            EXPECT_EQ(opened, WFile::kRefusedBySize);
            EXPECT_FALSE(f.IsOpen());
            if (row.member[2] == 'p') {
                EXPECT_EQ(WFile::MemberBytesRead() - read0, 4u) << "inflated past the head";
            }
        }
    }
}

// The members of one pack together, as they inflate, stay within the pack cap
// (from memory and from disk alike); the default leaves the demo's largest pack
// (1.7 MiB) a wide margin and still refuses a pack that would fill the memory.
TEST_F(WFileTest, APackInflatingPastThePackCapIsRefused) {
    EXPECT_GE(WFile::MaxPackTotal(), uint64_t(64) << 20);
    EXPECT_LE(WFile::MaxPackTotal(), uint64_t(512) << 20);
    ZipWriter zip;
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        zip.Add(name, std::string(1000, 'z'), ZipWriter::Method::Deflate);
    WritePack("big.dat", zip);
    const std::vector<uint8_t> bytes = zip.Finish();
    struct Case {
        uint64_t cap;
        bool opens;
    } cases[] = {{2999, false}, {3000, true}, {1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        WFile::SetMaxPackTotal(c.cap);
        EXPECT_EQ(WFile::OpenDataFile("big.dat"), c.opens);
        EXPECT_EQ(WFile::OpenDataFileFromMemory("mem.dat", bytes.data(), bytes.size()), c.opens);
        EXPECT_EQ(Member("big/c.bin"), c.opens ? std::string(1000, 'z') : "<missing>");
        WFile::CloseAll();
    }
}

TEST_F(WFileTest, DamagedArchivesRefused) {
    ZipWriter zip;
    zip.Add("a.txt", std::string(2000, 'a'), ZipWriter::Method::Deflate);
    zip.Add("b.txt", "bbbb", ZipWriter::Method::Store);
    const std::vector<uint8_t> good = zip.Finish();
    const size_t eocd = good.size() - 22;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"garbage", std::vector<uint8_t>(300, 0xA5)});
    cases.push_back({"one byte", {0x50}});
    cases.push_back({"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))});
    cases.push_back({"end record cut", std::vector<uint8_t>(good.begin(), good.end() - 10)});
    {
        auto b = good;  // central directory offset far past the end
        b[eocd + 16] = 0xFF;
        b[eocd + 17] = 0xFF;
        b[eocd + 18] = 0xFF;
        b[eocd + 19] = 0x7F;
        cases.push_back({"directory offset out of range", b});
    }
    {
        auto b = good;  // more entries claimed than present
        b[eocd + 8] = 0xFF;
        b[eocd + 10] = 0xFF;
        cases.push_back({"entry count too high", b});
    }
    {
        auto b = good;  // central directory signature broken
        size_t dir = size_t(b[eocd + 16]) | size_t(b[eocd + 17]) << 8 | size_t(b[eocd + 18]) << 16;
        b[dir] = 'X';
        cases.push_back({"directory signature", b});
    }
    for (const Case& c : cases) {
        EXPECT_FALSE(WFile::OpenDataFileFromMemory("bad.dat", c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_FALSE(WFile::IsDataFileOpen("bad.dat")) << c.what;
        std::ofstream(dir_ + "/bad.dat", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        EXPECT_FALSE(WFile::OpenDataFile("bad.dat")) << c.what;
    }
    WriteFile("empty.dat", "");
    EXPECT_FALSE(WFile::OpenDataFile("empty.dat"));

    // A member whose compressed data is broken opens as an archive but cannot be read.
    auto b = good;
    for (size_t i = 30 + 5; i < 30 + 5 + 8; ++i) b[i] = 0xFF;  // deflate data of a.txt
    ASSERT_TRUE(WFile::OpenDataFileFromMemory("hurt.dat", b.data(), b.size()));
    EXPECT_EQ(Member("hurt/a.txt"), "<missing>");
    EXPECT_EQ(Member("hurt/b.txt"), "bbbb");
}

TEST_F(WFileTest, PacksUsedFromTwoThreads) {
    std::vector<uint8_t> bytes = BuyPack().Finish();
    ASSERT_TRUE(WFile::OpenDataFileFromMemory("menu/share.dat", bytes.data(), bytes.size()));
    std::atomic<int> failures{0};
    auto worker = [&](const char* pack) {
        for (int i = 0; i < 200; ++i) {
            if (!WFile::OpenDataFileFromMemory(pack, bytes.data(), bytes.size())) ++failures;
            std::vector<uint8_t> out;
            if (!WFile::Load("menu/share/add.tca", out) || Text(out) != "add-bytes") ++failures;
            WFile::CloseDataFile(pack);
        }
    };
    std::thread a(worker, "map/001.dat");
    std::thread b(worker, "map/002.dat");
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(WFile::DataFileRefCount("menu/share.dat"), 1);
    EXPECT_FALSE(WFile::IsDataFileOpen("map/001.dat"));
}

// A member being read (a picture worker's, which inflates for a second or
// more) holds up no other thread's files: while it is read, another thread
// reads a member of another pack, asks for one and closes the pack being read
// from; the read ends whole and the pack goes once it is done.
TEST_F(WFileTest, AMemberBeingReadHoldsUpNoOtherThreadsFiles) {
    const std::string body = "BIG!" + std::string(200000, 'g');
    ZipWriter big;
    big.Add("a.bin", body, ZipWriter::Method::Deflate);
    WritePack("big.dat", big);
    WritePack("menu/share.dat", BuyPack());
    ASSERT_TRUE(WFile::OpenDataFile("big.dat"));
    ASSERT_TRUE(WFile::OpenDataFile("menu/share.dat"));
    // The reader stops inside its read (at its head check) until the other
    // thread is done, or until a deadline when the other thread cannot be.
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false, othersDone = false, waitedOut = false;
    WFile file;
    int opened = -1;
    std::thread reader([&] {
        opened = file.Open("big/a.bin", 0, nullptr, [&](const uint8_t*, size_t n, size_t) -> size_t {
            if (n < 4) return 4;
            std::unique_lock<std::mutex> lock(mutex);
            reading = true;
            changed.notify_all();
            waitedOut = !changed.wait_for(lock, std::chrono::seconds(5), [&] { return othersDone; });
            return WFile::kHeadAdmit;
        });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return reading; }));
    }
    EXPECT_EQ(Member("menu/share/add.tca"), "add-bytes");
    EXPECT_TRUE(WFile::Exists("menu/share/sub.tca"));
    WFile::CloseDataFile("big.dat");
    {
        std::lock_guard<std::mutex> lock(mutex);
        othersDone = true;
        changed.notify_all();
    }
    reader.join();
    EXPECT_FALSE(waitedOut) << "the other thread's files waited for the member being read";
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Text(file.Bytes()), body);
    EXPECT_FALSE(WFile::IsDataFileOpen("big.dat"));
    EXPECT_EQ(Member("big/a.bin"), "<missing>");
}

}  // namespace

// A member named "a//b" made PhysicsFS list an empty child name, and walking it
// never ended. The pack must open (or be refused) at once.
TEST_F(WFileTest, EmptyFolderNameInArchiveDoesNotHang) {
    static const char kHex[] =
        "504b030414000000000092708c5d8316dc8c010000000100000004000000612f2f6278504b010214031400000000"
        "0092708c5d8316dc8c0100000001000000040000000000000000000000800100000000612f2f62504b05060000"
        "00000100010032000000230000000000";
    std::vector<uint8_t> bytes;
    for (size_t i = 0; kHex[i] && kHex[i + 1]; i += 2)
        bytes.push_back(uint8_t(std::stoi(std::string(kHex + i, 2), nullptr, 16)));
    if (WFile::OpenDataFileFromMemory("hang.dat", bytes.data(), bytes.size())) {
        WFile f;
        f.Open("hang/a/b");
        WFile::CloseDataFile("hang.dat");
    }
    EXPECT_FALSE(WFile::IsDataFileOpen("hang.dat"));
}

namespace {

// A pack file swapped back and forth with a FIFO while the client opens it: every
// open ends at once (mounted or refused), none waits for a writer that never
// comes. The pack is read through what was checked, never opened again by name.
TEST(WFileSwapTest, APackSwappedForAFifoNeverBlocksTheOpen) {
    TempDir tmp{"vd-wfile-swap"};
    const std::string dir = tmp.path();
    WFile::CloseAll();
    WFile::SetBaseDir(dir);
    ASSERT_TRUE(BuyPack().WriteFile(dir + "/pack.zip"));
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    const std::string name = dir + "/swap.dat";
    // The swapping thread puts the pack and the FIFO at the name in turn, each
    // left there until an open has ended since it came (so that both are met
    // however the two threads are scheduled on a busy machine).
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::thread swapper([&] {
        const auto until_an_open_ends = [&] {
            const int seen = done.load();
            while (!stop.load() && done.load() == seen) std::this_thread::yield();
        };
        while (!stop.load()) {
            fs::copy_file(dir + "/pack.zip", dir + "/pack.tmp", fs::copy_options::overwrite_existing);
            std::rename((dir + "/pack.tmp").c_str(), name.c_str());
            until_an_open_ends();
            ::link((dir + "/pipe").c_str(), (dir + "/pipe.tmp").c_str());
            std::rename((dir + "/pipe.tmp").c_str(), name.c_str());
            until_an_open_ends();
        }
    });
    int mounted = 0, refused = 0;
    std::thread opener([&] {
        for (int i = 0; i < 3000; ++i) {
            if (WFile::OpenDataFile("swap.dat")) {
                ++mounted;
                WFile::CloseDataFile("swap.dat");
            } else {
                ++refused;
            }
            done.store(i + 1);
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (done.load() < 3000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool blocked = done.load() < 3000;
    stop.store(true);
    swapper.join();
    if (blocked) {
        // Release an open that waits on the FIFO so that the test can end.
        for (int i = 0; i < 200 && done.load() < 3000; ++i) {
            const int w = ::open((dir + "/pipe").c_str(), O_WRONLY | O_NONBLOCK);
            if (w >= 0) ::close(w);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    opener.join();
    WFile::CloseAll();
    EXPECT_FALSE(blocked) << "the open of a pack swapped for a FIFO waited (after " << done.load() << " opens)";
    EXPECT_GT(mounted, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
