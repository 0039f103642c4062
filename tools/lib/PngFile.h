// PNG pictures to and from 8-bit RGBA (libpng). Pictures wider or higher than
// 32767 pixels are refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "PictureTypes.h"

bool PngDecode(const uint8_t* bytes, size_t size, RgbaImage& out, std::string* err = nullptr);
bool PngEncode(const RgbaImage& image, Bytes& out, std::string* err = nullptr);
bool PngReadFile(const std::string& path, RgbaImage& out, std::string* err = nullptr);
bool PngWriteFile(const std::string& path, const RgbaImage& image, std::string* err = nullptr);
