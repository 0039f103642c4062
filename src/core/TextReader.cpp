#include "core/TextReader.h"

#include <cstring>

#include "platform/FileSystem.h"

const char* CopyLine(const char* src, char* dst, size_t cap) {
    if (dst && cap) dst[0] = 0;
    if (!src) return nullptr;
    size_t n = 0;
    const char* p = src;
    for (; *p && *p != '\r' && *p != '\n'; ++p) {
        if (dst && n + 1 < cap) dst[n++] = *p;
    }
    if (dst && cap) dst[n] = 0;
    if (!*p) return p + 1;  // the end of the text: just past its terminator
    while (*p == '\r' || *p == '\n') ++p;
    return p;
}

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const char* path, const char* mode) {
    Close();
    text_.reset();
    cursor_ = nullptr;
    size_ = 0;
    if (!path || !mode) return false;
    std::string native = NativePath(path);

    long size = 0;
    FILE* probe = OpenRegularFile(native.c_str());
    if (!probe) return false;
    if (std::fseek(probe, 0, SEEK_END) == 0) size = std::ftell(probe);
    std::fclose(probe);
    if (size < 0 || size > kMaxFileSize) return false;

    file_ = std::fopen(native.c_str(), mode);
    if (!file_) return false;
    text_ = std::make_unique<char[]>(size_t(size) + 1);
    size_t got = size ? std::fread(text_.get(), 1, size_t(size), file_) : 0;
    text_[got] = 0;
    size_ = got;
    const char* bracket = static_cast<const char*>(std::memchr(text_.get(), '[', size_));
    cursor_ = bracket ? bracket : text_.get() + size_;
    return true;
}

size_t TextReader::ReadLine(char* buffer, size_t size) {
    if (!text_ || !cursor_ || !buffer || size == 0) return 0;
    if (size_t(cursor_ - text_.get()) >= size_) return 0;
    std::memset(buffer, 0, size);
    const char* next = CopyLine(cursor_, buffer, size);
    size_t moved = size_t(next - cursor_);
    cursor_ = next;
    return moved;
}

void TextReader::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}
