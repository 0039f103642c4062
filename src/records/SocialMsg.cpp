#include "records/SocialMsg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/FrontEndScreens.h"
#include "net/SendLine.h"
#include "records/HandleServerMsg.h"
#include "records/RecordText.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/TeamModel.h"
#include "scene/WindowStack.h"
#include "ui/ChatBox.h"
#include "ui/MenuMessageWnd.h"
#include "ui/TextBox.h"
#include "windows/character/MenuPerson.h"
#include "windows/info/MenuAnswer.h"
#include "windows/info/MenuBook.h"
#include "windows/info/MenuCompete.h"
#include "windows/info/MenuNotice.h"
#include "windows/info/MenuProgress.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/MenuTakeTask.h"
#include "windows/info/MenuTalk.h"
#include "windows/info/MenuTips.h"
#include "windows/info/MenuToffHall.h"
#include "windows/social/ChatRecord.h"
#include "windows/social/MenuApplyJoinOrg.h"
#include "windows/social/MenuAuto.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuCheckOrgState.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGourd.h"
#include "windows/social/MenuGourdChannel.h"
#include "windows/social/MenuLookOrg.h"
#include "windows/social/MenuOrg.h"
#include "windows/social/MenuOrgListSl.h"
#include "windows/social/MenuOrgListZz.h"
#include "windows/social/MenuOrgState.h"
#include "windows/social/MenuSysMsn.h"

using namespace records;

void records::SendText(std::string_view line) {
    char buf[512];
    if (line.size() >= sizeof buf) return;  // longer than any line the server takes
    std::memcpy(buf, line.data(), line.size());
    buf[line.size()] = 0;
    SendLine(buf, int(line.size()));
}

namespace {
// The box's replies go out on the link.
MenuMessageWnd* RepliesSent(MenuMessageWnd& box) {
    if (!box.send_line) box.send_line = [](const char* line) { records::SendText(line ? line : ""); };
    return &box;
}
}  // namespace

MenuMessageWnd* records::EnsureMessageBox(GameWindows& w) {
    MenuMessageWnd& box = *Ensure(w.message_box);
    if (!box.on_show) box.on_show = [](MenuWindow* window) { UpdateWindowStack(window); };
    return RepliesSent(box);
}

MenuMessageWnd* records::EnsureScreensMessageBox() {
    if (!g_screenShell) return nullptr;
    // No window stack before the world: the main window draws it over the screen in front.
    return RepliesSent(*Ensure(g_screenShell->message_box));
}

