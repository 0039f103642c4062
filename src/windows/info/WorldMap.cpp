#include "windows/info/WorldMap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Charset.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/MissingData.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WTypes.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/GameHooks.h"
#include "scene/GameMap.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/GameScreen.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/MenuWindow.h"
#include "ui/ScrollBar.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/UiComboBox.h"
#include "ui/ViewOrigin.h"
#include "ui/WheelScroll.h"
#include "windows/GameWindows.h"

namespace {

constexpr const char* kPack = "menu/worldmap.dat";
constexpr const char* kMainPack = "menu/main.dat";
constexpr const char* kTipsPack = "map/tips.dat";
constexpr const char* kPacks[3] = {kPack, kSharePack, kMainPack};
constexpr int kKeyTab = 9, kKeyEscape = 27;
constexpr uint32_t kWhite = 0xFFFFFF;

LPARAM Point(int x, int y) { return LPARAM(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)); }

// Copies at most `chars` whole UTF-8 characters (and at most size - 1 bytes).
void CopyChars(char* out, size_t size, const char* text, int chars) {
    size_t n = 0;
    for (int c = 0; text && text[n] && c < chars; ++c) {
        const size_t step = size_t(Utf8StepOf(uint8_t(text[n])));
        if (n + step > size - 1) break;
        size_t k = 0;
        while (k < step && text[n + k]) ++k;
        if (k < step) break;  // a cut character at the end of the text
        n += step;
    }
    std::memcpy(out, text, n);
    out[n] = 0;
}

// A display text by line number, at most `chars` characters.
void TextLineName(int line, char* out, size_t size, int chars) {
    char raw[WorldMap::kNameSize];
    CopyChars(raw, sizeof raw, GetTextLine(line), chars);
    CopyChars(out, size, GbkToDisplay(raw), chars);
}

// A pack member as text, at most `limit` bytes; empty when missing.
std::string ReadMember(const char* member, size_t limit) {
    std::vector<uint8_t> bytes;
    if (!WFile::Load(member, bytes)) {
        ReportMissingData(member);
        return {};
    }
    if (bytes.size() > limit) bytes.resize(limit);
    return std::string(bytes.begin(), bytes.end());
}

// Calls fn(line) for every line (CR or LF ends one) of at most `cap` - 1 bytes.
template <class Fn>
void ForEachLine(const std::string& text, size_t cap, Fn fn) {
    size_t pos = 0;
    std::vector<char> line(cap);
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const size_t n = std::min(end - pos, cap - 1);
        std::memcpy(line.data(), text.data() + pos, n);
        line[n] = 0;
        pos = end + 1;
        if (n == 0) continue;
        if (!fn(line.data())) return;
    }
}

uint16_t Pack565(int r, int g, int b) {
    return uint16_t(((std::min(r, 255) >> 3) << 11) | ((std::min(g, 255) >> 2) << 5) | (std::min(b, 255) >> 3));
}
void Unpack565(uint16_t c, int* r, int* g, int* b) {
    *r = ((c >> 11) & 31) * 8;
    *g = ((c >> 5) & 63) * 4;
    *b = (c & 31) * 8;
}
uint16_t* Writable(const uint16_t* palette) { return const_cast<uint16_t*>(palette); }

void Brightened(uint16_t* pal) {
    for (int i = 0; i < 256; ++i) {
        int r = 0, g = 0, b = 0;
        Unpack565(pal[i], &r, &g, &b);
        pal[i] = Pack565(r * 127 >> 6, g * 127 >> 6, b * 127 >> 6);
    }
}
void Greyed(uint16_t* pal) {
    for (int i = 0; i < 256; ++i) {
        int r = 0, g = 0, b = 0;
        Unpack565(pal[i], &r, &g, &b);
        const int level = std::max({r, g, b});
        pal[i] = Pack565(level, level, level);
    }
}

bool OnButton(const MenuButton* b, int x, int y) {
    if (!b) return false;
    return x >= b->geom.x && y >= b->geom.y && x <= b->geom.x + b->geom.w && y <= b->geom.y + b->geom.h;
}
bool InChangeMapCircle(int x, int y) {
    const int dx = x - WorldMap::kChangeMapX, dy = y - WorldMap::kChangeMapY;
    return dx * dx + dy * dy <= WorldMap::kChangeMapRadius * WorldMap::kChangeMapRadius;
}
bool StrictlyInside(const EditBox& e, int x, int y) {
    const ControlGeom& g = e.geometry;
    return x > g.x && y > g.y && x < g.x + g.w && y < g.y + g.h;
}

std::unique_ptr<MenuButton> MakeButton(int x, int y, const char* picture, const char* caption) {
    auto b = std::make_unique<MenuButton>(nullptr, x, y, 0, 0, caption);
    b->LoadImage(picture);
    return b;
}

}  // namespace

