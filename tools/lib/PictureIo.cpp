#include "PictureIo.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

bool ReadFileBytes(const std::string& path, Bytes& out, std::string* err, size_t maxBytes) {
    out.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (err) *err = path + ": no such file";
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        if (err) *err = path + ": " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        if (err) *err = path + ": file too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (err) *err = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    out.resize(size_t(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size))) {
        out.clear();
        if (err) *err = path + ": read failed";
        return false;
    }
    return true;
}

bool WriteFileBytes(const std::string& path, const Bytes& data, std::string* err) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        if (!o) {
            if (err) *err = path + ": cannot write: " + std::strerror(errno);
            return false;
        }
        if (!data.empty()) o.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        o.flush();
        if (!o) {
            o.close();
            std::remove(tmp.c_str());
            if (err) *err = path + ": write failed";
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        std::remove(tmp.c_str());
        if (err) *err = path + ": cannot write: " + std::strerror(e);
        return false;
    }
    return true;
}
