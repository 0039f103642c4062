#include "scene/CharOrderTable.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/GameFormula.h"
#include "core/MissingData.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"
#include "scene/MapTextScan.h"

uint8_t g_newModels = 0;

namespace {

bool ReadFile(const char* relative, std::string& out) {
    return ReadRegularFile(ProgramFile(relative).c_str(), kMaxTableFileBytes, out) == FileReadStatus::Ok;
}

// Calls `line` for each line of the text; stops when it returns false.
template <typename F>
void ForEachLine(const char* text, F line) {
    char buf[256];
    while (text && *text) {
        size_t n = std::strcspn(text, "\r\n");
        const size_t take = n < sizeof buf - 1 ? n : sizeof buf - 1;
        std::memcpy(buf, text, take);
        buf[take] = 0;
        text += n;
        text += std::strspn(text, "\r\n");
        if (take == 0 && n == 0) continue;
        if (!line(buf)) return;
    }
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Names a table file that holds no entry, or whose line of numbers gives fewer
// than an entry's `fields`: its last line without a line end was cut inside,
// another is damaged. Lines that do not begin with a number (notes) are passed
// over as the readers pass them over.
void CheckTableFile(const char* name, const std::string& text, int fields) {
    int entries = 0, number = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find_first_of("\r\n", at);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        ++number;
        MapTextScan line(std::string_view(text).substr(at, end - at));
        at = text.find_first_not_of('\r', end);
        if (at != std::string::npos && at < text.size() && text[at] == '\n') ++at;
        if (at == std::string::npos) at = text.size();
        int v = 0, got = 0;
        while (got < fields && line.Int(v)) ++got;
        if (got == 0) continue;
        if (got == fields) {
            ++entries;
            continue;
        }
        char why[96];
        if (last)
            std::snprintf(why, sizeof why, "%s (its last line has %d of %d numbers)", kCutShortText, got, fields);
        else
            std::snprintf(why, sizeof why, "damaged (line %d has %d of %d numbers)", number, got, fields);
        ReportDamagedData(name, why);
        return;
    }
    if (entries == 0) ReportDamagedData(name, "empty: no entries");
}

}  // namespace

CharOrderTable::CharOrderTable() {
    std::string n0, n1, n2, old;
    const bool has0 = ReadFile("char/neworder.txt", n0);
    const bool has1 = has0 && ReadFile("char/neworder1.txt", n1);
    const bool has2 = has0 && ReadFile("char/neworder2.txt", n2);
    const bool hasOld = !has0 && ReadFile("char/order.txt", old);
    if (has0) CheckTableFile("char/neworder.txt", n0, 6);
    if (has1) CheckTableFile("char/neworder1.txt", n1, 7);
    if (has2) CheckTableFile("char/neworder2.txt", n2, 7);
    if (hasOld) CheckTableFile("char/order.txt", old, 5);
    Build(has0 ? n0.c_str() : nullptr, has1 ? n1.c_str() : nullptr, has2 ? n2.c_str() : nullptr,
          hasOld ? old.c_str() : nullptr);
}

CharOrderTable::CharOrderTable(const char* newOrder, const char* newOrder1, const char* newOrder2,
                               const char* oldOrder) {
    Build(newOrder, newOrder1, newOrder2, oldOrder);
}

CharOrderTable::~CharOrderTable() = default;

void CharOrderTable::Build(const char* newOrder, const char* newOrder1, const char* newOrder2, const char* oldOrder) {
    int k = 0;
    model_codes_[k++] = 10000;
    model_codes_[k++] = 10100;
    model_codes_[k++] = 10200;
    model_codes_[k++] = 10300;
    for (int m = 2; m <= 8; ++m) {
        model_codes_[k++] = m * 10000;
        model_codes_[k++] = m * 10000 + 100;
    }
    if (newOrder) {
        g_newModels = 1;
        order_table_ = std::make_unique<int8_t[]>(kNewSize);
        part_table_a_ = std::make_unique<int8_t[]>(kPartSize);
        part_table_b_ = std::make_unique<int8_t[]>(kPartSize);
        ReadNew(newOrder);
        ReadNew1(newOrder1);
        ReadNew2(newOrder2);
    } else {
        g_newModels = 0;
        // Fresh zero pages: only the pages the file's lines mark are touched.
        old_table_.Assign(kOldSize);
        ReadOld(oldOrder);
    }
}

