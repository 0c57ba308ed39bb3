// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "pool/classregistry.h"
#include "pool/clock.h"
#include "pool/sessionrequest.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nuperako::pool {

// The teachers' pages hear of their classes' changes: a page new to its class
// at once, then every page of a class that changed at most every
// protocol::kViewMs, one message built once for all of them.
class ViewPublisher {
public:
    // due() is called so many times in that interval: each call builds a share of the classes'
    // views, the longest waiting first, so that a school's many classes do not stall the server at once.
    static constexpr int kPublishSlots = 8;

    explicit ViewPublisher(const Clock &clock) : m_clock(clock) {}

    // The page follows a class now (it hears of it at once), or has gone.
    void follow(ConnectionId c) { m_seen.erase(c); }
    void forget(ConnectionId c) { m_seen.erase(c); }
    void forgetClass(const std::string &code) { m_shown.erase(code); }

    // The views due now to the teachers' pages that may hear one, each with the code of its class.
    std::vector<Publish> due(const std::vector<std::pair<ConnectionId, std::string>> &teachers,
                             const ClassRegistry &classes);

private:
    struct Shown {
        std::uint64_t changes; // the class's changes its teachers have seen
        std::int64_t atMs;     // when they were shown
    };
    const Clock &m_clock;
    std::map<std::string, Shown, std::less<>> m_shown; // by class
    std::set<ConnectionId> m_seen;                     // pages that have had their class's view
};

} // namespace nuperako::pool
