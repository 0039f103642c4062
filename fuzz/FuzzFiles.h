// Small file helpers shared by the fuzz targets that hand their input to a reader
// of files on disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Writes the bytes as the whole file; true when every byte was written.
inline bool WriteWhole(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
