// The missing-data report: every data file (picture, animation, table, text)
// the client fails to open or to read is noted once, with its name and the
// window or step that asked for it. Each new entry is written to the log file
// and handed to a hook that the game sets to show it in the chat box (under the
// ShowMissingData setting). Tests read the report to check it is empty.
//
// Who asked is the innermost MissingDataAsker scope of the calling thread: the
// game names the window it draws or makes, the record it handles, the screen it
// shows; loaders need not know their caller.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct MissingDataEntry {
    std::string file;   // the member or file path as asked for
    std::string asker;  // the window or step that asked ("start-up" when none was named)
    std::string why;    // "not found", "unreadable", ...
};

// The most files the report notes. A server can name pictures without end
// (every figure or effect with an id of its own): past this many the misses
// are only counted, so that the report, the log and the chat box stay bounded.
// The first ones stay, as the gaps of a data set show from the start.
constexpr size_t kMissingDataNoted = 1000;

// Notes a file that could not be opened or read. A file already in the report
// is not noted again (the first asker stays); past kMissingDataNoted files a
// miss is only counted. Safe from any thread.
void ReportMissingData(const char* file, const char* why = "not found");

// Notes a file that was read but is damaged (cut short, unreadable) and that
// the client goes on without: the report (and so the log) and a line on stderr
// name it, as no window may ever show the gap.
void ReportDamagedData(const char* file, const char* why);
// The reason given for a file that ends before its last record or line does.
inline constexpr const char* kCutShortText = "cut short";

// The report so far, in the order the files were noted.
std::vector<MissingDataEntry> MissingDataReport();
// The misses of files the report did not note (it was full).
uint64_t MissingDataNotNoted();
// The report as one line per file ("file (asker): why"), and a last line with
// the misses not noted; empty when nothing is missing.
std::string MissingDataReportText();
// Empties the report (a new test, a new run of the tour).
void ClearMissingDataReport();

// Called with each new entry after it is logged; the game sets it at start-up
// to show the entry in its chat box. Reset with an empty function.
using MissingDataHook = std::function<void(const MissingDataEntry&)>;
void SetMissingDataHook(MissingDataHook hook);

// Names the window or step that asks for data while the scope lives. Scopes
// nest; the innermost names the asker. A scope costs a few stores (every record
// the game handles opens one), so the name must outlive it and is not copied.
class MissingDataAsker {
public:
    explicit MissingDataAsker(const char* name) : name_(name), previous_(current_) { current_ = this; }
    // A scope whose steps are named from a table of names made once, each
    // `stride` bytes from the last (step k is named `names + k * stride`): a loop
    // that names each of its steps in turn (the records of a burst) opens one
    // scope and names a step with one store. It stands at step 0 until Step.
    MissingDataAsker(const char* names, uint16_t stride) : names_(names), stride_(stride), previous_(current_) {
        current_ = this;
    }
    ~MissingDataAsker() { current_ = previous_; }
    // Names the scope's step (a scope made with a table of names).
    void Step(uint16_t step) { step_ = step; }
    MissingDataAsker(const MissingDataAsker&) = delete;
    MissingDataAsker& operator=(const MissingDataAsker&) = delete;

private:
    friend const char* CurrentMissingDataAsker();
    const char* Name() const { return names_ ? names_ + size_t(step_) * stride_ : name_; }
    // The calling thread's innermost scope (null: none).
    static constinit thread_local const MissingDataAsker* current_;
    const char* name_ = nullptr;
    const char* names_ = nullptr;
    uint16_t stride_ = 0, step_ = 0;
    const MissingDataAsker* previous_;
};
// The current asker's name ("start-up" when no scope is open).
const char* CurrentMissingDataAsker();
