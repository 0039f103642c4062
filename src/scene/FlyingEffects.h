// FlyingEffects: projectiles and charges that fly in pixels from one walking
// cell to another (thrown darts, monster missiles, the server's rush records).
// A flying effect is a pool Person with iFlag 4; Person::FlyStep moves it each
// frame and, on arrival, leaves its arrival animation on the target cell.
//
// The 16 flight directions count from 0 (toward larger x) through 4 (smaller y),
// 8 (smaller x) and 12 (larger y) in steps of 22.5 degrees.
#pragma once
#include <memory>

struct RushLaunch;
class Person;
class TcpSpriteSet;

class FlyingEffects {
public:
    // The shared sprite set of perform 9901 ("perform/9/9901.tcp").
    static constexpr int kSharedPerform = 9901;
    static constexpr int kSharedSlot = -2;
    static constexpr int kMaxFlightCells = 4096;

    FlyingEffects();
    virtual ~FlyingEffects();
    FlyingEffects(const FlyingEffects&) = delete;
    FlyingEffects& operator=(const FlyingEffects&) = delete;

    // Starts a flying effect in the first free pool entry; returns it, or null
    // when start and target are the same cell, lie more than kMaxFlightCells
    // apart, or the pool is full.
    Person* LaunchRush(const RushLaunch& r);

    // The direction (0..15) of a flight by (dx, dy) pixels, dy counted toward
    // larger y cells.
    static int FlightDirection(int dx, int dy);

    // The shared sprite set, loaded on first use (null until then or when missing).
    const TcpSpriteSet* RushSet() const { return rush_set_.get(); }
    // Puts a set in place of the shared one (tests, or a set already in memory).
    void UseRushSet(std::unique_ptr<TcpSpriteSet> set);
    void Release();

private:
    void LoadRushSet();
    std::unique_ptr<TcpSpriteSet> rush_set_;
    bool rush_tried_ = false;
};

extern FlyingEffects g_flyingEffects;
