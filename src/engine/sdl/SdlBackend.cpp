// The SDL2 back end: one resizable window showing the 800 x 600 game area,
// scaled by whole factors where they fit and letterboxed otherwise; SDL events
// turned into the window messages the program handles.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/sdl/SdlBackend.h"

#include "engine/WBackend.h"
#include "engine/WClipboard.h"
#include "platform/MessageBox.h"

namespace {

void (*g_displayLostHook)() = nullptr;

// Xlib's answer to a display that went away is to print and exit(), which runs
// the program's destructors over a window system that is gone. Ours ends the
// program at once instead: the hook keeps what must be kept (settings), then
// the process ends without running anything more.
int OnDisplayLost(void* /*display*/) { WSdlEndForLostDisplay(); }

// Puts OnDisplayLost in place of Xlib's own handler when SDL drives an X display
// (SDL loads Xlib itself: the handler is set through the loaded library).
void CatchDisplayLoss() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(&OnDisplayLost);
    dlclose(xlib);  // SDL still holds it
}

// True when `renderer` draws through OpenGL on a rasteriser that runs on the
// processor (Mesa's llvmpipe, softpipe or swrast: a virtual display, a machine
// without a graphics driver). Drawing one textured square there costs several
// threads and far more than SDL's own software renderer copying the frame into
// the window's shared-memory image.
bool DrawsOnSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const auto* name = reinterpret_cast<const char*>(get(0x1F01 /* GL_RENDERER */));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// The window as the X server has it, through the Xlib SDL loaded. SDL's own
// idea of it can be wrong: a full-screen request that no window manager
// carries out leaves the window as it was, while SDL takes it for the screen.
class XWindowView {
public:
    explicit XWindowView(SDL_Window* w) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
        lib_ = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!lib_) return;
        display_ = info.info.x11.display;
        window_ = info.info.x11.window;
        geometry_ = reinterpret_cast<decltype(geometry_)>(dlsym(lib_, "XGetGeometry"));
        tree_ = reinterpret_cast<decltype(tree_)>(dlsym(lib_, "XQueryTree"));
        free_ = reinterpret_cast<decltype(free_)>(dlsym(lib_, "XFree"));
        move_resize_ = reinterpret_cast<decltype(move_resize_)>(dlsym(lib_, "XMoveResizeWindow"));
        sync_ = reinterpret_cast<decltype(sync_)>(dlsym(lib_, "XSync"));
        query_extension_ = reinterpret_cast<decltype(query_extension_)>(dlsym(lib_, "XQueryExtension"));
    }
    ~XWindowView() {
        if (lib_) dlclose(lib_);  // SDL still holds it
    }
    XWindowView(const XWindowView&) = delete;
    XWindowView& operator=(const XWindowView&) = delete;

    // The window's size once the server has done what was asked of it.
    bool Size(int& w, int& h) const {
        if (!display_ || !geometry_ || !sync_) return false;
        sync_(display_, False);
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned gw = 0, gh = 0, border = 0, depth = 0;
        if (!geometry_(display_, window_, &root, &x, &y, &gw, &gh, &border, &depth)) return false;
        w = int(gw);
        h = int(gh);
        return true;
    }
    // A window manager took the window into a frame of its own.
    bool Managed() const {
        if (!display_ || !tree_) return true;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!tree_(display_, window_, &root, &parent, &children, &n)) return true;
        if (children && free_) free_(children);
        return parent != root;
    }
    // The server hands OpenGL to no graphics driver (it offers neither DRI
    // nor NVIDIA's GLX, as a virtual display such as Xvfb): there OpenGL runs
    // on a rasteriser on the processor. False when that is not known.
    bool WithoutGraphicsDriver() const {
        if (!display_ || !query_extension_) return false;
        for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (query_extension_(display_, name, &opcode, &event, &error)) return false;
        }
        return true;
    }
    void MoveResize(int x, int y, int w, int h) const {
        if (!display_ || !move_resize_ || !sync_ || w <= 0 || h <= 0) return;
        move_resize_(display_, window_, x, y, unsigned(w), unsigned(h));
        sync_(display_, False);
    }

