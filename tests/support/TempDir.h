// A temporary folder for one test: made empty under /tmp, removed with
// everything in it when the object goes.
#pragma once
#include <string>

class TempDir {
public:
    // `prefix` names the folder (/tmp/<prefix>.XXXXXX).
    explicit TempDir(const std::string& prefix = "vdtest");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's full path; empty when it could not be made.
    const std::string& path() const { return path_; }
    // The full path of a file below the folder.
    std::string File(const std::string& relative) const;
    // Writes a file below the folder (folders are made as needed).
    void Write(const std::string& relative, const std::string& bytes) const;
    // Reads a file below the folder; empty when missing.
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string path_;
};