WorldMap::PlaceRecord::PlaceRecord() = default;
WorldMap::PlaceRecord::~PlaceRecord() = default;
WorldMap::PlaceRecord::PlaceRecord(PlaceRecord&&) noexcept = default;
WorldMap::PlaceRecord& WorldMap::PlaceRecord::operator=(PlaceRecord&&) noexcept = default;

WorldMap::WorldMap() {
    // Only the packs that opened are closed again (a pack opened later by
    // someone else keeps its count).
    for (int i = 0; i < 3; ++i) packs_open_[i] = WFile::OpenDataFile(kPacks[i]);
    background_ = std::make_unique<TcbImage>();
    if (background_->Load("menu/worldmap/back.tcb") == 0)
        std::copy_n(background_->palette, 256, background_palette_.begin());
    input_back_ = std::make_unique<TcbImage>();
    input_back_->Load("menu/worldmap/putin_xy_back.tcb");
    area_picture_ = std::make_unique<TcbImage>();
    flag_ = std::make_unique<TcaAnimation>();
    flag_->Load("menu/worldmap/flag.tca");
    charpos_ = std::make_unique<TcaAnimation>();
    charpos_->Load("menu/worldmap/charpos.tca");
    for (int k = 0; k <= 10; ++k) {
        char path[64];
        if (k == 0)
            std::snprintf(path, sizeof path, "menu/main/map/jmppos.tcb");
        else
            std::snprintf(path, sizeof path, "menu/main/map/npcpos_%d.tcb", k);
        point_pictures_[k] = std::make_unique<TcbImage>();
        if (point_pictures_[k]->Load(path) != 0) point_pictures_[k].reset();
    }
    const char* const markerPaths[] = {"menu/main/map/pink.tcb", "menu/main/map/matepos.tcb"};
    for (int k = 0; k < 2; ++k) {
        marker_pictures_[k] = std::make_unique<TcbImage>();
        if (marker_pictures_[k]->Load(markerPaths[k]) != 0) marker_pictures_[k].reset();
    }

    go_button = MakeButton(336, 578, "menu/share/share_button3.tca", GetTextLine(kTextGo));
    names_button = MakeButton(332, 578, "menu/share/share_button3.tca", GetTextLine(kTextNames));
    change_map_button = MakeButton(635, 434, "menu/worldmap/changemap.tca", nullptr);
    return_button = MakeButton(770, 5, "menu/worldmap/return.tca", nullptr);
    return_button->SetTip(GetTextLine(kTextClose));
    down_button = MakeButton(15, 14, "menu/worldmap/down.tca", nullptr);
    up_button = MakeButton(15, 14, "menu/worldmap/up.tca", nullptr);
    arrow = down_button.get();
    // The X goes back to the game from either view: the change-map button is
    // the way from a place's map to the world's.
    return_button->on_click = [this] { Close(); };
    change_map_button->on_click = [this] {
        if (area_view)
            ShowWorld();
        else
            ShowArea(CurrentMap());
    };
    up_button->on_click = [this] { tips_direction = 0; };
    down_button->on_click = [this] { tips_direction = 1; };
    names_button->on_click = [this] { names_on = names_on ? 0 : 1; };
    go_button->on_click = [this] { OnGoButton(); };

    edit_x = std::make_unique<EditBox>(nullptr, 351, 563, 28, 18, 3);
    edit_y = std::make_unique<EditBox>(nullptr, 418, 563, 28, 18, 3);
    for (EditBox* e : {edit_x.get(), edit_y.get()}) {
        e->SetNumeric(1);
        e->SetMaxValue(999);
        e->SetText("0");
        int* typed = e == edit_x.get() ? &typed_x : &typed_y;
        e->on_enter = [this, e, typed](const char*) {
            ReadTyped(*e, typed);
            OnGoButton();
        };
    }

    list_panel = std::make_unique<MenuWindow>(520, 7, 200, 200);
    place_list =
        std::make_unique<UiComboBox>(list_panel.get(), 0, 0, 140, 160, "menu/worldmap/down.tca",
                                     "menu/worldmap/titleback.tca", "menu/worldmap/list.tcb", "menu/share/scroll.tca");
    place_list->Set([this](int, int row) {
        if (row < 0 || row >= int(places.size())) return;
        OpenPlace(row);
        LoadTips(row);
    });

    LoadPlaceList();
    graph.Load();
    coarse_counts.assign(size_t(PathFinder::kCoarseTable) * PathFinder::kCoarseTable, 0);
    third_button = names_button.get();
}

WorldMap::~WorldMap() {
    route_search_.Cancel();
    route_search_.Join();
    place_list.reset();
    for (int i = 2; i >= 0; --i)
        if (packs_open_[i]) WFile::CloseDataFile(kPacks[i]);
}