private:
    void* lib_ = nullptr;
    ::Display* display_ = nullptr;
    ::Window window_ = 0;
    int (*geometry_)(::Display*, ::Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                     unsigned*) = nullptr;
    int (*tree_)(::Display*, ::Window, ::Window*, ::Window*, ::Window**, unsigned*) = nullptr;
    int (*free_)(void*) = nullptr;
    int (*query_extension_)(::Display*, const char*, int*, int*, int*) = nullptr;
    int (*move_resize_)(::Display*, ::Window, int, int, unsigned, unsigned) = nullptr;
    int (*sync_)(::Display*, int) = nullptr;
};

int MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + int(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + int(k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + int(k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + int(k - SDLK_KP_1);
    switch (k) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_KP_0: return 0x60;
        case SDLK_KP_MULTIPLY: return 0x6A;
        case SDLK_KP_PLUS: return 0x6B;
        case SDLK_KP_MINUS: return 0x6D;
        case SDLK_KP_PERIOD: return 0x6E;
        case SDLK_KP_DIVIDE: return 0x6F;
        case SDLK_SEMICOLON: return 0xBA;
        case SDLK_EQUALS: return 0xBB;
        case SDLK_COMMA: return 0xBC;
        case SDLK_MINUS: return 0xBD;
        case SDLK_PERIOD: return 0xBE;
        case SDLK_SLASH: return 0xBF;
        case SDLK_BACKQUOTE: return 0xC0;
        case SDLK_LEFTBRACKET: return 0xDB;
        case SDLK_BACKSLASH: return 0xDC;
        case SDLK_RIGHTBRACKET: return 0xDD;
        case SDLK_QUOTE: return 0xDE;
        default: return 0;
    }
}

class SdlBackend final : public WBackend {
public:
    ~SdlBackend() override {
        // The program's back end goes with its last destructors, the objects
        // the hook writes with (the program's folder) already gone: a display
        // lost while the video ends runs no hook.
        g_displayLostHook = nullptr;
        CloseWindow();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool IsHeadless() const override { return false; }

    bool OpenWindow(const char* title, int w, int h) override {
        CloseWindow();
        // The texture always holds the game area; (w, h) only sizes the window.
        if (w < kGameAreaW) w = kGameAreaW;
        if (h < kGameAreaH) h = kGameAreaH;
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            std::fprintf(stderr, "engine: cannot open the window: %s\n", SDL_GetError());
            return false;
        }
        // OpenGL is not tried where it would surely run on the processor: a
        // renderer tried and dropped there leaves its rasteriser's threads
        // behind for the rest of the run.
        if (!XWindowView(window_).WithoutGraphicsDriver())
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ && DrawsOnSoftwareGl(renderer_)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (!renderer_) {
            // The window's own surface (shared memory on X11), not a texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer_)
            texture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, area_w_, area_h_);
        if (!renderer_ || !texture_) {
            std::fprintf(stderr, "engine: cannot draw into the window: %s\n", SDL_GetError());
            CloseWindow();
            return false;
        }
        SDL_RendererInfo info{};
        on_surface_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        shown_at_ = SDL_Rect{0, 0, 0, 0};
        SDL_SetWindowMinimumSize(window_, 320, 240);
        SDL_StartTextInput();
        CatchDisplayLoss();
        TakeRealSize();
        repaint_ = true;
        return true;
    }

    void CloseWindow() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) {
            SDL_StopTextInput();
            SDL_DestroyWindow(window_);
        }
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    void SetTitle(const char* utf8) override {
        if (window_) SDL_SetWindowTitle(window_, utf8 ? utf8 : "");
    }

    void Minimize() override {
        if (window_) SDL_MinimizeWindow(window_);
    }

    bool SetFullScreen(bool on) override {
        if (!window_) return false;
        repaint_ = true;
        if (on && !IsFullScreen()) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        }
        const bool done = SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
        // Without a window manager nobody carries the request out: the window
        // is put where full screen (or the window it was) wants it here.
        const XWindowView x(window_);
        SDL_Rect want = windowed_;
        if (on && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &want) != 0) want = {};
        if (want.w > 0 && want.h > 0 && !x.Managed()) x.MoveResize(want.x, want.y, want.w, want.h);
        TakeRealSize();
        return done;
    }

    bool IsFullScreen() const override {
        return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

    bool TakeRepaint() override {
        const bool r = repaint_;
        repaint_ = false;
        return r;
    }

    void Present(const uint16_t* pixels, int pitch, int w, int h) override {
        if (!texture_ || w != area_w_ || h != area_h_) return;
        SDL_UpdateTexture(texture_, nullptr, pixels, pitch * int(sizeof(uint16_t)));
        ShowWhole(Placement());
    }

    // The texture takes the parts alone. The software renderer draws into the
    // window's own surface, which keeps the frame shown before: there only the
    // parts are converted and copied, while the game area lies where it was at
    // a whole factor. Other renderers draw the frame whole.
    void PresentParts(const uint16_t* pixels, int pitch, int w, int h, const WArea* parts, int count) override {
        if (!texture_ || w != area_w_ || h != area_h_) return;
        const SDL_Rect area{0, 0, area_w_, area_h_};
        for (int i = 0; i < count; ++i) {
            const SDL_Rect r{parts[i].x, parts[i].y, parts[i].w, parts[i].h};
            SDL_Rect in;
            if (!SDL_IntersectRect(&r, &area, &in)) continue;
            SDL_UpdateTexture(texture_, &in, pixels + size_t(in.y) * size_t(pitch) + size_t(in.x),
                              pitch * int(sizeof(uint16_t)));
        }
        const SDL_Rect dst = Placement();
        const int scale = dst.w / area_w_;
        if (!on_surface_ || scale < 1 || dst.w != area_w_ * scale || dst.h != area_h_ * scale ||
            !SDL_RectEquals(&dst, &shown_at_)) {
            ShowWhole(dst);
            return;
        }
        // The renderer's present hands the whole window to the display (on X11
        // 1.9 MB through shared memory and a round trip, each frame): the
        // window is told of the parts alone.
        shown_parts_.clear();
        for (int i = 0; i < count; ++i) {
            const SDL_Rect r{parts[i].x, parts[i].y, parts[i].w, parts[i].h};
            SDL_Rect in;
            if (!SDL_IntersectRect(&r, &area, &in)) continue;
            const SDL_Rect to{dst.x + in.x * scale, dst.y + in.y * scale, in.w * scale, in.h * scale};
            SDL_RenderCopy(renderer_, texture_, &in, &to);
            shown_parts_.push_back(to);
        }
        if (shown_parts_.empty()) return;
        if (SDL_RenderFlush(renderer_) != 0 ||
            SDL_UpdateWindowSurfaceRects(window_, shown_parts_.data(), int(shown_parts_.size())) != 0)
            SDL_RenderPresent(renderer_);
    }

    // The window's own surface, where the software renderer draws (elsewhere
    // what the window shows cannot be read back): each pixel of the game area
    // at its place and scale.
    bool ReadShown(uint16_t* pixels, int pitch, int w, int h) const override {
        if (!window_ || !on_surface_ || w != area_w_ || h != area_h_) return false;
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        const SDL_Rect dst = shown_at_;
        const int scale = dst.w / std::max(area_w_, 1);
        if (!s || !s->pixels || s->format->BytesPerPixel != 4 || scale < 1 || dst.w != area_w_ * scale ||
            dst.h != area_h_ * scale || dst.x < 0 || dst.y < 0 || dst.x + dst.w > s->w || dst.y + dst.h > s->h)
            return false;
        const SDL_PixelFormat& f = *s->format;
        // Eight bits a channel (the usual window surface): shifted out directly.
        const bool bytes = f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                size_t(dst.y + y * scale) * size_t(s->pitch));
            uint16_t* out = pixels + size_t(y) * size_t(pitch);
            for (int x = 0; x < w; ++x) {
                const uint32_t p = row[dst.x + x * scale];
                uint8_t r = 0, g = 0, b = 0;
                if (bytes) {
                    r = uint8_t((p & f.Rmask) >> f.Rshift);
                    g = uint8_t((p & f.Gmask) >> f.Gshift);
                    b = uint8_t((p & f.Bmask) >> f.Bshift);
                } else {
                    SDL_GetRGB(p, &f, &r, &g, &b);
                }
                out[x] = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            }
        }
        return true;
    }

    void PollMessages(std::vector<WMsg>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, out);
    }

    void GetCursorPos(int& x, int& y) const override {
        x = cursor_x_;
        y = cursor_y_;
    }

    void SetCursorPos(int x, int y) override {
        cursor_x_ = x;
        cursor_y_ = y;
        if (!window_) return;
        SDL_Rect r = Placement();
        if (r.w <= 0 || r.h <= 0) return;
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        double sx = ow > 0 ? double(ww) / ow : 1.0, sy = oh > 0 ? double(wh) / oh : 1.0;
        SDL_WarpMouseInWindow(window_, int((r.x + double(x) * r.w / area_w_) * sx),
                              int((r.y + double(y) * r.h / area_h_) * sy));
    }

    void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

