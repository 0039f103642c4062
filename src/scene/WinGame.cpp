#include "scene/WinGame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Audio.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/RandomTable.h"
#include "core/TextLine.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WFile.h"
#include "engine/WPictureFileJob.h"
#include "net/BanFilter.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "scene/AmbientCreatures.h"
#include "scene/CharOrderTable.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/GameHooks.h"
#include "scene/GameMap.h"
#include "scene/GameWindow.h"
#include "scene/GameWindowSet.h"
#include "scene/GroundTiles.h"
#include "scene/ItemBag.h"
#include "scene/MapEffectList.h"
#include "scene/MapOverlays.h"
#include "scene/MapRenderThread.h"
#include "scene/MapScene.h"
#include "scene/MapWalkerGroup.h"
#include "scene/Marquee.h"
#include "scene/NpcTaskTable.h"
#include "scene/ParticleSystem.h"
#include "scene/PerformCache.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/SceneryCache.h"
#include "scene/ScreenShell.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WalkDriver.h"
#include "scene/WindowStack.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/PictureButton.h"
#include "ui/PopupMenu.h"
#include "ui/TcaAnimation.h"
#include "ui/TextBox.h"
#include "ui/ViewOrigin.h"

WinGame* g_game = nullptr;
RandomTable* g_randomTable = nullptr;

