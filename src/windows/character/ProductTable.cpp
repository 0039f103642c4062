#include "windows/character/ProductTable.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/Charset.h"
#include "core/Config.h"
#include "core/MissingData.h"
#include "core/Utf8.h"
#include "engine/WFile.h"
#include "platform/FileSystem.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The next blank-separated word of the line from `pos` on; empty at its end.
std::string_view NextWord(std::string_view line, size_t& pos) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

// A whole word of decimal digits (optional sign) inside the 32-bit range.
bool ParseInt(std::string_view word, int32_t& out) {
    if (word.empty() || word.size() > 11) return false;
    char buf[12] = {};
    std::memcpy(buf, word.data(), word.size());
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(buf, &end, 10);
    if (end != buf + word.size() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

void Note(const std::string& text) { WriteTempLog(text.c_str()); }

}  // namespace

void CopyField(char* out, size_t size, std::string_view text) {
    if (!out || size == 0) return;
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    if (n) std::memcpy(out, text.data(), n);
    out[n] = 0;
    if (n < text.size()) CutHalfGbkChar(out);
}

size_t ProductTable::ParseList(std::string_view text) {
    entries.clear();
    error.clear();
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        ++lineNo;
        size_t end = text.find('\n', pos);
        const std::string_view line = text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
        size_t at = 0;
        int32_t id = 0, picture = 0;
        const std::string_view idWord = NextWord(line, at), name = NextWord(line, at), pictureWord = NextWord(line, at);
        if (!ParseInt(idWord, id) || name.empty() || !ParseInt(pictureWord, picture)) {
            error = std::string(kListFile) + ": line " + std::to_string(lineNo) + " is not \"<id> <name> <icon>\"";
            break;
        }
        if (entries.size() >= kMaxEntries) {
            error = std::string(kListFile) + ": more than " + std::to_string(kMaxEntries) + " products";
            break;
        }
        ProductEntry& e = entries.emplace_back();
        e.id = id;
        e.picture = picture;
        CopyField(e.name, sizeof e.name, name);
        GbkToDisplayInPlace(e.name);
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    if (!error.empty()) Note(error);
    return entries.size();
}

size_t ProductTable::ApplyNames(std::string_view text) {
    // The file begins with two bytes that are not part of any name.
    if (text.size() < 2) return 0;
    text.remove_prefix(2);
    size_t taken = 0, pos = 0;
    while (taken < entries.size()) {
        const size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) break;  // text after the last LF is no line
        if (lf == pos) break;                     // an empty line without CR ends the names
        std::string_view line = text.substr(pos, lf - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        CopyField(entries[taken].name, sizeof entries[taken].name, line);
        ++taken;
        pos = lf + 1;
    }
    return taken;
}

void ProductTable::Load() {
    entries.clear();
    error.clear();
    std::vector<uint8_t> bytes;
    if (!WFile::Load(kListFile, bytes) || bytes.empty()) {
        ReportMissingData(kListFile);
        return;
    }
    if (bytes.size() > kMaxListBytes) {
        error = std::string(kListFile) + ": too large";
        Note(error);
        return;
    }
    ParseList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::string path = kNameFile;
    if (!WFile::BaseDir().empty()) path = WFile::BaseDir() + "/" + path;
    std::string names;
    const FileReadStatus status = ReadRegularFile(path.c_str(), kMaxListBytes, names);
    if (status == FileReadStatus::Ok)
        ApplyNames(names);
    else if (status != FileReadStatus::Missing)
        Note(std::string(kNameFile) + ": " + FileReadStatusText(status));
}

ProductEntry* ProductTable::Find(int32_t id) {
    for (ProductEntry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

const ProductEntry* ProductTable::Find(int32_t id) const {
    for (const ProductEntry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

void ProductTable::SetDesc(int32_t id, std::string_view text) {
    ProductEntry* e = Find(id);
    if (!e) return;
    CopyField(e->desc, sizeof e->desc, text);
    GbkToDisplayInPlace(e->desc);
}
