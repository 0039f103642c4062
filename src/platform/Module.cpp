#include "platform/Module.h"

#include "platform/FileSystem.h"

#include <dlfcn.h>
#include <link.h>

Module::~Module() { Unload(); }

bool Module::Load(const std::string& full_path) {
    Unload();
    if (full_path.empty() || full_path[0] != '/') return false;
    // dlopen waits on a FIFO for ever: only a regular file of a module's size is loaded.
    if (CheckRegularFile(full_path.c_str(), kMaxModuleFileBytes) != FileReadStatus::Ok) return false;
    handle_ = dlopen(full_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void* Module::Symbol(const char* name) const {
    if (!handle_ || !name) return nullptr;
    void* p = dlsym(handle_, name);
    if (!p) return nullptr;
    // dlsym also searches the module's dependencies (the C library among them);
    // only the module's own exports count.
    link_map* own = nullptr;
    link_map* found = nullptr;
    Dl_info info;
    if (dlinfo(handle_, RTLD_DI_LINKMAP, &own) != 0 ||
        dladdr1(p, &info, reinterpret_cast<void**>(&found), RTLD_DL_LINKMAP) == 0 || found != own)
        return nullptr;
    return p;
}

void Module::Unload() {
    if (handle_) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}
