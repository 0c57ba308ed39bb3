// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/viewpublisher.h"

#include <algorithm>
#include <limits>

namespace nuperako::pool {

std::vector<Publish> ViewPublisher::due(const std::vector<std::pair<ConnectionId, std::string>> &teachers,
                                        const ClassRegistry &classes)
{
    const std::int64_t now = m_clock.steadyMs();
    struct Pages {
        std::vector<ConnectionId> all;
        std::vector<ConnectionId> fresh; // new to the class: they hear of it at once
    };
    std::map<std::string, Pages, std::less<>> byClass;
    for (const auto &[c, code] : teachers) {
        Pages &pages = byClass[code];
        pages.all.push_back(c);
        if (!m_seen.contains(c))
            pages.fresh.push_back(c);
    }
    const auto changes = [&classes](const std::string &code) { return classes.find(code)->changes(); };
    // A class that changed goes to all its teachers' pages once its interval has passed: a share
    // of the classes at each call, those waiting longest first.
    std::vector<std::pair<std::int64_t, std::string>> due; // when last shown, and the class
    for (const auto &[code, pages] : byClass) {
        const auto shown = m_shown.find(code);
        if (shown == m_shown.end())
            due.emplace_back(std::numeric_limits<std::int64_t>::min(), code);
        else if (shown->second.changes != changes(code) && now - shown->second.atMs >= protocol::kViewMs)
            due.emplace_back(shown->second.atMs, code);
    }
    std::ranges::sort(due);
    const std::size_t share = (classes.sessions().size() + kPublishSlots - 1) / kPublishSlots;
    due.resize(std::min(due.size(), share));
    for (const auto &[at, code] : due) {
        m_shown[code] = {changes(code), now};
        byClass[code].fresh = std::move(byClass[code].all);
    }
    std::vector<Publish> views;
    for (auto &[code, pages] : byClass) {
        if (pages.fresh.empty())
            continue;
        m_shown.try_emplace(code, Shown{changes(code), now});
        m_seen.insert(pages.fresh.begin(), pages.fresh.end());
        views.push_back({code, std::move(pages.fresh)});
    }
    return views;
}

} // namespace nuperako::pool
