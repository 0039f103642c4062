// Whole-file text reading with a line cursor, and the line copy it uses.
// Files read here are data: every copy is bounded and always terminated.
#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>

// Copies the line at `src` (up to the first CR, LF or NUL) into `dst` (`cap`
// bytes; a longer line is cut at cap - 1 bytes, the rest of it skipped), always
// terminated, then skips every following CR and LF.  Returns the position after
// the line; when the line ended with the text's terminator, the position just
// past it.  A null source copies nothing and returns null.
const char* CopyLine(const char* src, char* dst, size_t cap);

// TextReader: reads a whole text file and hands it out line by line, starting at
// the first '[' of the text (what comes before it is never returned; a text
// without '[' gives no line).  Empty lines are skipped.
class TextReader {
public:
    // Files larger than this are refused by Open.
    static constexpr long kMaxFileSize = 16L << 20;

    TextReader() = default;
    virtual ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Reads the whole file (path with '\' or '/'; only a regular file, see
    // ReadRegularFile). `mode` is kept for callers; the file is read in binary.
    // True when read.
    bool Open(const char* path, const char* mode = "rb");
    // Copies the next line into buffer (size bytes, cut and terminated); returns
    // the bytes the cursor moved, 0 at the end of the text.
    size_t ReadLine(char* buffer, size_t size);
    void Close();

    size_t Size() const { return size_; }

private:
    std::unique_ptr<char[]> text_;  // size_ + 1 bytes, terminated
    const char* cursor_ = nullptr;
    size_t size_ = 0;
};