private:
    // The texture over the whole window, the game area at `dst`.
    void ShowWhole(const SDL_Rect& dst) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
        shown_at_ = dst;
    }

    // Where the game area goes in the window's drawable (WPlaceGameArea).
    SDL_Rect Placement() const {
        int ow = area_w_, oh = area_h_;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const WAreaPlacement p = WPlaceGameArea(ow, oh, real_w_, real_h_, area_w_, area_h_);
        return SDL_Rect{p.x, p.y, p.w, p.h};
    }

    // The window's size as the window system has it, where it tells (X11).
    void TakeRealSize() {
        real_w_ = real_h_ = 0;
        if (!XWindowView(window_).Size(real_w_, real_h_)) real_w_ = real_h_ = 0;
    }

    // Window coordinates (points) to game-area coordinates.
    void ToArea(int wx, int wy, int& x, int& y) const {
        SDL_Rect r = Placement();
        int ww = 1, wh = 1, ow = 1, oh = 1;
        if (window_) SDL_GetWindowSize(window_, &ww, &wh);
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        double px = double(wx) * ow / std::max(ww, 1), py = double(wy) * oh / std::max(wh, 1);
        x = r.w > 0 ? int((px - r.x) * area_w_ / r.w) : 0;
        y = r.h > 0 ? int((py - r.y) * area_h_ / r.h) : 0;
    }

    static void Char(std::vector<WMsg>& out, unsigned byte) { out.push_back(WMsg{WM_CHAR, WPARAM(byte), 1}); }

    void Translate(const SDL_Event& e, std::vector<WMsg>& out) {
        switch (e.type) {
            case SDL_QUIT: out.push_back(WMsg{WM_CLOSE, 0, 0}); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: out.push_back(WMsg{WM_CLOSE, 0, 0}); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(WMsg{WM_SETFOCUS, 0, 0}); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(WMsg{WM_KILLFOCUS, 0, 0}); break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        repaint_ = true;
                        out.push_back(WMsg{WM_PAINT, 0, 0});
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        repaint_ = true;
                        TakeRealSize();
                        [[fallthrough]];
                    case SDL_WINDOWEVENT_MOVED: out.push_back(WMsg{WM_WINDOWPOSCHANGED, 0, 0}); break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: repaint_ = true; break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION: {
                ToArea(e.motion.x, e.motion.y, cursor_x_, cursor_y_);
                WPARAM w = 0;
                if (e.motion.state & SDL_BUTTON(SDL_BUTTON_LEFT)) w |= MK_LBUTTON;
                if (e.motion.state & SDL_BUTTON(SDL_BUTTON_RIGHT)) w |= MK_RBUTTON;
                held_ = w;
                out.push_back(WMsg{WM_MOUSEMOVE, w, MakeMouseLParam(cursor_x_, cursor_y_)});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                ToArea(e.button.x, e.button.y, cursor_x_, cursor_y_);
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                uint32_t msg = 0;
                WPARAM bit = 0;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                    bit = MK_LBUTTON;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                    bit = MK_RBUTTON;
                } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                    msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                }
                held_ = down ? (held_ | bit) : (held_ & ~bit);
                if (msg) out.push_back(WMsg{msg, held_, MakeMouseLParam(cursor_x_, cursor_y_)});
                break;
            }
            case SDL_MOUSEWHEEL: {
                int notches = e.wheel.y;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                if (notches == 0) break;
                int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
                WPARAM w = held_ | (WPARAM(uint16_t(int16_t(delta))) << 16);
                out.push_back(WMsg{WM_MOUSEWHEEL, w, MakeMouseLParam(cursor_x_, cursor_y_)});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                int vk = MapKey(e.key.keysym.sym);
                if (vk == 0) break;
                bool down = e.type == SDL_KEYDOWN;
                uint16_t mods = e.key.keysym.mod;
                bool alt = (mods & KMOD_ALT) != 0 || vk == VK_MENU;
                LPARAM l = 1 | (LPARAM(e.key.keysym.scancode & 0xFF) << 16);
                if (alt) l |= KF_ALTDOWN_LPARAM;
                if (!down)
                    l |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
                else if (e.key.repeat)
                    l |= LPARAM(1) << 30;
                uint32_t msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
                out.push_back(WMsg{msg, WPARAM(vk), l});
                if (!down) break;
                alt_text_ = 0;
                if (alt) {
                    // Alt with a character key: the character as WM_SYSCHAR (Alt+Enter
                    // switches full screen in the program).
                    unsigned ch = 0;
                    bool shift = (mods & KMOD_SHIFT) != 0;
                    if (vk == VK_RETURN)
                        ch = 13;
                    else if (vk >= 'A' && vk <= 'Z')
                        ch = shift ? unsigned(vk) : unsigned(vk - 'A' + 'a');
                    else if (vk >= '0' && vk <= '9')
                        ch = unsigned(vk);
                    else if (vk == VK_SPACE)
                        ch = ' ';
                    if (ch) out.push_back(WMsg{WM_SYSCHAR, WPARAM(ch), l});
                    // Some systems also type the character of an Alt combination:
                    // it came as WM_SYSCHAR and is not typed a second time.
                    alt_text_ = ch;
                    break;
                }
                // Control characters that typed text does not bring.
                bool ctrl = (mods & KMOD_CTRL) != 0;
                if (vk == VK_RETURN)
                    Char(out, 13);
                else if (vk == VK_BACK)
                    Char(out, 8);
                else if (vk == VK_ESCAPE)
                    Char(out, 27);
                else if (ctrl && vk == 'A')
                    Char(out, 1);
                else if (ctrl && vk == 'C')
                    Char(out, 3);
                else if (ctrl && vk == 'V')
                    Char(out, 22);
                break;
            }
            case SDL_TEXTINPUT: {
                const unsigned alt = alt_text_;
                alt_text_ = 0;
                if (alt && e.text.text[0] && !e.text.text[1] &&
                    std::tolower(uint8_t(e.text.text[0])) == std::tolower(int(alt)))
                    break;
                for (const char* p = e.text.text; *p; ++p) Char(out, unsigned(uint8_t(*p)));
                break;
            }
            default: break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int area_w_ = kGameAreaW, area_h_ = kGameAreaH;
    int cursor_x_ = 0, cursor_y_ = 0;
    WPARAM held_ = 0;                    // MK_ bits of the buttons held
    bool repaint_ = true;                // the window lost its picture since the last present
    bool on_surface_ = false;            // the software renderer, on the window's own surface
    SDL_Rect shown_at_{0, 0, 0, 0};      // where the last whole frame was drawn
    std::vector<SDL_Rect> shown_parts_;  // the window's rectangles a frame in parts changed
    SDL_Rect windowed_{0, 0, 0, 0};      // the window before it went full screen
    int real_w_ = 0, real_h_ = 0;        // the window as the window system has it; 0 unknown
    unsigned alt_text_ = 0;              // the character of the last Alt combination, sent as WM_SYSCHAR
};

}  // namespace

