#include "control/ChatCommand.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "control/Walking.h"
#include "core/Audio.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/TempLog.h"
#include "core/Utf8.h"
#include "engine/WSound.h"
#include "net/SendLine.h"
#include "platform/ProgramDir.h"
#include "platform/WritableDir.h"
#include "scene/DebugOverlay.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/ParticleSystem.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/NoticeBanner.h"

ChatCommandHooks g_chatCommandHooks;

size_t CutWholeChars(const char* text, size_t limit, char* out, size_t size) {
    if (!out || size == 0) return 0;
    size_t n = 0;
    if (text) {
        const size_t room = limit < size - 1 ? limit : size - 1;
        while (text[n]) {
            const size_t step = size_t(Utf8StepOf(uint8_t(text[n])));
            if (n + step > room) break;
            size_t k = 1;
            while (k < step && text[n + k]) ++k;
            if (k < step) break;  // a character cut off at the end of the text
            n += step;
        }
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
    return n;
}

namespace {

constexpr int kCursorChatPick = 63;
constexpr int kCursorPointPick = 28;
constexpr int kCursorChatLeave = 64;
constexpr size_t kLineSize = 512;  // room for any line built here, CR LF and NUL

// ---- output ----

void SayRaw(const char* text) {
    if (g_game && g_game->chat_box && text) g_game->chat_box->AddMessage(text, 0);
}
// A literal of the program goes through the display conversion.
void Say(const char* text) { SayRaw(GbkToDisplay(text)); }
void Notice(const char* text) {
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(text);  // converts for display itself
}

// Sends "<word> <text>\r\n" (or "<text>\r\n" without a word); the typed text is
// an argument of the format, never the format.
void SendText(const char* word, const char* text) {
    char line[kLineSize];
    const int n = word ? std::snprintf(line, sizeof line, "%s %s\r\n", word, text)
                       : std::snprintf(line, sizeof line, "%s\r\n", text);
    if (n <= 0 || size_t(n) >= sizeof line) return;
    SendLine(line, n);
}

bool StartsWith(const char* text, std::string_view prefix) {
    return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

// A name that may become part of a path inside the program folder: letters,
// digits, '_', '-' and '.', not starting with '.', at most 60 bytes.
bool IsSafeFileName(const char* name) {
    const size_t n = std::strlen(name);
    if (n == 0 || n > 60 || name[0] == '.') return false;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = uint8_t(name[i]);
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

Person* Hero() { return g_hero; }
GameMap* Map() { return g_game ? g_game->map.get() : nullptr; }

// Typed numbers are read with strtoll and held to int: a number too long for
// "%d" must not be undefined. Each reader moves `p` past what it took.
bool NextInt(const char*& p, int* out, int base = 10) {
    char* end = nullptr;
    const long long v = std::strtoll(p, &end, base);
    if (end == p) return false;
    *out = base == 16 ? int(uint32_t(std::clamp<long long>(v, 0, UINT32_MAX)))
                      : int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    p = end;
    return true;
}
// Blanks, then the character `c`.
bool Expect(const char*& p, char c) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != c) return false;
    ++p;
    return true;
}
// "x,y" (blanks allowed around the comma).
bool ReadPair(const char* p, int* x, int* y) { return NextInt(p, x) && Expect(p, ',') && NextInt(p, y); }
bool ReadOne(const char* p, int* n) { return NextInt(p, n); }

// Reads a person id: hexadecimal when the text ends with '#' ("%x#"), else decimal.
bool ReadPersonId(const char* args, int* id) {
    const size_t n = std::strlen(args);
    return NextInt(args, id, n > 0 && args[n - 1] == '#' ? 16 : 10);
}

// ---- made-up records for the dispatcher ----

void Feed(uint8_t* record, size_t capacity) {
    if (g_chatCommandHooks.feed_record) g_chatCommandHooks.feed_record(record, capacity);
}
// The low 16 bits, as the record carries them.
void PutU16(uint8_t* at, int64_t v) {
    at[0] = uint8_t(v & 0xFF);
    at[1] = uint8_t((v >> 8) & 0xFF);
}

void Dodge(const char*) {
    if (!Hero()) return;
    uint8_t record[8] = {6, 68};
    const uint32_t id = uint32_t(Hero()->id);
    for (int k = 0; k < 4; ++k) record[2 + k] = uint8_t(id >> (8 * k));
    Feed(record, sizeof record);
}

void Throw(const char* text) {
    int dx = 0, dy = 0;
    if (!Hero() || !ReadPair(text + std::strlen("throw "), &dx, &dy)) return;
    const Person& h = *Hero();
    uint8_t record[28] = {26, 139};
    PutU16(record + 10, h.x);
    PutU16(record + 12, h.y);
    PutU16(record + 14, int64_t(h.x) + dx);
    PutU16(record + 16, int64_t(h.y) + dy);
    PutU16(record + 18, 16101);
    record[20] = 0;
    record[21] = 3;
    PutU16(record + 22, 50312);
    record[24] = 5;
    record[25] = 1;
    Feed(record, sizeof record);
}

// ---- console words ----

void MouseSwapOn(const char*) { g_walker.mouse_swap = 1; }
void MouseSwapOff(const char*) { g_walker.mouse_swap = 0; }

void CharTest(const char* text) {
    int n = 0;
    if (!ReadOne(text + std::strlen("chartest "), &n) || n < 0 || n > 6) return;
    g_personPaint.char_test_mode = n;
    if (Hero()) Hero()->LoadImages();
}

void Music(const char* text) {
    const char* name = text + std::strlen("music ");
    if (!IsSafeFileName(name) || !g_sound) return;
    const std::string path = ProgramFile(std::string("music/") + name + ".mp3");
    WMusic* music = g_sound->OpenMusic(path.c_str());
    if (!music) return;
    g_lastMusic.reset(music);
    g_lastMusic->Play(WMusic::kPlayOnce);
}

void CheckItems(const char*) {
    GameMap* map = Map();
    if (!map) return;
    for (Person* p : g_persons)
        if (p && p->iFlag == 3 && p->id >= 0) map->AddToCell(p->x, p->y, p, 2);
}

void FindChar(const char* text) {
    int id = 0;
    GameMap* map = Map();
    if (!map || !ReadPersonId(text + std::strlen("findchar "), &id)) return;
    // The ground item of a cell is kept beside its list.
    char line[96];
    for (int x = 0; x < map->walk_w; ++x)
        for (int y = 0; y < map->walk_h; ++y) {
            const CellList* cell = map->Cell(x, y);
            if (!cell || !cell->extra || cell->extra->id != id) continue;
            std::snprintf(line, sizeof line, DisplayText("在直角系(%d, %d)有此物品"), x, y);
            Say(line);
        }
    map->DumpPersonCell(id);
}

void WriteCharState(const char* text) {
    int id = 0;
    if (ReadPersonId(text + std::strlen("writecharstate "), &id)) Person::DumpPerson(id);
}

void ApplyFrameCountOverride() {
    DebugConsoleState& d = g_debugConsole;
    g_personScene.frame_count_override = d.frame_count_test ? d.frame_count_test_value : 0;
}

void ToggleFrameCount(const char*) {
    g_debugConsole.frame_count_test = g_debugConsole.frame_count_test ? 0 : 1;
    ApplyFrameCountOverride();
}

void SetFrameCount(const char* text) {
    int n = 0;
    if (!g_debugConsole.frame_count_test || !ReadOne(text + std::strlen("setframecount= "), &n)) return;
    g_debugConsole.frame_count_test_value = n < 1 ? 1 : n;
    ApplyFrameCountOverride();
}

void ToggleNewChar(const char*) {
    g_debugConsole.new_char_test = g_debugConsole.new_char_test ? 0 : 1;
    // The hero wears the test weapon and grade while the test runs (the test
    // clothes have no codes in this client).
    Person* hero = Hero();
    if (!g_debugConsole.new_char_test || !hero) return;
    if (g_game) {
        hero->weapon = g_game->test_weapon;
        hero->weaponlevel = g_game->test_weapon_level;
    }
    hero->LoadImages();
}

void Trans(const char* text) {
    int n = 0;
    if (!g_game || !ReadOne(text + std::strlen("trans "), &n)) return;
    n = n < 0 ? 0 : (n > 100 ? 100 : n);
    g_game->overlay_frame = n * 255 / 100;
    g_game->redraw = 1;
}

void ClearChat(const char*) {
    if (g_game && g_game->chat_box) g_game->chat_box->Clear();
}

void ToggleBlocks(const char*) {
    if (g_game) g_game->scene_mode = g_game->scene_mode ? 0 : 1;
}

void Replay(const char* text) {
    int n = 0;
    if (!ReadOne(text + std::strlen("play\t"), &n)) return;
    g_playMode = n;
    if (g_chatCommandHooks.restart_replay) g_chatCommandHooks.restart_replay();
}

void Nothing(const char*) {}

void ToggleAnimAreas(const char*) {
    g_debugConsole.show_anim_area = g_debugConsole.show_anim_area ? 0 : 1;
    if (g_game) g_game->redraw = 1;
}

// "color <word> <hex>": the colour of the console's drawings, as 0xRRGGBB.
void SetDrawColour(const char* text) {
    char word[16] = {};
    unsigned colour = 0;
    if (std::sscanf(text, "%15s\t%x", word, &colour) != 2) return;
    g_debugConsole.draw_colour = colour & 0xFFFFFF;
    if (g_game) g_game->redraw = 1;
}

// The test log (templog.txt) is shown in the chat box too from now on.
void ShowTestLog(const char*) { g_showTempLog = true; }

void ListUsers(const char*) {
    char line[256];
    int count = 0;
    const int32_t stamp = g_personScene.FrameStamp();
    for (Person* p : g_persons) {
        if (!p || p->id == -1 || p->iFlag >= 3) continue;
        ++count;
        // The names are display texts already; only the literal is converted.
        char mark[32] = {};
        if (p->if_blit != stamp) std::snprintf(mark, sizeof mark, "%s", GbkToDisplay(DisplayText("没有绘画")));
        std::snprintf(line, sizeof line, "%s%s(%x):%d,%d %d,%d(%d %d)", mark, p->charname, unsigned(p->id), p->x, p->y,
                      p->cur_x, p->cur_y, int(p->if_blit), int(stamp));
        SayRaw(line);
    }
    if (const Person* h = Hero()) {
        std::snprintf(line, sizeof line, DisplayText("自己:%d,%d[%d,%d](%d %d)"), h->x, h->y, h->cur_x, h->cur_y,
                      int(h->if_blit), int(stamp));
        Say(line);
    }
    std::snprintf(line, sizeof line, DisplayText("现在你周围共用%d个物体, 记录%d, 绘画了%d"), count,
                  g_personScene.persons_made, g_personPaint.drawn_actor_count);
    Say(line);
}

void SaveChat(const char*) {
    if (!g_game || !g_game->chat_box) return;
    const std::string path = WritableFile(WritableKind::State, "test.txt");
    std::error_code ec;
    std::filesystem::remove(path, ec);
    g_game->chat_box->SaveToFile(path.c_str());
}

// One plane of the blocking grid: per row, 15 cells to a 16-bit mask, bit 14
// the first cell.
void WritePlane(std::ofstream& out, const GameMap& map, int value) {
    for (int y = 0; y < map.walk_h; ++y)
        for (int x0 = 0; x0 < map.walk_w; x0 += 15) {
            unsigned mask = 0;
            for (int k = 0; k < 15 && x0 + k < map.walk_w; ++k)
                if (map.GetBlock(x0 + k, y) == value) mask |= 1u << (14 - k);
            const char bytes[2] = {char(mask & 0xFF), char(mask >> 8)};
            out.write(bytes, 2);
        }
}

void SaveBlocks(const char*) {
    GameMap* map = Map();
    if (!map || !g_roleAttr) return;
    char name[sizeof g_roleAttr->map_name];
    CutWholeChars(g_roleAttr->map_name, sizeof name - 1, name, sizeof name);
    // The name comes from the server or the console: it must stay one file name.
    if (!IsSafeFileName(name)) return;
    const std::string folder = WritableFile(WritableKind::State, std::string("map/") + name);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(folder + "/" + name + ".block", std::ios::binary | std::ios::trunc);
    if (!out) return;
    const int32_t size[2] = {map->walk_w, map->walk_h};
    for (int32_t v : size) {
        const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
        out.write(bytes, 4);
    }
    WritePlane(out, *map, 2);
    WritePlane(out, *map, 1);
    out.close();
    // Only a file written whole counts as saved.
    if (!out.fail()) g_game->click_walk_flag = 0;
}

// The debug overlay and the traffic echo go on and off together.
void ToggleDebug(const char*) {
    g_debug = g_debug ? 0 : 1;
    if (g_chatCommandHooks.echo_traffic) g_chatCommandHooks.echo_traffic(g_debug != 0);
}

// The frame timing the debug line shows starts again.
void ResetCounters(const char*) {
    if (!g_game) return;
    g_game->frame_longest = 0;
    g_game->frame_sum = 0;
    g_game->frame_count_zero = 0;
    if (g_chatCommandHooks.reset_frame_count) g_chatCommandHooks.reset_frame_count();
}

// ---- particle tests ----

std::vector<std::unique_ptr<ParticleSystem>>* Systems() { return g_game ? &g_game->particle_systems : nullptr; }

// Two rings along the heart-shaped curve: a sparse one of single images and a
// denser one of four.
void ParticleHeart(const char*) {
    auto* list = Systems();
    if (!list) return;
    list->clear();
    const int images[2][2] = {{1, 16}, {4, 12}};
    const int strides[2] = {20, 6};
    for (int k = 0; k < 2; ++k) {
        auto ps = std::make_unique<ParticleSystem>();
        ps->Init(1, ParticleSystem::kRingMode);
        if (k > 0) ps->ReadFrameCount();
        ps->LoadImages(images[k][0], images[k][1]);
        ps->SetOrigin(420, 180, 300);
        ps->Start();
        ps->draw_stride = strides[k];
        if (k == 0) ps->SetLife(-1);
        list->push_back(std::move(ps));
    }
}

constexpr char kBurstUsage[] = "/ps tcasetnum(x, 种类, 开始位置, 播放数目, 重叠(0-2), 延迟时间)";

// "(system, images, first, per image, placement[, delay])" at the end of the text.
void ParticleBurst(const char* text) {
    auto* list = Systems();
    const char* open = std::strrchr(text, '(');
    int v[6] = {0, 0, 0, 0, -1, -1};
    int got = 0;
    if (open) {
        const char* p = open + 1;
        while (got < 6 && NextInt(p, &v[got])) {
            ++got;
            if (!Expect(p, ',')) break;
        }
    }
    if (got < 4) {
        if (g_game && g_game->chat_input) g_game->chat_input->SetText(GbkToDisplay(DisplayText(kBurstUsage)));
        return;
    }
    if (!list) return;
    if (list->empty()) list->push_back(std::make_unique<ParticleSystem>());
    list->resize(1);
    if (v[0] != 0) return;  // the only system there is
    ParticleSystem& ps = *(*list)[0];
    ps.Init(1, ParticleSystem::kBurstMode);
    ps.ReadFrameCount();
    ps.LoadBurstImages(v[1], v[2], v[3]);
    ps.PlaceBurst(v[4], v[5]);
}

// The remaining tests give every ring particle a fixed push.
template <class F>
void ForEachParticle(F f) {
    if (auto* list = Systems())
        for (auto& ps : *list)
            for (Particle& p : ps->particles) f(p);
}
void ParticleReset(const char*) {
    if (auto* list = Systems())
        for (auto& ps : *list) ps->Start();
}
void ParticleVelocity(const char*) {
    ForEachParticle([](Particle& p) {
        p.vx = p.vx0 = 20.0f;
        p.vy = p.vy0 = -40.0f;
    });
}
void ParticleAcceleration(const char*) {
    ForEachParticle([](Particle& p) { p.ay = 30.0f; });
}
void ParticleLift(const char*) {
    ForEachParticle([](Particle& p) { p.hay = -15.0f; });
}
void ParticleShape(const char*) {
    if (auto* list = Systems())
        for (auto& ps : *list) {
            ps->SetOrigin(ps->origin_x, ps->origin_y, 150);
            if (ps->mode == ParticleSystem::kRingMode) ps->SpawnRing();
        }
}

// ---- map test mode ----

void FindObject(const char* text) {
    int a = 0, b = 0;
    GameMap* map = Map();
    const char* p = text + std::strlen("findobj");
    if (!map || !NextInt(p, &a) || !NextInt(p, &b)) return;
    char line[160];
    for (int i = 0; i < map->tile_w; ++i)
        for (int j = 0; j < map->tile_h; ++j) {
            const uint32_t u = map->GetObjWord(i, j);
            const int kind = int((((u >> 3) << 6) & 0x7F) | ((u >> 4) & 0x3F) | ((u >> 2) << 7)) & 0xFF;
            if (kind != a || int((u >> 10) & 0x3F) != b) continue;
            std::snprintf(line, sizeof line, DisplayText("物品 %d-%d 所在坐标：菱形坐标(%d, %d) 直角坐标(%d, %d)"), a,
                          b, i, j, ((i + j) * 32) / 48, ((map->tile_h + j - i) * 16) / 32);
            Say(line);
        }
}

// Places the hero on walking cell (x, y) of the current map, locally.
void PlaceHero(int x, int y) {
    GameMap* map = Map();
    Person* h = Hero();
    if (!map || !h) return;
    map->RemoveFromCell(h->cur_x, h->cur_y, h);
    h->x = h->cur_x = h->end_x = x;
    h->y = h->cur_y = h->end_y = y;
    h->begin = h->end = 0;  // the queued steps belonged to the old place
    map->AddToCell(x, y, h, 0);
    map->AddToDrawCell(x, y, h, 0);
    map->SetViewCenter(x, y);
    h->LoadImages();
    g_game->RebuildGroundNow();
    g_game->redraw = 1;
}

void OpenMap(const char* text) {
    const char* name = text + std::strlen("open ");
    if (!g_game || !g_roleAttr) return;
    if (g_game->click_walk_flag) {
        Notice(DisplayText("请先输入save指令保存阻档信息"));
        return;
    }
    if (!IsSafeFileName(name)) return;
    GameMap* map = Map();
    const std::string path = std::string("map/") + name;
    if (!map || !map->Load(path.c_str())) return;
    int number = 0;
    for (const char* c = name; *c; ++c)
        if (std::isdigit(uint8_t(*c))) {
            ReadOne(c, &number);
            break;
        }
    g_roleAttr->map_id = number;
    CutWholeChars(name, sizeof g_roleAttr->map_name - 1, g_roleAttr->map_name, sizeof g_roleAttr->map_name);
    PlaceHero(map->walk_w / 2, map->walk_h / 2);
}

void GoTo(const char* text) {
    int x = 0, y = 0;
    GameMap* map = Map();
    if (!map || !ReadPair(text + std::strlen("go "), &x, &y)) return;
    if (x < 0 || y < 0 || x >= map->walk_w || y >= map->walk_h) return;
    PlaceHero(x, y);
}

// ---- follow ----

// "/follow n" or "follow n": follows the team mate with real id n, or nobody
// for n < 1. Nothing is sent. False when no number follows the word (the text
// is then chat).
bool Follow(const char* text) {
    const char* args = nullptr;
    if (StartsWith(text, "/follow"))
        args = text + 7;
    else if (StartsWith(text, "follow"))
        args = text + 6;
    int n = 0;
    if (!args || !ReadOne(args, &n)) return false;
    if (Hero() && n == Hero()->real_id) {
        Notice(DisplayText("你无法跟随自己"));
        return true;
    }
    if (n < 1) {
        Notice(DisplayText("你决定不跟随任何人"));
        g_walkDriver.follow_id = 0;
        g_walkDriver.follow_person = nullptr;
        g_walker.walk_target = g_walker.follow_id = 0;
        return true;
    }
    for (Person* p : g_persons) {
        if (!p || p->id == -1 || p->iFlag >= 3 || p->is_player == 0 || p->real_id != n) continue;
        if (p->is_player != 2) {
            Notice(DisplayText("你只能跟随队友"));
            return true;
        }
        g_walkDriver.follow_person = p;
        g_walkDriver.follow_id = n;
        g_walker.follow_id = n;
        char line[160];
        std::snprintf(line, sizeof line, DisplayText("你决定跟随(%d)"), int(p->real_id));
        std::string shown = GbkToDisplay(line);
        shown += p->charname;
        SayRaw(shown.c_str());
        return true;
    }
    return true;
}

// ---- the tables ----

using Handler = void (*)(const char* text);
struct ConsoleWord {
    const char* word;
    bool prefix;
    Handler run;
};

constexpr ConsoleWord kMapTestWords[] = {
    {"findobj", true, FindObject},
    {"open ", true, OpenMap},
};

// In the order they are tried; "go " (map test mode only) comes before the
// follow commands, which come before "user".
constexpr ConsoleWord kConsoleWords[] = {
    {"dodge", false, Dodge},
    {"throw ", true, Throw},
    {"rbconvention", false, MouseSwapOn},
    {"lbconvention", false, MouseSwapOff},
    {"showanimarea", false, ToggleAnimAreas},
    {"chartest ", true, CharTest},
    {"music ", true, Music},
    {"color ", true, SetDrawColour},
    {"checkitem", false, CheckItems},
    {"findchar ", true, FindChar},
    {"writecharstate ", true, WriteCharState},
    {"debug_framecount", false, ToggleFrameCount},
    {"setframecount= ", true, SetFrameCount},
    {"debug_new_char", false, ToggleNewChar},
    {"trans ", true, Trans},
    {"cls", false, ClearChat},
    {"block", false, ToggleBlocks},
    {"play\t", true, Replay},
    {"font ", true, Nothing},
};
constexpr ConsoleWord kLaterWords[] = {
    {"user", false, ListUsers},
    {"test ", true, Nothing},
    {"savefile", false, SaveChat},
    {"save", false, SaveBlocks},
    {"show_test_log", true, ShowTestLog},
    {"/ps tcasetnum", true, ParticleBurst},
    {"/ps createheart", true, ParticleHeart},
    {"/ps reset", true, ParticleReset},
    {"/ps v", true, ParticleVelocity},
    {"/ps a", true, ParticleAcceleration},
    {"/ps lift", true, ParticleLift},
    {"/ps shape", true, ParticleShape},
    {"debug", false, ToggleDebug},
    {"reset", false, ResetCounters},
};

template <size_t N>
bool RunWord(const ConsoleWord (&table)[N], const char* text) {
    for (const ConsoleWord& w : table) {
        const bool match = w.prefix ? StartsWith(text, w.word) : std::strcmp(text, w.word) == 0;
        if (!match) continue;
        w.run(text);
        return true;
    }
    return false;
}

bool RunConsole(const char* text) {
    if (g_checkMap && RunWord(kMapTestWords, text)) return true;
    if (RunWord(kConsoleWords, text)) return true;
    if (g_checkMap > 0 && StartsWith(text, "go ")) {
        GoTo(text);
        return true;
    }
    if (Follow(text)) return true;
    return RunWord(kLaterWords, text);
}

// ---- chat and mail ----

// Channel prefixes, longest first: ASCII marks and the full-width ones.
struct ChatPrefix {
    const char* mark;
    const char* word;
};
constexpr ChatPrefix kPrefixes[] = {
    {"~~", "ct"},   {"~～", "ct"}, {"~", "chat"}, {"!!", "ot"},   {"!！", "ot"}, {"!", "say"},
    {"@@", "ft"},   {"@◎", "ft"},  {"@", "tt"},   {"～～", "ct"}, {"～~", "ct"}, {"～", "chat"},
    {"！！", "ot"}, {"！!", "ot"}, {"！", "say"}, {"◎◎", "ft"},   {"◎@", "ft"},  {"◎", "tt"},
};

bool SendPrefixed(const char* text) {
    for (const ChatPrefix& p : kPrefixes) {
        if (!StartsWith(text, p.mark)) continue;
        SendText(p.word, text + std::strlen(p.mark));
        return true;
    }
    return false;
}

// "/name(id)text": mail to a recent correspondent, checked by name and id.
void SendNamedMail(const char* text) {
    const char* open = std::strchr(text, '(');
    const char* close = open ? std::strchr(open, ')') : nullptr;
    int id = 0;
    if (!open || !close || !ReadOne(open + 1, &id) || id == 0) {
        SendText(nullptr, text + 1);
        return;
    }
    const std::string_view name(text + 1, size_t(open - text - 1));
    for (const WinGame::WhisperEntry& e : g_game->whisper_history) {
        if (e.id != id || name != std::string_view(e.name, strnlen(e.name, sizeof e.name))) continue;
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "mail %d", id);
        SendText(prefix, close + 1);
        return;
    }
    Say(DisplayText("邮件接收者的名字和数字ID不符"));
}

void SendSlashLine(const char* text) {
    const uint8_t second = uint8_t(text[1]);
    if (std::isdigit(second)) {
        int n = 0;
        const char* blank = std::strchr(text, ' ');
        if (blank && ReadOne(text + 1, &n)) {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "mail %d", n);
            SendText(prefix, blank + 1);
        } else {
            SendText(nullptr, text + 1);
        }
        return;
    }
    if (second >= 0x80) {
        SendNamedMail(text);
        return;
    }
    SendText(nullptr, text + 1);
}

