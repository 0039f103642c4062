// GlobalsFixture: every test that touches the client's named globals derives from
// it. SetUp gives the test its own empty program folder and resets the settings;
// TearDown frees whatever the test left in the globals and restores the folder,
// so no test leaks state into another.
#pragma once
#include <gtest/gtest.h>

#include <string>

class GlobalsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's program folder.
    const std::string& dir() const { return dir_; }
    // Writes a file below the program folder (folders are made as needed).
    void WriteFile(const std::string& relative, const std::string& bytes);
    // Reads a file below the program folder; empty when missing.
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string dir_;
    std::string saved_dir_;
    std::string saved_cwd_;
};

// The same steps for code that does not use the fixture class.
void ResetClientGlobals();
void FreeClientGlobals();
