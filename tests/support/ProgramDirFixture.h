// ProgramDirFixture: a test of a low layer that needs a program folder gets its
// own empty one; the folder, the working folder and the data packs are put back
// afterwards. GlobalsFixture builds the client's objects on top of it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TempDir.h"

class ProgramDirFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's program folder.
    const std::string& dir() const { return folder_->path(); }
    // Writes a file below the program folder (folders are made as needed).
    // Held settings files are forgotten, so that they are read again as written.
    void WriteFile(const std::string& relative, const std::string& bytes);
    // Reads a file below the program folder; empty when missing.
    std::string ReadFile(const std::string& relative) const { return folder_->Read(relative); }
    bool Exists(const std::string& relative) const { return folder_->Exists(relative); }

private:
    std::unique_ptr<TempDir> folder_;
    std::string saved_dir_;
    std::string saved_cwd_;
};
