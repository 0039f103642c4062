// The application's display: screenshots of the presented frame and the switch
// between windowed and full-screen display.
#include <string>

#include "app/MainApp.h"
#include "core/ScreenshotName.h"
#include "engine/WScreenshot.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"
#include "platform/WritableDir.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuSetting.h"

bool MainApp::SaveScreenshot(const char* fileName) {
    if (!fileName || !*fileName) return false;
    WCanvas* canvas = CurrentCanvas();
    if (!canvas || !canvas->IsValid()) return false;
    std::string path = fileName[0] == '/' ? NativePath(fileName) : ProgramFile(fileName);
    // The region that is presented: 800 x 600 at the canvas's origin, 24 bits.
    return WSaveCanvasBmp(path.c_str(), *canvas, canvas->OriginX(), canvas->OriginY(), 800, 600);
}

void MainApp::TakeScreenshot() {
    // The pictures folder (the program folder's "bmp", or the user's pictures).
    const std::string folder = MakeWritableFolder(WritableKind::Pictures);
    const std::string name = NextScreenshotName(ScreenshotLocalTime());
    const size_t cut = name.find_last_of("\\/");
    const std::string path = folder + "/" + (cut == std::string::npos ? name : name.substr(cut + 1));
    if (!folder.empty()) SaveScreenshot(path.c_str());  // a file that cannot be made is skipped
    frame_interval = 0;
    frame_start = 0;
    frame_count = 0;
    frame_interval_sum = 0;
}

void MainApp::ApplyDisplayMode() {
    WCanvas* canvas = CurrentCanvas();
    MenuSetting* setting = g_game ? g_game->windows->setting.get() : nullptr;
    if (windowed) {
        surface.RestoreDesktop();
        surface.Release();
        if (canvas) {
            canvas->SetPos(0, 0);
            canvas->Blit2DC(window_.GetDC());
        }
        if (setting) setting->SetFullScreen(0);
    } else {
        surface.Create(hwnd, canvas);
        surface.SetDisplay(800, 600);
        surface.Blit2Screen(0, 0);
        if (setting) setting->SetFullScreen(1);
    }
}
