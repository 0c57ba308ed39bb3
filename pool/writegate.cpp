// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/writegate.h"

#include <iterator>
#include <utility>

namespace nuperako::pool {

void WriteGate::hold(Send answer)
{
    m_answers.push_back(std::move(answer));
    due();
}

void WriteGate::due()
{
    if (!m_dueMs)
        m_dueMs = m_clock.steadyMs() + kWriteEveryMs;
}

std::set<ConnectionId> WriteGate::owed() const
{
    std::set<ConnectionId> pages;
    for (const Send &answer : m_answers)
        pages.insert(answer.to);
    return pages;
}

void WriteGate::begin()
{
    m_inFlight = m_answers.size();
    m_dueMs.reset();
}

std::vector<Send> WriteGate::written(bool ok)
{
    const std::size_t own = m_inFlight.value_or(0);
    m_inFlight.reset();
    if (!ok) {
        m_dueMs = m_clock.steadyMs() + kRetryWriteMs;
        return {};
    }
    std::vector<Send> released(std::make_move_iterator(m_answers.begin()),
                               std::make_move_iterator(m_answers.begin() + static_cast<std::ptrdiff_t>(own)));
    m_answers.erase(m_answers.begin(), m_answers.begin() + static_cast<std::ptrdiff_t>(own));
    // What came meanwhile is written next, as soon as it has waited its while: at once on a slow disk.
    return released;
}

} // namespace nuperako::pool
