#include "platform/HttpDownload.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <mutex>

namespace {

constexpr int kPollMs = 20;

struct Sink {
    std::string* out;
    size_t max;
    bool too_large = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    Sink* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->out->size() + n > sink->max) {
        sink->too_large = true;
        return 0;  // ends the transfer with a write error
    }
    sink->out->append(data, n);
    return n;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

}  // namespace

bool DownloadProtocolAllowed(const std::string& url, const std::string& protocols) {
    const size_t end = url.find("://");
    if (end == std::string::npos || end == 0) return false;
    std::string scheme = url.substr(0, end);
    for (char& c : scheme) c = char(std::tolower(uint8_t(c)));
    for (size_t at = 0; at <= protocols.size();) {
        size_t comma = protocols.find(',', at);
        if (comma == std::string::npos) comma = protocols.size();
        if (protocols.compare(at, comma - at, scheme) == 0) return true;
        at = comma + 1;
    }
    return false;
}

DownloadResult DownloadToMemory(const std::string& url, const DownloadLimits& limits, const std::atomic<bool>& cancel,
                                std::string* out) {
    if (!out) return DownloadResult::Failed;
    out->clear();
    GlobalInit();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) return DownloadResult::Failed;
    Sink sink{out, limits.max_bytes};
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, limits.protocols.c_str());
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, limits.protocols.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.timeout_ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.max_bytes));
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) return DownloadResult::Failed;

    int running = 1;
    bool cancelled = false;
    while (running) {
        if (cancel.load()) {
            cancelled = true;
            break;
        }
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
        if (running) curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
    }
    CURLcode code = CURLE_OK;
    bool finished = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) {
            code = msg->data.result;
            finished = true;
        }
    curl_multi_remove_handle(multi.get(), e);

    DownloadResult result = DownloadResult::Ok;
    if (cancelled)
        result = DownloadResult::Cancelled;
    else if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED)
        result = DownloadResult::TooLarge;
    else if (code == CURLE_OPERATION_TIMEDOUT)
        result = DownloadResult::TimedOut;
    else if (!finished || code != CURLE_OK)
        result = DownloadResult::Failed;
    if (result != DownloadResult::Ok) out->clear();
    return result;
}