void WorldMap::LoadPlaceList() {
    places.clear();
    places.reserve(kMaxPlaces);
    const std::string text = ReadMember("menu/worldmap/place.txt", kPlaceFileMax);
    ForEachLine(text, 256, [this](const char* line) {
        if (int(places.size()) >= kMaxPlaces) return false;
        int v[8] = {};
        if (std::sscanf(line, "%3d (%3d,%3d) (%3d,%3d) (%3d,%3d) %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                        &v[7]) != 8)
            return false;
        PlaceRecord& p = places.emplace_back();
        p.map = v[0];
        p.width = v[1];
        p.height = v[2];
        p.label_x = v[3];
        p.label_y = v[4];
        p.picture_x = v[5];
        p.picture_y = v[6];
        TextLineName(v[7], p.name, sizeof p.name, kPlaceNameChars);
        place_list->AddItem(p.name);
        char path[64];
        std::snprintf(path, sizeof path, "menu/worldmap/castle/%03d.tcb", p.map);
        p.castle = std::make_unique<TcbImage>();
        if (p.castle->Load(path) != 0) {
            p.castle.reset();
            return true;
        }
        std::copy_n(p.castle->palette, 256, p.saved_palette.begin());
        std::vector<uint16_t> pixels;
        std::vector<uint8_t> alpha;
        if (p.castle->sprite.Decode(pixels, alpha))
            for (uint8_t a : alpha) p.cover.push_back(a ? 1 : 0);
        return true;
    });
}

int WorldMap::FindPlace(int map) const {
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i].map == map) return int(i);
    return -1;
}

void WorldMap::Reset() {
    Close();
    route_search_.Cancel();
    coarse_path[0] = 0;
    search_result[0] = 0;
    search_pending = 0;
    waiting_notice = 0;
    // A route of the ended session must not walk on in the next one.
    goal_map = -1;
    route_active = 0;
    route_length = 0;
}

void WorldMap::SetWorldView(int marks) {
    if (marks == 1) {
        marks_view = 1;
        ShowWorld();
    } else {
        marks_view = 0;
        ShowArea(CurrentMap());
    }
    shown = 1;
    redraw = 1;
}

void WorldMap::OpenForTeleport(int itemId) {
    teleport_mode = 1;
    teleport_item = itemId;
    marks_view = 0;
    shown = 1;
    redraw = 1;
}

void WorldMap::Close() {
    if (area_view) ShowWorld();
    shown = 0;
    // A tip the map's buttons showed goes with the map: the pointer resting on
    // one of them would keep it over the game.
    for (MenuButton* b : {go_button.get(), names_button.get(), change_map_button.get(), return_button.get(),
                          down_button.get(), up_button.get()})
        if (b && g_hoverButton == b) {
            g_hoverButton = nullptr;
            b->OnMouseLeave(0, 0);
        }
    if (DescPopup* tip = g_gameTooltip ? g_gameTooltip() : nullptr; tip && !tip->subject) tip->text[0] = '\0';
    teleport_mode = 0;
    if ((edit_x && edit_x->focus) || (edit_y && edit_y->focus)) ClearEditFocus();
}

void WorldMap::SetPlaceMarks(RecordView payload) {
    for (PlaceRecord& p : places) p.mark_count = 0;
    marks_header = payload.U16(0);
    for (int k = 0; k < kMaxMarks; ++k) {
        const int map = payload.U16(2 + 6 * k);
        if (map == 0) continue;
        const int place = FindPlace(map);
        if (place < 0) continue;
        PlaceRecord& p = places[size_t(place)];
        if (p.mark_count >= kMaxMarks) continue;
        p.marks[p.mark_count++] = Mark{payload.U16(4 + 6 * k), payload.U16(6 + 6 * k), k + 1};
    }
    SetWorldView(1);
}

void WorldMap::SetCurrentMap(int map) {
    const int place = FindPlace(map);
    if (place < 0) return;
    LoadTips(place);
    if (map == CurrentMap()) BuildCoarseCounts();
    LoadPlace(place);
}

void WorldMap::ShowArea(int map) {
    SetCurrentMap(map);
    // A map without a place (or whose picture is missing) has no area view.
    if (current_place < 0 || places[size_t(current_place)].map != map) {
        ShowWorld();
        return;
    }
    EnterArea(true);
}

void WorldMap::OpenPlace(int place) {
    if (!LoadPlace(place)) return;
    EnterArea(false);
}

void WorldMap::EnterArea(bool goButton) {
    area_view = 1;
    if (goButton) third_button = go_button.get();
    for (PlaceRecord& p : places) Grey(p);
    GreyBackground();
    hovered_place = -1;
    redraw = 1;
}

void WorldMap::ShowWorld() {
    area_view = 0;
    third_button = names_button.get();
    for (PlaceRecord& p : places) Restore(p);
    RestoreBackground();
    hovered_place = PlaceAt(mouse_x, mouse_y);
    if (hovered_place >= 0) Brighten(places[size_t(hovered_place)]);
    redraw = 1;
}

