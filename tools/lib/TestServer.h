// A scripted game server for tests and the demo, on loopback.
//
// It listens on 127.0.0.1 on a free port, accepts one client at a time and speaks
// the server's side of the link: the 7-byte greeting, the check of the client's
// 90-byte key reply (16 bytes, then the DER RSAPublicKey of a 512-bit key), the
// 65-byte key block (a chosen 32-byte session key enciphered with the client's
// public key, PKCS#1 v1.5, and the cipher mode byte), then records enciphered with
// AES-256 ECB in 16-byte blocks (or plain). A reader thread takes every byte the
// client sends after the exchange, deciphers it and splits it into lines.
//
// Tests drive it step by step from their own thread; RunScript drives it from a
// small text script (see tools/vdtestserver).
#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

class TestServer {
public:
    using Bytes = std::vector<uint8_t>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Listens on 127.0.0.1; port 0 picks a free one. False on failure.
    bool Listen(uint16_t port = 0);
    uint16_t Port() const { return port_; }
    // "127.0.0.1:port", the text the client connects with.
    std::string Address() const;
    // Waits for a client, at most timeout_ms. Any earlier client is dropped first.
    bool Accept(int timeout_ms);
    // Waits for a client, at most timeout_ms, and hands its socket over (-1 when
    // none came); the server's own client is left as it is.
    int AcceptConnection(int timeout_ms);
    // Takes a connected socket (from another server's AcceptConnection) as this
    // server's client, dropping any earlier one.
    void Adopt(int fd);
    // Closes the client's connection (the client sees the server close it).
    void CloseClient();
    // Resets the client's connection (the client's next receive fails).
    void ResetClient();
    // Ends the server's sending side only (the client reads the end of the
    // stream; the server still reads what it sends).
    void HalfCloseClient();
    // Stops listening: later connects are refused.
    void StopListening();

    // Raw bytes, as they are.
    bool SendRaw(const Bytes& bytes);
    // The bytes in chunks of the given sizes (the rest last), pausing between them
    // so that the client receives them apart.
    bool SendChunks(const Bytes& bytes, const std::vector<size_t>& sizes, int pause_ms = 40);
    // Reads exactly `count` bytes before the reader thread starts; fewer on time-out.
    Bytes ReadRaw(size_t count, int timeout_ms);

    // The greeting: 4 bytes, the cipher flag, the key parameter (little-endian).
    bool SendGreeting(uint8_t cipher_flag, int16_t key_param = 0);
    // Reads and checks the 90-byte key reply. False on time-out or a wrong layout.
    bool ReadKeyReply(int timeout_ms);
    const std::array<uint8_t, 90>& KeyReply() const { return key_reply_; }
    // The key block for the client's public key: RSA (PKCS#1 v1.5) of `plain`
    // (normally the 32-byte session key) and the mode byte. Empty on failure.
    Bytes MakeKeyBlock(const Bytes& plain, uint8_t mode) const;
    // The session key the server enciphers with from now on (AES-256 ECB).
    bool SetSessionKey(const Bytes& key);
    // Greeting (flag 1), reply check, key block with a fresh random key and `mode`,
    // session key set. False when a step failed.
    bool Handshake(uint8_t mode = 1, int timeout_ms = 5000);
    const Bytes& SessionKey() const { return session_key_; }
    bool Keyed() const { return keyed_; }

    // Pads to whole 16-byte blocks with zeros and enciphers with the session key.
    Bytes Encipher(const Bytes& plain) const;
    Bytes Decipher(const Bytes& data) const;
    // Sends records: enciphered (padded to 16 with zeros) once keyed, else as they are.
    bool SendRecords(const Bytes& records);

    // Starts the reader thread: from now on every byte from the client is kept
    // (deciphered once keyed) and split into lines at NUL bytes and after CR LF.
    void StartReader();
    // Waits until `count` lines were received, at most timeout_ms.
    bool WaitLines(size_t count, int timeout_ms);
    // Waits until the client closed its side (the reader saw the end).
    bool WaitClientClosed(int timeout_ms);
    std::vector<std::string> Lines() const;
    // The lines received since the last call, removed from the server's list.
    std::vector<std::string> TakeLines();
    // Whether Wire() keeps the bytes (on by default; a long-running server
    // turns it off so that its memory stays flat).
    void KeepWire(bool keep) { keep_wire_ = keep; }
    // Every byte received by the reader, as it came off the wire.
    Bytes Wire() const;

    // Runs a script (one step per line, '#' starts a comment):
    //   listen [port] | accept [ms] | greeting FLAG [PARAM] | keyreply [ms]
    //   keyblock MODE [KEYHEX] | handshake [MODE] | record TYPE [HEX] | long TYPE [HEX]
    //   raw HEX | plainraw HEX | reader | expect TEXT [ms] | wait MS | close
    // Progress and received lines go to `log`. False at the first step that fails.
    bool RunScript(std::istream& script, std::ostream& log);

    // Server records: short form (N, type, payload, 0) and long form
    // (FF FF, L, type, payload, 0).
    static Bytes ShortRecord(uint8_t type, const Bytes& payload);
    static Bytes LongRecord(uint8_t type, const Bytes& payload);
    static Bytes FromHex(const std::string& hex);
    // The key block for a given 74-byte DER public key (see MakeKeyBlock).
    static Bytes KeyBlockFor(const uint8_t* public_der, const Bytes& plain, uint8_t mode);
    // AES-256 ECB with a 32-byte key over whole blocks (the plain text padded with
    // zeros to 16); empty on failure.
    static Bytes AesEncipher(const Bytes& key, const Bytes& plain);
    static Bytes AesDecipher(const Bytes& key, const Bytes& data);

private:
    void ReaderLoop();
    void TakeBytes(const uint8_t* data, size_t n);
    void JoinReader();

    int listen_fd_ = -1;
    int client_fd_ = -1;
    uint16_t port_ = 0;
    std::array<uint8_t, 90> key_reply_{};
    Bytes session_key_;
    bool keyed_ = false;

    std::thread reader_;
    std::atomic<bool> reader_stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::string partial_;
    Bytes wire_;
    Bytes pending_;  // enciphered bytes waiting for a whole block
    bool client_closed_ = false;
    bool keep_wire_ = true;
    static constexpr size_t kMaxLine = 1 << 16;
};
