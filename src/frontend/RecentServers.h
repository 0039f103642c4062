// The servers the player logged in to last (at most ten, oldest first), kept in
// vd.ini [DEFAULT SERVER] under the keys "1".."10" (key 1 the oldest) as
// "group name address port use_count", and the group chosen last as [LOGIN]
// ServerGroup (index + 1). Blanks inside the group and server names are written
// as '_' so that every entry reads back as five fields.
#pragma once
#include <cstdint>

struct RecentServer {
    static constexpr int kTextSize = 20;  // 19 bytes and the terminator
    char group[kTextSize] = {};
    char name[kTextSize] = {};
    char address[kTextSize] = {};
    int32_t port = 0;
    int32_t use_count = 0;  // 1 when added; kept when the entry moves
};

class RecentServers {
public:
    static constexpr int kMax = 10;
    static constexpr const char* kSection = "DEFAULT SERVER";

    RecentServers() = default;
    virtual ~RecentServers() = default;

    // Reads the keys "1".."10" of the settings file; the first key that does not
    // give five fields ends the list.
    void Load(const char* iniPath);
    // A login to this server was accepted: the entry of the same group and name
    // moves to the end (keeping its use count), a new one is appended (the oldest
    // dropped when ten are kept). Returns where the entry that stood at `follow`
    // stands now (-1 when it was dropped, or for a `follow` of no entry), so that
    // a choice of an entry stays with its server.
    int Add(const char* group, const char* name, const char* address, int port, int follow = -1);
    // Writes the list, deletes the keys above it, and, when a group is chosen
    // (selectedGroup >= 0), writes [LOGIN] ServerGroup = selectedGroup + 1.
    void Save(const char* iniPath, int selectedGroup) const;

    void Clear();
    int Count() const { return count_; }
    const RecentServer& At(int i) const { return entries_[i]; }

    // One key's value; false when it does not hold five good fields.
    static bool ParseEntry(const char* value, RecentServer& out);

private:
    RecentServer entries_[kMax];
    int count_ = 0;
};
