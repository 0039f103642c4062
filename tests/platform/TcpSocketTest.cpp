#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// A listening socket on a free loopback port that takes one connection.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        port_ = ntohs(a.sin_port);
    }
    ~Listener() {
        if (peer_ >= 0) ::close(peer_);
        if (fd_ >= 0) ::close(fd_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    uint16_t Port() const { return port_; }
    int Accept() { return peer_ = ::accept(fd_, nullptr, nullptr); }

private:
    int fd_ = -1, peer_ = -1;
    uint16_t port_ = 0;
};

// The receive loop pauses between its peeks; a peek only asks whether a byte
// came, so with nothing there it answers at once however long the socket's
// receive time-out, and a byte that came is seen and left for the receive.
TEST(TcpSocketTest, APeekAnswersAtOnceAndLeavesTheByte) {
    Listener server;
    ASSERT_NE(server.Port(), 0);
    TcpSocket s;
    ASSERT_TRUE(s.Create());
    ASSERT_TRUE(s.Connect("127.0.0.1", server.Port(), 2000));
    const int peer = server.Accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(s.SetReceiveTimeout(10000));

    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(s.Peek(), TcpSocket::kTimedOut);
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_LT(waited, std::chrono::seconds(5)) << "the peek waited for the receive time-out";

    ASSERT_EQ(::send(peer, "x", 1, 0), 1);
    int p = TcpSocket::kTimedOut;
    for (int k = 0; k < 500 && p == TcpSocket::kTimedOut; ++k) {
        p = s.Peek();
        if (p == TcpSocket::kTimedOut) ::usleep(10000);
    }
    EXPECT_EQ(p, 1);
    char b = 0;
    EXPECT_EQ(s.Receive(&b, 1), 1);
    EXPECT_EQ(b, 'x');

    ::shutdown(peer, SHUT_WR);
    p = TcpSocket::kTimedOut;
    for (int k = 0; k < 500 && p == TcpSocket::kTimedOut; ++k) {
        p = s.Peek();
        if (p == TcpSocket::kTimedOut) ::usleep(10000);
    }
    EXPECT_EQ(p, 0);  // the peer closed
}

}  // namespace
