#include "scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "ui/TcaAnimation.h"
#include "ui/ViewOrigin.h"

namespace {

constexpr const char* kPack = "menu/particle.dat";
constexpr const char* kCountFile = "menu/particle/file.dat";

struct Tables {
    double sines[360];
    double cosines[360];
    Tables() {
        for (int i = 0; i < 360; ++i) {
            sines[i] = std::sin(i * 0.017453292519444445);
            cosines[i] = std::cos(i * 0.017453292519444445);
        }
    }
};

const Tables& Trig() {
    static const Tables t;
    return t;
}

bool g_firstInitDone = false;

// Opens the particle pack for one call and closes it again on every path.
class PackScope {
public:
    PackScope() : open_(WFile::OpenDataFile(kPack)) {}
    ~PackScope() {
        if (open_) WFile::CloseDataFile(kPack);
    }
    PackScope(const PackScope&) = delete;
    PackScope& operator=(const PackScope&) = delete;

private:
    bool open_;
};

int FramesOf(const TcaAnimation* a) { return a && a->frames ? a->count : 0; }

// Truncates a position to whole pixels, kept far inside the int range.
int Whole(float v) {
    if (!(v > -1e9f)) return -1000000000;  // also NaN
    if (v > 1e9f) return 1000000000;
    return int(v);
}

std::unique_ptr<TcaAnimation> LoadParticleImage(int number) {
    auto a = std::make_unique<TcaAnimation>();
    char path[40];
    std::snprintf(path, sizeof path, "menu/particle/%04d.tca", number);
    if (a->Load(path, 0, 0) != 0) a->Release();
    return a;
}

}  // namespace

// --- Particle ---

void Particle::SetLifeFrames(int n) {
    frame = 0;
    if (animation && FramesOf(animation) > 0) {
        frame_count = FramesOf(animation);
        if (n == -1) {
            life = life_max = uint32_t(frame_count - 1);
            frame_step = next_frame_at = 0;
            return;
        }
        const int64_t total = std::max<int64_t>(0, int64_t(n) + frame_count - 1);
        life = life_max = uint32_t(total);
        // A one-frame animation has no frame to move on to: the step is the
        // whole life (the division would be by zero).
        frame_step = next_frame_at = frame_count > 1 ? uint32_t(total) / uint32_t(frame_count - 1) : uint32_t(total);
        return;
    }
    life = life_max = uint32_t(std::max(n, 0));
}

void Particle::UpdateAndDraw(WCanvas& canvas, bool trail, int alpha, int view_x, int view_y) {
    const float dt = float(timeGetTime() - last_tick) * 0.001f;
    const float dx = hax * dt * dt + vx * dt;
    const float dy = hay * dt * dt + vy * dt;
    vx += ax * dt;
    vy += ay * dt;
    x += dx;
    y += dy;
    canvas.SetPos(Whole(float(view_x) + x), Whole(float(view_y) + y));
    const int frames = FramesOf(animation);
    if (frames <= 0) return;
    frame_count = frames;
    if (frame < uint32_t(frame_count - 1) && life_max - life > next_frame_at) {
        frame += 1;
        next_frame_at += frame_step;
    }
    FrameSprite& f = animation->frames[std::min<size_t>(frame, size_t(frame_count - 1))];
    if (alpha >= 0 && alpha < 255) {
        f.SetUserData(alpha);
        canvas.Draw(f, 3);
    } else {
        canvas.Draw(f, 0);
    }
    if (!trail || frame_count <= 1) return;
    for (int t = 1; t < frame_count; ++t) {
        FrameSprite& c = animation->frames[size_t(t - 1)];
        canvas.SetPos(Whole(float(view_x) + x + float(t) * trail_dx), Whole(float(view_y) + y + float(t) * trail_dy));
        c.SetUserData(255 / t);
        canvas.Draw(c, 3);
    }
}

// --- ParticleSystem ---

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

const double* ParticleSystem::Sines() { return Trig().sines; }
const double* ParticleSystem::Cosines() { return Trig().cosines; }
void ParticleSystem::ResetFirstInit() { g_firstInitDone = false; }

