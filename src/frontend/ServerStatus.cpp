#include "frontend/ServerStatus.h"

#include <cstdio>

#include "platform/IcmpPing.h"

namespace {

// A cursor over the status text with the scanning rules of "%d.%d.%d.%d %d".
class Scanner {
public:
    explicit Scanner(std::string_view text) : s_(text) {}

    // Blanks, tabs and line ends, then an optional sign and at least one digit.
    bool Int(int* out) {
        SkipSpace();
        bool negative = false;
        if (i_ < s_.size() && (s_[i_] == '-' || s_[i_] == '+')) negative = s_[i_++] == '-';
        const size_t first = i_;
        int64_t v = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            v = v * 10 + (s_[i_++] - '0');
            if (v > 1000000) return false;  // far outside every valid field
        }
        if (i_ == first) return false;
        *out = int(negative ? -v : v);
        return true;
    }
    bool Char(char c) {
        if (i_ >= s_.size() || s_[i_] != c) return false;
        ++i_;
        return true;
    }

private:
    void SkipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r' ||
                                  s_[i_] == '\v' || s_[i_] == '\f'))
            ++i_;
    }
    std::string_view s_;
    size_t i_ = 0;
};

bool ReadLine(Scanner& scan, ServerStatusEntry* entry) {
    int a[4], state;
    for (int k = 0; k < 4; ++k) {
        if (!scan.Int(&a[k])) return false;
        if (k < 3 && !scan.Char('.')) return false;
        if (a[k] < 0 || a[k] > 255) return false;
    }
    if (!scan.Int(&state) || state < 1 || state > 5) return false;
    std::snprintf(entry->address, sizeof entry->address, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
    entry->state = state;
    return true;
}

int Slot(int group, int server) { return group * PingChain::kMaxServers + server; }

}  // namespace

std::vector<ServerStatusEntry> ParseServerStatus(std::string_view text) {
    std::vector<ServerStatusEntry> entries;
    Scanner scan(text);
    ServerStatusEntry e;
    while (int(entries.size()) < kMaxStatusEntries && ReadLine(scan, &e)) entries.push_back(e);
    return entries;
}

int StatusStateFor(const std::vector<ServerStatusEntry>& entries, std::string_view address) {
    for (const ServerStatusEntry& e : entries)
        if (address == e.address) return e.state;
    return 0;
}

// ---- StatusDownload ----

StatusDownload::StatusDownload(std::string url, DownloadLimits limits, Fetch fetch)
    : url_(std::move(url)), limits_(std::move(limits)), fetch_(std::move(fetch)) {
    if (!fetch_)
        fetch_ = [this](const std::string& u, const std::atomic<bool>& cancel, std::string* out) {
            return DownloadToMemory(u, limits_, cancel, out);
        };
}

StatusDownload::~StatusDownload() {
    Stop();
    Join();
}

bool StatusDownload::Start() {
    if (started_) return false;
    started_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void StatusDownload::Stop() { cancel_.store(true); }

void StatusDownload::Join() {
    if (thread_.joinable()) thread_.join();
}

void StatusDownload::Run() {
    std::string text;
    const DownloadResult r = fetch_(url_, cancel_, &text);
    std::vector<ServerStatusEntry> entries;
    if (r == DownloadResult::Ok) entries = ParseServerStatus(text);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = r;
        entries_ = std::move(entries);
    }
    finished_.store(true);
}

DownloadResult StatusDownload::Result() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return result_;
}

std::vector<ServerStatusEntry> StatusDownload::Entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

int StatusDownload::StateOf(std::string_view address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return StatusStateFor(entries_, address);
}

// ---- PingChain ----

PingChain::PingChain(Measure measure)
    : measure_(std::move(measure)), results_(size_t(kMaxGroups * kMaxServers), IcmpPing::kNotMeasured) {
    if (!measure_)
        measure_ = [](int tries, const std::string& host, const std::atomic<bool>& cancel) {
            return IcmpPing::Run(tries, host.c_str(), cancel);
        };
}

PingChain::~PingChain() {
    Stop();
    Join();
}

bool PingChain::Start(std::vector<PingRequest> requests) {
    if (started_) return false;
    started_ = true;
    thread_ = std::thread([this, r = std::move(requests)]() mutable { Run(std::move(r)); });
    return true;
}

void PingChain::Stop() { cancel_.store(true); }

void PingChain::Join() {
    if (thread_.joinable()) thread_.join();
}

void PingChain::Run(std::vector<PingRequest> requests) {
    for (const PingRequest& r : requests) {
        if (cancel_.load()) break;
        if (r.tries <= 0 || r.group < 0 || r.group >= kMaxGroups || r.server < 0 || r.server >= kMaxServers) continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            results_[size_t(Slot(r.group, r.server))] = IcmpPing::kNotMeasured;
        }
        const int result = measure_(r.tries, r.host, cancel_);
        // A cancelled measurement leaves the entry "not measured".
        if (cancel_.load()) break;
        std::lock_guard<std::mutex> lock(mutex_);
        results_[size_t(Slot(r.group, r.server))] = result;
    }
    finished_.store(true);
}

int PingChain::Result(int group, int server) const {
    if (group < 0 || group >= kMaxGroups || server < 0 || server >= kMaxServers) return IcmpPing::kNotMeasured;
    std::lock_guard<std::mutex> lock(mutex_);
    return results_[size_t(Slot(group, server))];
}

// ---- rows ----

int PingLevel(int result) {
    if (result == IcmpPing::kNotMeasured) return kNoPingLevel;
    if (result == IcmpPing::kNoAnswer) return 0;
    if (result < 0) return kNoPingLevel;
    if (result < 150) return 5;
    if (result < 300) return 4;
    if (result < 450) return 3;
    if (result < 600) return 2;
    return 1;
}

int ServerStateIcon(int state, int groupLevel) {
    static constexpr int kIcons[6] = {-1, 0, 5, 3, 2, 1};
    if (state >= 1 && state <= 5) return kIcons[state];
    return groupLevel;
}

std::array<int, 2> ServerRowIcons(int state, int loginFlag, int groupLevel) {
    return {loginFlag <= 0 ? 0 : -1, ServerStateIcon(state, groupLevel)};
}

ServerLabel ServerLabelFor(int state, int loginFlag) {
    static constexpr uint32_t kColours[6] = {0, 0x111111, 0x36F229, 0xFB6300, 0xC3190A, 0x9E1421};
    if (state >= 1 && state <= 5) return {kFirstStateLabelLine + state - 1, kColours[state]};
    if (loginFlag >= 0 && loginFlag <= 5) return {kFirstStateLabelLine + 1, kColours[2]};
    return {};
}
