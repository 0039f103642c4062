#include "PngFile.h"

#include <png.h>

#include <cstring>

#include "PictureIo.h"

namespace {

constexpr png_uint_32 kMaxSide = 32767;

bool Fail(std::string* err, const std::string& msg) {
    if (err) *err = msg;
    return false;
}

}  // namespace

bool PngDecode(const uint8_t* bytes, size_t size, RgbaImage& out, std::string* err) {
    out = RgbaImage{};
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return Fail(err, "not a PNG picture");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size))
        return Fail(err, std::string("broken PNG picture: ") + image.message);
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return Fail(err, "PNG picture wider or higher than 32767 pixels");
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaImage img(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, img.rgba.data(), 0, nullptr)) {
        std::string msg = image.message;
        png_image_free(&image);
        return Fail(err, "broken PNG picture: " + msg);
    }
    png_image_free(&image);
    out = std::move(img);
    return true;
}

bool PngEncode(const RgbaImage& img, Bytes& out, std::string* err) {
    out.clear();
    if (img.Empty() || img.rgba.size() != size_t(img.w) * size_t(img.h) * 4) return Fail(err, "empty picture");
    if (png_uint_32(img.w) > kMaxSide || png_uint_32(img.h) > kMaxSide)
        return Fail(err, "picture wider or higher than 32767 pixels");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(img.w);
    image.height = png_uint_32(img.h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, img.rgba.data(), 0, nullptr))
        return Fail(err, std::string("PNG encoding failed: ") + image.message);
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, img.rgba.data(), 0, nullptr)) {
        out.clear();
        return Fail(err, std::string("PNG encoding failed: ") + image.message);
    }
    out.resize(size);
    return true;
}

bool PngReadFile(const std::string& path, RgbaImage& out, std::string* err) {
    Bytes bytes;
    if (!ReadFileBytes(path, bytes, err)) return false;
    std::string e;
    if (!PngDecode(bytes.data(), bytes.size(), out, &e)) return Fail(err, path + ": " + e);
    return true;
}

bool PngWriteFile(const std::string& path, const RgbaImage& image, std::string* err) {
    Bytes bytes;
    std::string e;
    if (!PngEncode(image, bytes, &e)) return Fail(err, path + ": " + e);
    return WriteFileBytes(path, bytes, err);
}
