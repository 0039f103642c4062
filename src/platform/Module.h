// A loadable module (shared object), opened by full path only: a bare name would
// go through the system's library search, which the client never relies on.
#pragma once
#include <string>

class Module {
public:
    Module() = default;
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Loads the module at an absolute path. False when the path is not absolute,
    // the file is missing or it does not load.
    bool Load(const std::string& full_path);
    // The address of the module's own export, or nullptr (a name found only in a
    // library the module depends on does not count).
    void* Symbol(const char* name) const;
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};
