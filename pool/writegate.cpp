// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/writegate.h"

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

std::vector<Send> WriteGate::written(bool ok)
{
    if (!ok) {
        m_dueMs = m_clock.steadyMs() + kRetryWriteMs;
        return {};
    }
    m_dueMs.reset();
    return std::exchange(m_answers, {});
}

} // namespace nuperako::pool