size_t CharOrderTable::NewIndex(int g, int h, int c, int row, int frame, int dir) {
    return ((((size_t(g) * kPartTypes + h) * kClasses + c) * kRows + row) * kFrames + frame) * kDirs + dir;
}

size_t CharOrderTable::PartIndex(int g, int c, int row, int frame, int dir) {
    return (((size_t(g) * kClasses + c) * kRows + row) * kFrames + frame) * kDirs + dir;
}

int CharOrderTable::ModelIndex(int cloth) const {
    for (int i = 0; i < kModels; ++i)
        if (model_codes_[i] == cloth) return i;
    return -1;
}

// Lines the new tables accept: action below 80 and 1..11, group 0..1, class
// 0..6; frame and direction are clamped.
static bool NewLineOk(int g, int c, int action, int* frame, int* dir) {
    if (action >= 80) return false;
    *frame = Clamp(*frame, 0, CharOrderTable::kFrames - 1);
    *dir = Clamp(*dir, 1, 8) - 1;
    return g >= 0 && g <= 1 && c >= 0 && c < CharOrderTable::kClasses && action >= 1 && action <= 11;
}

void CharOrderTable::ReadNew(const char* text) {
    ForEachLine(text, [&](const char* l) {
        int g, c, a, f, d, v;
        if (std::sscanf(l, "%d %d %d %d %d %d", &g, &c, &a, &f, &d, &v) != 6) return true;
        if (!NewLineOk(g, c, a, &f, &d)) return true;
        for (int t = 0; t < kPartTypes; ++t) order_table_[NewIndex(g, t, c, a - 1, f, d)] = int8_t(v);
        return true;
    });
}

void CharOrderTable::ReadNew1(const char* text) {
    ForEachLine(text, [&](const char* l) {
        int g, c, a, f, d, t, v;
        if (std::sscanf(l, "%d %d %d %d %d %d %d", &g, &c, &a, &f, &d, &t, &v) != 7) return false;
        if (NewLineOk(g, c, a, &f, &d) && t >= 0 && t < kPartTypes)
            order_table_[NewIndex(g, t, c, a - 1, f, d)] = int8_t(v);
        return true;
    });
}

void CharOrderTable::ReadNew2(const char* text) {
    ForEachLine(text, [&](const char* l) {
        int g, c, a, f, d, va, vb;
        if (std::sscanf(l, "%d %d %d %d %d %d %d", &g, &c, &a, &f, &d, &va, &vb) != 7) return false;
        if (NewLineOk(g, c, a, &f, &d)) {
            part_table_a_[PartIndex(g, c, a - 1, f, d)] = int8_t(va);
            part_table_b_[PartIndex(g, c, a - 1, f, d)] = int8_t(vb);
        }
        return true;
    });
}

void CharOrderTable::ReadOld(const char* text) {
    ForEachLine(text, [&](const char* l) {
        int m, s, a, f, d;
        if (std::sscanf(l, "%d %d %d %d %d", &m, &s, &a, &f, &d) != 5) return true;
        const int mi = ModelIndex(m);
        if (s < 0 || s >= kWeaponSets || a < 1 || a > kRows || f < 0 || f >= kFrames || d < 1 || d > kDirs || mi < 0)
            return true;
        old_table_[(((size_t(mi) * kWeaponSets + s) * kRows + (a - 1)) * kFrames + f) * kDirs + (d - 1)] = 1;
        return true;
    });
}

void CharOrderTable::LookupOld(int cloth, int weapon, int action, int kind, int frame, int dir, int32_t* order) const {
    order[0] = 0;
    if (old_table_.empty()) return;
    const int s = WeaponAnimSet(weapon, cloth);
    int a = ActionAnimIndex(action, kind);
    if (a == 8 && cloth != 20000 && cloth != 20100) a = 6;
    const int mi = ModelIndex(cloth);
    if (s < 0 || s >= kWeaponSets || a < 1 || a > kRows || frame < 0 || frame >= kFrames || dir < 0 || dir >= kDirs ||
        mi < 0)
        return;
    const int v = old_table_[(((size_t(mi) * kWeaponSets + s) * kRows + (a - 1)) * kFrames + frame) * kDirs + dir];
    order[0] = 4;
    order[1] = 3;
    order[2] = 2;
    order[3] = v == 0 ? 1 : 0;
    order[4] = v == 0 ? 0 : 1;
}

