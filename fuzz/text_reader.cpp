// Arbitrary bytes as a text file for TextReader (read back line by line into
// buffers of several small sizes), as a text for CopyLine, and as the three
// texts of ReplaceText: every copy must stay within its buffer and be
// terminated, and the cursor must never move past the text.
//
// Input: the file's content. For ReplaceText the first line is the text to find,
// the second the replacement and the rest the source.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "core/ReplaceText.h"
#include "core/TextReader.h"

namespace {

char g_scratchDir[] = "/tmp/fuzz_text_reader.XXXXXX";
std::string g_textPath;

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!mkdtemp(g_scratchDir)) std::abort();
    g_textPath = std::string(g_scratchDir) + "/text.txt";
    std::atexit([] {
        std::remove(g_textPath.c_str());
        rmdir(g_scratchDir);
    });
}

void ReadAll(size_t cap) {
    TextReader reader;
    if (!reader.Open(g_textPath.c_str())) return;
    const size_t size = reader.Size();
    std::vector<char> buf(cap);  // exactly cap bytes
    size_t moved = 0;
    for (;;) {
        const size_t n = reader.ReadLine(buf.data(), cap);
        if (n == 0) break;
        if (strnlen(buf.data(), cap) >= cap) __builtin_trap();
        moved += n;
        // The last line may step just past the text's terminator.
        if (moved > size + 1) __builtin_trap();
    }
    reader.Close();
}

void CopyLines(const std::string& text) {
    for (size_t cap : {size_t(1), size_t(2), size_t(9)}) {
        std::vector<char> buf(cap);
        const char* p = text.c_str();
        const char* end = text.c_str() + text.size();
        while (p <= end && *p) {
            const char* next = CopyLine(p, buf.data(), cap);
            if (!next || next <= p || next > end + 1) __builtin_trap();
            if (strnlen(buf.data(), cap) >= cap) __builtin_trap();
            p = next;
        }
    }
    if (CopyLine(nullptr, nullptr, 0) != nullptr) __builtin_trap();
}

void Replace(const std::string& text) {
    const size_t nl1 = text.find('\n');
    if (nl1 == std::string::npos) return;
    const size_t nl2 = text.find('\n', nl1 + 1);
    if (nl2 == std::string::npos) return;
    const std::string find = text.substr(0, nl1);
    const std::string repl = text.substr(nl1 + 1, nl2 - nl1 - 1);
    const std::string source = text.substr(nl2 + 1);
    for (size_t size : {size_t(1), size_t(2), size_t(5), size_t(16), size_t(300)}) {
        std::vector<char> dest(size, 'x');
        ReplaceText(source.c_str(), find.c_str(), repl.c_str(), dest.data(), size);
        // Too small for the replacement: left alone; otherwise terminated inside.
        if (size >= std::strlen(repl.c_str()) && strnlen(dest.data(), size) >= size) __builtin_trap();
    }
    char one[1] = {'x'};
    ReplaceText(source.c_str(), find.c_str(), nullptr, one, sizeof one);
    ReplaceText(nullptr, find.c_str(), repl.c_str(), one, sizeof one);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    SetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (WriteWhole(g_textPath, data, size)) {
        for (size_t cap : {size_t(1), size_t(2), size_t(7), size_t(256)}) ReadAll(cap);
    }
    CopyLines(text);
    Replace(text);
    return 0;
}