namespace {

// The packs the game screen's pictures come from.
constexpr const char* kSharePack = "menu/share.dat";
constexpr const char* kMainPack = "menu/main.dat";
constexpr const char* kItemPack = "item/bag.dat";
// Played when the player joins a team.
constexpr int kTeamJoinSound = 1102;
// The system lines above the world: the last three, each for a while, in a box
// tall enough for each of them to take two rows (a big emote), so that every
// line kept is drawn; and a row more, as a text box moves its view on once its
// lines fill every row.
constexpr int kSystemLines = 3;
constexpr int kSystemRows = 2 * kSystemLines + 1;

// Reads one integer key of vd.ini ("%d"); a value that is not a number gives 0.
int ReadIniInt(const char* section, const char* key, const char* def) {
    char buf[32] = {};
    GetPrivateProfileStringA(section, key, def, buf, sizeof buf, g_iniFileName.c_str());
    buf[sizeof buf - 1] = '\0';
    // strtol rather than "%d": an out-of-range number must not be undefined.
    char* end = nullptr;
    const long value = std::strtol(buf, &end, 10);
    if (end == buf) return 0;
    return int(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// Copies at most size - 1 bytes of UTF-8 text, never splitting a character.
void CopyUtf8(char* dst, size_t size, const char* src) {
    size_t n = 0;
    if (src) {
        while (src[n]) {
            const size_t step = size_t(Utf8StepOf(uint8_t(src[n])));
            if (n + step > size - 1) break;
            size_t k = 1;
            while (k < step && src[n + k]) ++k;
            if (k < step) break;  // truncated character at the end
            n += step;
        }
        std::memcpy(dst, src, n);
    }
    dst[n] = '\0';
}

struct ChannelDef {
    const char* word;
    int text_line;  // -1: the fixed name
};
constexpr ChannelDef kChannels[WinGame::kChannelCount] = {
    {"say", 229}, {"chat", 233}, {"et", 234},    {"ct", 236},     {"ft", 231},
    {"ot", 228},  {"tt", 232},   {"rumor", 235}, {"vipchat", -1},
};

// The notice that says the chat input's limit (kChatInputLimit, as the server
// counts: a Chinese character 2) when the line is full.
constexpr int kChatFullLine = 2391;
constexpr const char* kChatFullDefault = "一行最多输入200个字符（一个汉字算两个）";

}  // namespace

GameHooks g_gameHooks;

WinGame::WinGame(HINSTANCE instance, int x, int y, int w, int h)
    : HideableWindow(x, y, w, h), cursor(g_screenShell->cursor), notice_banner(g_screenShell->notice_banner) {
    g_clickPlayers = 1;
    window_set = GameWindowSet::make_set ? GameWindowSet::make_set() : nullptr;
    if (!window_set) window_set = std::make_unique<GameWindowSet>();
    windows = window_set->AsWindows();
    random_table = std::make_unique<RandomTable>();
    random_table->SetRange(-32768, 32767);
    g_randomTable = random_table.get();
    ReadSettings();
    TakeUpKeptPlay();

    chat_input = std::make_unique<ChatInput>(this, 78, 543, 245, 18);
    chat_input->on_submit = [](const char* line) {
        if (g_gameHooks.chat_line_entered) g_gameHooks.chat_line_entered(line);
    };
    chat_input->focused = 0;
    chat_input->SetMaxLength(kChatInputLimit);
    chat_input->on_full = [this] {
        if (notice_banner) notice_banner->Show(GetTextLineOr(kChatFullLine, kChatFullDefault));
    };

    // The packs stay open while the screen's pictures and windows load; the
    // share pack stays open for the drawing (closed again at teardown).
    share_pack_open_ = WFile::OpenDataFile(kSharePack);
    const bool main_pack_open = WFile::OpenDataFile(kMainPack);
    // The item icons load on first need (bag, shops, storage), so their pack
    // stays open with the screen.
    item_pack_open_ = WFile::OpenDataFile(kItemPack);

    screen_overlay.Create(kOverlayW, kOverlayH);
    screen_overlay.Clear(0);
    LoadPictures();
    LoadHudPictures();

    chat_box = std::make_unique<ChatBox>(this, 24, 156, maxchar * 14, 360);
    chat_box->SetCapacity(300, 300);
    chat_box->SetShownLines(7);
    chat_shown_rows = 7;
    text_box = std::make_unique<TextBox>(this, 24, 64, maxchar * 14, kSystemRows * TextBox::kPageRowHeight, nullptr);
    text_box->SetCapacity(kSystemLines + 1, 300);  // (and the line being filled)
    text_box->expiry = 1;
    window_set->MakeToolbar(instance);
    BuildChannels();
    std::snprintf(channel_label, sizeof channel_label, "%s", channel_names[channel]);

    item_bag = std::make_unique<ItemBag>();
    desc_popup = std::make_unique<DescPopup>(this, 0, 0, 0, 0);
    desc_popup->describe = &GameWindow::DescribeSubject;  // windows describe their own slots
    {
        // The tooltip's box is the game's nine-piece text frame, as the speech bubbles'.
        const auto piece = [](int k) -> const WObject* { return Picture(g_personPaint.text_frame[k].get()); };
        DescPopup::FramePictures& f = desc_popup->frame;
        f.fill = piece(0);
        f.top_left = piece(1);
        f.top_right = piece(2);
        f.bottom_right = piece(3);
        f.bottom_left = piece(4);
        f.top = piece(5);
        f.bottom = piece(6);
        f.left = piece(7);
        f.right = piece(8);
    }
    g_tooltipHook = &ShowDescText;

    ground_tiles = std::make_unique<GroundTiles>();
    ground_tiles->ScanAnimations();
    window_set->team = std::make_unique<TeamModel>();
    window_set->MakeStartWindows(instance);
    // The shortcut bar's column and row and the chat line's place: the settings
    // window reads the [syssetting] keys into options 8, 9 and 10 (the keys
    // negated, so that a ticked box, an option at 0, means on) and the game
    // takes the keys' values from them.
    shortcut_bar.right_column_on = window_set->SavedSetting(8) == 0 ? 1 : 0;
    shortcut_bar.bottom_row_on = window_set->SavedSetting(9) == 0 ? 1 : 0;
    chat_first = window_set->SavedSetting(10) == 0 ? 1 : 0;
    // The main bar with the skin's pictures of the bars and the HUD.
    BuildMainBarIfControlled();
    g_npcTaskTable.Clear();
    chat_toolbar_flag = 0;
    window_set->MakeTutorial(instance);

    scenery = std::make_unique<SceneryCache>();
    map = std::make_unique<GameMap>();
    map->message = [this](const char* text) {
        if (chat_box && text) chat_box->AddMessage(text, 0);
    };
    map->release_minimap = [this] { ReleaseMinimap(); };
    ground = std::make_unique<MapRenderThread>(*map, *ground_tiles, *scenery);
    ground->no_draw.store(no_draw != 0);
    map->ground = ground.get();
    minimap_canvas.Create(kMinimapW, kMinimapH);
    minimap_picture.Create(kMinimapPicture, kMinimapPicture);
    minimap_picture.Clear(0);
    minimap_painted = false;
    hud_bitmaps[0].Create(48, 32);
    hud_bitmaps[0].Clear(0);
    hud_bitmaps[1].Create(16, 16);
    hud_bitmaps[1].Clear(0);
    // The figures' layer order is the screen shell's (the character screens
    // draw with it too), read here if no screen has needed it yet: the game
    // holds it while it exists and hands it back.
    char_order = g_screenShell->LendCharOrder();
    perform = std::make_unique<PerformCache>();
    HookPersonScene();
    idle_send_time = timeGetTime();
    // A walk line may go at once.
    walk_ready_at = idle_send_time - 250;
    CopyUtf8(hover_title, sizeof hover_title, GetTextLine(kHoverTitleLine));
    CopyUtf8(skin_label, sizeof skin_label, DisplayText("蓝色"));
    marquee = std::make_unique<Marquee>();  // its 420 x 14 strip keyed 0xF81F
    ban_str_filter = std::make_unique<BanStrFilter>("menu/chatwnd/banstr.dat");
    TakeUpKeptChat();

    if (main_pack_open) WFile::CloseDataFile(kMainPack);
}

void WinGame::ReadSettings() {
    // vd.ini is the one in the program folder (g_iniFileName), whatever the
    // working directory; keys are read in the file's documented order.
    no_draw = ReadIniInt("LOGIN", "NoDraw", "0");
    // The main bar's skin: 1 pink, anything else blue.
    skin = ReadIniInt("syssetting", "skin", "0") == 1 ? 1 : 0;
    cmd = ReadIniInt("LOGIN", "cmd", "0");
    // The channel indexes the nine channel tables: an edited file must not
    // reach past them.
    channel = ClampChannel(ReadIniInt("channelsetting", "channelsetting", "0"));
    tutorial.show = ReadIniInt("TUTORIAL", "Show", "1");
    tutorial.first_move = ReadIniInt("TUTORIAL", "FirstMove", "0");
    tutorial.first_lock = ReadIniInt("TUTORIAL", "FirstLock", "0");
    tutorial.first_click_player = ReadIniInt("TUTORIAL", "FirstClickPlayer", "0");
    tutorial.first_see_bugbear = ReadIniInt("TUTORIAL", "FirstSeeBugbear", "0");
    tutorial.person_window = ReadIniInt("TUTORIAL", "PersonWindow", "0");
    tutorial.skill_window = ReadIniInt("TUTORIAL", "SkillWindow", "0");
    // Chat width in characters: at least 10; the top bound keeps the boxes on
    // the screen.
    const int mc = ReadIniInt("LOGIN", "maxchar", "23");
    maxchar = mc < kMinMaxchar ? kMinMaxchar : (mc > kMaxMaxchar ? kMaxMaxchar : mc);
}

void WinGame::BuildChannels() {
    for (int i = 0; i < kChannelCount; ++i) {
        const ChannelDef& def = kChannels[i];
        const char* name = def.text_line >= 0 ? GetTextLine(def.text_line) : "VIP";
        channel_words[i] = def.word;
        CopyUtf8(channel_names[i], sizeof channel_names[i], name);
        ChannelEntry& e = channel_entries[i];
        CopyUtf8(e.label, sizeof e.label, name);
        e.select = [this, i] {
            channel = i;
            channel_list_open = 0;
            redraw = 1;
        };
    }
    channel_entry_count = kChannelCount;
    SelectChannelEntry(channel);
}

void WinGame::SelectChannelEntry(int c) {
    if (c < 0 || c >= channel_entry_count || c >= kChannelCount) return;
    const uint8_t open = channel_list_open;
    if (channel_entries[c].select) channel_entries[c].select();
    channel_list_open = open;  // the list closes where the player picked, not here
    std::snprintf(channel_label, sizeof channel_label, "%s", channel_names[ClampChannel(channel)]);
}

void WinGame::LoadPictures() {
    // Each bar is read once and decoded into both of its pictures. A large
    // picture is decoded off the frame loop and is empty (drawn as nothing)
    // until it comes; then the work copies are cut again from it.
    const struct {
        const char* path;
        WAlphaBitmap* full;
        WAlphaBitmap* work;
    } kPictures[] = {
        {"menu/main/hero_hp.tga", &bar_images[0], &bar_work[0]},
        {"menu/main/hero_mp.tga", &bar_images[1], &bar_work[3]},
        {"menu/main/team_hp.tga", &bar_images[2], &bar_work[1]},
        {"menu/main/team_mp.tga", &bar_images[3], &bar_work[4]},
        {"menu/main/lock_person_hp.tga", &bar_images[4], &bar_work[2]},
        {"menu/main/hero_exp.tga", &bar_images[5], &bar_work[5]},
        {"menu/main/maskround.tga", &mask_round, nullptr},
        {"menu/main/yuanqiback.tga", &yuanqi_back[0], &yuanqi_back[1]},
        {"menu/main/pet_hp.TGA", &pet_bars[0], &pet_bars[2]},
        {"menu/main/pet_mp.TGA", &pet_bars[1], &pet_bars[3]},
        {"menu/main/pet_hp.TGA", &pet_bars[4], &pet_bars[6]},
        {"menu/main/pet_mp.TGA", &pet_bars[5], &pet_bars[7]},
    };
    for (const auto& p : kPictures)
        LoadTgaTwice(p.path, p.full, p.work, &late_pictures, kMainPack, [this](bool) { HudPictureLanded(); });

    if (mouse_trail_anim.Load("menu/share/mousetrack.tca") != 0) mouse_trail_anim.Release();
    mouse_trail.SetFrameCount(mouse_trail_anim.count);

    LoadItemPicture(block_image, "item/block.tga", 48, 32, 0x7800, &late_pictures);
    LoadItemPicture(block2_image, "item/block2.tga", 48, 32, 0xF800, &late_pictures);
    LoadItemPicture(item_image, "item/item.tga", 64, 32, 0xF800, &late_pictures);
    if (forbid_icon.Load("menu/main/forbit.tcb") != 0) forbid_icon.Release();

    LoadMinimapPictures();
    FillPersonPaint();
}

void WinGame::HookPersonScene() {
    g_personScene.map = map.get();
    g_personScene.perform = perform.get();
    g_personScene.char_order = char_order.get();
    g_personScene.set_view_center = [this](int cx, int cy) {
        if (map) map->SetViewCenter(cx, cy);
    };
    g_personScene.LoadBarPictures();
}

namespace {

template <class P>
std::unique_ptr<P> LoadOrNull(const char* path) {
    auto p = std::make_unique<P>();
    if (p->Load(path) != 0) return nullptr;
    return p;
}

}  // namespace

void WinGame::FillPersonPaint() {
    // The pictures every actor's drawing shares; a missing one draws nothing.
    PersonPaint& pp = g_personPaint;
    pp.shadow = LoadOrNull<TcbImage>("menu/share/shadow.tcb");
    if (!pp.shadow) pp.shadow = LoadOrNull<TcbImage>("menu/share/select2.tcb");
    pp.sel_blue_anim = LoadOrNull<TcaAnimation>("menu/share/sel_blue.tca");
    pp.sel_red_anim = LoadOrNull<TcaAnimation>("menu/share/sel_red.tca");
    pp.exp_add_anim = LoadOrNull<TcaAnimation>("menu/share/expadd.tca");
    pp.level_up_anim = LoadOrNull<TcaAnimation>("menu/share/lvup.tca");
    pp.dodge_anim = LoadOrNull<TcaAnimation>("menu/share/dodge.tca");
    pp.sparkle[0] = LoadOrNull<TcaAnimation>("perform/9/9046.tca");
    pp.sparkle[1] = LoadOrNull<TcaAnimation>("perform/9/9047.tca");
    pp.critical_icon = LoadOrNull<TcbImage>("menu/main/critical.tcb");
    pp.magic_icons[0] = LoadOrNull<TcbImage>("menu/share/magic.tcb");
    pp.magic_icons[1] = LoadOrNull<TcbImage>("menu/share/magic2.tcb");
    static constexpr const char* kFrame[PersonPaint::kFramePieces] = {
        "menu/main/wordback.tcb",   "menu/main/wordcor1.tcb", "menu/main/wordcor2.tcb",
        "menu/main/wordcor3.tcb",   "menu/main/wordcor4.tcb", "menu/main/wordtop.tcb",
        "menu/main/wordbottom.tcb", "menu/main/wordleft.tcb", "menu/main/wordright.tcb"};
    for (int i = 0; i < PersonPaint::kFramePieces; ++i) pp.text_frame[i] = LoadOrNull<TcbImage>(kFrame[i]);
    static constexpr const char* kStall[2][3] = {
        {"menu/share/sell1.tcb", "menu/share/sell2.tcb", "menu/share/sell3.tcb"},
        {"menu/share/sell1_2.tcb", "menu/share/sell2_2.tcb", "menu/share/sell3_2.tcb"}};
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i) pp.stall[k][i] = LoadOrNull<TcbImage>(kStall[k][i]);
    // The floating numbers: every size in each colour, tinted.
    for (int k = 0; k < NumberFonts::kColours; ++k)
        for (int j = 0; j < NumberFonts::kSizes; ++j) {
            auto font = std::make_unique<TcaAnimation>();
            pp.number_fonts[k][j] = NumberFonts::LoadTinted(*font, j, k) ? std::move(font) : nullptr;
        }
    pp.overhead_flag = 1;
    pp.drawn_actor_count = 0;
}

void WinGame::ClearPersonPaint() {
    PersonPaint& pp = g_personPaint;
    pp.shadow.reset();
    pp.sel_blue_anim.reset();
    pp.sel_red_anim.reset();
    pp.exp_add_anim.reset();
    pp.level_up_anim.reset();
    pp.dodge_anim.reset();
    for (auto& a : pp.sparkle) a.reset();
    pp.critical_icon.reset();
    for (auto& p : pp.magic_icons) p.reset();
    if (desc_popup) desc_popup->frame = {};
    for (auto& p : pp.text_frame) p.reset();
    for (auto& row : pp.stall)
        for (auto& p : row) p.reset();
    for (auto& row : pp.number_fonts)
        for (auto& f : row) f.reset();
    // The borrowed fonts belong to the application, which may go first.
    pp.text_font13 = pp.text_font14 = pp.name_font = pp.name_outline_font = pp.label_font = nullptr;
}

namespace {

using KeptStep = std::function<void(WinGame&)>;

// One plain member of the game object, copied now and written into the next
// game object later.
template <class T>
void Carry(std::vector<KeptStep>& steps, const WinGame& game, T WinGame::*member) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::array<unsigned char, sizeof(T)> bytes{};
    std::memcpy(bytes.data(), &(game.*member), sizeof(T));
    steps.push_back([member, bytes](WinGame& to) { std::memcpy(&(to.*member), bytes.data(), sizeof(T)); });
}

}  // namespace