bool WorldMap::LoadPlace(int place) {
    if (place < 0 || place >= int(places.size())) return false;
    if (place == current_place) return true;
    char path[64];
    std::snprintf(path, sizeof path, "menu/worldmap/map/%03d.tcb", places[size_t(place)].map);
    if (area_picture_->Load(path) != 0) {
        current_place = -1;
        return false;
    }
    current_place = place;
    // The place list's field names the place shown, however it came: opened,
    // chosen, or the player's own place after a map change.
    place_list->SetText(places[size_t(place)].name);
    ReadPoints(places[size_t(place)].map);
    return true;
}

void WorldMap::ReadPoints(int map) {
    points.clear();
    char pack[32], member[48];
    std::snprintf(pack, sizeof pack, "map/%03d.dat", map);
    std::snprintf(member, sizeof member, "map/%03d/%03d.pos", map, map);
    const bool opened = WFile::OpenDataFile(pack);
    const std::string text = ReadMember(member, 1 << 16);
    if (opened) WFile::CloseDataFile(pack);
    ForEachLine(text, 256, [this](const char* line) {
        if (int(points.size()) >= kMaxPoints) return false;
        MapPoint p;
        int name = 0;
        if (std::sscanf(line, "%d (%d,%d) %d", &p.kind, &p.x, &p.y, &name) != 4) return false;
        // Kinds outside 0..10 name no picture: such a point is left out.
        if (p.kind < 0 || p.kind > 10) return true;
        TextLineName(name, p.name, sizeof p.name, kNameSize - 1);
        points.push_back(p);
        return true;
    });
}

void WorldMap::LoadTips(int place) {
    if (place < 0 || place >= int(places.size())) return;
    char member[48];
    std::snprintf(member, sizeof member, "map/tips/%03d.txt", places[size_t(place)].map);
    const bool opened = WFile::OpenDataFile(kTipsPack);
    std::string text = ReadMember(member, kTipsSize - 1);
    if (opened) WFile::CloseDataFile(kTipsPack);
    for (char& c : text) c = char(~uint8_t(c));
    std::memset(tips_text, 0, sizeof tips_text);
    std::memcpy(tips_text, text.data(), std::min(text.size(), sizeof tips_text - 1));
    // The widest line, at 7 pixels per byte of a label (a segment's markup is
    // not shown and does not count).
    tips_width = 0;
    int width = 0;
    for (const char* s = tips_text; *s; ++s) {
        if (*s == '\n') {
            tips_width = std::max(tips_width, width);
            width = 0;
        } else if (s[0] == '<' && s[1] == '#') {
            const char* text_start = std::strchr(s, ',');
            if (text_start) text_start = std::strchr(text_start + 1, ',');
            if (!text_start) break;
            s = text_start;
        } else if (s[0] == '#' && s[1] == '>') {
            ++s;
        } else {
            width += 7;
        }
    }
    tips_width = std::max(tips_width, width);
    tips_direction = 0;
    tips_shown_lines = 0;
    arrow = down_button.get();
}

int WorldMap::PlaceAt(int x, int y) const {
    for (size_t i = 0; i < places.size(); ++i) {
        const PlaceRecord& p = places[i];
        if (std::abs(p.label_x - x) <= kPlaceReach && std::abs(p.label_y - y) <= kPlaceReach) return int(i);
        if (!p.castle || p.cover.empty()) continue;
        const int w = p.castle->sprite.GetW(), h = p.castle->sprite.GetH();
        const int px = x - p.picture_x + p.castle->sprite.AnchorX(), py = y - p.picture_y + p.castle->sprite.AnchorY();
        if (px < 0 || py < 0 || px >= w || py >= h || size_t(py) * size_t(w) + size_t(px) >= p.cover.size()) continue;
        if (p.cover[size_t(py) * size_t(w) + size_t(px)]) return int(i);
    }
    return -1;
}

namespace {

// The area view's scale of a place of W x H cells: its scaled height K and top T.
bool AreaScale(const WorldMap::PlaceRecord& p, long long* k, long long* t) {
    if (p.width <= 0 || p.height <= 0) return false;
    *k = (long long)p.height * 25600 / ((long long)p.width * 48);
    *t = (WorldMap::kScreenH - *k) / 2;
    return *k > 0;
}

}  // namespace

bool WorldMap::CellToScreen(int cx, int cy, int* px, int* py) const {
    long long K = 0, T = 0;
    if (current_place < 0 || !AreaScale(places[size_t(current_place)], &K, &T)) return false;
    const long long W = places[size_t(current_place)].width, H = places[size_t(current_place)].height;
    *px = int(cx * 800LL / W);
    *py = int((H - cy) * K / H + T);
    return true;
}

bool WorldMap::ScreenToCell(int px, int py, int* cx, int* cy) const {
    long long K = 0, T = 0;
    if (current_place < 0 || !AreaScale(places[size_t(current_place)], &K, &T)) return false;
    const long long W = places[size_t(current_place)].width, H = places[size_t(current_place)].height;
    if (py < T || py > T + K) return false;
    *cx = int(px * W / 800);
    *cy = int(H - (py - T) * H / K);
    return true;
}

