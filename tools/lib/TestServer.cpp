#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : int(left);
}

bool AesEcb(const std::vector<uint8_t>& key, bool encrypt, uint8_t* data, size_t length) {
    if (key.size() != 32 || length % 16 != 0) return false;
    if (length == 0) return true;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int out = 0;
    bool ok = ctx && EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 && EVP_CipherUpdate(ctx, data, &out, data, int(length)) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

const uint8_t kDerPrefix[5] = {0x30, 0x48, 0x02, 0x41, 0x00};
const uint8_t kDerSuffix[5] = {0x02, 0x03, 0x01, 0x00, 0x01};

}  // namespace

TestServer::TestServer() = default;

TestServer::~TestServer() {
    CloseClient();
    StopListening();
}

bool TestServer::Listen(uint16_t port) {
    StopListening();
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) return false;
    int one = 1;
    setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 ||
        ::listen(listen_fd_, SOMAXCONN) < 0 || getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) < 0) {
        StopListening();
        return false;
    }
    port_ = ntohs(addr.sin_port);
    return true;
}

std::string TestServer::Address() const { return "127.0.0.1:" + std::to_string(port_); }

bool TestServer::Accept(int timeout_ms) {
    CloseClient();
    const int fd = AcceptConnection(timeout_ms);
    if (fd < 0) return false;
    Adopt(fd);
    return true;
}

