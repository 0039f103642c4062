// The demo server (tools/lib/TestServerDemo) playing the bundled script
// data/demo/server/demo.script on a loopback port, on a thread of its own, for
// the tests that run the client against it. Its log (the lines it received, with
// the password field hidden, and the records it sent) can be read while it runs.
#pragma once
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

#include "DemoTexts.h"
#include "TestServerDemo.h"

namespace demo_test {

// A text that a writer thread appends to and a reader thread copies. Nothing is
// kept in a put area, so every write goes through the lock.
class LockedText : public std::streambuf {
public:
    std::string Text() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            std::lock_guard<std::mutex> lock(mutex_);
            text_.push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard<std::mutex> lock(mutex_);
        text_.append(s, size_t(n));
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

// A file of the source tree (a path below it); empty when missing.
inline std::string SourceFile(const std::string& relative) {
    std::ifstream in(std::string(VD_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bundled script's text.
inline std::string DemoScriptText() { return SourceFile("data/demo/server/demo.script"); }

using demo_text::WithoutTimedBlocks;

class DemoServerRun {
public:
    DemoServerRun() = default;
    ~DemoServerRun() { Stop(); }
    DemoServerRun(const DemoServerRun&) = delete;
    DemoServerRun& operator=(const DemoServerRun&) = delete;

    // Parses the script and starts serving it on a free loopback port. False
    // with a message when the script is broken or no port could be had.
    bool Start(const std::string& script, std::string* error) {
        if (!script_.Parse(script, error)) return false;
        server_ = std::make_unique<DemoServer>(script_, log_stream_);
        if (!server_->Listen()) {
            *error = "the demo server could not listen on loopback";
            return false;
        }
        thread_ = std::thread([this] { server_->Serve(stop_); });
        return true;
    }
    // Ends serving and waits for the server's thread (the client's link should
    // be closed first, or the server waits for its line until it stops).
    void Stop() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
    }

    // "127.0.0.1:PORT".
    std::string Address() const { return server_ ? server_->Address() : std::string(); }
    uint16_t Port() const { return server_ ? server_->Port() : 0; }
    std::string Log() const { return log_.Text(); }
    // The game rules of the running server (to set the fights' clock).
    DemoGame& Game() { return server_->Game(); }
    // Waits (on the real clock) until the log from byte `from` on holds `text`
    // and after it at least `records` sent records; false on timeout.
    bool WaitForLog(const std::string& text, int timeout_ms, int records = 0, size_t from = 0) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!Holds(Log(), text, records, from)) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static bool Holds(const std::string& log, const std::string& text, int records, size_t from = 0) {
        size_t at = log.find(text, from);
        if (at == std::string::npos) return false;
        for (int n = 0; n < records; ++n) {
            at = log.find("-> record ", at + 1);
            if (at == std::string::npos) return false;
        }
        return true;
    }

private:
    DemoScript script_;
    LockedText log_;
    std::ostream log_stream_{&log_};
    std::unique_ptr<DemoServer> server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace demo_test
