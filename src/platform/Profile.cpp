#include "platform/Profile.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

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

// Splits the text into classified lines. A UTF-8 byte order mark is kept in the
// first line's text but is not part of its name.
std::vector<Line> Parse(const std::string& content) {
    std::vector<Line> lines;
    lines.reserve(size_t(std::count(content.begin(), content.end(), '\n')) + 1);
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

// A line no whole line of a settings file is: a section without its closing
// ']', or a text that is neither a key, a comment nor blank.
bool LastLineCut(const Line& line) {
    const std::string_view t = Trim(line.text);
    if (t.empty() || t.front() == ';') return false;
    if (line.kind == Kind::Section) return t.find(']') == std::string_view::npos;
    return line.kind != Kind::Key;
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

// A settings file held in memory: read once, written back whole when it changes.
struct Profile {
    FileReadStatus status = FileReadStatus::Missing;
    std::vector<Line> lines;
    mode_t mode = 0644;
    bool dirty = false;
    // The first line of each section by its name in lower case, so that a
    // lookup in a large file does not walk it; made again after lines move.
    std::unordered_map<std::string, size_t> sections;
    bool indexed = false;
};

std::string LowerName(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Index of the first section line of that name, or -1.
long FindSection(Profile& p, std::string_view app) {
    if (!p.indexed) {
        p.sections.clear();
        p.sections.reserve(p.lines.size() / 2 + 1);
        for (size_t i = 0; i < p.lines.size(); ++i)
            if (p.lines[i].kind == Kind::Section) p.sections.emplace(LowerName(p.lines[i].name), i);
        p.indexed = true;
    }
    auto it = p.sections.find(LowerName(app));
    return it == p.sections.end() ? -1 : long(it->second);
}

std::unordered_map<std::string, Profile>& Profiles() {
    static auto* profiles = new std::unordered_map<std::string, Profile>();
    return *profiles;
}

// Reads the file into its entry. The caller holds g_profileMutex.
Profile& LoadLocked(const std::string& path) {
    Profile& p = Profiles()[path];
    std::string content;
    p.status = ReadRegularFile(path.c_str(), kMaxProfileBytes, content);
    p.lines = Parse(content);
    // A last line without its line end is a whole line (an editor may leave
    // it so); only one that cannot be a whole line - a section without its
    // ']', a text that is no key, comment or section - shows the file was cut
    // inside it.
    if (!content.empty() && content.back() != '\n' && !p.lines.empty() && LastLineCut(p.lines.back()))
        std::fprintf(stderr, "vdclient: %s: cut short (it ends inside a line)\n", path.c_str());
    p.indexed = false;
    p.dirty = false;
    p.mode = 0644;
    struct stat st;
    if (p.status == FileReadStatus::Ok && stat(path.c_str(), &st) == 0) p.mode = st.st_mode & 07777;
    return p;
}

// The file's entry, read on first use. The caller holds g_profileMutex.
Profile& Held(const char* file) {
    const std::string path = NativePath(file);
    auto it = Profiles().find(path);
    return it != Profiles().end() ? it->second : LoadLocked(path);
}

// Looks up a value. true when the key exists (its value, unquoted, in `value`).
bool Lookup(const char* app, const char* key, const char* file, std::string& value) {
    if (!app || !key || !file || !*file) return false;
    Profile& held = Held(file);
    const std::vector<Line>& lines = held.lines;
    long s = FindSection(held, Trim(app));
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

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Whole files of the dirty entries, made under the lock and written outside it.
struct PendingWrite {
    std::string path, content;
    mode_t mode;
};

std::vector<PendingWrite> TakeDirty() {
    std::vector<PendingWrite> writes;
    std::lock_guard<std::mutex> lock(g_profileMutex);
    for (auto& [path, p] : Profiles()) {
        if (!p.dirty) continue;
        p.dirty = false;
        std::string eol = "\n";
        for (const Line& l : p.lines)
            if (!l.eol.empty()) {
                eol = l.eol;
                break;
            }
        PendingWrite w{path, std::string(), p.mode};
        for (size_t i = 0; i < p.lines.size(); ++i) {
            w.content += p.lines[i].text;
            const bool last = i + 1 == p.lines.size();
            w.content += p.lines[i].eol.empty() && !last ? eol : p.lines[i].eol;
        }
        p.status = FileReadStatus::Ok;
        writes.push_back(std::move(w));
    }
    return writes;
}

// The write-behind thread of the running client: a setting changed in a frame
// reaches the disk without the frame waiting for it.
bool g_writeBehind = false;

struct WriterThread {
    std::mutex mutex;  // held while files are written: one writer at a time, in order
    std::condition_variable_any wake;
    std::thread thread;
    std::atomic<bool> stop{false};
};

WriterThread& Writer() {
    static auto* writer = new WriterThread();
    return *writer;
}

}  // namespace

uint32_t GetPrivateProfileStringA(const char* app, const char* key, const char* def, char* out, uint32_t size,
                                  const char* file) {
    if (!out || size == 0) return 0;
    std::lock_guard<std::mutex> lock(g_profileMutex);

    if (!app || !key) {
        std::vector<std::string_view> names;
        static Profile none;
        Profile& held = file && *file ? Held(file) : none;
        const std::vector<Line>& lines = held.lines;
        if (!app) {
            for (const Line& l : lines)
                if (l.kind == Kind::Section) names.push_back(l.name);
        } else {
            long s = FindSection(held, Trim(app));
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

    std::unique_lock<std::mutex> lock(g_profileMutex);
    Profile& held = Held(file);
    // A file that could not be read (too large, not a regular file) is never overwritten.
    if (held.status != FileReadStatus::Ok && held.status != FileReadStatus::Missing) return 0;
    std::vector<Line>& lines = held.lines;
    std::string eol = "\n";
    for (const Line& l : lines)
        if (!l.eol.empty()) {
            eol = l.eol;
            break;
        }

    long s = FindSection(held, appName);
    if (!key) {  // delete the section
        if (s < 0) return 1;
        lines.erase(lines.begin() + s, lines.begin() + long(SectionEnd(lines, size_t(s))));
        held.indexed = false;
    } else if (!value) {  // delete the key
        if (s < 0) return 1;
        long k = FindKey(lines, size_t(s), keyName);
        if (k < 0) return 1;
        lines.erase(lines.begin() + k);
        held.indexed = false;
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
            Classify(fresh);
            lines[size_t(k)] = std::move(fresh);
        } else if (s >= 0) {
            size_t end = SectionEnd(lines, size_t(s));
            size_t at = end;
            while (at > size_t(s) + 1 && Trim(lines[at - 1].text).empty()) --at;  // before trailing blank lines
            fresh.text = std::string(keyName) + "=" + std::string(val);
            Classify(fresh);
            lines.insert(lines.begin() + long(at), std::move(fresh));
            held.indexed = false;
        } else {
            Line header;
            header.text = "[" + std::string(appName) + "]";
            header.eol = eol;
            fresh.text = std::string(keyName) + "=" + std::string(val);
            Classify(header);
            Classify(fresh);
            held.sections.emplace(LowerName(appName), lines.size());
            lines.push_back(std::move(header));
            lines.push_back(std::move(fresh));
        }
    }

    held.dirty = true;
    if (g_writeBehind) {
        Writer().wake.notify_one();
        return 1;
    }
    lock.unlock();
    return FlushProfiles() ? 1 : 0;
}

bool FlushProfiles() {
    WriterThread& w = Writer();
    std::lock_guard<std::mutex> writing(w.mutex);
    bool ok = true;
    for (const PendingWrite& p : TakeDirty())
        ok = WriteFileAtomically(p.path.c_str(), p.content, int(p.mode), "settings file") && ok;
    return ok;
}

FileReadStatus LoadProfile(const char* file) {
    if (!file || !*file) return FileReadStatus::Missing;
    FlushProfiles();
    std::lock_guard<std::mutex> lock(g_profileMutex);
    return LoadLocked(NativePath(file)).status;
}

void ForgetProfiles() {
    FlushProfiles();
    std::lock_guard<std::mutex> lock(g_profileMutex);
    Profiles().clear();
}

void StartProfileWriter() {
    WriterThread& w = Writer();
    std::lock_guard<std::mutex> lock(g_profileMutex);
    if (w.thread.joinable()) return;
    w.stop = false;
    g_writeBehind = true;
    w.thread = std::thread([&w] {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(g_profileMutex);
                w.wake.wait(lock, [&w] {
                    if (w.stop) return true;
                    for (const auto& [path, p] : Profiles())
                        if (p.dirty) return true;
                    return false;
                });
                if (w.stop) return;
            }
            FlushProfiles();
        }
    });
}

void StopProfileWriter() {
    WriterThread& w = Writer();
    {
        std::lock_guard<std::mutex> lock(g_profileMutex);
        if (!w.thread.joinable()) return;
        w.stop = true;
        g_writeBehind = false;
    }
    w.wake.notify_one();
    w.thread.join();
    FlushProfiles();
}
