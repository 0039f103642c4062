// A TCP client socket over IPv4 (POSIX). One object owns one descriptor.
// The object itself takes no lock: its owner decides which thread may call what
// (the connection object lets only its receive thread close, and the main thread
// shut down, under its own lock).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

class TcpSocket {
public:
    // Results of Receive and Peek below zero.
    static constexpr int kTimedOut = -1;
    static constexpr int kFailed = -2;

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Makes a new stream socket (closing any held one). False on failure.
    bool Create();
    // Connects to a dotted IPv4 address (no name lookup). Waits at most timeout_ms,
    // and gives up early once `abort` returns true (asked every few milliseconds).
    bool Connect(const char* ipv4, uint16_t port, int timeout_ms, const std::function<bool()>& abort = {});
    // Sets the receive time-out (SO_RCVTIMEO). False on failure.
    bool SetReceiveTimeout(int ms);
    // Receives up to `length` bytes: the count received, 0 when the peer closed,
    // kTimedOut when the time-out passed, kFailed on an error (see LastError).
    int Receive(void* buffer, size_t length);
    // Looks at the next byte without taking it and without waiting for one: 1,
    // 0 (peer closed), kTimedOut (none there yet) or kFailed.
    int Peek();
    // Sends every byte, repeating partial sends. False on failure (see LastError).
    bool SendAll(const void* data, size_t length);
    // Shuts both directions down; a blocked receive or send returns at once.
    // The descriptor stays open until Close.
    void Shutdown();
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    int Handle() const { return fd_; }
    // The system error of the last failed call (errno).
    int LastError() const { return last_error_; }

private:
    int fd_ = -1;
    int last_error_ = 0;
};
