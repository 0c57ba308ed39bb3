// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/overviewpublisher.h"

#include <algorithm>

namespace nuperako::pool {

void OverviewPublisher::watch(ConnectionId c, bool on)
{
    // insert_or_assign resets a page that had already heard, so reopening the window makes it hear
    // again at once.
    if (on)
        m_watching.insert_or_assign(c, false);
    else
        m_watching.erase(c);
}

std::vector<ShowOverview> OverviewPublisher::due(const std::vector<std::pair<ConnectionId, std::string>> &students,
                                                 const ClassRegistry &classes)
{
    const std::int64_t now = m_clock.steadyMs();
    std::map<std::string, std::vector<ConnectionId>, std::less<>> byClass;
    for (const auto &[c, code] : students) {
        if (m_watching.contains(c))
            byClass[code].push_back(c);
    }
    std::vector<ShowOverview> overviews;
    for (auto &[code, pages] : byClass) {
        const ClassSession &session = *classes.find(code);
        const auto told = m_told.find(code);
        // A class is changed when it is first seen, when its reveal flips, or when it is revealed
        // with new changes and its spacing has passed. With atMs 5'000 and spacingMs 1'000, a
        // change at 5'600 waits until 6'000.
        const bool changed = told == m_told.end() || told->second.revealed != session.revealed() ||
                             (session.revealed() && told->second.changes != session.changes() &&
                              now - told->second.atMs >= told->second.spacingMs);
        if (changed)
            m_told.insert_or_assign(code, Told{session.changes(), now, session.revealed()});
        else // a page that has just opened its window hears at once
            std::erase_if(pages, [this](ConnectionId c) { return m_watching.at(c); });
        if (pages.empty())
            continue;
        for (const ConnectionId c : pages)
            m_watching.at(c) = true;
        overviews.push_back({code, std::move(pages)});
    }
    return overviews;
}

void OverviewPublisher::sent(const std::string &code, std::size_t bytes)
{
    if (const auto it = m_told.find(code); it != m_told.end()) {
        // The spacing grows with the message's size. At a rate of R bytes a second, a message of
        // 3R bytes waits 3'000 ms, and never less than kOverviewMs.
        const auto ms = static_cast<std::int64_t>(bytes) * 1000 / protocol::kOverviewBytesPerSecond;
        it->second.spacingMs = std::max<std::int64_t>(protocol::kOverviewMs, ms);
    }
}

} // namespace nuperako::pool
