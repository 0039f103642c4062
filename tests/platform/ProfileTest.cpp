#include "platform/Profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::chrono::nanoseconds ThreadCpuTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The read and write system calls this thread has made (one read of its own
// included), from the kernel's accounting; none when it keeps none.
struct FileCalls {
    long long reads = -1, writes = -1;
};
std::optional<FileCalls> ThreadFileCalls() {
    char text[512];
    const int fd = open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return std::nullopt;
    text[n] = '\0';
    FileCalls calls;
    std::istringstream in(text);
    std::string name;
    long long value = 0;
    while (in >> name >> value) {
        if (name == "syscr:") calls.reads = value;
        if (name == "syscw:") calls.writes = value;
    }
    if (calls.reads < 0 || calls.writes < 0) return std::nullopt;
    return calls;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
        ASSERT_FALSE(dir_.empty());
        path_ = dir_ + "/vd.ini";
    }
    TempDir tmp_{"vd-profile"};
    void Put(const std::string& content) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << content;
        LoadProfile(path_.c_str());
    }
    std::string Contents() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string Get(const char* app, const char* key, const char* def = "<def>", uint32_t size = 64) {
        std::vector<char> buf(size + 1, '#');
        uint32_t n = GetPrivateProfileStringA(app, key, def, buf.data(), size, path_.c_str());
        EXPECT_EQ(buf[n], '\0');
        EXPECT_EQ(std::string(buf.data()).size(), n);
        return std::string(buf.data(), n);
    }

    std::string dir_, path_;
};

const char* kSample =
    "; settings\n"
    "[LOGIN]\n"
    "WriteLog = 1 \n"
    "Host=\t 10.0.0.1\t\n"
    "Quoted = \"  spaced  \"\n"
    "Single='x'\n"
    "Half=\"open\n"
    "Empty=\n"
    "Number= -42abc\n"
    "Word=abc\n"
    "NoEquals\n"
    ";Port=1\n"
    "[login]\n"
    "WriteLog=2\n"
    "Port=9\n"
    "[ Other Section ]\n"
    "  Key  =  v w  \n";

TEST_F(ProfileTest, ReadsAsWindowsDoes) {
    for (const char* eol : {"\n", "\r\n"}) {
        std::string text = kSample;
        if (std::string(eol) == "\r\n") {
            std::string crlf;
            for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            text = crlf;
        }
        Put(text);
        struct Case {
            const char *app, *key, *def, *expect;
        } cases[] = {
            {"LOGIN", "WriteLog", "0", "1"},
            {"login", "WRITELOG", "0", "1"},  // the first section of the name counts
            {"LOGIN", "host", "", "10.0.0.1"},
            {"LOGIN", "Quoted", "", "  spaced  "},
            {"LOGIN", "Single", "", "x"},
            {"LOGIN", "Half", "", "\"open"},
            {"LOGIN", "Empty", "def", ""},  // present but empty: no default
            {"LOGIN", "NoEquals", "def", "def"},
            {"LOGIN", "Port", "8888", "8888"},  // a comment, and the second [login] is not read
            {"LOGIN", ";Port", "8888", "8888"},
            {"LOGIN", "Missing", "dflt  ", "dflt"},  // trailing blanks of the default dropped
            {"LOGIN", "Missing", nullptr, ""},
            {"NoSuch", "Host", "127.0.0.1", "127.0.0.1"},
            {"Other Section", "key", "", "v w"},
            {" other section ", " KEY ", "", "v w"},
        };
        for (const Case& c : cases) EXPECT_EQ(Get(c.app, c.key, c.def), c.expect) << c.app << "/" << c.key;
    }
}

TEST_F(ProfileTest, ResultTruncatedToTheBuffer) {
    Put("[LOGIN]\nHost=10.0.0.1\n");
    EXPECT_EQ(Get("LOGIN", "Host", "", 3), "10");
    EXPECT_EQ(Get("LOGIN", "Host", "", 9), "10.0.0.1");
    EXPECT_EQ(Get("LOGIN", "Host", "", 8), "10.0.0.");
    EXPECT_EQ(Get("LOGIN", "Host", "", 1), "");
    EXPECT_EQ(Get("LOGIN", "None", "default", 4), "def");
    char c = 'z';
    EXPECT_EQ(GetPrivateProfileStringA("LOGIN", "Host", "", &c, 0, path_.c_str()), 0u);
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(GetPrivateProfileStringA("LOGIN", "Host", "", nullptr, 10, path_.c_str()), 0u);
}

