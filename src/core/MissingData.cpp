#include "core/MissingData.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "core/Config.h"

namespace {

std::mutex g_mutex;
std::vector<MissingDataEntry> g_entries;
std::set<std::string> g_files;
MissingDataHook g_hook;
uint64_t g_not_noted = 0;

}  // namespace

void ReportDamagedData(const char* file, const char* why) {
    std::fprintf(stderr, "vdclient: %s: %s\n", file ? file : "", why ? why : "");
    ReportMissingData(file, why);
}

void ReportMissingData(const char* file, const char* why) {
    MissingDataEntry entry{file ? file : "", CurrentMissingDataAsker(), why ? why : ""};
    MissingDataHook hook;
    bool noted = false, first_not_noted = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_files.count(entry.file)) return;
        noted = g_entries.size() < kMissingDataNoted;
        if (noted) {
            g_files.insert(entry.file);
            g_entries.push_back(entry);
            hook = g_hook;
        } else {
            first_not_noted = g_not_noted++ == 0;
        }
    }
    if (!noted) {
        // Said once in the log; neither the log nor the chat box hears of each later miss.
        if (first_not_noted) {
            const std::string line = "missing data: more than " + std::to_string(kMissingDataNoted) +
                                     " files; the misses past them are counted, not noted";
            WriteLogAlways(line.c_str());
        }
        return;
    }
    const std::string line = "missing data: " + entry.file + " (" + entry.asker + "): " + entry.why;
    WriteLogAlways(line.c_str());
    if (hook) hook(entry);
}

std::vector<MissingDataEntry> MissingDataReport() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_entries;
}

uint64_t MissingDataNotNoted() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_not_noted;
}

std::string MissingDataReportText() {
    std::string text;
    for (const MissingDataEntry& e : MissingDataReport()) text += e.file + " (" + e.asker + "): " + e.why + "\n";
    if (const uint64_t more = MissingDataNotNoted()) text += std::to_string(more) + " more misses not noted\n";
    return text;
}

void ClearMissingDataReport() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_entries.clear();
    g_files.clear();
    g_not_noted = 0;
}

void SetMissingDataHook(MissingDataHook hook) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hook = std::move(hook);
}

constinit thread_local const MissingDataAsker* MissingDataAsker::current_ = nullptr;

const char* CurrentMissingDataAsker() {
    const char* name = MissingDataAsker::current_ ? MissingDataAsker::current_->Name() : nullptr;
    return name ? name : "start-up";
}
