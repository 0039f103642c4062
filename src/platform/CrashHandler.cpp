#include "platform/CrashHandler.h"

#include "platform/ProgramDir.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Everything the handler needs is prepared at installation, so that it only
// calls async-signal-safe functions (backtrace was called once beforehand, so
// that its library is loaded).
char g_folder[4096];
char g_program[256];
long g_utcOffset = 0;  // seconds east of UTC, taken at installation
volatile sig_atomic_t g_inHandler = 0;
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Appends text to out (capacity cap, used len); false when it does not fit.
bool Append(char* out, size_t cap, size_t& len, const char* text) {
    size_t n = std::strlen(text);
    if (len + n + 1 > cap) return false;
    std::memcpy(out + len, text, n);
    len += n;
    out[len] = '\0';
    return true;
}

// Decimal, at least `width` digits with leading zeros.
bool AppendNumber(char* out, size_t cap, size_t& len, long value, int width) {
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    unsigned long v = negative ? 0ul - (unsigned long)value : (unsigned long)value;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v && n < 20);
    while (n < width && n < 20) digits[n++] = '0';
    if (negative) digits[n++] = '-';
    char text[24];
    for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = '\0';
    return Append(out, cap, len, text);
}

bool AppendHex(char* out, size_t cap, size_t& len, uintptr_t value) {
    char text[2 + 2 * sizeof(uintptr_t) + 1];
    text[0] = '0';
    text[1] = 'x';
    int n = 2;
    bool started = false;
    for (int shift = int(sizeof(uintptr_t) * 8) - 4; shift >= 0; shift -= 4) {
        unsigned nibble = unsigned(value >> shift) & 0xF;
        if (nibble || started || shift == 0) {
            text[n++] = "0123456789abcdef"[nibble];
            started = true;
        }
    }
    text[n] = '\0';
    return Append(out, cap, len, text);
}

void WriteAll(int fd, const char* text, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= size_t(w);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGABRT: return "SIGABRT";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        default: return "signal";
    }
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

void OnCrash(int sig, siginfo_t* info, void*) {
    if (g_inHandler) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    g_inHandler = 1;

    long t = long(time(nullptr)) + g_utcOffset;
    long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    long secs = t - days * 86400;
    int year, month, day;
    CivilFromDays(days, year, month, day);

    char name[400];
    size_t nameLen = FormatCrashDumpName(name, sizeof name, g_program, year, month, day, int(secs / 3600),
                                         int(secs / 60 % 60), int(secs % 60));
    char path[4096 + 400];
    size_t len = 0;
    path[0] = '\0';
    bool pathOk = nameLen > 0 && Append(path, sizeof path, len, g_folder) && Append(path, sizeof path, len, "/") &&
                  Append(path, sizeof path, len, name);
    // A fresh file only: never one or a link planted at the name.
    int fd = pathOk ? open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644) : -1;
    int out = fd >= 0 ? fd : STDERR_FILENO;

    char head[256];
    size_t hl = 0;
    head[0] = '\0';
    Append(head, sizeof head, hl, "Crash: signal ");
    AppendNumber(head, sizeof head, hl, sig, 1);
    Append(head, sizeof head, hl, " (");
    Append(head, sizeof head, hl, SignalName(sig));
    Append(head, sizeof head, hl, ")\n");
    if (sig != SIGABRT && info) {  // the faulting address; abort has none
        Append(head, sizeof head, hl, "Address: ");
        AppendHex(head, sizeof head, hl, uintptr_t(info->si_addr));
        Append(head, sizeof head, hl, "\n");
    }
    Append(head, sizeof head, hl, "Backtrace:\n");
    WriteAll(out, head, hl);
    void* frames[64];
    int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, out);
    if (fd >= 0) {
        close(fd);
        WriteText(STDERR_FILENO, "Crash dump written to ");
        WriteText(STDERR_FILENO, path);
        WriteText(STDERR_FILENO, "\n");
    }

    // Let the signal do what it would have done without us.
    signal(sig, SIG_DFL);
    raise(sig);
}

void CopyBounded(char* dst, size_t cap, const std::string& src) {
    size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

}  // namespace

size_t FormatCrashDumpName(char* out, size_t capacity, const char* program, int year, int month, int day, int hour,
                           int minute, int second) {
    if (!out || capacity == 0) return 0;
    size_t len = 0;
    out[0] = '\0';
    bool ok = Append(out, capacity, len, program ? program : "") && Append(out, capacity, len, ".") &&
              AppendNumber(out, capacity, len, year, 1) && Append(out, capacity, len, "-") &&
              AppendNumber(out, capacity, len, month, 2) && Append(out, capacity, len, "-") &&
              AppendNumber(out, capacity, len, day, 2) && Append(out, capacity, len, ".") &&
              AppendNumber(out, capacity, len, hour, 2) && Append(out, capacity, len, ".") &&
              AppendNumber(out, capacity, len, minute, 2) && Append(out, capacity, len, ".") &&
              AppendNumber(out, capacity, len, second, 2) && Append(out, capacity, len, ".dmp");
    if (!ok) {
        out[0] = '\0';
        return 0;
    }
    return len;
}

std::string CrashDumpName(const char* program, const std::tm& local) {
    char buf[512];
    size_t n = FormatCrashDumpName(buf, sizeof buf, program, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(buf, n);
}

void InstallCrashHandler(const std::string& folder, const std::string& program) {
    CopyBounded(g_folder, sizeof g_folder, folder.empty() ? ProgramDir() : folder);
    std::string prog = program;
    if (prog.empty()) {
        prog = ProgramPath();
        size_t slash = prog.find_last_of('/');
        if (slash != std::string::npos) prog = prog.substr(slash + 1);
        if (prog.empty()) prog = "vdclient";
    }
    CopyBounded(g_program, sizeof g_program, prog);

    tzset();
    time_t now = time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) g_utcOffset = local.tm_gmtoff;

    void* warm[2];
    (void)backtrace(warm, 2);  // loads the unwinder now rather than inside the handler

    // A separate stack, so that a stack overflow can still be reported.
    static void* altStack = nullptr;
    if (!altStack) {
        size_t size = 64 * 1024;
        altStack = std::malloc(size);
        if (altStack) {
            stack_t ss{};
            ss.ss_sp = altStack;
            ss.ss_size = size;
            sigaltstack(&ss, nullptr);
        }
    }

    struct sigaction sa {};
    sa.sa_sigaction = OnCrash;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
}

bool DisableCoreFiles() {
    const struct rlimit none = {0, 0};
    const bool limited = setrlimit(RLIMIT_CORE, &none) == 0;
    return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && limited;
}
