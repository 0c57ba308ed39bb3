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
// thing to write, so that what comes meanwhile is written together.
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
    // When the next write is due (nothing to write: none), on the clock.
    [[nodiscard]] std::optional<std::int64_t> dueAt() const { return m_dueMs; }
    // The pages that are owed an answer.
    [[nodiscard]] std::set<ConnectionId> owed() const;
    // The write is done: every answer held so far, to send; or none if it failed, and a
    // retry is due.
    std::vector<Send> written(bool ok);

private:
    const Clock &m_clock;
    std::vector<Send> m_answers;
    std::optional<std::int64_t> m_dueMs;
};

} // namespace nuperako::pool