TEST_F(ProfileTest, ListsSectionsAndKeys) {
    Put("[A]\nx=1\ny=2\n[B]\nz=3\n");
    char buf[64];
    uint32_t n = GetPrivateProfileStringA(nullptr, nullptr, "", buf, sizeof buf, path_.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("A\0B\0\0", 5));
    n = GetPrivateProfileStringA("a", nullptr, "", buf, sizeof buf, path_.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("x\0y\0\0", 5));
    n = GetPrivateProfileStringA("a", nullptr, "", buf, 4, path_.c_str());  // cut: two NULs end it
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(std::string(buf, 4), std::string("x\0\0\0", 4));
    n = GetPrivateProfileStringA("none", nullptr, "", buf, sizeof buf, path_.c_str());
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buf[0], '\0');
}

TEST_F(ProfileTest, IntParsesLeadingDigits) {
    Put(kSample);
    struct Case {
        const char* key;
        int def;
        uint32_t expect;
    } cases[] = {
        {"WriteLog", 7, 1}, {"Number", 7, uint32_t(-42)},  {"Word", 7, 0},  {"Empty", 7, 7},
        {"Missing", 7, 7},  {"Missing", -1, uint32_t(-1)}, {"Host", 7, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileIntA("LOGIN", c.key, c.def, path_.c_str()), c.expect) << c.key;
    EXPECT_EQ(GetPrivateProfileIntA("LOGIN", "WriteLog", 5, (dir_ + "/none.ini").c_str()), 5u);
}

TEST_F(ProfileTest, WritesKeepTheRestOfTheFile) {
    struct Case {
        const char* what;
        const char* before;  // nullptr: no file
        const char *app, *key, *value;
        const char* after;  // nullptr: no file afterwards
    } cases[] = {
        {"replace", "; c\n[A]\nk=1\n; keep\n[B]\nx=2\n", "A", "k", "5", "; c\n[A]\nk=5\n; keep\n[B]\nx=2\n"},
        {"replace keeps stored spelling and indent", "[A]\n  Key = 1\n", "a", "KEY", "7", "[A]\n  Key=7\n"},
        {"add key before blank lines", "[A]\nk=1\n\n[B]\nx=2\n", "A", "new", "v", "[A]\nk=1\nnew=v\n\n[B]\nx=2\n"},
        {"add key to last section", "[A]\nk=1", "A", "j", "2", "[A]\nk=1\nj=2\n"},
        {"add section", "[A]\nk=1", "C", "z", "9", "[A]\nk=1\n[C]\nz=9\n"},
        {"crlf kept", "[A]\r\nk=1\r\n", "A", "j", "2", "[A]\r\nk=1\r\nj=2\r\n"},
        {"crlf new section", "[A]\r\nk=1\r\n", "CHS", "LOCAL", "0", "[A]\r\nk=1\r\n[CHS]\r\nLOCAL=0\r\n"},
        {"delete key", "[A]\nk=1\nj=2\n[B]\nk=3\n", "A", "K", nullptr, "[A]\nj=2\n[B]\nk=3\n"},
        {"delete section", "; top\n[A]\nk=1\n; in a\n[B]\nx=2\n", "a", nullptr, nullptr, "; top\n[B]\nx=2\n"},
        {"delete missing key", "[A]\nk=1\n", "A", "none", nullptr, "[A]\nk=1\n"},
        {"new file", nullptr, "USER", "name", "hero", "[USER]\nname=hero\n"},
        {"delete in missing file", nullptr, "USER", "name", nullptr, nullptr},
        {"line break ends the value", "[A]\n", "A", "k", "one\r\ntwo=x", "[A]\nk=one\n"},
        {"empty value", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
        {"first of two sections", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "3", "[A]\nk=3\n[a]\nk=2\n"},
        {"value with blanks kept", "[A]\n", "A", "k", " x ", "[A]\nk= x \n"},
    };
    for (const Case& c : cases) {
        fs::remove(path_);
        LoadProfile(path_.c_str());
        if (c.before) Put(c.before);
        EXPECT_NE(WritePrivateProfileStringA(c.app, c.key, c.value, path_.c_str()), 0) << c.what;
        if (c.after)
            EXPECT_EQ(Contents(), c.after) << c.what;
        else
            EXPECT_FALSE(fs::exists(path_)) << c.what;
    }
    // No temporary file is left behind.
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_LE(files, 1u);
}

TEST_F(ProfileTest, WrittenValuesReadBack) {
    std::string path = dir_ + "\\vd.ini";  // the client's own way of writing the path
    EXPECT_NE(WritePrivateProfileStringA("DEFAULT SERVER", "1", "Selvaris 1", path.c_str()), 0);
    EXPECT_NE(WritePrivateProfileStringA("TUTORIAL", "step", "-3", path.c_str()), 0);
    EXPECT_NE(WritePrivateProfileStringA("default server", "1", "Selvaris 2", path.c_str()), 0);
    EXPECT_EQ(Get("Default Server", "1"), "Selvaris 2");
    EXPECT_EQ(GetPrivateProfileIntA("TUTORIAL", "STEP", 0, path.c_str()), uint32_t(-3));
    EXPECT_EQ(Contents(), "[DEFAULT SERVER]\n1=Selvaris 2\n[TUTORIAL]\nstep=-3\n");
}

// A link planted at the settings file is read through but never written
// through: the write replaces the link, the file it pointed at stays as it was.
TEST_F(ProfileTest, WriteReplacesALinkAndLeavesItsTarget) {
    Put("[A]\nk=1\n");
    std::string link = dir_ + "/link.ini";
    fs::create_symlink(path_, link);
    EXPECT_EQ(GetPrivateProfileIntA("A", "k", 0, link.c_str()), 1u);
    EXPECT_NE(WritePrivateProfileStringA("A", "k", "2", link.c_str()), 0);
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Contents(), "[A]\nk=1\n");
    std::ifstream in(link, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "[A]\nk=2\n");
}

TEST_F(ProfileTest, RefusedWritesLeaveTheFileAlone) {
    const char* before = "[A]\nk=1\n";
    struct Case {
        const char *app, *key, *value;
    } cases[] = {
        {"A", "k=j", "1"}, {"A\nB", "k", "1"}, {"A]", "k", "1"},    {"A", "x\ny", "1"},
        {"", "k", "1"},    {"A", "", "1"},     {nullptr, "k", "1"}, {"A", ";k", "1"},
    };
    for (const Case& c : cases) {
        Put(before);
        EXPECT_EQ(WritePrivateProfileStringA(c.app, c.key, c.value, path_.c_str()), 0);
        EXPECT_EQ(Contents(), before);
    }
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", nullptr), 0);
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", (dir_ + "/no/such/folder/x.ini").c_str()), 0);
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", dir_.c_str()), 0);  // a folder
}

TEST_F(ProfileTest, BrokenOrMissingFilesGiveDefaults) {
    std::string junk;
    for (int i = 0; i < 200000; ++i) junk += char((i * 7919) % 251);
    junk += "[A";
    const std::string inputs[] = {junk, std::string(1000, '\0'), "[",
                                  "=",  "[]\n=\n[A]\n=v\n",      "\xEF\xBB\xBF[A]\nk=bom\n"};
    for (const std::string& in : inputs) {
        Put(in);
        std::string v = Get("A", "k", "def");
        EXPECT_TRUE(v == "def" || v == "bom");
        EXPECT_EQ(GetPrivateProfileIntA("A", "missing", 3, path_.c_str()), 3u);
    }
    EXPECT_EQ(Get("A", "k", "def"), "bom");
    fs::remove(path_);
    LoadProfile(path_.c_str());
    EXPECT_EQ(Get("A", "k", "def"), "def");
    char buf[4];
    EXPECT_EQ(GetPrivateProfileStringA("A", "k", "d", buf, 4, dir_.c_str()), 1u);  // a folder
    EXPECT_EQ(GetPrivateProfileStringA("A", "k", "d", buf, 4, nullptr), 1u);
}

}  // namespace

