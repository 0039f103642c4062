// A test program's guard that its tests write only in their temporary folders:
// the working folder and the program's own folder (where the client writes
// when no test gave it a folder) hold after the run the client's files they
// held before, unchanged. A run from the build folder leaves no traffic
// record behind. A test program registers it once
// (RegisterWorkingFolderGuard in a file of its own).
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/ProgramDir.h"

namespace working_folder {

// The files the client's play writes into the folder it is given. The test
// programs run side by side in the build folder, which is also their program
// folder, and the lower layers' tests write their log there: a log or a lock
// made by another program would be laid at this one's door, so only the
// traffic record, which only play writes, is watched.
inline constexpr const char* kClientFiles[] = {"record.txt", "record.old.txt"};

class WorkingFolderGuard : public ::testing::Environment {
public:
    void SetUp() override { before_ = Listing(); }
    void TearDown() override {
        const auto after = Listing();
        for (const auto& [path, stamp] : after) {
            const auto it = before_.find(path);
            EXPECT_TRUE(it != before_.end() && it->second == stamp)
                << path << " was " << (it == before_.end() ? "made" : "changed")
                << " by a test: tests write only in their temporary folders";
        }
    }

private:
    // Each client file of the two folders with its size and change time.
    static std::map<std::string, std::string> Listing() {
        std::map<std::string, std::string> files;
        char cwd[4096];
        for (const std::string& folder : {std::string(getcwd(cwd, sizeof cwd) ? cwd : "."), ProgramDir()})
            for (const char* name : kClientFiles) {
                const std::string path = folder + "/" + name;
                struct stat st {};
                if (stat(path.c_str(), &st) == 0)
                    files[path] = std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                                  std::to_string(st.st_mtim.tv_nsec);
            }
        return files;
    }
    std::map<std::string, std::string> before_;
};

inline ::testing::Environment* RegisterWorkingFolderGuard() {
    return ::testing::AddGlobalTestEnvironment(new WorkingFolderGuard);
}

}  // namespace working_folder