void ParticleSystem::Init(int step, int newMode) {
    if (newMode >= kBurstMode) {
        placement = 1;
        particle_count = 0;
    } else {
        if (step < 1 || step > 360) step = 10;
        particle_count = 360 / step;
    }
    mode = newMode;
    particles.clear();
    animations.clear();
    start_time = 0;
    draw_stride = 0;
    draw_phase = 0;
    burst_count = 0;
    burst_repeats = 0;
    bursts.clear();
    burst_animations.clear();
    image_count = 0;
    first_image = 0;
    burst_delay = 0;
    if (!g_firstInitDone) {
        g_firstInitDone = true;
        Trig();
        ReadFrameCount();
    }
}

void ParticleSystem::ReadFrameCount() {
    PackScope pack;
    std::vector<uint8_t> bytes;
    if (!WFile::Load(kCountFile, bytes)) return;
    const std::string text(bytes.begin(), bytes.end());  // zero-terminated copy
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return;
    image_count = int32_t(std::clamp<long>(n, 0, 9999));
}

void ParticleSystem::LoadImages(int count, int first) {
    PackScope pack;
    if (mode >= kBurstMode || count <= 0) return;
    if (particles.empty()) particles.assign(size_t(std::max(particle_count, 0)), Particle{});
    if (count > image_count || first < 0 || int64_t(count) + first > image_count) return;
    first_image = first;
    if (animations.size() < size_t(count)) animations.resize(size_t(count));
    for (int i = 0; i < count; ++i) animations[size_t(i)] = LoadParticleImage(first + i);
    for (Particle& p : particles) {
        p.animation = animations[size_t(Rand() % count)].get();
        p.frame_count = FramesOf(p.animation);
    }
}

void ParticleSystem::SetOrigin(float x, float y, float r) {
    origin_x = x;
    origin_y = y;
    radius = r;
    origin_extra = 0;
}

void ParticleSystem::Start() {
    start_time = timeGetTime();
    if (mode == kRingMode) SpawnRing();
}

void ParticleSystem::SetLife(int n) {
    if (mode != 0) return;
    for (Particle& p : particles) {
        p.tick_ms = 0;
        p.SetLifeFrames(n);
    }
}

void ParticleSystem::SpawnRing() {
    const int n = std::min<int>(particle_count, int(particles.size()));
    if (n <= 0) return;
    const Tables& t = Trig();
    const int q = n / 4;
    // The first tick of a particle comes before its first motion step.
    const uint32_t first_tick = timeGetTime() - 1;
    auto place = [&](Particle& p) {
        p.SetLifeFrames(int(kRingLife));
        p.tick_ms = 1;
        p.last_tick = first_tick;
    };
    for (int i = -q; i < q; ++i) {
        if (i <= 0)
            radius = radius * (1.0f - 0.00002777778f * float(q - i));
        else
            radius = radius * (1.0f - 0.00022222224f * float(i));
        const int a = (n + i) % n;
        Particle& p = particles[size_t(i + q)];
        p.x = float(origin_x + radius * t.cosines[a]);
        p.y = float(origin_y - radius * t.sines[a]);
        place(p);
    }
    // The mirror copies only the particles the loop placed (2q of them): with a
    // count that is not a multiple of 4 the rest stay dead.
    for (int j = 0; j < n / 2 && j < 2 * q; ++j) {
        Particle& p = particles[size_t(n / 2 + j)];
        p.x = 2 * origin_x - particles[size_t(j)].x;
        p.y = particles[size_t(j)].y;
        place(p);
    }
}

void ParticleSystem::LoadBurstImages(int images, int first, int per_image) {
    PackScope pack;
    if (mode < kBurstMode || images <= 0 || first < 0 || images > image_count ||
        int64_t(images) + first > image_count || per_image <= 0 || int64_t(images) * per_image > kMaxBurstEntries)
        return;
    first_image = first;
    draw_stride = per_image;
    burst_count = images * per_image;
    burst_animations.clear();
    for (int i = 0; i < images; ++i) burst_animations.push_back(LoadParticleImage(first + i));
    bursts.assign(size_t(burst_count), BurstEntry{});
    for (int e = 0; e < burst_count; ++e) {
        BurstEntry& b = bursts[size_t(e)];
        b.animation = burst_animations[size_t(e / per_image)].get();
        b.frames = FramesOf(b.animation);
    }
}