namespace {

// The text at `off`, display-converted, as a string of its own.
std::string DialogText(RecordView rec, size_t off) {
    std::string s(rec.Text(off));
    GbkToDisplayInPlace(s.data());
    s.resize(std::strlen(s.c_str()));
    return s;
}

void AddChat(const std::string& text) {
    if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(text.c_str(), 0);
}

MenuSysMsn* SysMsn() {
    GameWindows* w = Windows();
    return w ? Ensure(w->sys_msn) : nullptr;
}

void ApplyTalk(RecordView rec) {
    if (!g_game) return;
    MenuTalk& talk = *Ensure(g_game->windows->talk);
    talk.keep_open = 0;
    const uint8_t sub = rec.U8(2);
    switch (sub) {
        case 0: talk.Show(false); return;
        case 1:
        case 2:
            talk.keep_open = sub == 2 ? 1 : 0;
            talk.SetDialog(DialogText(rec, 3).c_str());
            break;
        case 3:
        case 4:
            talk.keep_open = sub == 4 ? 1 : 0;
            talk.SetPortrait(rec.U16(3));
            talk.SetDialog(DialogText(rec, 5).c_str());
            break;
        default: talk.SetDialog(DialogText(rec, 2).c_str()); break;
    }
    talk.Show(true);
}

// The mail mark after a message from the system sender, while new mail is
// announced.
void RefreshMailIndicator(GameWindows& w) {
    if (w.screen.mail_check != 1) return;
    if (w.friends) w.friends->UpdateMailMark();
}

bool Refused(MenuFriend& friends, const MenuSetting* setting, int32_t sender) {
    if (friends.IsBlacklisted(sender)) return true;
    const bool strangers = !setting || setting->mail_from_strangers != 0;
    const bool fromFriends = !setting || setting->mail_from_friends != 0;
    if (!strangers && friends.IsStranger(sender)) return true;
    if (!fromFriends && friends.IsFriend(sender)) return true;
    return false;
}

void IncomingMessage(GameWindows& w, MenuFriend& friends, RecordView rec) {
    GameScreenState& s = w.screen;
    const int32_t sender = rec.I32(3);
    s.mail_waiting = 0;
    if (Refused(friends, g_game->windows->setting.get(), sender)) return;
    // A player already in the list (friend or stranger) has the known sender's sound.
    const bool known = friends.IsFriend(sender) || friends.IsStranger(sender);
    if (g_recordHooks.play_sound) g_recordHooks.play_sound(known ? 1100 : 1101);
    // A friend's message makes the friend button jump until the window opens.
    if (friends.IsFriend(sender) && !friends.IsShown()) s.friend_notice = 1;

    char text[1024];
    CopyDisplay(rec.Text(7), text);
    // An LF directly followed by a TAB marks an automatic reply.
    bool autoReply = false;
    if (char* lf = std::strstr(text, "\n\t")) {
        lf[1] = ' ';
        autoReply = true;
    }
    MenuNotice& notice = *Ensure(w.notice);
    if (g_recordHooks.mask_words) g_recordHooks.mask_words(text);
    if (sender == 0 && Ensure(w.sys_msn)) {
        RefreshMailIndicator(w);
        s.sysmsg_flag = 1;
        s.mail_check = 0;
    }
    notice.SetNotice("", sender, text);
    const char* reply = w.auto_reply && !autoReply ? w.auto_reply->TakeReply(sender) : nullptr;
    if (reply) {
        // The TAB marks the answer as automatic for the receiving client; a
        // line break of the answer would end the command early.
        std::string answer(reply, strnlen(reply, MenuAuto::kAnswerSize - 1));
        for (char& c : answer)
            if (c == '\r' || c == '\n') c = ' ';
        records::SendText("mail " + std::to_string(sender) + " \t" + answer + "\r\n");
    }
    records::SendText("mail\r\n");
}

// A stored message of the system sender: ESC Y, the time and sender fields, then
// on a new line ESC W and the text.
void SystemSenderLine(RecordView rec) {
    MenuSysMsn* sys = SysMsn();
    if (!sys) return;
    constexpr size_t kLineSize = 1024;
    constexpr size_t kHeadMax = 31;
    std::string line = "\x1bY";
    const std::string_view head = rec.Text(7, kHeadMax);
    line += head;
    if (head.size() == kHeadMax) {
        line += "\n\x1bW";
        line += rec.Text(38);
    }
    if (line.size() > kLineSize - 1) line.resize(kLineSize - 1);
    const char* shown = GbkToDisplay(line.c_str());
    sys->AddChannelLine(9, shown ? shown : line.c_str());
}

void SetMark(RoleAttr::Mark* marks, int count, int32_t id, int x, int y, bool remove) {
    RoleAttr::Mark* own = nullptr;
    RoleAttr::Mark* free = nullptr;
    for (int i = 0; i < count; ++i) {
        if (!own && marks[i].id == id) own = &marks[i];
        if (!free && marks[i].id == 0) free = &marks[i];
    }
    if (remove) {
        if (own) own->id = 0;
        return;
    }
    RoleAttr::Mark* m = own ? own : free;
    if (!m) return;  // a full list drops the new mark
    *m = {id, x, y};
}

void OrgList(RecordView rec, auto& slot) {
    auto& list = *Ensure(slot);
    if (rec.U8(3) == 255) {
        list.StartList();
    } else {
        list.AddRow(rec.Sub(3));
    }
}

// Record 149 from its subtype byte: the subtypes of the other organisation
// windows and of the character sheet go there (each made when missing), the
// rest to the organisation window.
void RouteOrgRecord(GameWindows& w, RecordView sub) {
    const uint8_t s = sub.U8(0);
    if (s == 14 || s == 70 || s == 71) {
        Ensure(w.org_state)->ApplyRecord(sub);
    } else if (s == 53) {
        Ensure(w.apply_join_org)->ApplyRecord(sub);
    } else if (s == 54) {
        Ensure(w.look_org)->ApplyRecord(sub);
    } else if (s == 80 || s == 81 || (s >= 91 && s <= 96)) {
        Ensure(w.person)->OnOrgMessage(sub);
    } else if (s == 97) {
        MenuCheckOrgState& check = *Ensure(w.check_org_state);
        check.ApplyRecord(sub);
        check.Show(true);
    } else if (w.org) {
        w.org->ApplyOrgRecord(sub);
    }
}

}  // namespace

void HandleBlacklistEntryMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->friends)->ApplyBlacklistRecord(rec.Sub(2));
}

void HandleSystemMessageMsg(RecordView rec) {
    if (MenuSysMsn* sys = SysMsn()) sys->AddSystemLine(DialogText(rec, 2).c_str());
}

void HandleTeamMemberTextMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->team)->SetMemberText(rec.I32(2), rec, 6);
}

void HandleNpcTalkMsg(RecordView rec) { ApplyTalk(rec); }

void HandleNpcTalkLongMsg(RecordView rec) {
    if (!g_game) return;
    if (rec.U8(2) == 0) {
        MenuTalk& talk = *Ensure(g_game->windows->talk);
        talk.keep_open = 0;
        talk.Show(true);
        return;
    }
    ApplyTalk(rec);
}

void HandleTipsMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    MenuTips& tips = *Ensure(w->tips);
    const std::string text = DialogText(rec, 2);
    tips.SetText(text.c_str());
    tips.Show(!text.empty());
}

void HandleChatTextMsg(RecordView rec) {
    const std::string text = DialogText(rec, 2);
    if (text.compare(0, 3, "I\n0") == 0) return;  // a marker line, not for the chat box
    AddChat(text);
}

void HandleAskInputMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->answer)->SetQuestion(rec.Sub(2));
}

void HandleChatRecordMsg(RecordView rec) { ShowChatRecord(rec.Sub(2)); }

void HandleFriendInfoMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    MenuFind& find = *Ensure(w->find);
    MenuFriend& friends = *Ensure(w->friends);
    const int32_t id = rec.I32(3);
    switch (rec.U8(2)) {
        case 0: friends.RemoveFriend(id); break;
        case 1: friends.UpdateFriend(id, rec.Sub(7)); break;
        case 2:
            ConvertInPlace(rec, 7);
            find.ShowResult(id, rec.Sub(7));
            break;
        case 8: friends.SetFriendOnline(id, false); break;
        case 9: friends.SetFriendOnline(id, true); break;
        case 10: friends.SetFriendHighlight(id, true); break;
        case 11: friends.SetFriendHighlight(id, false); break;
        case 12: friends.SetFriendDetails(id, rec.Sub(7)); break;
        default: break;
    }
}

void HandlePrivateMessageMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    Ensure(w->chat_wnd);
    MenuFriend& friends = *Ensure(w->friends);
    GameScreenState& s = w->screen;
    if (LengthOf(rec) <= 4) {
        if (s.mail_waiting != 1) return;
        friends.FindPendingChat();
        s.SetMailPending(true, g_game->frame_counter);
        s.mail_check = 1;
        return;
    }
    if (rec.U8(2) == 255) {
        IncomingMessage(*w, friends, rec);
        return;
    }
    if (rec.U32(3) == 0) {
        SystemSenderLine(rec);
        return;
    }
    g_game->ReceiveMail(rec.Sub(2));
}

