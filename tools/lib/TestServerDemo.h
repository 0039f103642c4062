// The demo mode of the scripted server: a small rule script that answers the
// client's lines with records, so that a person can log in and walk around.
//
// Script (one statement per line, '#' outside quotes starts a comment):
//
//   set NAME VALUE            a server variable, kept across connections
//   on connect                a block run right after the key exchange
//   on line "PATTERN"         a block run for the first client line that matches
//   every MS [STATE]          a block run every MS milliseconds while the
//                             connection is in STATE (any state when omitted);
//                             "next" splits it into phases played in turn
//   on call NAME              a block that other blocks run with "call NAME"
//
// Inside a block:
//   send TYPE FIELD...        one short record (length, type, fields, NUL)
//   long TYPE FIELD...        one long record (FF FF, length, type, fields, NUL)
//   wait MS | state NAME | set NAME VALUE | call NAME | close | next
//
// Fields: u8:V s8:V u16:V s16:V u32:V s32:V (numbers, decimal or 0x..),
//   text:V (bytes), textN:V (exactly N bytes, cut or padded with zeros),
//   textz:V (bytes and a NUL), hex:AABB, zero:N, rand:N, time (u32 seconds).
// A value is a number, a word or a "quoted text" (\" \\ \n \r \t escapes);
// $1..$16 are the words that the pattern's '*' matched, $NAME a variable,
// also inside quoted texts ($$ is a dollar sign).
// Patterns: '*' matches a run of non-blank characters (the shortest that lets
// the rest match); everything else matches itself. The line's CR LF is not
// part of the match.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "TestServer.h"

class DemoScript {
public:
    using Bytes = std::vector<uint8_t>;
    using Words = std::vector<std::string>;

    // Limits that keep a hostile or broken script from taking the machine.
    static constexpr size_t kMaxText = 1 << 20;
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr size_t kMaxBlocks = 1000;
    static constexpr size_t kMaxSteps = 100000;
    static constexpr size_t kMaxFields = 512;
    static constexpr size_t kMaxFieldBytes = 4096;
    static constexpr size_t kMaxCaptures = 16;
    static constexpr size_t kMaxVariables = 256;
    static constexpr size_t kMaxValueLength = 256;
    static constexpr int kMaxWaitMs = 600000;
    static constexpr int kMinPeriodMs = 50;
    static constexpr int kMaxCallDepth = 8;

    struct Step {
        enum Kind { Send, Long, Wait, State, Set, Call, Close };
        Kind kind = Send;
        int type = 0;  // record type (Send, Long)
        int ms = 0;    // Wait
        Words args;    // fields (Send, Long); name and value (Set); name (State)
        int line = 0;  // script line, for messages
    };
    struct Block {
        enum Trigger { Connect, Line, Every, Called };
        Trigger trigger = Connect;
        std::string pattern;                    // Line; the name for Called
        int period_ms = 0;                      // Every
        std::string state;                      // Every: empty = any
        std::vector<std::vector<Step>> phases;  // one phase except for Every
        int line = 0;
    };
    using Variables = std::map<std::string, std::string>;

    // Reads a script. False with a message naming the line on the first error.
    bool Parse(const std::string& text, std::string* error);
    const std::vector<Block>& Blocks() const { return blocks_; }
    const Variables& InitialVariables() const { return initial_; }

    // Matches a line (without its CR LF) against a pattern; the words matched
    // by the stars go to `captures`.
    static bool Match(const std::string& pattern, const std::string& line, Words* captures);
    // Builds the record of a Send or Long step. False with a message when a
    // field is malformed, a value does not fit or the record is too long.
    static bool BuildRecord(const Step& step, const Words& captures, const Variables& vars, Bytes* out,
                            std::string* error);
    // A value with $ references replaced (quotes already removed by the parser).
    static std::string Expand(const std::string& value, const Words& captures, const Variables& vars);

private:
    std::vector<Block> blocks_;
    Variables initial_;
};

// Serves the script to one client after another on loopback.
class DemoServer {
public:
    DemoServer(const DemoScript& script, std::ostream& log);

    bool Listen(uint16_t port = 0) { return server_.Listen(port); }
    uint16_t Port() const { return server_.Port(); }
    std::string Address() const { return server_.Address(); }

    // Waits up to accept_ms for a client, then plays the script to it until it
    // leaves, the script closes it or `stop` is set. False when no client came
    // or the key exchange failed.
    bool ServeOne(int accept_ms, const std::atomic<bool>& stop);
    // Serves clients one after another until `stop` is set.
    void Serve(const std::atomic<bool>& stop);

    const DemoScript::Variables& Variables() const { return vars_; }

private:
    // Runs one phase of a block; false when the connection should end.
    bool RunSteps(const std::vector<DemoScript::Step>& steps, const DemoScript::Words& captures, std::string& state,
                  const std::atomic<bool>& stop, int depth = 0);

    const DemoScript& script_;
    std::ostream& log_;
    TestServer server_;
    DemoScript::Variables vars_;
};