// --- palettes ---

void WorldMap::Brighten(PlaceRecord& p) {
    if (!p.castle || p.brightened) return;
    Brightened(Writable(p.castle->palette));
    p.brightened = 1;
}
void WorldMap::Grey(PlaceRecord& p) {
    if (!p.castle || p.greyed) return;
    Greyed(Writable(p.castle->palette));
    p.greyed = 1;
}
void WorldMap::Restore(PlaceRecord& p) {
    if (p.castle && (p.brightened || p.greyed))
        std::copy(p.saved_palette.begin(), p.saved_palette.end(), Writable(p.castle->palette));
    p.brightened = p.greyed = 0;
}
void WorldMap::GreyBackground() {
    if (!background_->HasPicture() || background_greyed_) return;
    Greyed(Writable(background_->palette));
    background_greyed_ = 1;
}
void WorldMap::RestoreBackground() {
    if (!background_->HasPicture()) return;
    std::copy(background_palette_.begin(), background_palette_.end(), Writable(background_->palette));
    background_greyed_ = 0;
}

// --- input ---

int WorldMap::Send(const char* line) {
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, "%s", line);
    if (hooks.send_line) return hooks.send_line(buf, n);
    return SendLine(buf, n);
}

void WorldMap::ReadTyped(EditBox& box, int* value) {
    if (box.focus) {
        box.focus = 0;
        ClearEditFocus();
    }
    int v = 0;
    if (std::sscanf(box.text, "%d", &v) == 1) *value = v;
}

void WorldMap::FocusCoordinate(EditBox& box) {
    SetEditFocus(&box, 0);
    box.focused = 1;
    // The start "0" stands selected: the first digit typed replaces it.
    if (std::strcmp(box.text, "0") == 0) box.select_all = 1;
}

void WorldMap::OnGoButton() {
    ReadTyped(*edit_x, &typed_x);
    ReadTyped(*edit_y, &typed_y);
    redraw = 1;
    if (typed_x >= 0 && typed_x <= 999 && typed_y >= 0 && typed_y <= 999) {
        int px = 0, py = 0;
        if (CellToScreen(typed_x, typed_y, &px, &py)) {
            goal_marker_x = px;
            goal_marker_y = py;
        }
        return;
    }
    char text[200];
    CopyChars(text, sizeof text, GbkToDisplay(GetTextLine(kTextBadCoords)), 199);
    Notice(text);
}

int WorldMap::OnClick(int x, int y) {
    mouse_x = x;
    mouse_y = y;
    const LPARAM lp = Point(x, y);
    if (OnButton(return_button.get(), x, y)) return return_button->Press(0, lp), 1;
    if (InChangeMapCircle(x, y)) return change_map_button->Press(0, lp), 1;
    if (third_button && OnButton(third_button, x, y)) return third_button->Press(0, lp), 1;
    if (!area_view) {
        // The place under the press, taken afresh: the one lit may be an
        // older pointer's (the map a record opened under a resting pointer).
        const int place = PlaceAt(x, y);
        if (place >= 0) OpenPlace(place);
        return 1;
    }
    if (place_list->OnLButtonDown(0, lp)) return 1;
    if (arrow && OnButton(arrow, x, y)) return arrow->Press(0, lp), 1;
    for (auto [box, typed] : {std::pair{edit_x.get(), &typed_x}, std::pair{edit_y.get(), &typed_y}}) {
        if (StrictlyInside(*box, x, y)) continue;
        ReadTyped(*box, typed);
    }
    for (EditBox* box : {edit_x.get(), edit_y.get()}) {
        if (!StrictlyInside(*box, x, y)) continue;
        box->OnLButtonDown(0, lp);
        FocusCoordinate(*box);
        return 1;
    }
    if (current_place < 0) return 1;
    const PlaceRecord& place = places[size_t(current_place)];
    // Off the map's picture no cell is hovered: the click does nothing.
    if (hovered_x < 0 || hovered_y < 0) return 1;
    if (teleport_mode) {
        char line[96];
        std::snprintf(line, sizeof line, "use %x# for %d %d %d\r\n", uint32_t(teleport_item), place.map, hovered_x,
                      hovered_y);
        Send(line);
        Close();
        return 1;
    }
    if (marks_view) {
        for (int i = 0; i < place.mark_count; ++i) {
            int mx = 0, my = 0;
            if (!CellToScreen(place.marks[i].x, place.marks[i].y, &mx, &my)) continue;
            if (std::abs(mx - x) > kMarkReach || std::abs(my - y) > kMarkReach) continue;
            char line[48];
            std::snprintf(line, sizeof line, "pf %d.%d\r\n", marks_header, place.marks[i].entry);
            Send(line);
            Close();
            return 1;
        }
    }
    g_leftHeld = 1;
    g_leftHeldTime = timeGetTime();
    if (!marks_view) {
        if (g_gameHooks.walk_held && g_gameHooks.walk_held())
            AskWalk(hovered_x, hovered_y, 0);
        else
            AskRoute(place.map, hovered_x, hovered_y);
    }
    if (g_gameHooks.end_walk_hold) g_gameHooks.end_walk_hold();
    return 1;
}

