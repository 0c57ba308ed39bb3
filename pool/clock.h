// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>

namespace nuperako::pool {

// Milliseconds as the class's rules read them: on a steady clock every limit,
// time to join, rate and pace, so that a step of the wall clock (NTP setting
// a bad clock right, say) changes none of them; on the wall clock only what a
// class keeps (when a seat first joined, when the class was made). Tests script both.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual std::int64_t steadyMs() const = 0;
    [[nodiscard]] virtual std::int64_t wallMs() const = 0;
};

// One moment on both clocks.
struct Moment {
    std::int64_t steadyMs = 0;
    std::int64_t wallMs = 0;
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] std::int64_t steadyMs() const override { return msOf(std::chrono::steady_clock::now()); }
    [[nodiscard]] std::int64_t wallMs() const override { return msOf(std::chrono::system_clock::now()); }

private:
    template <class TimePoint>
    static std::int64_t msOf(TimePoint t)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    }
};

} // namespace nuperako::pool