void WinGame::KeepForNextPlay() {
    if (!g_screenShell) return;
    ScreenShell::PlayKept& k = g_screenShell->play_kept;
    k.kept = true;
    k.channel = channel;
    k.skin = skin;
    // The values the reset leaves alone, in the game object's order.
    std::vector<KeptStep>& v = k.game_values;
    v.clear();
    // (The chat line's hold and the shortcut bar's column and row are the
    // settings window's, which writes them to vd.ini as it sets them: the next
    // game object reads them from there.)
    for (auto member :
         {&WinGame::mail_fetch_pending, &WinGame::click_walk_flag, &WinGame::map_debug_flag, &WinGame::chat_notice,
          &WinGame::team_list_dirty, &WinGame::panel_toggle_dirty, &WinGame::popup_flag, &WinGame::chat_follows_newest})
        Carry(v, *this, member);
    for (auto member :
         {&WinGame::frame_counter, &WinGame::frame_last_time, &WinGame::frame_longest, &WinGame::frame_sum,
          &WinGame::walk_sent_at, &WinGame::walk_round_trip, &WinGame::walk_ready_at, &WinGame::idle_send_time})
        Carry(v, *this, member);
    for (auto member : {&WinGame::frame_count_zero, &WinGame::whisper_history_cursor, &WinGame::skill_counter,
                        &WinGame::skill_counter_reload, &WinGame::overlay_frame, &WinGame::cmd, &WinGame::no_draw,
                        &WinGame::mouse_x, &WinGame::mouse_y, &WinGame::scene_mode, &WinGame::drop_item_id})
        Carry(v, *this, member);
    Carry(v, *this, &WinGame::system_text);
    Carry(v, *this, &WinGame::skin_label);
    Carry(v, *this, &WinGame::tutorial);
    Carry(v, *this, &WinGame::melee_state);
    Carry(v, *this, &WinGame::area_select);
    // The notices of this play (the item description box, the mail mark, the
    // friend notice, the hover text, the banner's lines, the level-book mark,
    // the marquee's announcements) stay with it: the next play, perhaps of
    // another hero or on another server, hears its own from the server.
    if (chat_input) {
        // The line goes with its text and caret; no key is held into the next play.
        chat_input->geom.owner = nullptr;
        chat_input->on_submit = nullptr;
        chat_input->on_full = nullptr;
        chat_input->focused = 0;
        k.chat_input = std::move(chat_input);
    }
    k.chat_shown_rows = chat_shown_rows;
    k.chat_box_home_y = chat_box_home_y;
    k.chat_toggle_home_y = chat_toggle_home_y;
    k.chat_toggle_kept = chat_toggle_button != nullptr;
    k.chat_rows_growing = chat_rows_growing;
    k.particle_systems = std::move(particle_systems);
    if (window_set) window_set->KeepForNextPlay(k);
}