int WorldMap::OnMouseMove(int x, int y) {
    mouse_x = x;
    mouse_y = y;
    const LPARAM lp = Point(x, y);
    MenuButton* over = nullptr;
    if (OnButton(return_button.get(), x, y))
        over = return_button.get();
    else if (InChangeMapCircle(x, y))
        over = change_map_button.get();
    else if (third_button && OnButton(third_button, x, y))
        over = third_button;
    for (MenuButton* b : {return_button.get(), change_map_button.get(), third_button})
        if (b && b != over && b->state == StateButton::kHover) b->state = StateButton::kNormal;
    if (over) {
        over->Hover(0, lp);
    } else {
        label_x = x + 20;
        label_y = y + 20;
    }
    if (area_view) {
        if (place_list->OnMouseMove(0, lp)) return 1;
        if (!ScreenToCell(x, y, &hovered_x, &hovered_y)) hovered_x = hovered_y = -1;
        label_text[0] = 0;
        if (hovered_x >= 0) {
            for (const MapPoint& p : points) {
                if (std::abs(p.x - hovered_x) > kPointReach || std::abs(p.y - hovered_y) > kPointReach) continue;
                CopyChars(label_text, sizeof label_text, p.name, kLabelChars);
                break;
            }
        }
        return 1;
    }
    const int place = PlaceAt(x, y);
    if (place != hovered_place && hovered_place >= 0 && hovered_place < int(places.size()))
        Restore(places[size_t(hovered_place)]);
    hovered_place = place;
    if (place >= 0) {
        LoadTips(place);
        Brighten(places[size_t(place)]);
    }
    redraw = 1;
    return 1;
}

int WorldMap::OnLButtonUp(int x, int y) {
    if (area_view && place_list->OnLButtonUp(0, Point(x, y))) return 1;
    g_leftHeld = 0;
    g_leftHeldTime = 0;
    return 1;
}

int WorldMap::OnRButtonDown(int, int) {
    Close();
    return 1;
}

int WorldMap::OnKeyDown(int key) {
    if (key == kKeyTab) {
        EditBox* to = edit_x->focus ? edit_y.get() : edit_x.get();
        EditBox* from = to == edit_x.get() ? edit_y.get() : edit_x.get();
        from->focus = 0;
        FocusCoordinate(*to);
    } else if (key == kKeyEscape) {
        if (area_view)
            ShowWorld();
        else
            Close();
    } else if ((key == VK_PRIOR || key == VK_NEXT) && area_view && place_list->IsListShown()) {
        // The open list pages by the rows it shows, wherever the pointer is.
        const ListCtrl& rows = *place_list->list;
        KeyScrollWindow(list_panel.get(), rows.GetScreenX() + rows.geom.w / 2, rows.GetScreenY() + rows.geom.h / 2,
                        key);
    }
    return 1;
}

bool WorldMap::OverOpenList(int x, int y) const {
    if (!area_view || !place_list->IsListShown()) return false;
    const ListCtrl& rows = *place_list->list;
    const ScrollBar& bar = *place_list->scroll_bar;
    const int left = std::min(rows.GetScreenX(), bar.GetScreenX());
    const int top = std::min(rows.GetScreenY(), bar.GetScreenY());
    const int right = std::max(rows.GetScreenX() + rows.geom.w, bar.GetScreenX() + bar.geom.w);
    const int bottom = std::max(rows.GetScreenY() + rows.geom.h, bar.GetScreenY() + bar.geom.h);
    return x >= left && x < right && y >= top && y < bottom;
}

int WorldMap::OnWheel(int x, int y, int delta) {
    if (OverOpenList(x, y)) WheelScrollWindow(list_panel.get(), x, y, delta);
    return 1;
}

int WorldMap::OnKeyUp(int) { return 1; }

int WorldMap::OnChar(int ch) {
    if (ch == 'M' || ch == 'm') Close();
    return 1;
}

// --- drawing ---

void WorldMap::DrawFrame(WCanvas* canvas, const TcaAnimation* anim, int frame, int x, int y) {
    if (!anim || anim->count <= 0) return;
    const FrameSprite* f = anim->Frame(frame % anim->count);
    if (!f || !f->IsValid()) return;
    canvas->SetPos(x + ox_, y + oy_);
    canvas->Draw(*f, 0);
}

// Labels and tips are game-area positions: DrawHudText adds the area's origin.
// A label stands on its own rimmed plate, as wide as its text: a plate comes
// and goes with the name on it (the world's picture kept plates of its own
// under the names, left empty with the names off).
void WorldMap::DrawLabel(WCanvas* canvas, const char* text, int x, int y) {
    DrawLabelText(canvas, text, x, y);
    DrawLabelPlate(canvas, text, x, y);
}

