// A picture, animation or sprite set that cannot be loaded is noted in the
// missing-data report with the window that asked for it.
#include <gtest/gtest.h>

#include <string>

#include "core/MissingData.h"
#include "engine/WFile.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"

namespace {

TEST(PictureMissingReport, FailedLoadsAreNotedWithTheirAsker) {
    ClearMissingDataReport();
    {
        MissingDataAsker asker("MenuTalk");
        TcbImage tcb;
        TcaAnimation tca;
        TcpSpriteSet tcp;
        EXPECT_NE(tcb.Load("menu/none/back.tcb"), 0);
        EXPECT_NE(tca.Load("menu/none/button.tca"), 0);
        EXPECT_NE(tca.LoadFile("menu/none/frame.tca"), 0);
        EXPECT_NE(tcp.Load("npc/none.tcp"), 0);
    }
    EXPECT_EQ(MissingDataReportText(),
              "menu/none/back.tcb (MenuTalk): not found\n"
              "menu/none/button.tca (MenuTalk): not found\n"
              "menu/none/frame.tca (MenuTalk): not found\n"
              "npc/none.tcp (MenuTalk): not found\n");
    ClearMissingDataReport();
}

}  // namespace