std::unique_ptr<WBackend> WCreateSdlBackend() {
    // SIGTERM and SIGINT belong to the application loop, which ends on them;
    // SDL's own handlers would turn them into a close request the game refuses.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The click that brings the window to the front is the player's first
    // press (a button, a list row), not only a focus change: keep it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "engine: SDL video: %s\n", SDL_GetError());
        return nullptr;
    }
    // From here on the display is open: a loss during the rest of the start
    // (before the window) ends the program the same way as in play.
    CatchDisplayLoss();
    return std::make_unique<SdlBackend>();
}

namespace {

int ShowSdlMessageBox(const char* text, const char* caption, uint32_t flags,
                      const std::vector<MessageBoxButton>& buttons, size_t defaultIndex) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = buttons[i].id;
        b.text = buttons[i].label;
        if (i == defaultIndex) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (buttons[i].id == IDCANCEL || buttons[i].id == IDNO) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back(b);
    }
    SDL_MessageBoxData box{};
    const uint32_t icon = flags & 0xF0;
    box.flags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                         : SDL_MESSAGEBOX_INFORMATION;
    box.title = caption;
    box.message = text;
    box.numbuttons = int(data.size());
    box.buttons = data.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return -2;
    return chosen >= 0 ? chosen : -1;
}

std::string SdlClipboardText() {
    std::string out;
    char* t = SDL_GetClipboardText();  // "" (never null) when there is none
    if (t) {
        out = t;
        SDL_free(t);
    }
    return out;
}

}  // namespace

