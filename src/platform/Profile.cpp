#include "platform/Profile.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxIniFile = size_t(16) << 20;

std::mutex g_profileMutex;

enum class Kind { Other, Section, Key };

struct Line {
    std::string text;  // without its line end
    std::string eol;   // "\r\n", "\n" or "" (last line without one)
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// `skip` bytes at the start of the text (a byte order mark) are not part of it.
void Classify(Line& line, size_t skip = 0) {
    line.kind = Kind::Other;
    line.name.clear();
    line.value.clear();
    std::string_view t = Trim(std::string_view(line.text).substr(skip));
    if (t.empty() || t.front() == ';') return;
    if (t.front() == '[') {
        t.remove_prefix(1);
        size_t close = t.find(']');
        if (close != std::string_view::npos) t = t.substr(0, close);
        line.kind = Kind::Section;
        line.name = std::string(Trim(t));
        return;
    }
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return;
    std::string_view name = Trim(t.substr(0, eq));
    if (name.empty()) return;
    line.kind = Kind::Key;
    line.name = std::string(name);
    line.value = std::string(Trim(t.substr(eq + 1)));
}

enum class ReadResult { Ok, Missing, Failed };

// Reads a whole ini file (bounded).
ReadResult ReadFile(const std::string& path, std::string& out) {
    out.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kMaxIniFile) {
        close(fd);
        return ReadResult::Failed;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        if (out.size() + size_t(n) > kMaxIniFile) {
            close(fd);
            return ReadResult::Failed;
        }
        out.append(buf, size_t(n));
    }
    close(fd);
    return ReadResult::Ok;
}

// Splits the text into classified lines. A UTF-8 byte order mark is kept in the
// first line's text but is not part of its name.
std::vector<Line> Parse(const std::string& content) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t nl = content.find('\n', start);
        Line line;
        if (nl == std::string::npos) {
            line.text = content.substr(start);
            start = content.size();
        } else {
            line.text = content.substr(start, nl - start);
            line.eol = "\n";
            start = nl + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            if (!line.eol.empty()) line.eol = "\r\n";
        }
        lines.push_back(std::move(line));
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& l = lines[i];
        Classify(l, i == 0 && l.text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
    }
    return lines;
}

// Index of the first section line of that name, or -1.
long FindSection(const std::vector<Line>& lines, std::string_view app) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Kind::Section && SameName(lines[i].name, app)) return long(i);
    return -1;
}

// One past the last line of the section that starts at `header`.
size_t SectionEnd(const std::vector<Line>& lines, size_t header) {
    size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != Kind::Section) ++i;
    return i;
}

long FindKey(const std::vector<Line>& lines, size_t header, std::string_view key) {
    size_t end = SectionEnd(lines, header);
    for (size_t i = header + 1; i < end; ++i)
        if (lines[i].kind == Kind::Key && SameName(lines[i].name, key)) return long(i);
    return -1;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Looks up a value. true when the key exists (its value, unquoted, in `value`).
bool Lookup(const char* app, const char* key, const char* file, std::string& value) {
    if (!app || !key || !file) return false;
    std::string content;
    if (ReadFile(NativePath(file), content) != ReadResult::Ok) return false;
    std::vector<Line> lines = Parse(content);
    long s = FindSection(lines, Trim(app));
    if (s < 0) return false;
    long k = FindKey(lines, size_t(s), Trim(key));
    if (k < 0) return false;
    value = std::string(Unquote(lines[size_t(k)].value));
    return true;
}

uint32_t CopyOut(std::string_view text, char* out, uint32_t size) {
    size_t n = text.size() < size_t(size) - 1 ? text.size() : size_t(size) - 1;
    if (n) std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return uint32_t(n);
}

// A list of names, each ending with a NUL, and a final NUL.
uint32_t CopyList(const std::vector<std::string_view>& names, char* out, uint32_t size) {
    std::string list;
    for (std::string_view n : names) {
        list.append(n);
        list.push_back('\0');
    }
    if (list.size() + 1 <= size_t(size)) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return uint32_t(list.size());
    }
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = '\0';
    out[size - 1] = '\0';
    return size - 2;
}

// A settings file that cannot be written (a read-only data folder) is reported
// once, not on every write.
void ReportWriteFailure(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    const int error = errno;
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported.insert(path).second) return;
    std::fprintf(stderr, "vdclient: cannot write the settings file %s: %s\n", path.c_str(), std::strerror(error));
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool WriteAtomically(const std::string& path, const std::string& content, bool existed, mode_t mode) {
    // A fresh, unpredictable name made with O_EXCL: nobody can have placed a
    // file or link there beforehand.
    std::string tmp = path + ".XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        ReportWriteFailure(path);
        return false;
    }
    (void)fchmod(fd, existed ? (mode & 07777) : 0644);
    size_t done = 0;
    bool ok = true;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += size_t(n);
    }
    if (ok) ok = fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(tmp.c_str());
        ReportWriteFailure(path);
    }
    return ok;
}

}  // namespace

