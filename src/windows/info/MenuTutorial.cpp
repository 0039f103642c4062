#include "windows/info/MenuTutorial.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/WFile.h"
#include "platform/FileSystem.h"
#include "platform/WritableDir.h"
#include "windows/character/WindowParts.h"
#include "windows/info/HelpData.h"

namespace {
constexpr const char* kTipsFile = "menu/tutorial/info.dat";
constexpr const char* kHistoryFolder = "menu/tutorial/history";
}  // namespace

MenuTutorial::MenuTutorial(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    {
        winparts::PackScope own("menu/tutorial.dat");
        say_back.Load("menu/tutorial/say/back.tcb");
        say_left.Load("menu/tutorial/say/left.tcb");
        say_right.Load("menu/tutorial/say/right.tcb");
        left_button.Load("menu/tutorial/say/leftbtn.tca");
        right_button.Load("menu/tutorial/say/rightbtn.tca");
        close_button.Load("menu/tutorial/say/closebtn.tca");
        for (int i = 0; i < kSprites; ++i) {
            char path[40];
            std::snprintf(path, sizeof path, "menu/tutorial/sprite/%02d.tca", i);
            if (sprites[i].Load(path) != 0 || sprites[i].count <= 0) {
                sprites[i].Release();
                sprites[i].Load("perform/1/1.tca");
            }
        }
    }
    // The tips' history folder, among the user's settings in an installed game.
    std::error_code ec;
    std::filesystem::create_directories(
        UsingUserFolders() ? std::filesystem::path(WritableFile(WritableKind::Settings, kHistoryFolder))
                           : std::filesystem::path(WFile::BaseDir()) / kHistoryFolder,
        ec);
    LoadTips();
}

MenuTutorial::~MenuTutorial() { SaveTips(); }

bool MenuTutorial::OnFigure(int px, int py) const {
    return enabled && px >= figure_x && px <= figure_x + 34 && py >= figure_y && py <= figure_y + 46;
}

int MenuTutorial::OnLButtonDown(WPARAM, LPARAM lParam) {
    if (!OnFigure(winparts::PointX(lParam), winparts::PointY(lParam))) return 0;
    capture = 1;
    return 1;
}

int MenuTutorial::OnLButtonUp(WPARAM, LPARAM) {
    const int held = capture;
    capture = 0;
    return held;
}

int MenuTutorial::OnRButtonDown(WPARAM, LPARAM lParam) {
    return OnFigure(winparts::PointX(lParam), winparts::PointY(lParam)) ? 1 : 0;
}

int MenuTutorial::OnMouseMove(WPARAM, LPARAM lParam) {
    return capture || OnFigure(winparts::PointX(lParam), winparts::PointY(lParam)) ? 1 : 0;
}

std::string MenuTutorial::TipsPath() {
    // An installed game keeps the player's tips among the user's settings; the
    // data folder's file holds the shipped ones until the player has a copy.
    if (UsingUserFolders()) return UserOrShippedFile(kTipsFile);
    return (std::filesystem::path(WFile::BaseDir()) / kTipsFile).string();
}

void MenuTutorial::AddTip(int id, std::string_view title, std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') clean += c;
    for (TutorialTip& t : tips) {
        if (t.id != id) continue;
        t.done = 0;
        t.title = help::CutText(title, kTitleSize);
        t.text = help::CutText(clean, kTextSize);
        return;
    }
    if (tips.size() >= kMaxTips) return;
    tips.push_back({0, id, help::CutText(title, kTitleSize), help::CutText(clean, kTextSize)});
}

void MenuTutorial::ParseTips(std::string_view bytes) {
    size_t pos = 0;
    while (pos < bytes.size() && tips.size() < kMaxTips) {
        size_t marks[3];
        size_t at = pos;
        bool whole = true;
        for (size_t& m : marks) {
            m = bytes.find('$', at);
            if (m == std::string_view::npos) {
                whole = false;
                break;
            }
            at = m + 1;
        }
        if (!whole || at >= bytes.size()) break;
        if (bytes[at] == '\n') {
            const std::string id(bytes.substr(pos, marks[0] - pos));
            TutorialTip t;
            t.id = std::atoi(id.c_str());
            t.title = help::CutText(bytes.substr(marks[0] + 1, marks[1] - marks[0] - 1), kTitleSize);
            t.text = help::CutText(bytes.substr(marks[1] + 1, marks[2] - marks[1] - 1), kTextSize);
            tips.push_back(std::move(t));
        }
        pos = at + 1;
    }
}

void MenuTutorial::LoadTips() {
    std::string bytes;
    if (ReadRegularFile(TipsPath().c_str(), kFileLimit, bytes) != FileReadStatus::Ok) return;
    ParseTips(bytes);
}

void MenuTutorial::SaveTips() const {
    std::string file;
    for (const TutorialTip& t : tips)
        if (t.done == 0) file += std::to_string(t.id) + "$" + t.title + "$" + t.text + "$\n";
    // A file that already holds these bytes, or no file and nothing to carry,
    // is left alone: a run that got no tip writes nothing into the data folder.
    std::string held;
    const FileReadStatus status = ReadRegularFile(TipsPath().c_str(), kFileLimit, held);
    if (status == FileReadStatus::Ok ? held == file : (file.empty() && status == FileReadStatus::Missing)) return;
    std::string path = TipsPath();
    if (UsingUserFolders()) {
        path = WritableFile(WritableKind::Settings, kTipsFile);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    }
    WriteFileAtomically(path.c_str(), file, 0644, "tutorial file");
}
