#include "core/Config.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <cstdlib>
#include <cstring>

#include "platform/Clock.h"
#include "platform/ProgramDir.h"
#include "platform/Profile.h"

int g_writeLog = 0;
int g_checkObj = 0;
int g_walkMessage = 0;
int g_systemCodePage = 0;
int g_gmMode = 0;
int g_charVersion = 1;
int g_record = 1;
char g_serverHost[kServerHostSize] = "127.0.0.1";
int g_serverPort = 8888;
int g_runMode = 0;
int g_playMode = 0;
int g_recordMode = 1;
int g_checkMap = 0;
int g_debug = 0;
int g_newcharMessage = 0;
int g_clickWalk = 0;
std::string g_iniFileName;

namespace {

const std::string& IniFile() {
    if (g_iniFileName.empty()) g_iniFileName = ProgramFile("vd.ini");
    return g_iniFileName;
}

// "%d" of a text: leading blanks and a sign, then digits; 0 when none.
int ParseNumber(const char* text, int fallback) {
    int v = 0;
    if (std::sscanf(text, "%d", &v) != 1) return fallback;
    return v;
}

// Opens a log file for appending; a log that cannot be written (a read-only
// data folder) is reported once, then dropped quietly.
FILE* OpenLog(const char* file, const char* mode) {
    const std::string path = ProgramFile(file);
    FILE* f = std::fopen(path.c_str(), mode);
    if (!f) {
        static std::mutex mutex;
        static std::set<std::string> reported;
        const int error = errno;
        std::lock_guard<std::mutex> lock(mutex);
        if (reported.insert(path).second)
            std::fprintf(stderr, "vdclient: cannot write the log %s: %s\n", path.c_str(), std::strerror(error));
    }
    return f;
}

void AppendLine(const char* file, const char* mode, const char* text) {
    FILE* f = OpenLog(file, mode);
    if (!f) return;
    std::fprintf(f, "%s\n", text ? text : "");
    std::fclose(f);
}

}  // namespace

void ResetConfig() {
    g_writeLog = 0;
    g_checkObj = 0;
    g_walkMessage = 0;
    g_systemCodePage = 0;
    g_gmMode = 0;
    g_charVersion = 1;
    g_record = 1;
    std::snprintf(g_serverHost, sizeof g_serverHost, "%s", "127.0.0.1");
    g_serverPort = 8888;
    g_runMode = 0;
    g_playMode = 0;
    g_recordMode = 1;
    g_checkMap = 0;
    g_debug = 0;
    g_newcharMessage = 0;
    g_clickWalk = 0;
    g_iniFileName = ProgramFile("vd.ini");
}

int ReadIniNumber(const char* key, const char* def, int size) {
    char buf[64] = {};
    if (size > int(sizeof buf)) size = int(sizeof buf);
    GetPrivateProfileStringA("LOGIN", key, def, buf, unsigned(size), IniFile().c_str());
    buf[sizeof buf - 1] = '\0';
    // An unreadable value takes the default's number, as a missing key would.
    return ParseNumber(buf, ParseNumber(def, 0));
}

void ReadLogSettings() {
    g_writeLog = ReadIniNumber("WriteLog", "0", 40) != 0 ? 1 : 0;
    g_checkObj = ReadIniNumber("CheckObj", "0", 40);
}

int ReadStartSettings() {
    g_walkMessage = ReadIniNumber("WalkMessage", "0", 40);
    g_systemCodePage = ReadIniNumber("System", "0", 40);
    g_gmMode = ReadIniNumber("I_am_a_gm_yo", "0", 40);
    int noUpdate = ReadIniNumber("NoUpdate", "0", 40);
    g_charVersion = ReadIniNumber("CharVersion", "1", 40);
    return noUpdate;
}

int ReadFocusAndRecordSettings() {
    int focusMin = ReadIniNumber("FocusMin", "0", 40);
    g_record = ReadIniNumber("Record", "1", 40);
    return focusMin;
}

void ReadIniSettings() {
    char host[kServerHostSize] = {};
    GetPrivateProfileStringA("LOGIN", "Host", "127.0.0.1", host, sizeof host, IniFile().c_str());
    host[sizeof host - 1] = '\0';
    std::snprintf(g_serverHost, sizeof g_serverHost, "%s", host);
    g_serverPort = ReadIniNumber("Port", "8888", 10);
    g_runMode = ReadIniNumber("RunMode", "0", 10);
    g_playMode = ReadIniNumber("PlayMode", "0", 10);
    g_recordMode = ReadIniNumber("RecordMode", "1", 10);
    g_checkMap = ReadIniNumber("CheckMap", "0", 10);
    g_debug = ReadIniNumber("debug", "0", 10);
    g_newcharMessage = ReadIniNumber("newchar_message", "0", 10);
    g_clickWalk = 1;
}

void WriteCharsetSettings() {
    WritePrivateProfileStringA("CHS", "LOCAL", "0", IniFile().c_str());
    WritePrivateProfileStringA("CHS", "ACP", "0", IniFile().c_str());
}

std::string ReadDatVersion() {
    char buf[32] = {};
    GetPrivateProfileStringA("Net", "DatVersion", "unknown version", buf, 30, ProgramFile("patch.ini").c_str());
    buf[sizeof buf - 1] = '\0';
    return buf;
}

std::string BuildWindowTitle(int roleNumber, const std::string& datVersion) {
    char title[128];
    if (roleNumber != 0)
        std::snprintf(title, sizeof title, "Morvanth (%d)--version:2008.04.02.1", roleNumber);
    else
        std::snprintf(title, sizeof title, "%s", "Morvanth - Selvaris");
    std::string out = title;
    out += '.';
    out += datVersion;
    return out;
}

void WriteLog(const char* text) {
    if (!g_writeLog) return;
    AppendLine("log.txt", "a", text);
}

void WriteFreeLog(const char* text) { AppendLine("_Free.txt", "a", text); }

void WriteTempLog(const char* text) {
    FILE* f = OpenLog("templog.txt", "a+");
    if (!f) return;
    std::fprintf(f, "%x %s\n", unsigned(timeGetTime()), text ? text : "");
    std::fclose(f);
}

LogSink g_logSink;

void LogMessage(const char* format, ...) {
    if (!format) return;
    static char text[10240];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    if (g_logSink && g_logSink(text)) return;
    FILE* f = OpenLog("logintxt.txt", "a");
    if (!f) return;
    std::fputs(text, f);
    std::fclose(f);
}