void HandlePrivateMessageLongMsg(RecordView rec) {
    if (g_game) g_game->ReceiveMail(rec.Sub(2));
}

void HandleQuestEntryMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->quest)->UpdateQuest(rec.Sub(2));
}

void HandleTeamMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    if (LengthOf(rec) == 2) w->screen.team_notice = 1;
    const uint8_t sub = rec.U8(2);
    const int32_t id = rec.I32(3);
    const int x = rec.I16(7);
    const int y = rec.I16(9);
    RoleAttr* r = g_roleAttr;
    switch (sub) {
        case 12:
            if (r) SetMark(r->team_marks, RoleAttr::kTeamMarks, id, x, y, x == -1 && y == -1);
            return;
        case 20:
            if (r) r->single_mark = (x == -1 || y == -1) ? RoleAttr::Mark{} : RoleAttr::Mark{id, x, y};
            return;
        case 21:
            if (r) SetMark(r->marks_a, RoleAttr::kMarkListSize, id, x, y, x == -1 || y == -1);
            return;
        case 22:
            if (r) SetMark(r->marks_b, RoleAttr::kMarkListSize, id, x, y, x == -1 || y == -1);
            return;
        default: Ensure(w->team)->ApplyTeamRecord(nullptr, rec.Sub(2)); return;
    }
}

void HandleTaskOfferMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->take_task)->SetTask(rec.Sub(2));
}

void HandleMessageBoxMsg(RecordView rec) {
    // Before the world the box answers a login step on the screen in front.
    if (FrontScreen()) {
        if (MenuMessageWnd* box = EnsureScreensMessageBox()) box->SetFromServer(rec);
        return;
    }
    GameWindows* w = Windows();
    if (!w) return;
    EnsureMessageBox(*w)->SetFromServer(rec);
}

void HandleProgressMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    // The window converts the label itself: the bytes before it are numbers.
    Ensure(w->progress)->ApplyRecord(rec);
}

void HandleSystemChatMsg(RecordView rec) {
    const std::string text = DialogText(rec, 2);
    AddChat(text);
    if (MenuSysMsn* sys = SysMsn()) sys->AddSystemLine(text.c_str());
}

void HandleSystemChatLongMsg(RecordView rec) {
    const std::string text = DialogText(rec, 2);
    if (g_game && g_game->text_box) g_game->text_box->AddText(text.c_str());
    if (MenuSysMsn* sys = SysMsn()) sys->AddSystemLine(text.c_str());
}

void HandleOrgMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    switch (rec.U8(2)) {
        case 98: OrgList(rec, w->org_list_zz); break;
        case 99: OrgList(rec, w->org_list_sl); break;
        default:
            Ensure(w->org);
            RouteOrgRecord(*w, rec.Sub(2));
            break;
    }
}

void HandleOrgLongMsg(RecordView rec) {
    // The long form has no list subtypes; the organisation window is made
    // (hidden) when missing, so nothing sent before the player opens it is lost.
    GameWindows* w = Windows();
    if (!w) return;
    Ensure(w->org);
    RouteOrgRecord(*w, rec.Sub(2));
}

void HandleCompeteMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->compete)->UpdateEntry(rec);
}

void HandleGourdMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    if (rec.U8(2) == 1) {
        Ensure(w->gourd)->SetInfo(rec.Sub(3));
    } else if (rec.U8(2) == 2) {
        MenuGourdChannel& c = *Ensure(w->gourd_channel);
        c.UpdateEntry(rec.Sub(3));
        if (!c.IsShown()) c.Show(true);
    }
}

void HandleLevelBookMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->book)->ApplyRecord(rec.Sub(2));
}

void HandleRankingMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->toff_hall)->SetTables(rec.Sub(2));
}