namespace {

// The settings are held in memory: a settings file up to the cap is used at
// once whatever its size below it; one above it is refused at once with its
// size named, reads as defaults and is never overwritten.
TEST_F(ProfileTest, SettingsFileCapIsUsedOrRefusedAtOnce) {
    struct Case {
        const char* what;
        size_t bytes;
        bool used;
    } cases[] = {
        {"900 KiB", size_t(900) << 10, true},
        {"just under the cap", kMaxProfileBytes, true},
        {"15 MiB", size_t(15) << 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "[LOGIN]\nWriteLog=1\n";
        for (int i = 0; text.size() + 40 < c.bytes; ++i) text += "[S" + std::to_string(i) + "]\nkey=value\n";
        text.resize(c.bytes, ';');
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
        testing::internal::CaptureStderr();
        // The processor time of this thread: what the load and the lookups cost,
        // however busy the machine is (its wall time is not).
        const auto start = ThreadCpuTime();
        const FileReadStatus status = LoadProfile(path_.c_str());
        for (int i = 0; i < 1000; ++i) GetPrivateProfileIntA("LOGIN", "WriteLog", 7, path_.c_str());
        const auto took = ThreadCpuTime() - start;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_LT(took, std::chrono::seconds(1));  // quiet, far less
        EXPECT_EQ(status, c.used ? FileReadStatus::Ok : FileReadStatus::TooLarge);
        EXPECT_EQ(GetPrivateProfileIntA("LOGIN", "WriteLog", 7, path_.c_str()), c.used ? 1u : 7u);
        if (!c.used) {
            EXPECT_NE(err.find(path_ + ": too large (" + std::to_string(c.bytes) + " bytes"), std::string::npos) << err;
            EXPECT_EQ(WritePrivateProfileStringA("LOGIN", "WriteLog", "0", path_.c_str()), 0);
            EXPECT_EQ(fs::file_size(path_), c.bytes);
        }
    }
}

// A read or a write of one key touches no file: reads come from memory, and
// while the write-behind thread runs a write only marks the file changed.
TEST_F(ProfileTest, OneKeyTouchesNoFile) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "[S" + std::to_string(i) + "]\nkey=value\n";
    Put(text + "[LOGIN]\nuser=hero\n");
    const std::string moved = dir_ + "/moved.ini";
    fs::rename(path_, moved);  // the held copy answers without the file
    EXPECT_EQ(Get("LOGIN", "user"), "hero");
    fs::rename(moved, path_);

    StartProfileWriter();
    // What this thread read and wrote through the system, and its processor
    // time: a write that went to the disk would show in the first whatever the
    // disk's speed, one that did much work in the second, and neither depends
    // on how busy the machine is.
    ThreadFileCalls();  // the first look may cost more (the sanitizers' runtimes)
    const std::optional<FileCalls> idleBefore = ThreadFileCalls(), idleAfter = ThreadFileCalls();
    const std::optional<FileCalls> callsBefore = ThreadFileCalls();
    auto slowest = std::chrono::nanoseconds::zero();
    for (int i = 0; i < 50; ++i) {
        const auto start = ThreadCpuTime();
        EXPECT_NE(WritePrivateProfileStringA("LOGIN", "count", std::to_string(i).c_str(), path_.c_str()), 0);
        slowest = std::max(slowest, ThreadCpuTime() - start);
    }
    const std::optional<FileCalls> callsAfter = ThreadFileCalls();
    EXPECT_EQ(Get("LOGIN", "count"), "49");
    StopProfileWriter();  // writes what is left
    EXPECT_LT(slowest, std::chrono::milliseconds(50));
    ASSERT_TRUE(idleBefore && idleAfter && callsBefore && callsAfter) << "no I/O accounting in /proc/thread-self/io";
    EXPECT_EQ(callsAfter->reads - callsBefore->reads, idleAfter->reads - idleBefore->reads);
    EXPECT_EQ(callsAfter->writes - callsBefore->writes, idleAfter->writes - idleBefore->writes);
    EXPECT_NE(Contents().find("[LOGIN]\nuser=hero\ncount=49\n"), std::string::npos);
    LoadProfile(path_.c_str());
    EXPECT_EQ(GetPrivateProfileIntA("LOGIN", "count", 0, path_.c_str()), 49u);
}

// A settings file that cannot be written is reported once, not on every write.
TEST(ProfileWriteFailure, IsReportedOnce) {
    const std::string file = "/nonexistent-folder-of-the-test/vd.ini";
    testing::internal::CaptureStderr();
    EXPECT_EQ(WritePrivateProfileStringA("LOGIN", "a", "1", file.c_str()), 0);
    EXPECT_EQ(WritePrivateProfileStringA("LOGIN", "b", "2", file.c_str()), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot write the settings file " + file), std::string::npos) << err;
    EXPECT_EQ(err.find(file), err.rfind(file)) << err;
}

}  // namespace
