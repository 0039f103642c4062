// Small downloads over libcurl into memory (the server status file): a time
// limit, a size limit, a list of allowed protocols and cancellation from another
// thread. Nothing is written to disk.
#pragma once
#include <atomic>
#include <cstddef>
#include <string>

struct DownloadLimits {
    long timeout_ms = 15000;
    long connect_timeout_ms = 5000;
    size_t max_bytes = 64 * 1024;
    // Comma-separated libcurl protocol names; redirects are held to the same list.
    std::string protocols = "https";
};

enum class DownloadResult { Ok, Failed, TooLarge, TimedOut, Cancelled };

// Whether the address's scheme (before "://", any case) is one of `protocols`
// (the comma-separated names of DownloadLimits): the download would not refuse it.
bool DownloadProtocolAllowed(const std::string& url, const std::string& protocols);

// Fetches `url` into `out` (cleared first; left empty unless Ok). Returns when
// the transfer ends, fails, passes a limit or `cancel` becomes true (looked at
// every few milliseconds). A status of 400 or more counts as a failure.
DownloadResult DownloadToMemory(const std::string& url, const DownloadLimits& limits, const std::atomic<bool>& cancel,
                                std::string* out);
