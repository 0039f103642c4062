// The last step of dispatching a short record, shared by HandleServerMsg and the
// dispatcher's common case (which runs once per record and so has it inline).
#pragma once
#include <cstdint>

#include "net/NetLink.h"
#include "net/RecordView.h"
#include "records/HandleServerMsg.h"

// A short record of N = `n` (1 or more) and type `type` to its handler. Any record
// of the server's but a status record answers the login step that waited for one;
// a record shorter than its type needs is dropped.
inline void RouteShortRecord(RecordView rec, uint8_t n, uint8_t type) {
    if (type != kStatusRecordType && g_net && g_net->AwaitingAnswer()) g_net->AnswerCame();
    if (n < MinimumLength(type)) return;
    if (RecordHandler h = g_shortRoutes[type]) h(rec);
}
