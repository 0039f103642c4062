// What the server list shows of each server's health: the state per server from
// the operator's status file (downloaded once per server list screen) and the
// reply time per server group from an ICMP echo (one group after another).
//
// Both jobs run on a thread of their own owned by an object here: Start begins
// the job, Stop asks it to end (the download and the ping look at the request
// every few milliseconds), Join waits for the thread, and the destructor does
// both, so the owner's destructor never leaves a thread running. Results are
// published whole under a mutex; the accessors may be called from the main
// thread at any time.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/HttpDownload.h"

// ---- status file ----

// The operator's status file. Its lines are "a.b.c.d state" (state 1..5).
constexpr char kStatusUrl[] = "https://status.greenvale.example/status.txt";

struct ServerStatusEntry {
    static constexpr int kAddressSize = 20;
    char address[kAddressSize] = {};  // "%d.%d.%d.%d" of the line's four numbers
    int32_t state = 0;                // 1..5
};

constexpr int kMaxStatusEntries = 30;

// Reads at most kMaxStatusEntries lines of "a.b.c.d state" (white space, line
// ends included, separates the numbers freely). The first line whose numbers are
// missing, out of 0..255 or whose state is outside 1..5 ends the reading.
std::vector<ServerStatusEntry> ParseServerStatus(std::string_view text);

// The state of the first entry whose address text equals `address` byte for
// byte; 0 when none does.
int StatusStateFor(const std::vector<ServerStatusEntry>& entries, std::string_view address);

class StatusDownload {
public:
    using Fetch =
        std::function<DownloadResult(const std::string& url, const std::atomic<bool>& cancel, std::string* out)>;

    // `fetch` defaults to DownloadToMemory with `limits`.
    explicit StatusDownload(std::string url = kStatusUrl, DownloadLimits limits = {}, Fetch fetch = {});
    ~StatusDownload();
    StatusDownload(const StatusDownload&) = delete;
    StatusDownload& operator=(const StatusDownload&) = delete;

    // Starts the download thread once per object; false when it already ran.
    bool Start();
    // Asks the thread to end; returns at once.
    void Stop();
    // Waits for the thread (nothing when none runs).
    void Join();

    // True once the job has ended (whatever its outcome).
    bool Finished() const { return finished_.load(); }
    DownloadResult Result() const;
    // The parsed entries: empty until the job ended well.
    std::vector<ServerStatusEntry> Entries() const;
    // StatusStateFor on the published entries.
    int StateOf(std::string_view address) const;

private:
    void Run();

    std::string url_;
    DownloadLimits limits_;
    Fetch fetch_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    bool started_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    DownloadResult result_ = DownloadResult::Failed;
    std::vector<ServerStatusEntry> entries_;
};

// ---- ping chain ----

struct PingRequest {
    int group = 0;   // 0..kMaxGroups - 1
    int server = 0;  // 0..kMaxServers - 1 (the server list asks for 0)
    int tries = 1;   // 0 = skip the entry
    std::string host;
};

class PingChain {
public:
    static constexpr int kMaxGroups = 100;
    static constexpr int kMaxServers = 30;
    // Returns the reply time in ms or IcmpPing::kNotMeasured / kNoAnswer.
    using Measure = std::function<int(int tries, const std::string& host, const std::atomic<bool>& cancel)>;

    // `measure` defaults to IcmpPing::Run.
    explicit PingChain(Measure measure = {});
    ~PingChain();
    PingChain(const PingChain&) = delete;
    PingChain& operator=(const PingChain&) = delete;

    // Measures the requests one at a time, in order, on one thread. Requests
    // out of range or with tries 0 are skipped. False when a chain already ran.
    bool Start(std::vector<PingRequest> requests);
    void Stop();
    void Join();
    bool Finished() const { return finished_.load(); }

    // The last result of (group, server): IcmpPing::kNotMeasured until measured
    // (and while measuring), kNoAnswer, or the reply time in ms.
    int Result(int group, int server = 0) const;

private:
    void Run(std::vector<PingRequest> requests);

    Measure measure_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    bool started_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<int> results_;  // kMaxGroups x kMaxServers
};

// ---- what the rows show ----

constexpr int kNoPingLevel = -1;
// The speed icon of a group from its ping result: -1 none, -2 (no answer) 0,
// below 150 ms 5, 300 ms 4, 450 ms 3, 600 ms 2, otherwise 1.
int PingLevel(int result);
// The speed icon of a server row by its state (1: 0, 2: 5, 3: 3, 4: 2, 5: 1);
// any other state shows the group's level (kNoPingLevel = none).
int ServerStateIcon(int state, int groupLevel);
// The icons of a server row in drawing order (front first; -1 = none): a
// server that cannot be chosen (login flag 0 or below) shows the grey icon 0
// in front of the icon of its state.
std::array<int, 2> ServerRowIcons(int state, int loginFlag, int groupLevel);

struct ServerLabel {
    int text_line = -1;  // display text; -1 = no label
    uint32_t colour = 0;
};
constexpr int kFirstStateLabelLine = 2225;  // labels of states 1..5
// State 1..5: its label and colour; otherwise a login flag 0..5 gives label 2.
ServerLabel ServerLabelFor(int state, int loginFlag);
