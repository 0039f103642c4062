// Private mail (server message 77) through the record dispatcher: a whole
// record, and one that ends inside the sender id.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/ChatChannelsFixture.h"
#include "records/HandleServerMsg.h"
#include "support/GlobalsFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using chat_channels_test::Mail;
using Lines = std::vector<std::string>;

class ChatChannelsTest : public ChatChannelsFixtureOn<GlobalsFixture> {};

TEST_F(ChatChannelsTest, MailRecordsArriveThroughTheDispatcher) {
    // The short record: N, type 77, the mail, its 0.
    const Bytes mail = Mail(1, 55, "t", "Alice", "hello");
    Bytes record(mail.size() + 2);
    record[0] = uint8_t(mail.size());
    record[1] = 77;
    std::memcpy(record.data() + 2, mail.data(), mail.size());
    record.resize(256);  // the dispatcher's buffers are writable and roomy
    HandleServerMsg(record.data(), record.size());
    EXPECT_EQ(Last(55), "Alice t\nhello");
    EXPECT_EQ(Sent(), Lines{"mail\r\n"});

    // A record that ends inside the sender id is read as far as it goes.
    uint8_t cut[8] = {4, 77, 0, 9, 0};
    HandleServerMsg(cut, sizeof cut);
    Sent();
}

}  // namespace
