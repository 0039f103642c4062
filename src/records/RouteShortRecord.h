// The last step of dispatching a short record, shared by HandleServerMsg and the
// dispatcher's common case (which runs once per record and so has it inline).
#pragma once
#include <cstdint>

#include "net/NetLink.h"
#include "net/RecordView.h"
#include "records/HandleServerMsg.h"

// Whether a record answers the login step that is waited for, so that its
// wait ends: the character list (what the account and the creation lines ask
// for), or the server's own word on the step (log in again, its errors, a
// notice, a message box). The greeting and "login accepted" are steps on the
// way, not answers: the greeting's login line starts the limit again, and
// after "login accepted" the wait goes on until the list, or until the world
// is entered (the slot line's answer, taken where the hero's scene starts).
inline bool AnswersLogin(RecordView rec, uint8_t type) {
    switch (type) {
        case 73: {
            const uint8_t sub = rec.U8(2);
            return sub == 9 || sub == 11;
        }
        case kStatusRecordType: {
            const uint8_t code = rec.U8(2);
            return code == NetStatusLoginAgain || code == NetStatusUnknownCommand || code == NetStatusSystemError;
        }
        case 33:
        case 89: return true;
        default: return false;
    }
}

// Ends the login step's wait when `rec` (of type `type`) answers it; `net` is the
// client's link (g_net). An answer that is no character list is the server's
// refusal or word on the step: the screen that waited takes input again.
inline void NoteLoginAnswer(NetLink& net, RecordView rec, uint8_t type) {
    if (net.AwaitingAnswer() && AnswersLogin(rec, type)) [[unlikely]] {
        net.AnswerCame();
        if (type != 73) EndLoginWaitOnRefusal();
    }
}

// A short record of N = `n` (1 or more) and type `type` to its handler. Only an
// answer the login step waits for ends its wait; a record shorter than its type
// needs is dropped.
// `net` is the client's link (g_net).
inline void RouteShortRecordOf(NetLink& net, RecordView rec, uint8_t n, uint8_t type) {
    NoteLoginAnswer(net, rec, type);
    if (n < MinimumLength(type)) return;
    if (RecordHandler h = g_shortRoutes[type]) h(rec);
}
inline void RouteShortRecord(RecordView rec, uint8_t n, uint8_t type) {
    if (g_net) return RouteShortRecordOf(*g_net, rec, n, type);
    if (n < MinimumLength(type)) return;
    if (RecordHandler h = g_shortRoutes[type]) h(rec);
}
