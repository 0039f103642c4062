// Crash handler: on SIGSEGV, SIGABRT, SIGBUS, SIGFPE or SIGILL it writes a dump
// file into the program folder, named after the program and the local time
// ("vdclient.2026-12-12.13.08.37.dmp"), holding the signal, the faulting address
// and a backtrace, then lets the signal take its normal course (core, exit code).
// Installed once by start-up; tests never install it.
#pragma once
#include <cstddef>
#include <ctime>
#include <string>

// Installs the handler. `folder` and `program` default to the program folder and
// the file name of the running executable.
void InstallCrashHandler(const std::string& folder = std::string(), const std::string& program = std::string());

// No core file from this process: the core size limit is set to 0 and the
// process made non-dumpable (which also keeps other processes of the user from
// reading its memory). A core file would hold the password and the key in the
// clear; the handler's own dump (signal, address, backtrace) holds neither.
// true when both took.
bool DisableCoreFiles();

// Writes the dump file name "%s.%d-%02d-%02d.%02d.%02d.%02d.dmp" (program file
// name, year, month, day, hour, minute, second) into out, terminated. Safe to call
// inside a signal handler. Returns the length, or 0 when it does not fit.
size_t FormatCrashDumpName(char* out, size_t capacity, const char* program, int year, int month, int day, int hour,
                           int minute, int second);
// The same from a local time.
std::string CrashDumpName(const char* program, const std::tm& local);
