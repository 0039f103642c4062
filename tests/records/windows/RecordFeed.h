// The windows' tests that feed the server's records: a record goes through the
// dispatcher's entry point, as the client takes it, into the game's windows on
// the whole client (a window fixture on GlobalsFixture).
#pragma once
#include "app/ClientObjects.h"
#include "records/DispatchServerMsg.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"

namespace record_feed {

inline void Feed(const RecordBuilder& b) {
    auto bytes = b.Build();
    DispatchServerMsg(bytes.data(), bytes.size());
}

}  // namespace record_feed
