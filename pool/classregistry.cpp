// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/classregistry.h"

#include "pool/protocol.h"

#include <algorithm>
#include <utility>

namespace nuperako::pool {

// Closing first matters: emplace leaves an existing entry with the same code in place, so without
// it the new session would be dropped and the old one returned. The code is copied before the move
// because the session is moved from in the emplace.
ClassSession &ClassRegistry::open(ClassSession session)
{
    const std::string code = session.code();
    close(code);
    return *m_sessions.emplace(code, std::make_unique<ClassSession>(std::move(session))).first->second;
}

void ClassRegistry::close(const std::string &code)
{
    const auto it = m_sessions.find(code);
    if (it == m_sessions.end())
        return;
    // The session queues a Close for each of its joined pages; it then waits in m_closed so that
    // takeRows still collects its unwritten rows.
    it->second->close();
    m_closed.push_back(std::move(it->second));
    m_sessions.erase(it);
}

ClassSession *ClassRegistry::find(const std::string &code)
{
    const auto it = m_sessions.find(code);
    return it == m_sessions.end() ? nullptr : it->second.get();
}

const ClassSession *ClassRegistry::find(const std::string &code) const
{
    const auto it = m_sessions.find(code);
    return it == m_sessions.end() ? nullptr : it->second.get();
}

bool ClassRegistry::hasRoom() const
{
    return m_sessions.size() < protocol::kMaxOpenClasses;
}

std::optional<std::string> ClassRegistry::idleClass(const std::function<bool(const std::string &)> &followed) const
{
    // The first open class, in code order, that has no connected page and that followed says no
    // page follows.
    const auto idle =
        std::ranges::find_if(m_sessions, [&](const auto &s) { return !s.second->hasPages() && !followed(s.first); });
    return idle == m_sessions.end() ? std::nullopt : std::optional(idle->first);
}

bool ClassRegistry::waitFor(const std::string &code, Waiting waiting)
{
    std::vector<Waiting> &pages = m_loading[code];
    pages.push_back(std::move(waiting));
    // Only the first waiter for a code gets true, so a class is read from the store once however
    // many pages ask meanwhile.
    return pages.size() == 1;
}

std::vector<ClassRegistry::Waiting> ClassRegistry::loaded(const std::string &code)
{
    // Extracting a code that nobody waited for gives an empty node, and so an empty list.
    auto waiting = m_loading.extract(code);
    return waiting.empty() ? std::vector<Waiting>{} : std::move(waiting.mapped());
}

std::vector<ClassRows> ClassRegistry::takeRows()
{
    std::vector<ClassRows> rows;
    for (const auto &[code, session] : m_sessions) {
        if (ClassRows r = session->takeRows(); !r.empty())
            rows.push_back(std::move(r));
    }
    // Exchanging empties m_closed, so every closed session is dropped once this loop ends; one
    // with nothing left to write goes without a row.
    for (const auto &session : std::exchange(m_closed, {})) {
        if (session->hasRowsToWrite())
            rows.push_back(session->takeRows());
    }
    return rows;
}

} // namespace nuperako::pool
