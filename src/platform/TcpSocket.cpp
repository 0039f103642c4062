#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>

TcpSocket::~TcpSocket() { Close(); }

bool TcpSocket::Create() {
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        last_error_ = errno;
        return false;
    }
    return true;
}

bool TcpSocket::Connect(const char* ipv4, uint16_t port, int timeout_ms, const std::function<bool()>& abort) {
    if (fd_ < 0 || !ipv4) {
        last_error_ = EBADF;
        return false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_aton(ipv4, &addr.sin_addr) == 0) {
        last_error_ = EINVAL;
        return false;
    }
    int flags = fcntl(fd_, F_GETFL, 0);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0) {
        last_error_ = errno;
        return false;
    }
    bool ok = false;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        ok = true;
    } else if (errno != EINPROGRESS) {
        last_error_ = errno;
    } else {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        last_error_ = ETIMEDOUT;
        for (;;) {
            if (abort && abort()) {
                last_error_ = ECANCELED;
                break;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count();
            if (left <= 0) break;
            pollfd p{fd_, POLLOUT, 0};
            int r = ::poll(&p, 1, int(left < 10 ? left : 10));
            if (r < 0 && errno != EINTR) {
                last_error_ = errno;
                break;
            }
            if (r > 0) {
                int err = 0;
                socklen_t len = sizeof err;
                if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) < 0) err = errno;
                if (err == 0)
                    ok = true;
                else
                    last_error_ = err;
                break;
            }
        }
    }
    fcntl(fd_, F_SETFL, flags);
    return ok;
}

bool TcpSocket::SetReceiveTimeout(int ms) {
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    if (fd_ < 0 || setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) < 0) {
        last_error_ = fd_ < 0 ? EBADF : errno;
        return false;
    }
    return true;
}

namespace {
int ReceiveResult(ssize_t n, int& last_error) {
    if (n >= 0) return int(n);
    int e = errno;
    if (e == EAGAIN || e == EWOULDBLOCK || e == EINTR) return TcpSocket::kTimedOut;
    last_error = e;
    return TcpSocket::kFailed;
}
}  // namespace

int TcpSocket::Receive(void* buffer, size_t length) {
    if (fd_ < 0) {
        last_error_ = EBADF;
        return kFailed;
    }
    return ReceiveResult(::recv(fd_, buffer, length, 0), last_error_);
}

int TcpSocket::Peek() {
    if (fd_ < 0) {
        last_error_ = EBADF;
        return kFailed;
    }
    // Asks only whether a byte came: the caller's loop does the waiting, so a
    // peek with nothing there answers at once, as the time-out would, without
    // putting the thread to sleep and waking it a second time a round.
    unsigned char b;
    return ReceiveResult(::recv(fd_, &b, 1, MSG_PEEK | MSG_DONTWAIT), last_error_);
}

bool TcpSocket::SendAll(const void* data, size_t length) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (length > 0) {
        if (fd_ < 0) {
            last_error_ = EBADF;
            return false;
        }
        ssize_t n = ::send(fd_, p, length, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            last_error_ = errno;
            return false;
        }
        p += n;
        length -= size_t(n);
    }
    return true;
}

void TcpSocket::Shutdown() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void TcpSocket::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