void WinGame::TakeUpKeptPlay() {
    if (!g_screenShell || !g_screenShell->play_kept.kept) return;
    const ScreenShell::PlayKept& k = g_screenShell->play_kept;
    channel = ClampChannel(k.channel);
    skin = k.skin == 1 ? 1 : 0;
}

void WinGame::TakeUpKeptChat() {
    if (!g_screenShell || !g_screenShell->play_kept.kept) return;
    ScreenShell::PlayKept& k = g_screenShell->play_kept;
    for (const KeptStep& step : k.game_values) step(*this);
    k.game_values.clear();
    if (ground) ground->no_draw.store(no_draw != 0);
    // A box left by an area skill's aim goes with the aim (the reset ends the
    // cursor's mode).
    area_select.active = 0;
    if (k.chat_input) {
        // The kept line takes the new line's place and its hooks.
        k.chat_input->on_submit = std::move(chat_input->on_submit);
        k.chat_input->on_full = std::move(chat_input->on_full);
        k.chat_input->geom.owner = this;
        k.chat_input->geom.dirty = 1;
        k.chat_input->focused = 0;
        chat_input = std::move(k.chat_input);
    }
    chat_rows_growing = k.chat_rows_growing ? 1 : 0;
    chat_shown_rows = k.chat_shown_rows;
    chat_box_home_y = k.chat_box_home_y;
    if (chat_box) {
        chat_box->geom.y = chat_box_home_y;
        chat_box->SetShownLines(chat_shown_rows);
    }
    // The newest-line button stands where the height button last put it.
    if (k.chat_toggle_kept && chat_toggle_button) {
        chat_toggle_home_y = k.chat_toggle_home_y;
        chat_toggle_button->geom.y = chat_toggle_home_y;
    }
    for (auto& ps : k.particle_systems)
        if (ps) particle_systems.push_back(std::move(ps));
    k.particle_systems.clear();
    if (window_set) window_set->TakeUpKept(k);
}

