// ParticleSystem: a screen-space effect of small animations from the pack
// "menu/particle.dat" ("menu/particle/%04d.tca", their number in
// "menu/particle/file.dat"): a ring of particles laid out along a heart-like
// curve (mode 1), or bursts of whole animations around random spots of the
// 800 x 600 game area (mode 1000). The game object keeps a list of systems and
// draws each every frame; the debug console creates and configures them.
//
// Set-up order: Init, then LoadImages (ring) or LoadBurstImages (bursts), then
// SetOrigin and Start (ring) or PlaceBurst (bursts). Ring particles die when
// their life runs out (one life tick per frame at most); burst entries stop
// after their frames and repeats. Calls with arguments outside their
// conditions load nothing; particles and entries whose animation has no frames
// are not drawn. Times are timeGetTime milliseconds; motion uses seconds.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class TcaAnimation;
class WCanvas;

struct Particle {
    float x = 0, y = 0;    // game-area pixels
    float ax = 0, ay = 0;  // acceleration (pixels/s^2)
    float vx = 0, vy = 0;  // velocity (pixels/s)
    float vx0 = 0, vy0 = 0;
    uint32_t life = 0;  // remaining life ticks; 0 = dead
    uint32_t life_max = 0;
    uint32_t tick_ms = 0;    // milliseconds per life tick
    uint32_t last_tick = 0;  // time of the last tick, and the start of the next motion step
    int32_t frame_count = 0;
    TcaAnimation* animation = nullptr;  // the system's
    float trail_dx = 0, trail_dy = 0;
    float hax = 0, hay = 0;  // second-order motion term
    uint32_t frame_step = 0;
    uint32_t frame = 0;
    uint32_t next_frame_at = 0;  // life used after which the next frame starts

    // Life of n ticks plus one pass of the animation (-1: the pass alone), the
    // frames spread evenly over it. A one-frame animation never changes frame.
    void SetLifeFrames(int n);
    // One motion step and a draw at the game origin (view_x, view_y) of the
    // canvas; alpha 0..254 blends, 255 draws plainly; `trail` adds fading copies.
    void UpdateAndDraw(WCanvas& canvas, bool trail, int alpha, int view_x, int view_y);
};

// One burst entry: an animation played at a spot after a delay.
struct BurstEntry {
    float x = 0, y = 0;  // whole pixels
    int32_t delay = 0;   // frames before it starts
    int32_t frame = 0;
    int32_t frames = 0;
    int32_t repeats = 0;
    TcaAnimation* animation = nullptr;  // the system's
};

class ParticleSystem {
public:
    static constexpr int kRingMode = 1;
    static constexpr int kBurstMode = 1000;
    static constexpr int kScreenW = 800;
    static constexpr int kScreenH = 600;
    static constexpr uint32_t kRingLife = 130;
    static constexpr int kRingAlpha = 102;
    // A burst set-up asking for more entries than this is refused.
    static constexpr int kMaxBurstEntries = 10000;

    ParticleSystem();
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Mode >= 1000: bursts (placement 1, no particles); otherwise a ring of
    // 360 / step particles (a step outside 1..360 counts as 10). Forgets the
    // particles, the images and the burst set-up. The first call of the run
    // also reads the image count for this system.
    void Init(int step, int mode);
    // Reads the number of particle images from "menu/particle/file.dat".
    void ReadFrameCount();
    // Ring: makes the particles and loads `count` images from number `first`,
    // each particle taking one at random.
    void LoadImages(int count, int first);
    void SetOrigin(float x, float y, float radius);
    // Remembers the start time; a ring lays out its particles.
    void Start();
    // Gives every particle a life of n ticks (only a system of mode 0).
    void SetLife(int n);
    // Bursts: `images` images from number `first`, `per_image` entries each.
    void LoadBurstImages(int images, int first, int per_image);
    // Bursts: places every image's entries around a random spot (placement 0
    // random distance, 1 fixed, 2 fixed plus random, other: at the spot) to
    // start after `delay` frames (-1: 5..12 at random).
    void PlaceBurst(int placement, int delay);
    // Draws one frame of the system.
    void Draw(WCanvas& canvas);

    // The ring's heart-shaped layout (Start runs it in mode 1).
    void SpawnRing();

    std::vector<Particle> particles;
    int32_t particle_count = 0;
    int32_t mode = 0;
    float origin_x = 0, origin_y = 0;
    float radius = 0;
    int32_t origin_extra = 0;
    std::vector<std::unique_ptr<TcaAnimation>> animations;
    uint32_t start_time = 0;
    int32_t draw_stride = 0;  // ring: draw every n-th particle per frame (0 = all); bursts: entries per image
    int32_t draw_phase = 0;
    int32_t placement = 0;
    int32_t burst_count = 0;
    int32_t burst_repeats = 0;
    std::vector<BurstEntry> bursts;
    std::vector<std::unique_ptr<TcaAnimation>> burst_animations;
    int32_t image_count = 0;
    int32_t first_image = 0;
    int32_t burst_delay = 0;

    // Whole-degree sines and cosines (angle i x pi / 180).
    static const double* Sines();
    static const double* Cosines();
    // For tests: the next Init counts as the run's first again.
    static void ResetFirstInit();

private:
    void DrawRing(WCanvas& canvas, int view_x, int view_y);
    void DrawBursts(WCanvas& canvas, int view_x, int view_y);
};
