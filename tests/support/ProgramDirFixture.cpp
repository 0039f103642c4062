#include "support/ProgramDirFixture.h"

#include <unistd.h>

#include "engine/WFile.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "platform/WritableDir.h"

void ProgramDirFixture::SetUp() {
    saved_dir_ = ProgramDir();
    char cwd[4096];
    saved_cwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    folder_ = std::make_unique<TempDir>();
    ASSERT_FALSE(folder_->path().empty());
    SetProgramDir(folder_->path());
    WFile::SetBaseDir(folder_->path());
    ForgetProfiles();
}

void ProgramDirFixture::TearDown() {
    WFile::CloseAll();
    StopProfileWriter();
    ForgetProfiles();
    if (chdir(saved_cwd_.c_str()) != 0) {
        [[maybe_unused]] int ignored = chdir("/");
    }
    SetProgramDir(saved_dir_);
    WFile::SetBaseDir(saved_dir_);
    UseProgramFolder();
    folder_.reset();
}

void ProgramDirFixture::WriteFile(const std::string& relative, const std::string& bytes) {
    folder_->Write(relative, bytes);
    ForgetProfiles();
}