WinGame::~WinGame() {
    // The next login goes on from what this play leaves alone.
    KeepForNextPlay();
    // The render thread stops and is joined first: it writes into the ground
    // canvases and reads the map, the tiles and the scenery.
    map_stop = 1;
    if (ground) ground->Stop();
    if (map) map->ground = nullptr;
    if (g_randomTable == random_table.get()) g_randomTable = nullptr;
    // Windows leave with an empty stack, so no entry is left pointing at one.
    for (auto& e : window_stack) e = nullptr;
    window_count = 0;
    windows = nullptr;
    window_set.reset();
    main_popup.reset();
    for (auto& m : popup_menus) m.reset();
    popup_host.reset();
    ClearPersonPaint();
    g_npcTaskTable.Clear();  // the world's NPCs go with it
    if (g_personScene.map == map.get()) {
        g_personScene.map = nullptr;
        g_personScene.set_view_center = nullptr;
    }
    if (g_personScene.perform == perform.get()) g_personScene.perform = nullptr;
    if (g_screenShell) g_screenShell->TakeBackCharOrder(std::move(char_order));
    if (g_personScene.char_order == char_order.get()) g_personScene.char_order = nullptr;
    if (g_tooltipHook == &ShowDescText) g_tooltipHook = nullptr;
    if (share_pack_open_) WFile::CloseDataFile(kSharePack);
    if (item_pack_open_) WFile::CloseDataFile(kItemPack);
}

int WinGame::Open(int arg) { return MenuWindow::Open(arg); }

