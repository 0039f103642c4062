#include "core/MissingData.h"

#include <mutex>
#include <set>

#include "core/Config.h"

namespace {

std::mutex g_mutex;
std::vector<MissingDataEntry> g_entries;
std::set<std::string> g_files;
MissingDataHook g_hook;

}  // namespace

void ReportMissingData(const char* file, const char* why) {
    MissingDataEntry entry{file ? file : "", CurrentMissingDataAsker(), why ? why : ""};
    MissingDataHook hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_files.insert(entry.file).second) return;
        g_entries.push_back(entry);
        hook = g_hook;
    }
    const std::string line = "missing data: " + entry.file + " (" + entry.asker + "): " + entry.why;
    WriteLogAlways(line.c_str());
    if (hook) hook(entry);
}

std::vector<MissingDataEntry> MissingDataReport() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_entries;
}

std::string MissingDataReportText() {
    std::string text;
    for (const MissingDataEntry& e : MissingDataReport()) text += e.file + " (" + e.asker + "): " + e.why + "\n";
    return text;
}

void ClearMissingDataReport() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_entries.clear();
    g_files.clear();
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
