// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "pool/clock.h"
#include "pool/sessionrequest.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace nuperako::pool {

// A page hears an answer only once the store has written what it answers: the
// answers wait here for the next write, which is due a little after the first
// thing to write, so that what comes meanwhile is written together. The store
// writes on a thread of its own: while a write is under way, what comes waits
// for the next one, which goes once that is done and the first of it has
// waited its while (a slow disk makes larger writes, never a stalled server).
class WriteGate {
public:
    // States wait at most this long to be written together; after a failed write, the next try is this late.
    static constexpr std::int64_t kWriteEveryMs = 10;
    static constexpr std::int64_t kRetryWriteMs = 1000;

    explicit WriteGate(const Clock &clock) : m_clock(clock) {}

    // An answer, held until the next write.
    void hold(Send answer);
    // Something is to be written: a write is due soon, unless one is already.
    void due();
    // When the next write is due (nothing to write, or a write under way: none), on the clock.
    [[nodiscard]] std::optional<std::int64_t> dueAt() const { return m_inFlight ? std::nullopt : m_dueMs; }
    // The pages that are owed an answer.
    [[nodiscard]] std::set<ConnectionId> owed() const;
    // A write begins, of everything to write now: the answers held so far are its own.
    void begin();
    [[nodiscard]] bool underWay() const { return m_inFlight.has_value(); }
    // The write under way is done: its answers, to send; or none if it failed (they go with the
    // next write, due a while later).
    std::vector<Send> written(bool ok);

private:
    const Clock &m_clock;
    std::vector<Send> m_answers;
    std::optional<std::int64_t> m_dueMs;
    std::optional<std::size_t> m_inFlight; // the write under way: the first so many answers are its own
};

} // namespace nuperako::pool