void WinGame::Draw(WCanvas* canvas) {
    const uint32_t now = timeGetTime();
    // Every line sent (walks, attacks, skills, commands) counts as traffic.
    if (int32_t(g_walkDriver.walk_line_at - idle_send_time) > 0) idle_send_time = g_walkDriver.walk_line_at;
    if (const uint32_t sent = LastLineSentAt(); sent != 0 && int32_t(sent - idle_send_time) > 0) idle_send_time = sent;
    if (KeepAliveDue(now, idle_send_time)) {
        char line[] = "\r\n";
        SendLine(line, 2);
        idle_send_time = now;
    }
    if (item_bag) item_bag->ExpireCooldowns();
    AddElapsedPlayTime();  // the game screen keeps the play time going
    StepAmbientSpawn();
    UpdateKeepMoving(now);
    // The quit dialog lies over everything, the world map included.
    DrawQuitDialog(canvas);
    // The world map and the sect map with its companions (the window set).
    window_set->DrawOverScene(canvas, force_redraw || redraw == 1);
    // The canvas keeps the first paint on top: the console's debug lines, the
    // marquee, the description popup, the chat tool bar's panel, the particles.
    DrawCentreBanner(canvas);
    DrawConsoleDebugLines(canvas);
    StepBarSlides();
    DrawBookNotice(canvas);
    StepNoticeButtons();
    DrawMarquee(canvas, 180, 40);
    DrawScreenOverlay(canvas, overlay_frame);
    if (desc_popup) desc_popup->Draw(canvas);
    DrawPopupMenus(canvas);
    PlaceChatToolbar();
    const ViewOrigin origin = CurrentViewOrigin();
    DrawChatToolbarPanel(canvas);
    DrawParticleSystems(canvas);
    ClampOfferedCounts();
    // Front to back: the topmost window is drawn first and stays on top. Windows
    // keep game-area positions; they are drawn where the game area lies on the
    // back canvas. A window may leave the stack while it draws (the dice window
    // closes itself when its time is up): the windows behind it are drawn from
    // the stack as the frame found it.
    MenuWindow* drawn[kWindowStackSize];
    const int drawn_count = std::clamp(window_count, 0, int(kWindowStackSize));
    std::copy(window_stack, window_stack + drawn_count, drawn);
    for (int i = 0; i < drawn_count; ++i) {
        MenuWindow* w = drawn[i];
        if (!w || !w->IsShown()) continue;
        if (force_redraw || redraw == 1) w->redraw = 1;
        w->DrawKept(canvas, origin.x, origin.y);
    }
    // The server's tip comes by itself: behind the open windows, so that a
    // window the player opens (the quest log it names) stands in front of it.
    window_set->DrawTips(canvas, origin.x, origin.y);
    // The progress bar is on no window stack: drawn while shown, behind it.
    window_set->DrawUnstacked(canvas, origin.x, origin.y);
    DrawHintBox(canvas);
    RouteHover(now);
    if (g_gameHooks.pointer_at_rest) g_gameHooks.pointer_at_rest(*this);
    // The button of the attack mode; the numbers of a resting mouse stay current.
    DrawAttackModeButton(canvas);
    UpdateHudTooltip(mouse_x, mouse_y);
    // The bars and the HUD over the scene, top-most first: the main bar, the
    // frame's debug lines, the character panels, the location panel with the
    // minimap, the channel list and chat area, the role panel with its pets, the
    // hotkey bar, the role panel's frame, then the blind-area fog.
    DrawMainBar(canvas);
    DrawFrameDebugLines(canvas);
    DrawCharacterPanels(canvas);
    DrawLocationPanel(canvas);
    DrawChannelList(canvas);
    DrawChatArea(canvas);
    DrawRolePanels(canvas);
    DrawHotkeyBar(canvas);
    DrawRoleFrame(canvas);
    if (blind_mode) DrawBlindFog(canvas);
    DrawSceneLayers(canvas);
    // Only the game area at the canvas's origin is presented, and nothing moves
    // it from here to the present: the ground and the frame's end leave the
    // rest of the canvas alone.
    canvas->CoverUnpresented();
    // The ground goes last, under everything.
    if (map && ground) {
        if (no_draw)
            MapScene::DrawGroundDirect(*canvas, *map, *ground_tiles, redraw == 1);
        else
            ground->DrawGround(*canvas, map->view_tx, map->view_ty, map->origin_px, map->origin_py);
    }
    // A full redraw asked for is done: the next frame counts as changed only
    // where something changes (the minimap's tenth frame, a panel's tick).
    redraw = 0;
    EndFriendJump();
}

void WinGame::StepAmbientSpawn() {
    // A spawn chance every 33 frames on maps that list ambient creatures: one
    // in five, while fewer than four run.
    if (!map || map->ambient_id_count <= 0) return;
    const int n = map->ambient_id_count < GameMap::kAmbientIds ? map->ambient_id_count : GameMap::kAmbientIds;
    if (ambient_tick_++ != 32) return;
    ambient_tick_ = 0;
    if (Rand() % 5 != 0 || g_ambient.count >= kMaxAmbientCreatures) return;
    // Counted only when it came: a model that fails to load must not use up a
    // place for the rest of the map.
    if (g_ambient.Spawn(map->ambient_ids[Rand() % n])) ++g_ambient.count;
}

void WinGame::DrawSceneLayers(WCanvas* canvas) {
    if (!canvas) return;
    Person* hero = g_hero;
    const ViewOrigin view = CurrentViewOrigin();
    const int32_t stamp = int32_t(frame_counter);
    auto draw_creature = [](Person& p, WCanvas* c) { p.Draw(c); };
    if (hero) {
        // Upper layer: map effects above the scene, then the flying creatures.
        canvas->Change();
        g_mapEffects.DrawEffects(canvas, perform.get(), view.map_x, view.map_y, hero->x, hero->y, true);
        canvas->Change();
        g_ambient.Prune();
        g_ambient.Draw(canvas, true, draw_creature);
        DrawDyingHero(canvas, *hero);
        DrawMouseTrail(canvas, *hero, view);
        g_ambient.Draw(canvas, false, draw_creature);
    }
    DrawMap(canvas);
    if (hero) {
        // Under the scene: the fading bodies, then the ground-level effects.
        canvas->Change();
        g_mapEffects.DrawBodies(canvas, view.map_x, view.map_y, hero->x, hero->y, stamp,
                                [](Person& p, WCanvas* c, int x, int y) { p.DrawAt(c, x, y); });
        g_mapEffects.DrawEffects(canvas, perform.get(), view.map_x, view.map_y, hero->x, hero->y, false);
    }
}

void WinGame::UpdateKeepMoving(uint32_t now) {
    if (!g_roleAttr) return;
    // The walking button (the right one when the buttons are swapped) held for
    // more than 500 ms keeps the player walking toward the mouse, and the frame
    // draws the trail; once it is let go the trail stops growing.
    const bool right = g_gameHooks.right_button_walks && g_gameHooks.right_button_walks();
    const uint8_t held = right ? g_rightHeld : g_leftHeld;
    const uint32_t since = right ? g_rightHeldTime : g_leftHeldTime;
    if (!held)
        g_roleAttr->keep_moving = 0;
    else if (now - since > 500)
        g_roleAttr->keep_moving = 1;
}

