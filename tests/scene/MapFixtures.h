// Helpers of the scene tests: a map package built by the map builder and mounted
// in memory as "map/NNN.dat" for the life of the object.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapBuilder.h"
#include "ZipWriter.h"
#include "engine/WFile.h"

namespace map_test {

inline std::string PackName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "map/%03d.dat", number);
    return name;
}

inline std::string MapPath(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "map/%03d", number);
    return name;
}

class MountedMap {
public:
    MountedMap(const MapBuilder& map, int number) : name_(PackName(number)) { Mount(map.Pack(number)); }
    // A package whose member `ext` is replaced by `bytes`.
    MountedMap(const MapBuilder& map, int number, const std::string& ext, const Bytes& bytes)
        : name_(PackName(number)) {
        ZipWriter zip;
        char stem[8];
        std::snprintf(stem, sizeof stem, "%03d", number);
        for (const std::string& e : MapBuilder::MemberExts()) {
            Bytes b;
            const std::string member = std::string("map/") + stem + "/" + stem + e;
            if (e == ext)
                zip.Add(member, bytes);
            else if (map.Member(e, b))
                zip.Add(member, b);
        }
        Mount(zip.Finish());
    }
    ~MountedMap() {
        if (mounted_) WFile::CloseDataFile(name_.c_str());
    }
    MountedMap(const MountedMap&) = delete;
    MountedMap& operator=(const MountedMap&) = delete;

private:
    void Mount(const Bytes& archive) {
        mounted_ = WFile::OpenDataFileFromMemory(name_.c_str(), archive.data(), archive.size());
        EXPECT_TRUE(mounted_) << name_;
    }
    std::string name_;
    bool mounted_ = false;
};

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace map_test