// Every item or player link's name (between ',' and '=') fits the server's field.
bool LinkNamesFit(const char* text) {
    for (const char* p = text; (p = std::strchr(p, '\t')) != nullptr; ++p) {
        if (p[1] != '*' && p[1] != '+') continue;
        const char* end = std::strchr(p + 1, '\t');
        const char* comma = std::strchr(p + 1, ',');
        if (!comma || (end && comma > end)) continue;
        const char* eq = std::strchr(comma, '=');
        if (!eq || (end && eq > end)) continue;
        if (ServerTextWidth(comma + 1, size_t(eq - comma - 1)) > kLinkNameMax) return false;
    }
    return true;
}

// Removes the colour codes "#88" .. "#97" (typed emote numbers the chat uses
// for its own marks).
void RemoveColorCodes(char* text) {
    char* out = text;
    for (const char* in = text; *in;) {
        if (in[0] == '#' && std::isdigit(uint8_t(in[1])) && std::isdigit(uint8_t(in[2]))) {
            const int v = (in[1] - '0') * 10 + (in[2] - '0');
            if (v >= 88 && v <= 97) {
                in += 3;
                continue;
            }
        }
        *out++ = *in++;
    }
    *out = '\0';
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void SendChannelLine(const char* text) {
    char body[ServerWidthBytes(kChatTextMax) + 16];
    const bool vip = g_roleAttr && g_roleAttr->vip_flag && text[0] != '*' && IsLetter(g_game->vip_letter);
    if (vip) {
        char marked[ServerWidthBytes(kChatTextMax) + 16];
        std::snprintf(marked, sizeof marked, "^vip*%c%s", g_game->vip_letter, text);
        CutToServerWidth(marked, kChannelTextMax, body, sizeof body);
    } else {
        CutToServerWidth(text, kChannelTextMax, body, sizeof body);
    }
    if (!LinkNamesFit(body)) {
        Notice(DisplayText("物品名字超出限制范围!"));
        return;
    }
    RemoveColorCodes(body);
    if (!body[0]) return;
    SendText(g_game->ChannelWord(), body);
    g_game->channel_list_open = 0;
}

void SendChat(const char* typed) {
    char text[ServerWidthBytes(kChatTextMax) + 1];
    CutToServerWidth(typed, kChatTextMax, text, sizeof text);
    if (SendPrefixed(text)) return;
    if (text[0] == '/') {
        SendSlashLine(text);
        return;
    }
    if (g_game->cmd > 0) {
        SendText(nullptr, text);
        return;
    }
    SendChannelLine(text);
}

}  // namespace

void OnChatInputEnter(const char* line) {
    WinGame* game = g_game;
    if (!game || !line || !game->chat_typing) return;
    if (game->cursor && (game->cursor->mode == kCursorChatPick || game->cursor->mode == kCursorPointPick))
        game->cursor->SetMode(kCursorChatLeave);
    // Without the chat-first setting Enter also ends typing (the keys act on the
    // game again). The keyboard layout is the desktop's own here.
    if (!game->chat_first) game->chat_typing = 0;
    if (!line[0]) return;
    char text[ServerWidthBytes(kChatLineMax) + 1];
    CutToServerWidth(line, kChatLineMax, text, sizeof text);
    if (game->chat_input) game->chat_input->SetText("");
    if (RunConsole(text)) return;
    SendChat(text);
}