void WinGame::DrawScreenOverlay(WCanvas* canvas, int alpha) {
    if (!canvas || alpha <= 0 || !screen_overlay.IsValid()) return;
    screen_overlay.SetUserData(alpha > 255 ? 255 : alpha);
    canvas->SetPos(0, 0);
    canvas->Draw(screen_overlay, 3);
}

void WinGame::DrawDyingHero(WCanvas* canvas, Person& hero) {
    if (!hero.if_die || hero.action != 3) return;
    if (hero.cur_frame < hero.maxframe)
        canvas->Change();
    else if (!canvas->all_change)
        canvas->UnChange();
    // The hero stays above the dimming, which darkens to 154 as the death plays.
    hero.Draw(canvas);
    const int64_t frames = hero.maxframe > 0 ? hero.maxframe : 1;
    const int64_t alpha = std::clamp<int64_t>(int64_t(hero.cur_frame) * 154 / frames, 0, 154);
    DrawScreenOverlay(canvas, int(alpha));
    if (!canvas->all_change) canvas->UnChange();
}

void WinGame::DrawMouseTrail(WCanvas* canvas, const Person& hero, const ViewOrigin& view) {
    const int64_t base_x = int64_t(hero.x) * 48 - (map ? map->step_offset_x : 0) - 406;
    const int64_t base_y = (map ? map->step_offset_y : 0) + int64_t(hero.y) * 32 + 318;
    // Points are kept in map pixels, so they stay on their spot while the view scrolls.
    const bool add = g_roleAttr && g_roleAttr->keep_moving == 1;
    mouse_trail.Step(add, int(base_x + mouse_x), int(base_y - mouse_y));
    if (mouse_trail.Points().empty()) return;
    canvas->Change();
    for (const MouseTrail::Point& p : mouse_trail.Points()) {
        const FrameSprite* frame = mouse_trail_anim.Frame(p.age / 3);
        if (!frame) continue;
        canvas->SetPos(int(view.x + (p.x - base_x)), int(view.y + (base_y - p.y)));
        canvas->Draw(*frame);
    }
}

void WinGame::DrawMap(WCanvas* canvas) {
    if (!map || !scenery || !canvas) return;
    g_personPaint.drawn_actor_count = 0;
    g_personPaint.NewLabelFrame();
    if (ground) {
        ground->stamp.store(int(frame_counter));
        ground->dirty.store(redraw == 1);
        ground->TakePosted([this](const char* text) {
            if (chat_box && text) chat_box->AddMessage(text, 0);
        });
    }
    // Every pooled actor moves one frame; the player's own figure was moved by
    // the frame loop.
    ActorStep actors;
    actors.stamp = int(frame_counter);
    actors.frame_ms = TakeFrameTime(frame_sum, frame_count_zero);
    actors.hero = g_hero;
    actors.Run(g_persons, kPersonPoolSize, canvas);
    const int groups =
        map->walker_group_count < GameMap::kWalkerGroups ? map->walker_group_count : GameMap::kWalkerGroups;
    for (int i = 0; i < groups; ++i) map->walker_groups[i].Process();
    // (The walker groups' debug view waits on a console switch that no chat
    // command sets, so it is not drawn.)
    area_select.Draw(canvas);
    if (g_hero && g_hero->id > 0) g_hero->DriveHero(canvas);

    const ViewOrigin view = CurrentViewOrigin();
    MapScene scene{*map, *scenery};
    scene.ground = ground.get();
    scene.stamp = int(frame_counter);
    scene.scene_mode = scene_mode;
    scene.dirty = redraw == 1;
    scene.hero = g_hero;
    scene.view_base_x = view.map_x;
    scene.view_base_y = view.map_y;
    scene.block_image = &block_image;
    scene.block2_image = &block2_image;
    scene.draw_actor = [](Person& p, WCanvas& c) { p.Draw(&c); };
    if (!scene_rows) scene_rows = std::make_unique<MapSceneRows>();
    scene.rows = scene_rows.get();

    if (!item_name_box.IsValid() && item_name_box.Create(8, 16)) item_name_box.Clear(0);
    MapOverlays overlays{*map};
    overlays.hero = g_hero;
    overlays.view_x = view.x;
    overlays.view_y = view.y;
    overlays.view_base_x = view.map_x;
    overlays.view_base_y = view.map_y;
    overlays.hover = g_personScene.hover_person;
    overlays.target = g_targetPerson;
    overlays.target_id = g_targetId;
    overlays.alt = g_keyMods && g_keyMods->alt;
    overlays.grid = map_debug_flag != 0;
    overlays.tile_labels = g_checkMap && item_positions_shown;
    overlays.tiles = ground_tiles.get();
    overlays.item_image = &item_image;
    overlays.name_box = &item_name_box;
    scene.overlays = &overlays;
    scene.Draw(*canvas);
}

void WinGame::TakeFinishedPictures() {
    // A ground sheet that came puts its diamonds into the ground drawn without them.
    late_pictures.Poll();
    if (ground_tiles && ground_tiles->TakeReadySheets() && !no_draw) RebuildGroundNow();
    TakeMinimapJob();
}

void WinGame::RebuildGroundNow() {
    if (!map || !ground) return;
    ground->RebuildNow(map->view_tx, map->view_ty);
    ground->TakePosted([this](const char* text) {
        if (chat_box && text) chat_box->AddMessage(text, 0);
    });
}

