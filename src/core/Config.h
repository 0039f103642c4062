// Settings of vd.ini (section LOGIN) and patch.ini, the window title, and the
// plain log files of the program folder.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>

// --- vd.ini LOGIN keys read at start-up ---
extern int g_writeLog;         // WriteLog: trace lines in "log.txt"
extern int g_showMissingData;  // ShowMissingData: missing data files also shown in the chat box
extern int g_checkObj;         // CheckObj: write the scenery check file at start
extern int g_walkMessage;      // WalkMessage: echo walk commands in the chat
extern int g_systemCodePage;   // System: 1 = Big5 display mode
extern int g_gmMode;           // I_am_a_gm_yo
extern int g_charVersion;      // CharVersion
extern int g_record;           // Record: record received traffic into "record.txt"

// --- keys read by ReadIniSettings ---
constexpr int kServerHostSize = 40;
extern char g_serverHost[kServerHostSize];  // Host
extern int g_serverPort;                    // Port
extern int g_runMode;                       // RunMode
extern int g_playMode;                      // PlayMode: >= 1 replays "record.txt"
extern int g_recordMode;                    // RecordMode
extern int g_checkMap;                      // CheckMap: map test mode
extern int g_debug;                         // debug
extern int g_newcharMessage;                // newchar_message
extern int g_clickWalk;                     // click-to-walk switch, set to 1 by ReadIniSettings

// Path of vd.ini (program folder + "/vd.ini").
extern std::string g_iniFileName;

// Resets every setting above to its default and points g_iniFileName at the
// program folder's vd.ini.
void ResetConfig();

// Reads LOGIN/key of vd.ini as text of at most `size` - 1 characters parsed with
// "%d"; a missing file, key or number gives the default's number.
int ReadIniNumber(const char* key, const char* def, int size);

// WriteLog and CheckObj (the first keys the start-up reads).
void ReadLogSettings();
// WalkMessage, System, I_am_a_gm_yo, NoUpdate, CharVersion; returns NoUpdate.
int ReadStartSettings();
// FocusMin (returned) and Record.
int ReadFocusAndRecordSettings();
// Host, Port, RunMode, PlayMode, RecordMode, CheckMap, debug, newchar_message;
// sets the click-to-walk switch.
void ReadIniSettings();
// Writes CHS/LOCAL = "0" and CHS/ACP = "0".
void WriteCharsetSettings();

// patch.ini Net/DatVersion (default "unknown version", at most 30 characters).
std::string ReadDatVersion();
// The window title: "Morvanth (%d)--version:2008.04.02.1" with a non-zero role
// number, "Morvanth - Selvaris" otherwise, then "." and the data version.
// The window's title before a character is chosen (its built-in wording).
inline constexpr char kFixedWindowTitle[] = "Morvanth - Selvaris";
std::string BuildWindowTitle(int roleNumber, const std::string& datVersion);

// --- logs (each line opens, writes and closes its file) ---
// "log.txt": one "%s\n" line while g_writeLog is set.
void WriteLog(const char* text);
// "log.txt": one "%s\n" line whatever WriteLog says (the missing-data report).
void WriteLogAlways(const char* text);
// "_Free.txt": one "%s\n" line.
void WriteFreeLog(const char* text);
// "templog.txt": "%x %s\n" with the clock in hexadecimal.
void WriteTempLog(const char* text);
// Formats a message (at most 10,239 bytes) into the game's chat box when it
// exists, otherwise appends it to "logintxt.txt" without a line end.
// Where LogMessage lines are shown: the game sets a sink that prints them in its
// chat box and returns true; without one (or when it returns false) they go to
// logintxt.txt.
using LogSink = std::function<bool(const char* text)>;
extern LogSink g_logSink;
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