void WorldMap::DrawLabelText(WCanvas* canvas, const char* text, int x, int y) {
    if (text && *text) DrawHudText(*canvas, HudFont::kLabel, x, y, text, kWhite, true);
}

void WorldMap::DrawLabelPlate(WCanvas* canvas, const char* text, int x, int y) {
    if (!text || !*text) return;
    constexpr int kPadX = 7, kPadY = 4, kPlateH = 21;
    constexpr uint32_t kPlate = 0x2A2238, kRim = 0xB08A4A;
    // Front to back: the plate under the text, the rim a pixel round it.
    const int left = ox_ + x - kPadX, top = oy_ + y - kPadY, w = HudTextWidth(HudFont::kLabel, text) + 2 * kPadX;
    WinGame::FillRect(canvas, left, top, w, kPlateH, kPlate);
    WinGame::FillRect(canvas, left - 1, top - 1, w + 2, kPlateH + 2, kRim);
}

void WorldMap::DrawTips(WCanvas* canvas, int lines, int left) {
    // Segments "<#0xRRGGBB,bold,text#>" colour their text (bold when the flag
    // is set); '\n' starts a line. Each piece starts where the last one ended.
    int line = 0, x = left;
    const int step = 16;
    char piece[kTipsSize];
    size_t n = 0;
    uint32_t colour = kWhite;
    bool bold = false;
    auto flush = [&] {
        piece[n] = 0;
        if (n && line < lines) {
            const HudFont font = bold ? HudFont::kLabelBold : HudFont::kLabel;
            DrawHudText(*canvas, font, x, 10 + line * step, piece, colour, true);
            x += HudTextWidth(font, piece);
        }
        n = 0;
    };
    for (const char* s = tips_text; *s && line < lines; ++s) {
        if (*s == '\n') {
            flush();
            ++line;
            x = left;
        } else if (s[0] == '<' && s[1] == '#') {
            flush();
            unsigned rgb = 0;
            int boldFlag = 0, used = 0;
            if (std::sscanf(s + 2, "%x,%d,%n", &rgb, &boldFlag, &used) < 2 || used <= 0) break;
            colour = rgb & 0xFFFFFF;
            bold = boldFlag != 0;
            s += 1 + used;
        } else if (s[0] == '#' && s[1] == '>') {
            flush();
            colour = kWhite;
            bold = false;
            ++s;
        } else if (n < sizeof piece - 1) {
            piece[n++] = *s;
        }
    }
    flush();
}

void WorldMap::Draw(WCanvas* canvas) {
    if (!canvas || !shown) return;
    // The map covers the game area, wherever that lies on the back canvas.
    const ViewOrigin origin = CurrentViewOrigin();
    ox_ = origin.x;
    oy_ = origin.y;
    list_panel->x += ox_;
    list_panel->y += oy_;
    ++draw_count;
    if (draw_count % 4 == 0) ++flag_frame;
    if (draw_count % 2 == 0) ++charpos_frame;
    return_button->Draw(canvas, ox_, oy_, 255);
    change_map_button->Draw(canvas, ox_, oy_, 255);
    if (third_button) third_button->Draw(canvas, ox_, oy_, 255);
    if (area_view)
        DrawArea(canvas);
    else
        DrawWorld(canvas);
    for (PlaceRecord& p : places) {
        if (!p.castle || !p.castle->HasPicture() || p.picture_x == 0 || p.picture_y == 0) continue;
        canvas->SetPos(p.picture_x + ox_, p.picture_y + oy_);
        canvas->Draw(p.castle->sprite, 0);
    }
    if (background_->HasPicture()) {
        canvas->SetPos(ox_, oy_);
        canvas->Draw(background_->sprite, 0);
    }
    list_panel->x -= ox_;
    list_panel->y -= oy_;
    redraw = 0;
}

WorldMap::CompanionMarkers WorldMap::ListCompanionMarkers(const RoleAttr* role, const TeamModel* team) {
    CompanionMarkers out;
    auto add = [&out](int kind, int x, int y) {
        if (out.count < kMaxCompanionMarkers) out.items[out.count++] = CompanionMarker{kind, x, y};
    };
    if (role) {
        for (const auto& pet : role->pets)
            if (pet[0] != 0) add(kPetMarker, pet[12], pet[13]);
        for (const RoleAttr::Mark& m : role->team_marks)
            if (m.id != 0) add(kMemberMarker, m.x, m.y);
    }
    if (team)
        for (int i = 0; i < TeamModel::kMembers && team->member_ids[i] != 0; ++i) {
            const TeamModel::Member& m = team->members[i];
            if (int64_t(m.x) + m.y > 0) add(kMemberMarker, m.x, m.y);
        }
    return out;
}

