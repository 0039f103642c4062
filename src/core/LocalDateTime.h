// LocalDateTime: a snapshot of the local date and time (time stamps of the
// private chat and its answer bot, the message log's system lines).
#pragma once
#include <ctime>

class LocalDateTime {
public:
    // Takes the current time.
    LocalDateTime();
    virtual ~LocalDateTime() = default;

    // Takes the current time again.
    void Update();
    // Takes the given time value (tests).
    void Set(std::time_t t);
    // Where new snapshots take the current time from; null for the system
    // clock (tests fix the time stamps they look at).
    using WallClock = std::time_t (*)();
    static void SetWallClock(WallClock clock);

    int GetYear() const { return tm_.tm_year + 1900; }
    int GetMonth() const { return tm_.tm_mon + 1; }
    int GetDay() const { return tm_.tm_mday; }
    int GetHour() const { return tm_.tm_hour; }
    int GetMinute() const { return tm_.tm_min; }
    int GetSecond() const { return tm_.tm_sec; }

private:
    std::tm tm_{};
    std::time_t time_ = 0;
};