WAreaPlacement WPlaceGameArea(int outW, int outH, int realW, int realH, int areaW, int areaH) {
    WAreaPlacement r;
    if (areaW <= 0 || areaH <= 0) return r;
    // Only what both the renderer's output and the window hold shows.
    int ow = std::max(outW, 0), oh = std::max(outH, 0);
    if (realW > 0 && realH > 0) {
        ow = std::min(ow, realW);
        oh = std::min(oh, realH);
    }
    const int scale = std::min(ow / areaW, oh / areaH);
    if (scale >= 1) {
        r.w = areaW * scale;
        r.h = areaH * scale;
    } else if (int64_t(ow) * areaH <= int64_t(oh) * areaW) {
        r.w = ow;
        r.h = int(int64_t(ow) * areaH / areaW);
    } else {
        r.h = oh;
        r.w = int(int64_t(oh) * areaW / areaH);
    }
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
}

void WSetDisplayLostHook(void (*hook)()) { g_displayLostHook = hook; }

void WSdlEndForLostDisplay() {
    if (void (*hook)() = g_displayLostHook) {
        g_displayLostHook = nullptr;  // once, whatever the hook does
        hook();
    }
    static const char kText[] = "engine: the connection to the display was lost, ending\n";
    [[maybe_unused]] ssize_t w = write(2, kText, sizeof kText - 1);
    _exit(kDisplayLostExitCode);
}

bool WSdlShowsWindows() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    for (const char* unseen : {"dummy", "offscreen"})
        if (SDL_strcasecmp(driver, unseen) == 0) return false;
    return true;
}

void WUseSdlBackend() {
    WSetWindowBackendFactory(WCreateSdlBackend);
    SetMessageBoxDisplay(ShowSdlMessageBox);
    WClipboard_SetDevice({
        [] { return SDL_WasInit(SDL_INIT_VIDEO) != 0; },
        [](const char* utf8) { return SDL_SetClipboardText(utf8) == 0; },
        SdlClipboardText,
        [] { return SDL_HasClipboardText() == SDL_TRUE; },
    });
}