namespace {

// The row-dependent weapon class of the order tables.
int AdjustClass(int c, int row) {
    if (row == 2) return 1;
    if (row == 3) return 0;
    if (row == 0 || row == 1) {
        if (c == 4) return 3;
        if (c == 0 || c == 2 || c == 5 || c == 6) return 1;
    }
    if (row == 8) {
        if (c == 2) return 1;
        if (c == 5 || c == 6) return 0;
    }
    return c;
}

int NewRow(int action, int kind) {
    int a = ActionAnimIndex(action, kind);
    if (a == 11 || a == 7 || a == 8) a = 6;
    if (a == 10) a = 9;
    if (a == 5) a = 1;
    return a - 1;
}

}  // namespace

void CharOrderTable::LookupNew(int bodyModel, int extraPart, int weaponClass, int action, int kind, int frame, int dir,
                               int32_t* order) const {
    order[0] = 0;
    if (dir >= 0 && dir <= 2) dir = 6 - dir;  // mirrored directions share rows
    const int row = NewRow(action, kind);
    int c = weaponClass;
    if (!order_table_ || c < 0 || c > 999 || row < 0 || row >= kRows || frame < 0 || frame >= kFrames || dir < 0 ||
        dir >= kDirs || bodyModel < 1 || bodyModel > 1999)
        return;
    const int g = bodyModel / 1000;
    int e = extraPart;
    if (g == 1 && e > 1000) e -= 1000;
    if (e == 7 || e == 8) return LookupTwoPart(g, c, row, frame, dir, order);
    int h;
    if (e == 5)
        h = 2;
    else if (e == 1 || (g == 0 && e == 3))
        h = 0;
    else
        h = 1;
    c = AdjustClass(c, row);
    if (c < 0 || c >= kClasses) return;
    static constexpr int32_t kRowsByValue[6][7] = {
        {3, 1, 5, 7, 4, 0, 6}, {5, 7, 4, 0, 6, 3, 1}, {3, 1, 5, 0, 6, 7, 4},
        {5, 0, 6, 7, 4, 3, 1}, {7, 3, 1, 5, 0, 6, 4}, {7, 5, 0, 6, 4, 3, 1},
    };
    const int v = order_table_[NewIndex(g, h, c, row, frame, dir)];
    order[0] = 8;
    order[1] = 2;
    if (v >= 0 && v < 6) std::memcpy(order + 2, kRowsByValue[v], sizeof kRowsByValue[v]);
}

void CharOrderTable::LookupTwoPart(int g, int c, int row, int frame, int dir, int32_t* order) const {
    if (!order_table_ || c < 0 || c >= kClasses || g < 0 || g >= kGroups || row < 0 || row >= kRows || frame < 0 ||
        frame >= kFrames || dir < 0 || dir >= kDirs)
        return;
    const int v = order_table_[NewIndex(g, 0, c, row, frame, dir)];
    order[0] = 8;
    order[1] = 2;
    c = AdjustClass(c, row);
    if (c < 0 || c >= kClasses) return;
    int p = part_table_a_[PartIndex(g, c, row, frame, dir)];
    int q = part_table_b_[PartIndex(g, c, row, frame, dir)];
    if (p != 1 && p != 2) p = 0;
    if (q != 1 && q != 2) q = 0;
    int n = 2;
    auto add = [&](int layer) {
        if (n < 9) order[n++] = layer;
    };
    auto p7 = [&](int k) {
        if (p == k) add(7);
    };
    auto q4 = [&](int k) {
        if (q == k) add(4);
    };
    if (v == 0 || v == 2) {
        add(3), add(1), p7(0), q4(2), add(5), p7(1), q4(0), add(0), add(6), p7(2), q4(1);
    } else {
        p7(0), add(5), q4(2), p7(1), q4(0), add(0), add(6), p7(2), q4(1), add(1), add(3);
    }
}
