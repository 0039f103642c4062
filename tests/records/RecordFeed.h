// The tests of the windows and screens that feed the server's records: a record
// goes through the dispatcher's entry point, as the client takes it, on the
// whole client (a rank's fixture on GlobalsFixture).
#pragma once
#include <cstdint>
#include <vector>

#include "app/ClientObjects.h"
#include "records/DispatchServerMsg.h"
#include "records/HandleServerMsg.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"

namespace record_feed {

inline void Feed(const RecordBuilder& b) {
    auto bytes = b.Build();
    DispatchServerMsg(bytes.data(), bytes.size());
}

// A record already built, handed over as the connection would.
inline void Deliver(std::vector<uint8_t> buf) { HandleServerMsg(buf.data(), buf.size()); }

}  // namespace record_feed
