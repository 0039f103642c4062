// Every file the client writes, with a symbolic link planted at its name that
// points at a file of the player's: the file pointed at is never written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/Startup.h"
#include "core/Config.h"
#include "engine/WScreenshot.h"
#include "net/TrafficRecorder.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "support/GlobalsFixture.h"
#include "ui/ChatBox.h"
#include "windows/info/MenuTutorial.h"

namespace {

class WrittenFileLinkTest : public GlobalsFixture {};

}  // namespace

TEST_F(WrittenFileLinkTest, NoWriterFollowsALinkPlantedAtItsFile) {
    struct Writer {
        const char* file;
        std::function<void(const std::string& path)> write;
    } writers[] = {
        {"vd.ini", [](const std::string& path) { WritePrivateProfileStringA("LOGIN", "a", "1", path.c_str()); }},
        {"shot.bmp",
         [](const std::string& path) {
             const uint16_t pixel = 0xFFFF;
             WSaveBmp(path.c_str(), &pixel, 1, 1, 1);
         }},
        {"menu/tutorial/info.dat",
         [](const std::string&) {
             MenuTutorial tutorial(nullptr, 0, 0, 0, 0);
             tutorial.AddTip(7, "title", "text");
         }},  // the tips are saved when the window goes
        {"log.txt",
         [](const std::string&) {
             g_writeLog = 1;
             WriteLog("a line");
         }},
        {"record.txt",
         [](const std::string&) {
             g_record = 1;
             RecordLine(-1, "a line");
             g_record = 0;
         }},
        {"chat.txt",
         [](const std::string& path) {
             ChatBox box(nullptr, 0, 0, 100, 100);
             box.SaveToFile(path.c_str());
         }},
        {"dumper.dmp", [](const std::string&) { DumpWriter().Write(); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.file);
        WriteFile("victim.txt", "the player's own file");
        WriteFile(std::string(w.file) + ".keep", "");  // makes the folder
        const std::string path = dir() + "/" + w.file;
        unlink(path.c_str());  // an earlier writer may have made it (the log notes missing data)
        ASSERT_EQ(symlink((dir() + "/victim.txt").c_str(), path.c_str()), 0);
        testing::internal::CaptureStderr();
        w.write(path);
        FlushProfiles();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadFile("victim.txt"), "the player's own file");
        // Either the link was replaced by the new file, or the write was refused.
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        if (!S_ISLNK(st.st_mode)) {
            EXPECT_TRUE(S_ISREG(st.st_mode));
        }
        unlink(path.c_str());
    }
    g_writeLog = 0;
}
