#include "windows/social/MenuChatWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/LocalDateTime.h"
#include "core/MissingData.h"
#include "core/TextLine.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "scene/MailRecord.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/EmoteIconSet.h"
#include "ui/GameScreen.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/info/HelpTopic.h"
#include "windows/social/MenuAuto.h"
#include "windows/social/MenuFriend.h"

using namespace winparts;

ChatWndHooks g_chatWndHooks;

namespace {

constexpr int kNoMatchLine = 1398;
constexpr int kBoxX = 16, kBoxW = 210, kBarX = 227;
constexpr const char* kScroll = "menu/share/scroll.tca";
constexpr const char* kAnswerPack = "menu/ChatWnd.dat";
constexpr const char* kAnswerFile = "menu/ChatWnd/answer.dat";
constexpr size_t kTimeBytes = 19, kNameBytes = 12;
// The sentence ends after which a long answer may be split.
constexpr std::string_view kSentenceEnds[] = {"。", "！", "？"};

MenuFriend* Friends() {
    GameWindows* w = g_game ? g_game->windows : nullptr;
    return w ? w->friends.get() : nullptr;
}

void ChatLine(const char* text) {
    if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(text, 0);
}

// '#' followed by '9' and a digit would show as an icon code: three blanks.
void BlankIconCodes(std::string& s) {
    for (size_t i = 0; i + 2 < s.size(); ++i)
        if (s[i] == '#' && s[i + 1] == '9' && s[i + 2] >= '0' && s[i + 2] <= '9') s.replace(i, 3, "   ");
}

std::string TimeStamp(const LocalDateTime& t) {
    char buf[80];  // room for six ints at their widest
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
                  t.GetMinute(), t.GetSecond());
    return buf;
}

