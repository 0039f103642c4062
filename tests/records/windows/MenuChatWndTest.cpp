// The know-it-all's long answer, which reaches the friend window in several
// records through the dispatcher, one at each close of the chat window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/RecordFeed.h"
#include "support/PictureFixtures.h"
#include "windows/social/ChatWndFixture.h"

namespace {

using chatwnd_test::TextBytes;
using wintest::Sent;
using Lines = std::vector<std::string>;

class AnswerBotTest : public chatwnd_test::AnswerBotFixtureOn<GlobalsFixture> {};

TEST_F(AnswerBotTest, ALongAnswerArrivesPieceByPieceAtEachClose) {
    const std::string part1 = std::string(250, 'p') + "。", part2 = std::string(200, 'q');
    picture_test::MemoryPack pack("menu/ChatWnd.dat",
                                  {{"menu/ChatWnd/answer.dat", TextBytes("#ask\n" + part1 + part2 + "\n")}});
    Ask("ask");
    ASSERT_EQ(Bot().unread.size(), 1u);
    EXPECT_NE(Bot().unread.back().find(part1), std::string::npos);
    EXPECT_EQ(Bot().unread.back().find('q'), std::string::npos);
    EXPECT_EQ(chat->answer_pos, 1);
    EXPECT_EQ(chat->last_piece, 1);

    chat->OnClose();  // arms the replay
    EXPECT_EQ(Bot().unread.size(), 1u);
    chat->OnClose();  // the second piece, as a record of the know-it-all
    ASSERT_EQ(Bot().unread.size(), 2u);
    EXPECT_NE(Bot().unread.back().find(part2), std::string::npos);
    EXPECT_EQ(Sent(), Lines{"mail\r\n"});  // its more flag asks for stored mail
    // The last piece delivered: the bot is idle again.
    EXPECT_EQ(chat->answer_pos, 0);
    EXPECT_EQ(chat->bot_busy, 0);
    EXPECT_EQ(chat->bot_engaged, 0);
    chat->OnClose();
    EXPECT_EQ(Bot().unread.size(), 2u);
}

}  // namespace
