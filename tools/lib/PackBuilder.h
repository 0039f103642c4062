// PackBuilder: turns a folder, with all its subfolders, into a data pack (a zip
// archive). Member paths are relative to the folder with '/' between folders,
// added in sorted order so that the same folder always gives the same pack.
#pragma once
#include <string>
#include <vector>

#include "PictureTypes.h"

class ZipWriter;

class PackBuilder {
public:
    // Adds every regular file under `folder` to `zip`. A file whose path is
    // `skipPath` (the pack being written, when it lies inside the folder) is left
    // out. Fails for a missing folder, a folder without files or an unreadable file.
    static bool AddFolder(const std::string& folder, ZipWriter& zip, std::string* err = nullptr,
                          const std::string& skipPath = {});
    // The pack as bytes.
    static bool Build(const std::string& folder, Bytes& out, std::string* err = nullptr);
    // Writes the pack to `outPath`.
    static bool BuildFile(const std::string& folder, const std::string& outPath, std::string* err = nullptr);
};
