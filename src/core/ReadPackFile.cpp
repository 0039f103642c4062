#include "core/ReadPackFile.h"

#include "engine/WFile.h"

bool ReadPackFile(const char* path, std::string& out, size_t& length) {
    out.clear();
    length = 0;
    if (!path) return false;
    WFile file;
    if (file.Open(path) != 0) return false;
    length = file.GetSize();
    if (length < 1000) {
        file.Close();
        return false;
    }
    out.resize(length);
    size_t got = file.Read(out.data(), length);
    file.Close();
    out.resize(got);
    length = got;
    return true;
}
