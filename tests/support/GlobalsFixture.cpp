#include "GlobalsFixture.h"

#include "app/ClientHooks.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/MainApp.h"
#include "app/Startup.h"
#include "app/WheelHandler.h"
#include "control/TargetState.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WFile.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "net/NetLink.h"
#include "platform/ProgramDir.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/FontCache.h"

namespace fs = std::filesystem;

// The program's own teardown frees the objects; the rest is what the start-up
// reads before it makes them.
void FreeClientGlobals() {
    FreeGlobalObjects();
    FreeTextTable();
    FreeDisplayBuffers();
    g_charsetTable = nullptr;
    ResetStartupState();
}

void ResetClientGlobals() {
    FreeClientGlobals();
    ResetConfig();
}

namespace {
// The state that lives beside the named objects: the shared fonts, the input
// state, the wheel registration, the selected target and the tooltip hook.
void ResetSharedState() {
    g_fontCache.Clear();
    ResetInputState();
    ResetWheelHandler();
    ResetTargetState();
    ClearEditFocus();
    g_tooltipHook = nullptr;
}
}  // namespace

void GlobalsFixture::SetUp() {
    saved_dir_ = ProgramDir();
    char cwd[4096];
    saved_cwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    char tmpl[] = "/tmp/vdtest.XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    dir_ = made;
    SetProgramDir(dir_);
    WFile::SetBaseDir(dir_);
    ResetClientGlobals();
    ResetSharedState();
    InstallClientHooks();
}

void GlobalsFixture::TearDown() {
    FreeClientGlobals();
    RemoveClientHooks();
    ResetSharedState();
    WFile::CloseAll();
    ResetConfig();
    if (chdir(saved_cwd_.c_str()) != 0) chdir("/");
    SetProgramDir(saved_dir_);
    WFile::SetBaseDir(saved_dir_);
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

void GlobalsFixture::WriteFile(const std::string& relative, const std::string& bytes) {
    fs::path p = fs::path(dir_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string GlobalsFixture::ReadFile(const std::string& relative) const {
    std::ifstream in(fs::path(dir_) / relative, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool GlobalsFixture::Exists(const std::string& relative) const { return fs::exists(fs::path(dir_) / relative); }