void WorldMap::DrawArea(WCanvas* canvas) {
    place_list->Render(canvas, 0, 255);
    DrawLabel(canvas, label_text, label_x, label_y);
    // The tips panel folds up or down a line per frame.
    int total = 1;
    for (const char* s = tips_text; *s; ++s) total += *s == '\n';
    if (!tips_text[0]) total = 0;
    if (tips_direction == 0) {
        if (tips_shown_lines > 0) --tips_shown_lines;
        arrow = tips_shown_lines + 1 < total ? down_button.get() : arrow;
    } else {
        if (tips_shown_lines + 1 < total) ++tips_shown_lines;
        if (tips_shown_lines + 1 >= total) arrow = up_button.get();
    }
    if (total > 0) {
        // The folding arrow stands before the first line: the text starts past it.
        int left = kTipsX;
        if (arrow) {
            arrow->Draw(canvas, ox_, oy_, 255);
            left = std::max(left, arrow->geom.x + arrow->geom.w + kTipsGap);
        }
        DrawTips(canvas, tips_shown_lines + 1, left);
    }
    if (current_place < 0) return;
    const PlaceRecord& place = places[size_t(current_place)];
    int px = 0, py = 0;
    if (marks_view)
        for (int i = 0; i < place.mark_count; ++i)
            if (CellToScreen(place.marks[i].x, place.marks[i].y, &px, &py))
                DrawFrame(canvas, flag_.get(), flag_frame, px, py);
    if (hovered_x >= 0) {
        DrawLabel(canvas, place.name, 660, 7);
        char coords[24];
        std::snprintf(coords, sizeof coords, "%03d, %03d", hovered_x, hovered_y);
        DrawLabel(canvas, coords, 660, 61);
    }
    const Person* hero = Hero();
    const bool own = place.map == CurrentMap();
    if (own && hero && CellToScreen(hero->x, hero->y, &px, &py))
        DrawFrame(canvas, charpos_.get(), charpos_frame, px, py);
    if (own) {
        const TeamModel* team = g_game && g_game->windows ? g_game->windows->team.get() : nullptr;
        const CompanionMarkers markers = ListCompanionMarkers(Role(), team);
        for (int i = 0; i < markers.count; ++i) {
            const CompanionMarker& m = markers.items[i];
            const TcbImage* pic = marker_pictures_[m.kind].get();
            if (!pic || !pic->HasPicture() || !CellToScreen(m.x, m.y, &px, &py)) continue;
            canvas->SetPos(px - pic->w / 2 + ox_, py - pic->h / 2 + oy_);
            canvas->Draw(pic->sprite, 0);
        }
    }
    edit_x->Draw(*canvas, ox_, oy_, 1);
    edit_y->Draw(*canvas, ox_, oy_, 1);
    if (goal_marker_x >= 0) DrawFrame(canvas, flag_.get(), flag_frame, goal_marker_x, goal_marker_y);
    if (input_back_->HasPicture()) {
        canvas->SetPos(309 + ox_, 540 + oy_);
        canvas->Draw(input_back_->sprite, 0);
    }
    // TODO(route): the role record's point-hiding flag hides the points of the
    // player's own map; no record sets such a flag yet.
    for (const MapPoint& p : points) {
        const TcbImage* pic = point_pictures_[p.kind].get();
        if (!pic || !pic->HasPicture() || !CellToScreen(p.x, p.y, &px, &py)) continue;
        canvas->SetPos((p.kind >= 2 ? px - pic->w / 2 : px) + ox_, (p.kind >= 2 ? py - pic->h / 2 : py) + oy_);
        canvas->Draw(pic->sprite, 0);
    }
    if (area_picture_->HasPicture()) {
        canvas->SetPos(ox_, (kScreenH - area_picture_->h) / 2 + oy_);
        canvas->Draw(area_picture_->sprite, 0);
    }
}

void WorldMap::DrawWorld(WCanvas* canvas) {
    const bool names = names_on || (g_keyMods && g_keyMods->alt);
    // The names over the marks and the player's marker, their plates under them.
    if (names)
        for (const PlaceRecord& p : places) DrawLabelText(canvas, p.name, p.label_x, p.label_y);
    if (hovered_place >= 0 && hovered_place < int(places.size())) {
        // With every name shown the hovered place's name already stands at its
        // own point: a second copy beside the pointer would overlap it.
        if (!names) DrawLabel(canvas, places[size_t(hovered_place)].name, label_x, label_y);
        DrawTips(canvas, 1 << 20, kTipsX);
    }
    if (marks_view)
        for (const PlaceRecord& p : places)
            if (p.mark_count > 0) DrawFrame(canvas, flag_.get(), flag_frame, p.label_x, p.label_y);
    const int own = FindPlace(CurrentMap());
    if (own >= 0)
        DrawFrame(canvas, charpos_.get(), charpos_frame, places[size_t(own)].label_x, places[size_t(own)].label_y);
    if (names)
        for (const PlaceRecord& p : places) DrawLabelPlate(canvas, p.name, p.label_x, p.label_y);
}
