#include "core/TextReader.h"

#include <cstring>
#include <string>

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

    std::string bytes;
    if (ReadRegularFile(native.c_str(), size_t(kMaxFileSize), bytes) != FileReadStatus::Ok) return false;
    text_ = std::make_unique<char[]>(bytes.size() + 1);
    if (!bytes.empty()) std::memcpy(text_.get(), bytes.data(), bytes.size());
    text_[bytes.size()] = 0;
    size_ = bytes.size();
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

void TextReader::Close() {}