int TestServer::AcceptConnection(int timeout_ms) {
    if (listen_fd_ < 0) return -1;
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return -1;
    return ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

void TestServer::Adopt(int fd) {
    CloseClient();
    client_fd_ = fd;
    keyed_ = false;
    session_key_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
    partial_.clear();
    wire_.clear();
    pending_.clear();
    client_closed_ = false;
}

void TestServer::JoinReader() {
    if (reader_.joinable()) {
        reader_stop_.store(true);
        reader_.join();
    }
    reader_stop_.store(false);
}

void TestServer::CloseClient() {
    JoinReader();
    if (client_fd_ >= 0) {
        ::close(client_fd_);
        client_fd_ = -1;
    }
}

void TestServer::ResetClient() {
    JoinReader();
    if (client_fd_ >= 0) {
        const linger hard{1, 0};  // close sends a reset in place of the end of the stream
        setsockopt(client_fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(client_fd_);
        client_fd_ = -1;
    }
}

void TestServer::HalfCloseClient() {
    if (client_fd_ >= 0) ::shutdown(client_fd_, SHUT_WR);
}

void TestServer::StopListening() {
    if (listen_fd_ >= 0) {
        ::close(listen_fd_);
        listen_fd_ = -1;
    }
}

bool TestServer::SendRaw(const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        if (client_fd_ < 0) return false;
        ssize_t n = ::send(client_fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool TestServer::SendChunks(const Bytes& bytes, const std::vector<size_t>& sizes, int pause_ms) {
    size_t at = 0;
    for (size_t s : sizes) {
        if (at >= bytes.size()) break;
        size_t n = std::min(s, bytes.size() - at);
        if (!SendRaw(Bytes(bytes.begin() + long(at), bytes.begin() + long(at + n)))) return false;
        at += n;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    if (at < bytes.size()) return SendRaw(Bytes(bytes.begin() + long(at), bytes.end()));
    return true;
}

TestServer::Bytes TestServer::ReadRaw(size_t count, int timeout_ms) {
    Bytes out;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (out.size() < count && client_fd_ >= 0) {
        pollfd p{client_fd_, POLLIN, 0};
        int r = ::poll(&p, 1, MsLeft(deadline));
        if (r <= 0) break;
        uint8_t buf[4096];
        ssize_t n = ::recv(client_fd_, buf, std::min(sizeof buf, count - out.size()), 0);
        if (n <= 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

bool TestServer::SendGreeting(uint8_t cipher_flag, int16_t key_param) {
    Bytes g = {
        0x01, 0x02, 0x03, 0x04, cipher_flag, uint8_t(uint16_t(key_param) & 0xFF), uint8_t(uint16_t(key_param) >> 8)};
    return SendRaw(g);
}

bool TestServer::ReadKeyReply(int timeout_ms) {
    Bytes r = ReadRaw(90, timeout_ms);
    if (r.size() != 90) return false;
    std::copy(r.begin(), r.end(), key_reply_.begin());
    return std::memcmp(&key_reply_[16], kDerPrefix, 5) == 0 && std::memcmp(&key_reply_[85], kDerSuffix, 5) == 0;
}

TestServer::Bytes TestServer::MakeKeyBlock(const Bytes& plain, uint8_t mode) const {
    return KeyBlockFor(&key_reply_[16], plain, mode);
}

TestServer::Bytes TestServer::KeyBlockFor(const uint8_t* public_der, const Bytes& plain, uint8_t mode) {
    if (!public_der) return {};
    const unsigned char* p = public_der;
    EVP_PKEY* key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, 74);
    if (!key) return {};
    Bytes block(65, 0);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr);
    size_t out = 64;
    bool ok = ctx && EVP_PKEY_encrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
              EVP_PKEY_encrypt(ctx, block.data(), &out, plain.data(), plain.size()) == 1 && out == 64;
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
    if (!ok) return {};
    block[64] = mode;
    return block;
}

bool TestServer::SetSessionKey(const Bytes& key) {
    if (key.size() != 32) return false;
    session_key_ = key;
    keyed_ = true;
    return true;
}

bool TestServer::Handshake(uint8_t mode, int timeout_ms) {
    if (!SendGreeting(1, 0) || !ReadKeyReply(timeout_ms)) return false;
    Bytes key(32);
    if (RAND_bytes(key.data(), 32) != 1) return false;
    Bytes block = MakeKeyBlock(key, mode);
    if (block.empty() || !SendRaw(block)) return false;
    return SetSessionKey(key);
}

TestServer::Bytes TestServer::AesEncipher(const Bytes& key, const Bytes& plain) {
    Bytes out = plain;
    out.resize((out.size() + 15) / 16 * 16, 0);
    if (!AesEcb(key, true, out.data(), out.size())) return {};
    return out;
}

TestServer::Bytes TestServer::AesDecipher(const Bytes& key, const Bytes& data) {
    Bytes out = data;
    out.resize(out.size() / 16 * 16);
    if (!AesEcb(key, false, out.data(), out.size())) return {};
    return out;
}

TestServer::Bytes TestServer::Encipher(const Bytes& plain) const { return AesEncipher(session_key_, plain); }

TestServer::Bytes TestServer::Decipher(const Bytes& data) const { return AesDecipher(session_key_, data); }

bool TestServer::SendRecords(const Bytes& records) { return SendRaw(keyed_ ? Encipher(records) : records); }

void TestServer::StartReader() {
    JoinReader();
    if (client_fd_ < 0) return;
    reader_ = std::thread(&TestServer::ReaderLoop, this);
}

void TestServer::ReaderLoop() {
    uint8_t buf[8192];
    while (!reader_stop_.load()) {
        pollfd p{client_fd_, POLLIN, 0};
        int r = ::poll(&p, 1, 10);
        if (r < 0 && errno != EINTR) break;
        if (r <= 0) continue;
        ssize_t n = ::recv(client_fd_, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        TakeBytes(buf, size_t(n));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!reader_stop_.load()) client_closed_ = true;
    }
    changed_.notify_all();
}

void TestServer::TakeBytes(const uint8_t* data, size_t n) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (keep_wire_) wire_.insert(wire_.end(), data, data + n);
        Bytes plain;
        if (keyed_) {
            pending_.insert(pending_.end(), data, data + n);
            size_t whole = pending_.size() / 16 * 16;
            plain.assign(pending_.begin(), pending_.begin() + long(whole));
            pending_.erase(pending_.begin(), pending_.begin() + long(whole));
            AesEcb(session_key_, false, plain.data(), plain.size());
        } else {
            plain.assign(data, data + n);
        }
        for (uint8_t b : plain) {
            if (b == 0) {
                if (!partial_.empty()) lines_.push_back(std::move(partial_));
                partial_.clear();
                continue;
            }
            // A line that never ends is dropped rather than kept without bound.
            if (partial_.size() >= kMaxLine) partial_.clear();
            partial_.push_back(char(b));
            size_t s = partial_.size();
            if (s >= 2 && partial_[s - 2] == '\r' && partial_[s - 1] == '\n') {
                lines_.push_back(std::move(partial_));
                partial_.clear();
            }
        }
    }
    changed_.notify_all();
}

bool TestServer::WaitLines(size_t count, int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return lines_.size() >= count; });
}

bool TestServer::WaitClientClosed(int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return client_closed_; });
}

std::vector<std::string> TestServer::TakeLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> taken;
    taken.swap(lines_);
    return taken;
}