uint32_t GetPrivateProfileStringA(const char* app, const char* key, const char* def, char* out, uint32_t size,
                                  const char* file) {
    if (!out || size == 0) return 0;
    std::lock_guard<std::mutex> lock(g_profileMutex);

    if (!app || !key) {
        std::vector<std::string_view> names;
        std::string content;
        std::vector<Line> lines;
        if (file && ReadFile(NativePath(file), content) == ReadResult::Ok) lines = Parse(content);
        if (!app) {
            for (const Line& l : lines)
                if (l.kind == Kind::Section) names.push_back(l.name);
        } else {
            long s = FindSection(lines, Trim(app));
            if (s >= 0) {
                size_t end = SectionEnd(lines, size_t(s));
                for (size_t i = size_t(s) + 1; i < end; ++i)
                    if (lines[i].kind == Kind::Key) names.push_back(lines[i].name);
            }
        }
        return CopyList(names, out, size);
    }

    std::string value;
    if (Lookup(app, key, file, value)) return CopyOut(value, out, size);
    std::string_view d = def ? std::string_view(def) : std::string_view();
    while (!d.empty() && IsBlank(d.back())) d.remove_suffix(1);
    return CopyOut(d, out, size);
}

uint32_t GetPrivateProfileIntA(const char* app, const char* key, int def, const char* file) {
    std::string value;
    {
        std::lock_guard<std::mutex> lock(g_profileMutex);
        if (!Lookup(app, key, file, value)) return uint32_t(def);
    }
    if (value.empty()) return uint32_t(def);
    size_t i = 0;
    while (i < value.size() && IsBlank(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    uint32_t n = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') n = n * 10u + uint32_t(value[i++] - '0');
    return negative ? 0u - n : n;
}

int WritePrivateProfileStringA(const char* app, const char* key, const char* value, const char* file) {
    if (!file || !*file) return 0;
    if (!app) return (!key && !value) ? 1 : 0;  // nothing to write
    std::string_view appName = Trim(app);
    if (appName.empty() || HasLineBreak(appName) || appName.find(']') != std::string_view::npos) return 0;
    std::string_view keyName = key ? Trim(key) : std::string_view();
    if (key && (keyName.empty() || HasLineBreak(keyName) || keyName.find('=') != std::string_view::npos ||
                keyName.front() == ';' || keyName.front() == '['))
        return 0;
    std::string_view val = value ? std::string_view(value) : std::string_view();
    size_t cut = val.find_first_of("\r\n");
    if (cut != std::string_view::npos) val = val.substr(0, cut);

    std::lock_guard<std::mutex> lock(g_profileMutex);
    const std::string path = NativePath(file);
    std::string content;
    ReadResult rr = ReadFile(path, content);
    if (rr == ReadResult::Failed) return 0;  // never overwrite a file we could not read
    const bool existed = rr == ReadResult::Ok;
    mode_t mode = 0644;
    std::string target = path;  // a symbolic link keeps pointing at the updated file
    if (existed) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0) mode = st.st_mode;
        if (char* real = realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }

    std::vector<Line> lines = Parse(content);
    std::string eol = "\n";
    for (const Line& l : lines)
        if (!l.eol.empty()) {
            eol = l.eol;
            break;
        }

    long s = FindSection(lines, appName);
    if (!key) {  // delete the section
        if (s < 0) return 1;
        lines.erase(lines.begin() + s, lines.begin() + long(SectionEnd(lines, size_t(s))));
    } else if (!value) {  // delete the key
        if (s < 0) return 1;
        long k = FindKey(lines, size_t(s), keyName);
        if (k < 0) return 1;
        lines.erase(lines.begin() + k);
    } else {
        Line fresh;
        fresh.eol = eol;
        long k = s >= 0 ? FindKey(lines, size_t(s), keyName) : -1;
        if (k >= 0) {
            Line& old = lines[size_t(k)];
            std::string_view t = old.text;
            size_t indent = 0;
            while (indent < t.size() && IsBlank(t[indent])) ++indent;
            std::string text = std::string(t.substr(0, indent)) + std::string(old.name) + "=" + std::string(val);
            if (text == old.text) return 1;  // unchanged
            fresh.text = std::move(text);
            fresh.eol = old.eol;
            lines[size_t(k)] = std::move(fresh);
        } else if (s >= 0) {
            size_t end = SectionEnd(lines, size_t(s));
            size_t at = end;
            while (at > size_t(s) + 1 && Trim(lines[at - 1].text).empty()) --at;  // before trailing blank lines
            fresh.text = std::string(keyName) + "=" + std::string(val);
            lines.insert(lines.begin() + long(at), std::move(fresh));
        } else {
            Line header;
            header.text = "[" + std::string(appName) + "]";
            header.eol = eol;
            fresh.text = std::string(keyName) + "=" + std::string(val);
            lines.push_back(std::move(header));
            lines.push_back(std::move(fresh));
        }
    }

    std::string out;
    out.reserve(content.size() + 64);
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i].text;
        const bool last = i + 1 == lines.size();
        out += lines[i].eol.empty() && !last ? eol : lines[i].eol;
    }
    return WriteAtomically(target, out, existed, mode) ? 1 : 0;
}