// The first `cap` bytes of `s` at most, never cutting a character.
std::string_view Head(std::string_view s, size_t cap) {
    if (s.size() <= cap) return s;
    size_t n = cap;
    while (n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// A field of a mail record: the text cut to `width` bytes and padded with blanks.
void PutField(std::string& out, std::string_view text, size_t width) {
    const std::string_view h = Head(text, width);
    out.append(h);
    out.append(width - h.size(), ' ');
}

// A mail record (from its more flag) as the answer bot writes it: more flag
// '0', the id bytes, the time, the sender name and the text with CR LF.
std::string MailLine(const char idBytes[4], const std::string& time, std::string_view name, std::string_view text) {
    std::string line = "0";
    line.append(idBytes, 4);
    PutField(line, time, kTimeBytes);
    PutField(line, name, kNameBytes);
    line.append(text);
    line += "\r\n";
    return line;
}

size_t SentenceEndAt(std::string_view s, size_t i) {
    for (std::string_view e : kSentenceEnds)
        if (s.substr(i, e.size()) == e) return e.size();
    return 0;
}

}  // namespace

MenuChatWnd::MenuChatWnd(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/chatwnd.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/chatwnd/back.tcb");
    history_back.Load("menu/chatwnd/historyback.tcb");
    SizeFromFrame(back, 300, 260);
    const int backH = back.HasPicture() ? back.h : 0;
    auto_button = MakeButton(this, 40, 165, "menu/chatwnd/autoreply.tca", 0, 1704, [] {
        if (GameWindows* w = g_game ? g_game->windows : nullptr) {
            if (!w->auto_reply) w->auto_reply = std::make_unique<MenuAuto>(nullptr, 0, 0, 0, 0);
            w->auto_reply->Show(!w->auto_reply->IsShown());
        }
    });
    history_button =
        MakeButton(this, 22, 232, "menu/share/share_button.tca", 43, 0, [this] { ShowHistory(!history_shown); });
    next_button = MakeButton(this, 130, 232, "menu/share/sharebutton.tca", 42, 0, [this] { OnClose(); });
    send_button = MakeButton(this, 185, 232, "menu/share/sharebutton.tca", 44, 0, [this] { OnSend(); });
    help_button = MakeButton(this, 16, 7, "menu/share/help.tca", 0, 0,
                             [] { ShowHelpTopic("help\\0028.dat", DisplayText("聊天界面")); });
    close_button = MakeButton(this, 215, 7, "menu/share/close.tca", 0, 0, [this] { OnClose(); });
    add_button = MakeButton(this, 15, 165, "menu/chatwnd/addfriend.tca", 0, 1395,
                            [this] { SendFormatted("friend + %d%c%c", int(partner_id), 13, 10); });
    MenuButton* list[kButtonCount] = {auto_button.get(), history_button.get(), next_button.get(), send_button.get(),
                                      help_button.get(), close_button.get(),   add_button.get()};
    std::copy(list, list + kButtonCount, buttons);

    current_box = std::make_unique<TextBox>(this, kBoxX, 35, kBoxW, 125, g_emoteIcons);
    history_box = std::make_unique<TextBox>(this, kBoxX, backH + 16, kBoxW, 130, g_emoteIcons);
    for (TextBox* b : {current_box.get(), history_box.get()}) b->SetCapacity(kBoxLines, kBoxLineLength);
    input = std::make_unique<MemoEdit>(this, kBoxX, 185, 200, 40);
    input->server_width_limit = int(kSendMax);
    input->on_full = [] {
        if (g_game && g_game->notice_banner)
            g_game->notice_banner->Show(GetTextLineOr(kInputFullLine, kInputFullDefault));
    };
    current_bar = std::make_unique<ScrollBar>(this, kBarX, 38, 10, 120, kScroll, ScrollBar::kStyleVertical);
    input_bar = std::make_unique<ScrollBar>(this, kBarX, 176, 10, 64, kScroll, ScrollBar::kStyleVertical);
    history_bar = std::make_unique<ScrollBar>(this, kBarX, backH + 16, 10, 131, kScroll, ScrollBar::kStyleVertical);
    current_bar->SetChangeCallback([this](int line, int) { current_box->ScrollToLine(line); });
    history_bar->SetChangeCallback([this](int line, int) { history_box->ScrollToLine(line); });
    input->ScrollsWith(*input_bar);
    current_bar->page = std::max(current_box->page_rows, 1);
    history_bar->page = std::max(history_box->page_rows, 1);
    Open(0);
}

MenuChatWnd::~MenuChatWnd() {
    if (g_focusEdit == input.get()) ClearEditFocus();
    ForgetWindow(this, buttons, kButtonCount);
}

int MenuChatWnd::Open(int) {
    const int bw = back.HasPicture() ? back.w : w, bh = back.HasPicture() ? back.h : h;
    SetPos((kScreenW - bw) / 2, (kScreenH - bh) / 2);
    partner_id = history_for = 0;
    history_shown = 0;
    h = bh;
    bot_engaged = 0;
    bot_sent = replay_armed = bot_busy = partner_is_friend = 0;
    last_piece = 0;
    asked_heading.clear();
    asked_text.clear();
    ClearBoxes();
    return 0;
}

void MenuChatWnd::Show(bool flag) {
    GameWindow::Show(flag);
    dirty = 1;
    input->Clear();
    ClearEditFocus();
    if (flag) {
        SetEditFocus(input.get(), kEditKindMemo);
        input->focused = 1;
    }
}

// ---- the conversation ----

void MenuChatWnd::SetPartner(int32_t id, const char* name) {
    ClearBoxes();
    char t[kTitleSize * 2];
    std::snprintf(t, sizeof t, "%s %s", GetTextLine(kTitleLine), name ? name : "");
    CopyText(t, title);
    partner_id = id;
    // The know-it-all's answer came as mail: the chat it opens shows the
    // question first, as it stood in the window when it was asked.
    if (id == 0 && !asked_heading.empty()) {
        current_box->AddText(asked_heading.c_str());
        current_box->AddText(asked_text.c_str());
        current_box->AddText("\n");
        ToEnd(*current_box, *current_bar);
        asked_heading.clear();
        asked_text.clear();
    }
}

void MenuChatWnd::ToEnd(TextBox& box, ScrollBar& bar) {
    const int n = std::max(1, box.GetLineCount() - box.GetShownLineCount() + 1);
    bar.SetLineCount(n);
    bar.SetLine(n);
}

void MenuChatWnd::AddToCurrent(int32_t id, const char*, const char* text) {
    if (id != partner_id || !text) return;
    current_box->AddText(text);
    current_box->AddText("\n");
    ToEnd(*current_box, *current_bar);
}

void MenuChatWnd::AddToHistory(int32_t id, const char*, const char* text) {
    if (id != partner_id || !text) return;
    history_box->AddText(text);
    history_box->AddText("\n");
    ToEnd(*history_box, *history_bar);
}

bool MenuChatWnd::AddIfPartner(int32_t id, const char* name, const char* text) {
    if (!IsShown() || id != partner_id) return false;
    AddToCurrent(id, name, text);
    AddToHistory(id, name, text);
    return true;
}

void MenuChatWnd::ClearBoxes() {
    current_box->Clear();
    history_box->Clear();
    input->Clear();
    for (ScrollBar* b : {current_bar.get(), input_bar.get(), history_bar.get()}) {
        b->SetLineCount(0);
        b->SetLine(0);
    }
}

void MenuChatWnd::ShowHistory(bool on) {
    history_shown = on ? 1 : 0;
    dirty = 1;
    const int bh = back.HasPicture() ? back.h : h;
    h = bh + (on && history_back.HasPicture() ? history_back.h : 0);
    if (!on || (history_for != 0 && history_for == partner_id)) return;
    history_box->Clear();
    history_for = partner_id;
    if (MenuFriend* f = Friends()) {
        if (FriendEntry* e = f->GetFriendAt(f->FindFriendIndex(partner_id)))
            for (const std::string& t : e->read) history_box->AddText(t.c_str());
        if (const int s = f->FindStrangerIndex(partner_id); s >= 0)
            for (const std::string& t : f->strangers[size_t(s)]->read) history_box->AddText(t.c_str());
    }
    // The emptied box follows the refilled text to its newest lines: so does the bar.
    ToEnd(*history_box, *history_bar);
}

void MenuChatWnd::AddBoth(const char* heading, const char* text) {
    for (TextBox* b : {current_box.get(), history_box.get()}) {
        b->AddText(heading);
        b->AddText(text);
        b->AddText("\n");
    }
    ToEnd(*current_box, *current_bar);
    ToEnd(*history_box, *history_bar);
}

void MenuChatWnd::OnSend() {
    if (partner_id < 0 || input->Length() <= 0) return;
    // What one line takes (the input holds no more when typed): what is sent is
    // what the player's window shows and keeps.
    const std::string typed(input->text, ServerWidthPrefix(input->text, kSendMax));
    MenuFriend* friends = Friends();
    if (partner_id == 0)
        partner_is_friend = 0;
    else if (friends && friends->IsFriend(partner_id))
        partner_is_friend = 1;
    // A real partner always gets the text; only the know-it-all (id 0) is
    // answered by the bot, whatever state an earlier question left it in.
    if (partner_id != 0) {
        // One line for the server: line breaks written as "\n", no CR left that
        // could end the command early.
        std::string line = "mail " + std::to_string(partner_id) + " ";
        for (char c : std::string_view(DisplayToGbk(typed.c_str()))) {
            if (c == '\n')
                line += "\\n";
            else if (c != '\r')
                line += c;
        }
        line += "\r\n";
        SendLine(line.data(), int(line.size()));
    }
    const LocalDateTime now;
    std::string name = g_roleAttr ? g_roleAttr->name : "";
    BlankIconCodes(name);
    const std::string heading = name + " " + TimeStamp(now);
    std::string text = typed;
    BlankIconCodes(text);
    AddBoth(heading.c_str(), text.c_str());
    if (friends) {
        const std::string kept = heading + "\n" + text;
        // The know-it-all keeps the question in its conversation, even before
        // the friend list has its row.
        if (partner_id == 0) friends->KnowItAll(GetTextLine(kBotNameLine));
        if (FriendEntry* e = friends->GetFriendAt(friends->FindFriendIndex(partner_id))) e->AddRead(kept.c_str());
        if (const int s = friends->FindStrangerIndex(partner_id); s >= 0)
            friends->strangers[size_t(s)]->AddRead(kept.c_str());
    }
    if (partner_id == 0) {
        asked_heading = heading;
        asked_text = text;
        AnswerBot(DisplayToGbk(typed.c_str()));
        // Answered in the window itself (or not at all): nothing waits to show.
        if (IsShown()) {
            asked_heading.clear();
            asked_text.clear();
        }
        bot_sent = 1;
    }
    input->Clear();
}

// ---- the answer bot ----

bool MenuChatWnd::ContainsKeyword(std::string_view text, std::string_view keyword) {
    if (keyword.empty()) return true;
    return text.size() >= keyword.size() && text.find(keyword) != std::string_view::npos;
}

std::vector<AnswerKeyword> MenuChatWnd::ParseAnswerFile(std::string_view data) {
    data = data.substr(0, data.find('\0'));
    std::vector<AnswerKeyword> out;
    enum { kSkip, kKeyword, kLineStart, kAnswer } state = kSkip;
    size_t lines = 0;
    for (char c : data) {
        if (c == '#') {
            // Reading ends at the cap of keywords or of answer lines.
            if (out.size() >= kMaxKeywords || lines >= kMaxAnswerLines) break;
            out.emplace_back();
            state = kKeyword;
            continue;
        }
        switch (state) {
            case kSkip: break;
            case kKeyword:
                if (c == '\n')
                    state = kLineStart;
                else if (c != '\r' && out.back().keyword.size() < kKeywordMax)
                    out.back().keyword += c;
                break;
            case kLineStart:
                if (lines >= kMaxAnswerLines) return out;
                ++lines;
                out.back().answers.emplace_back();
                state = kAnswer;
                [[fallthrough]];
            case kAnswer:
                if (c == '\n')
                    state = kLineStart;
                else if (out.back().answers.back().size() < kAnswerLineMax)
                    out.back().answers.back() += c;
                break;
        }
    }
    return out;
}

std::vector<std::string> MenuChatWnd::CutPieces(std::string_view line) {
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < line.size();) {
        std::string& cur = pieces.back();
        const size_t end = cur.size() >= kPieceMin ? SentenceEndAt(line, i) : 0;
        size_t len = 1;
        while (i + len < line.size() && (uint8_t(line[i + len]) & 0xC0) == 0x80) ++len;
        if (end) len = end;
        if (cur.size() + len > kPieceSize - 1) {
            // No sentence end in time: a full piece ends at a character boundary.
            if (int(pieces.size()) >= kMaxPieces) break;
            pieces.emplace_back();
            continue;
        }
        cur.append(line.substr(i, len));
        i += len;
        if (end) {
            if (int(pieces.size()) >= kMaxPieces) break;
            pieces.emplace_back();
        }
    }
    for (std::string& p : pieces) p.erase(0, std::min(p.size(), p.find_first_not_of("\r\n")));
    if (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
    return pieces;
}

void MenuChatWnd::AnswerBot(const char* question) {
    std::vector<uint8_t> data;
    bool loaded = false, there = false;
    {
        PackScope pack(kAnswerPack);
        loaded = WFile::Load(kAnswerFile, data);
        there = loaded || WFile::Exists(kAnswerFile);
    }
    if (!loaded) {
        // Named in the missing-data report: which file, and whether it is
        // absent or could not be read (larger than a member may be, damaged).
        ReportMissingData(kAnswerFile, there ? "unreadable" : "not found");
        ChatLine("read file fail!");
        return;
    }
    const std::vector<AnswerKeyword> keywords =
        ParseAnswerFile(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    const std::string_view text = question ? question : "";
    std::string answer;
    bool matched = false;
    for (const AnswerKeyword& k : keywords) {
        if (!ContainsKeyword(text, k.keyword)) continue;
        matched = true;
        for (auto a = k.answers.rbegin(); a != k.answers.rend(); ++a)
            if (answer.size() + a->size() + 1 <= kAnswerMax) answer += *a + "\n";
    }
    if (!matched) answer = GetTextLine(kNoMatchLine);

    const LocalDateTime now;
    const std::string time = TimeStamp(now);
    const char* botName = GetTextLine(kBotNameLine);
    if (bot_busy == 1) {
        const std::string heading = std::string(GbkToDisplay(botName)) + " " + time;
        AddBoth(heading.c_str(), answer.c_str());
        if (MenuFriend* f = Friends()) {
            const std::string kept = heading + "\n" + answer + "\n";
            for (auto& e : f->friends)
                if (e->id == 0) e->AddRead(kept.c_str());
        }
        return;
    }
    const char blanks[4] = {' ', ' ', ' ', ' '};
    std::vector<std::string> raw = CutPieces(MailLine(blanks, time, botName, answer));
    bot_engaged = own_id;
    answer_pieces.clear();
    answer_pieces.push_back(raw[0]);
    char idBytes[4];
    std::memcpy(idBytes, &own_id, sizeof idBytes);
    for (size_t i = 1; i < raw.size(); ++i)
        answer_pieces.push_back(MailLine(idBytes, time, DisplayText(MenuFriend::kKnowItAllName), raw[i]));
    const int n = int(answer_pieces.size()) - 1;
    if (n >= 1) {
        last_piece = n;
        replay_armed = 0;
    }
    // The first piece arrives at once, as an unread message of the know-it-all.
    const std::string& first = answer_pieces[0];
    RecordView mail(reinterpret_cast<const uint8_t*>(first.data()), first.size());
    char name[MailRecord::kFieldOut], stamp[MailRecord::kFieldOut], body[MailRecord::kTextOut];
    GetMailSenderName(mail, name, sizeof name);
    GetMailTime(mail, stamp, sizeof stamp);
    GetMailText(mail, body, sizeof body);
    // The name field comes padded with blanks.
    for (size_t n = std::strlen(name); n > 0 && name[n - 1] == ' ';) name[--n] = 0;
    const std::string queued = std::string(name) + " " + stamp + "\n" + body;
    Show(false);
    if (MenuFriend* f = Friends()) {
        f->KnowItAll(name).AddUnread(queued.c_str());
        f->UpdateMailMark();
    } else if (g_game && g_game->windows) {
        g_game->windows->screen.SetMailPending(true, g_game->frame_counter);
    }
    bot_busy = 1;
    if (n >= 1) answer_pos = 1;
}

void MenuChatWnd::DeliverPiece(const std::string& piece) {
    // A long private-message record: FF FF, the length, type 77, the mail
    // record, NUL.
    std::vector<uint8_t> rec(piece.size() + 6);
    const size_t length = piece.size() + 3;
    rec[0] = rec[1] = 0xFF;
    rec[2] = uint8_t(length & 0xFF);
    rec[3] = uint8_t(length >> 8);
    rec[4] = 77;
    std::memcpy(rec.data() + 5, piece.data(), piece.size());
    if (g_chatWndHooks.handle_record) g_chatWndHooks.handle_record(rec.data(), rec.size());
}

void MenuChatWnd::OnClose() {
    Show(false);
    if (answer_pos != 0 && replay_armed && answer_pos < int(answer_pieces.size())) {
        DeliverPiece(answer_pieces[size_t(answer_pos)]);
        bot_busy = 1;
        if (answer_pos <= last_piece) ++answer_pos;
    }
    replay_armed = 1;
    if (answer_pos >= last_piece + 1 && partner_is_friend == 0) {
        replay_armed = 0;
        bot_engaged = 0;
        bot_busy = 0;
        bot_sent = 0;
        answer_pos = 0;
    }
    partner_is_friend = 0;
    if (answer_pos == 0) bot_busy = 0;
    if (answer_pos > last_piece) {
        answer_pieces.clear();
        ++answer_pos;
    }
}

// ---- input ----

int MenuChatWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, rx, ry)) {
        b->Press(wParam, lParam);
        return 1;
    }
    if (current_bar->OnLButtonDown(wParam, lParam) || input_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (history_shown && history_bar->OnLButtonDown(wParam, lParam)) return 1;
    const ControlGeom& g = input->geom;
    if (rx > g.x && rx < g.x + g.w && ry > g.y && ry < g.y + g.h) {
        ClearEditFocus();
        SetEditFocus(input.get(), kEditKindMemo);
        input->OnLButtonDown(PointX(lParam), PointY(lParam));
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

int MenuChatWnd::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    current_bar->OnLButtonUp(wParam, lParam);
    input_bar->OnLButtonUp(wParam, lParam);
    if (history_shown) history_bar->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuChatWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    if (HoverButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam)) return 1;
    int took = current_bar->OnMouseMove(wParam, lParam);
    took |= input_bar->OnMouseMove(wParam, lParam);
    if (history_shown) took |= history_bar->OnMouseMove(wParam, lParam);
    if (!took && g_focusEdit != input.get()) {
        ClearEditFocus();
        SetEditFocus(input.get(), kEditKindMemo);
        input->focused = 1;
    }
    return 1;
}

int MenuChatWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y)) OnClose();
    return 1;
}

// ---- drawing (front to back) ----

void MenuChatWnd::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawLabel(canvas, ox + 51, oy + 17, title, 0xFFFFFF);
    current_bar->Render(canvas, 0, 255);
    input->FollowWith(*input_bar);
    input_bar->Render(canvas, 0, 255);
    if (history_shown) history_bar->Render(canvas, 0, 255);
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    // The boxes sit in the window, as its labels and pictures do.
    current_box->Draw(canvas, ox, oy);
    input->Draw(canvas, ox, oy);
    if (history_shown) history_box->Draw(canvas, ox, oy);
    DrawPicture(canvas, back, ox, oy);
    if (history_shown) DrawPicture(canvas, history_back, ox, oy + back.h);
    dirty = 0;
    redraw = 0;
}
