// The server list file (server.lst in the program folder): groups of servers,
// each group with a name and a host pinged for the whole group, each server with
// a name, an address, a port and two numbers.
//
//   text before the first '['     ignored (a comment, a byte-order mark)
//   [group name]                  opens a group
//   ping host                     the line after the group line
//   name address port extra flag  one line per server ('_' in the name = blank)
//   [END]                         ends the list
//
// The file is data from outside: every line is cut to 97 bytes, every text to 19
// bytes (never inside a character), at most 100 groups of 30 servers are kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct ServerGroup {
    static constexpr int kTextSize = 20;  // 19 bytes and the terminator
    static constexpr int kMaxServers = 30;

    char name[kTextSize] = {};
    char ping_host[kTextSize] = {};
    char server_name[kMaxServers][kTextSize] = {};
    int32_t server_count = 0;              // 0..30
    int32_t login_flag[kMaxServers] = {};  // a server can be chosen only when above 0
    int32_t extra[kMaxServers] = {};       // kept, used nowhere
    char address[kMaxServers][kTextSize] = {};
    int32_t port[kMaxServers] = {};
    // A server's state (1..5 from the status file) is not kept here: the screen
    // asks the status download for it (MenuServer::ServerState), so that the
    // download thread never writes this table while the screen reads it.
};

// The groups read from one server list file.
struct ServerListFile {
    static constexpr int kMaxGroups = 100;
    // The reader's line buffer: lines are cut to 97 bytes.
    static constexpr size_t kLineSize = 98;

    std::unique_ptr<ServerGroup[]> groups;  // kMaxGroups records; null when the file did not open
    int group_count = -1;                   // -1 without a table

    // Reads the file at `path`. False (no table, group_count -1) when it cannot
    // be opened.
    bool Read(const char* path);
};

// Splits one server line into the server's fields of `group` at index `s`
// (name before the first blank, address between the first and the second blank,
// then port, extra and flag as numbers; what is missing stays empty or 0).
void ParseServerLine(const char* line, ServerGroup& group, int s);