std::vector<std::string> TestServer::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

TestServer::Bytes TestServer::Wire() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wire_;
}

TestServer::Bytes TestServer::ShortRecord(uint8_t type, const Bytes& payload) {
    Bytes r;
    size_t n = 2 + payload.size();
    if (n > 255) return r;
    r.push_back(uint8_t(n));
    r.push_back(type);
    r.insert(r.end(), payload.begin(), payload.end());
    r.push_back(0);
    return r;
}

TestServer::Bytes TestServer::LongRecord(uint8_t type, const Bytes& payload) {
    Bytes r;
    size_t l = payload.size() + 3;
    if (l > 0xFFFF) return r;
    r = {0xFF, 0xFF, uint8_t(l & 0xFF), uint8_t(l >> 8), type};
    r.insert(r.end(), payload.begin(), payload.end());
    r.push_back(0);
    return r;
}

TestServer::Bytes TestServer::FromHex(const std::string& hex) {
    Bytes out;
    int hi = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            continue;
        if (hi < 0) {
            hi = v;
        } else {
            out.push_back(uint8_t(hi * 16 + v));
            hi = -1;
        }
    }
    return out;
}

bool TestServer::RunScript(std::istream& script, std::ostream& log) {
    std::string line;
    int number = 0;
    size_t shown = 0;
    auto show_lines = [&] {
        auto lines = Lines();
        for (; shown < lines.size(); ++shown) {
            std::string l = lines[shown];
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            log << "line: " << l << "\n";
        }
    };
    while (std::getline(script, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string step;
        if (!(in >> step)) continue;
        std::string rest;
        std::getline(in, rest);
        std::istringstream args(rest);
        bool ok = true;
        if (step == "listen") {
            int port = 0;
            args >> port;
            ok = Listen(uint16_t(port));
            if (ok) log << "listening on " << Address() << std::endl;
        } else if (step == "accept") {
            int ms = 60000;
            args >> ms;
            if (listen_fd_ < 0) {
                ok = Listen();
                if (ok) log << "listening on " << Address() << std::endl;
            }
            ok = ok && Accept(ms);
        } else if (step == "greeting") {
            int flag = 1, param = 0;
            args >> flag >> param;
            ok = SendGreeting(uint8_t(flag), int16_t(param));
        } else if (step == "keyreply") {
            int ms = 5000;
            args >> ms;
            ok = ReadKeyReply(ms);
        } else if (step == "keyblock") {
            int mode = 1;
            std::string hex;
            args >> mode >> hex;
            Bytes key = hex.empty() ? Bytes(32) : FromHex(hex);
            if (hex.empty()) RAND_bytes(key.data(), 32);
            Bytes block = MakeKeyBlock(key, uint8_t(mode));
            ok = !block.empty() && SendRaw(block) && SetSessionKey(key);
        } else if (step == "handshake") {
            int mode = 1;
            args >> mode;
            ok = Handshake(uint8_t(mode));
        } else if (step == "record" || step == "long") {
            int type = 0;
            std::string hex;
            args >> type;
            std::getline(args, hex);
            Bytes payload = FromHex(hex);
            Bytes rec = step == "record" ? ShortRecord(uint8_t(type), payload) : LongRecord(uint8_t(type), payload);
            ok = !rec.empty() && SendRecords(rec);
        } else if (step == "raw") {
            ok = SendRecords(FromHex(rest));
        } else if (step == "plainraw") {
            ok = SendRaw(FromHex(rest));
        } else if (step == "reader") {
            StartReader();
        } else if (step == "expect") {
            std::string text;
            int ms = 10000;
            args >> text >> ms;
            auto deadline = Clock::now() + std::chrono::milliseconds(ms);
            ok = false;
            for (size_t seen = 0;;) {
                auto lines = Lines();
                for (; seen < lines.size() && !ok; ++seen) ok = lines[seen].rfind(text, 0) == 0;
                if (ok || !WaitLines(lines.size() + 1, MsLeft(deadline))) break;
            }
        } else if (step == "wait") {
            int ms = 0;
            args >> ms;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        } else if (step == "close") {
            CloseClient();
        } else {
            log << "line " << number << ": unknown step '" << step << "'\n";
            return false;
        }
        show_lines();
        if (!ok) {
            log << "line " << number << ": step '" << step << "' failed\n";
            return false;
        }
        log << "ok: " << step << "\n";
    }
    show_lines();
    return true;
}