void WinGame::Reset() {
    g_clickPlayers = 1;
    if (chat_box) chat_box->Clear();
    if (text_box) text_box->Clear();
    if (cursor) {
        cursor->LeaveMode();
        cursor->SetMode(0);
    }
    shortcut_bar.Reset();
    for (auto& e : whisper_history) e.id = 0;
    whisper_history_head = 0;
    g_personPaint.overhead_flag = 1;
    chat_toolbar_flag = 0;
    if (item_bag) item_bag->Reset();
    // Every window made so far goes back to its start state; the battlefield
    // list is deleted (the window set's Reset).
    if (window_set) {
        window_set->Reset();
        window_set->screen.banner_lines.counter[0] = window_set->screen.banner_lines.counter[1] = 0;
    }
    // The main-bar buttons back at their home places.
    const int bar = main_bar_count < 0 ? 0 : (main_bar_count > kMainBarButtons ? kMainBarButtons : main_bar_count);
    for (int i = 0; i < bar; ++i) {
        main_bar_home_y[i] = MainBarHomeY(i);
        if (PictureButton* b = main_bar_order[i]) {
            b->state = StateButton::kNormal;
            b->geom.y = main_bar_home_y[i];
            b->geom.dirty = 1;
        }
    }
    status_value = 0;
    panel_toggle_b = 0;
    in_team = 0;
    team_list_shown = 0;
    bound_number = 0;
    channel_list_open = 0;
    StopBarSlides();  // the bars back at rest, their buttons at home
    force_redraw = 1;
    redraw = 1;
    g_personScene.show_players = 1;
    // Hide every open window. The stack is copied first: each hide takes its
    // window out of the stack.
    MenuWindow* open[kWindowStackSize] = {};
    const int n = window_count < 0 ? 0 : (window_count > kWindowStackSize ? kWindowStackSize : window_count);
    std::copy(window_stack, window_stack + n, open);
    for (auto& e : window_stack) e = nullptr;
    window_count = 0;
    for (int i = 0; i < n; ++i)
        if (open[i]) open[i]->Show(false);
    for (auto& e : window_stack) e = nullptr;
    window_count = 0;
    // The chat toolbar is the one window open after the reset.
    if (window_set) window_set->ShowToolbar();
    panel_toggle_a = 1;
    channel_state_flag = 1;
    if (g_screenShell) g_screenShell->login_flag = 0;
    step_time_left = 0;
    attack_mode = 0;
    for (int& v : auto_fight_state) v = 0;
    auto_fight_button_state = 0;
    ResetMainBarIfControlled();
    // The popup menus are made again on their next use.
    main_popup.reset();
    for (auto& m : popup_menus) m.reset();
    popup_host.reset();
    popup_state = 0;
    for (int& v : record_counters) v = 0;
    CopyUtf8(hover_title, sizeof hover_title, GetTextLine(kHoverTitleLine));
    if (main_bar_extra_button && main_bar_small_buttons[1]) {
        // Normal state: its press ends with it.
        main_bar_small_buttons[1]->state = StateButton::kNormal;
    }
    if (desc_popup) desc_popup->subject = nullptr;
    mouse_trail.Clear();
    if (g_screenShell) g_screenShell->WipeLoginKey();
}

bool WinGame::IsSelectable(const Person* p) { return p && p->cType != kNpcType && p->is_player != 2; }

void WinGame::SetInTeam(int flag) {
    const uint8_t f = flag ? 1 : 0;
    if (f != in_team) team_list_dirty = 1;
    if (in_team == 0 && f == 1) PlaySoundById(kTeamJoinSound);
    in_team = f;
    if (f != 0) return;
    team_hover = 0;
    // Out of the team the player follows no leader.
    if (window_set) window_set->screen.follow_on = 0;
}

void WinGame::AddElapsedPlayTime() {
    if (play_time < 0) play_time = 0;
    const uint32_t now = timeGetTime();
    const uint32_t tenths = (now - play_time_tick) / 100;
    play_time += int(tenths);
    // The stamp moves by the tenths counted, so the part of a tenth already
    // passed is not lost when this runs more often than ten times a second.
    play_time_tick += tenths * 100;
}

void WinGame::ClampOfferedCounts() {
    if (window_set) window_set->ClampOfferedCounts(*this);
}

// The game screen's input is the controls' (control/WinGameInput.cpp, the
// right press control/PopupMenus.cpp).
int WinGame::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    return g_gameHooks.l_button_down ? g_gameHooks.l_button_down(*this, wParam, lParam) : 0;
}

int WinGame::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    return g_gameHooks.mouse_move ? g_gameHooks.mouse_move(*this, wParam, lParam) : 0;
}

int WinGame::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    return g_gameHooks.r_button_down ? g_gameHooks.r_button_down(*this, wParam, lParam) : 0;
}

int WinGame::OnKeyDown(int key, LPARAM lParam) {
    return g_gameHooks.key_down ? g_gameHooks.key_down(*this, key, lParam) : 0;
}

void WinGame::OnShownChanged() {
    if (!chat_first) chat_typing = 0;
    if (!IsShown()) chat_typing = 0;
    if (chat_input) chat_input->focused = chat_typing ? 1 : 0;
    if (!IsShown()) {
        if (g_gameHooks.release_walk) g_gameHooks.release_walk();
        StopBarSlides();
    }
}

void WinGame::BuildMainBarIfControlled() {
    if (g_gameHooks.build_main_bar) g_gameHooks.build_main_bar(*this);
}

void WinGame::ResetMainBarIfControlled() {
    if (g_gameHooks.reset_main_bar) g_gameHooks.reset_main_bar(*this);
}