void ParticleSystem::PlaceBurst(int newPlacement, int delay) {
    placement = newPlacement >= 0 && newPlacement <= 2 ? newPlacement : -1;
    burst_delay = delay;
    if (draw_stride <= 0) return;
    const Tables& t = Trig();
    int r = 0;  // the random number of the last further entry
    int cx = 0, cy = 0, w = 0, h = 0;
    for (int e = 0; e < int(bursts.size()); ++e) {
        BurstEntry& b = bursts[size_t(e)];
        if (e % draw_stride == 0) {
            const TcaAnimation* a = b.animation;
            w = a ? std::clamp<int>(a->w, 0, kScreenW) : 0;
            h = a ? std::clamp<int>(a->h, 0, kScreenH) : 0;
            // An image as wide (high) as the screen sits at its middle.
            cx = (kScreenW - w > 0 ? Rand() % (kScreenW - w) : 0) + w / 2;
            cy = (kScreenH - h > 0 ? Rand() % (kScreenH - h) : 0) + h / 2;
            b.x = float(cx);
            b.y = float(cy);
        } else {
            r = Rand();
            int d = 0;
            switch (placement) {
                case 0: d = w - 40 != 0 ? r % (w - 40) : 0; break;  // an image 40 wide: no distance
                case 1: d = w - 40; break;
                case 2: d = (w - 40) + r % 300; break;
                default: d = 0; break;
            }
            const int angle = ((r % 360) + 360) % 360;
            float ox = float(d * t.sines[angle]);
            float oy = float(d * t.cosines[angle]);
            if (float(cx) + ox < float(w) || float(cx) + ox > float(kScreenW - w)) ox = -ox;
            if (float(cy) + oy < float(h) || float(cy) + oy > float(kScreenH - h)) oy = -oy;
            b.x = float(Whole(float(cx) + ox));
            b.y = float(Whole(float(cy) + oy));
        }
        b.frame = 0;
        b.repeats = burst_repeats;
        b.delay = delay == -1 ? 5 + r % 8 : delay;
    }
}

void ParticleSystem::Draw(WCanvas& canvas) {
    const ViewOrigin view = CurrentViewOrigin();
    canvas.change = 1;
    if (mode == kRingMode)
        DrawRing(canvas, view.x, view.y);
    else if (mode == kBurstMode)
        DrawBursts(canvas, view.x, view.y);
    if (!canvas.all_change) canvas.change = 0;
}

void ParticleSystem::DrawRing(WCanvas& canvas, int view_x, int view_y) {
    const uint32_t now = timeGetTime();
    for (size_t k = 0; k < particles.size(); ++k) {
        Particle& p = particles[k];
        if (p.life == 0) continue;
        if (now - p.last_tick >= p.tick_ms) {
            p.last_tick = timeGetTime();
            p.life -= 1;
        }
        // Still drawn in the frame in which its life reaches 0.
        if (draw_stride <= 0)
            p.UpdateAndDraw(canvas, false, kRingAlpha, view_x, view_y);
        else if (int(k % size_t(draw_stride)) == draw_phase)
            p.UpdateAndDraw(canvas, false, 255, view_x, view_y);
    }
    if (draw_stride > 0) draw_phase = (draw_phase + 1) % draw_stride;
}

void ParticleSystem::DrawBursts(WCanvas& canvas, int view_x, int view_y) {
    for (BurstEntry& b : bursts) {
        if (b.frame < b.frames) {
            if (b.delay <= 0) {
                const TcaAnimation* a = b.animation;
                if (a && b.frame < FramesOf(a)) {
                    canvas.SetPos(Whole(float(view_x) + b.x), Whole(float(view_y) + b.y));
                    canvas.Draw(a->frames[size_t(b.frame)], 0);
                }
                b.frame += 1;
            }
        } else if (b.repeats > 0) {
            b.frame = 0;
            b.repeats -= 1;
        }
        if (b.delay > 0) b.delay -= 1;
    }
}
