// Whole-file reads and writes for the picture and pack builders.
#pragma once
#include <string>

#include "PictureTypes.h"

// Reads a regular file. Fails (with a message) for a missing, unreadable or
// non-regular file, or one larger than `maxBytes`.
bool ReadFileBytes(const std::string& path, Bytes& out, std::string* err = nullptr, size_t maxBytes = size_t(1) << 30);
// Writes through a temporary file in the same folder and a rename, so that a
// failed write leaves no half-written file behind.
bool WriteFileBytes(const std::string& path, const Bytes& data, std::string* err = nullptr);
