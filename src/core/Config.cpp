#include "core/Config.h"
#include "core/TempLog.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "core/DisplayText.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "platform/WritableDir.h"

int g_writeLog;
int g_showMissingData;
int g_checkObj;
int g_walkMessage;
int g_systemCodePage;
int g_gmMode;
int g_charVersion;
int g_record;
char g_serverHost[kServerHostSize];
int g_serverPort;
int g_runMode;
int g_playMode;
int g_recordMode;
int g_checkMap;
int g_debug;
int g_newcharMessage;
int g_clickWalk;
std::string g_iniFileName;

namespace {

// Which start-up step reads a setting.
enum class Step { Log, Start, Focus, Ini };

// A number of the [LOGIN] section of vd.ini.
struct IntSetting {
    Step step;
    const char* key;
    int* value;
    int fallback;       // before the file is read, and for a missing or unreadable key
    int size;           // the read buffer of the value
    bool flag = false;  // any non-zero number reads as 1
};

// Every numeric setting with its default: resetting and reading both use this table.
const IntSetting kIntSettings[] = {
    {Step::Log, "WriteLog", &g_writeLog, 0, 40, true},
    {Step::Log, "ShowMissingData", &g_showMissingData, 0, 40, true},
    {Step::Log, "CheckObj", &g_checkObj, 0, 40},
    {Step::Start, "WalkMessage", &g_walkMessage, 0, 40},
    {Step::Start, "System", &g_systemCodePage, 0, 40},
    {Step::Start, "I_am_a_gm_yo", &g_gmMode, 0, 40},
    {Step::Start, "CharVersion", &g_charVersion, 1, 40},
    {Step::Focus, "Record", &g_record, 1, 40},
    {Step::Ini, "Port", &g_serverPort, 8888, 10},
    {Step::Ini, "RunMode", &g_runMode, 0, 10},
    {Step::Ini, "PlayMode", &g_playMode, 0, 10},
    {Step::Ini, "RecordMode", &g_recordMode, 1, 10},
    {Step::Ini, "CheckMap", &g_checkMap, 0, 10},
    {Step::Ini, "debug", &g_debug, 0, 10},
    {Step::Ini, "newchar_message", &g_newcharMessage, 0, 10},
};
constexpr const char* kDefaultHost = "127.0.0.1";

const std::string& IniFile() {
    if (g_iniFileName.empty()) g_iniFileName = SettingsFile("vd.ini");
    return g_iniFileName;
}

// "%d" of a text: leading blanks and a sign, then digits; 0 when none.
int ParseNumber(const char* text, int fallback) {
    int v = 0;
    if (std::sscanf(text, "%d", &v) != 1) return fallback;
    return v;
}

// Opens a log file of the state folder for appending (never through a link);
// a log that cannot be written is reported once, then dropped quietly.
FILE* OpenLog(const char* file, const char* /*mode: always appending*/) {
    return OpenAppendFile(WritableFile(WritableKind::State, file).c_str(), "log");
}

void AppendLine(const char* file, const char* mode, const char* text) {
    FILE* f = OpenLog(file, mode);
    if (!f) return;
    std::fprintf(f, "%s\n", text ? text : "");
    std::fclose(f);
}

// The settings' values before vd.ini is read.
void ApplyDefaults() {
    for (const IntSetting& s : kIntSettings) *s.value = s.fallback;
    std::snprintf(g_serverHost, sizeof g_serverHost, "%s", kDefaultHost);
    g_clickWalk = 0;
}

// The defaults hold from the program's start, before anything reads them.
const bool kDefaultsApplied = (ApplyDefaults(), true);

int ReadNumber(const char* key, int fallback, int size) {
    char def[16];
    std::snprintf(def, sizeof def, "%d", fallback);
    return ReadIniNumber(key, def, size);
}

void ReadStep(Step step) {
    for (const IntSetting& s : kIntSettings) {
        if (s.step != step) continue;
        int v = ReadNumber(s.key, s.fallback, s.size);
        *s.value = s.flag ? (v != 0 ? 1 : 0) : v;
    }
}

}  // namespace

void ResetConfig() {
    ApplyDefaults();
    g_showTempLog = false;
    g_iniFileName = SettingsFile("vd.ini");
}

int ReadIniNumber(const char* key, const char* def, int size) {
    char buf[64] = {};
    if (size > int(sizeof buf)) size = int(sizeof buf);
    GetPrivateProfileStringA("LOGIN", key, def, buf, unsigned(size), IniFile().c_str());
    buf[sizeof buf - 1] = '\0';
    // An unreadable value takes the default's number, as a missing key would.
    return ParseNumber(buf, ParseNumber(def, 0));
}

void ReadLogSettings() { ReadStep(Step::Log); }

int ReadStartSettings() {
    ReadStep(Step::Start);
    return ReadNumber("NoUpdate", 0, 40);
}

int ReadFocusAndRecordSettings() {
    ReadStep(Step::Focus);
    return ReadNumber("FocusMin", 0, 40);
}

void ReadIniSettings() {
    char host[kServerHostSize] = {};
    GetPrivateProfileStringA("LOGIN", "Host", kDefaultHost, host, sizeof host, IniFile().c_str());
    host[sizeof host - 1] = '\0';
    std::snprintf(g_serverHost, sizeof g_serverHost, "%s", host);
    ReadStep(Step::Ini);
    // Walking by click is always on once the settings are read.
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
    // The game's name is the data's: a data set plays its own game.
    if (roleNumber != 0)
        std::snprintf(title, sizeof title, DisplayText("Morvanth (%d)--version:2008.04.02.1"), roleNumber);
    else
        std::snprintf(title, sizeof title, "%s", DisplayText(kFixedWindowTitle));
    std::string out = title;
    out += '.';
    out += datVersion;
    return out;
}

void WriteLog(const char* text) {
    if (!g_writeLog) return;
    AppendLine("log.txt", "a", text);
}

void WriteLogAlways(const char* text) { AppendLine("log.txt", "a", text); }

void WriteFreeLog(const char* text) { AppendLine("_Free.txt", "a", text); }

LogSink g_logSink;
bool g_showTempLog = false;

void WriteTempLog(const char* text) {
    if (g_showTempLog && g_logSink) {
        char line[512];
        std::snprintf(line, sizeof line, "%x %s", unsigned(timeGetTime()), text ? text : "");
        g_logSink(line);
    }
    FILE* f = OpenLog("templog.txt", "a+");
    if (!f) return;
    std::fprintf(f, "%x %s\n", unsigned(timeGetTime()), text ? text : "");
    std::fclose(f);
}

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
