// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "pool/classregistry.h"
#include "pool/clock.h"
#include "pool/protocol.h"
#include "pool/sessionrequest.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nuperako::pool {

// The students' pages that show their class's window hear what every student
// sees of it: a page that opens the window at once, then every watching page
// of a class on a change, at most once a second and at most
// protocol::kOverviewBytesPerSecond, one message built once for all of them. A
// hidden class's pages hear only that it is hidden.
class OverviewPublisher {
public:
    explicit OverviewPublisher(const Clock &clock) : m_clock(clock) {}

    // The page opens its class's window (it hears at once) or closes it, or has gone.
    void watch(ConnectionId c, bool on);
    void forget(ConnectionId c) { m_watching.erase(c); }
    void forgetClass(const std::string &code) { m_told.erase(code); }

    // The overviews due now to the watching pages among the students', each with the code of its class.
    std::vector<ShowOverview> due(const std::vector<std::pair<ConnectionId, std::string>> &students,
                                  const ClassRegistry &classes);
    // The class's overview that went to its watching pages was so large: the next one waits accordingly.
    void sent(const std::string &code, std::size_t bytes);

private:
    struct Told {
        std::uint64_t changes; // the class's changes its watching students have heard of
        std::int64_t atMs;
        bool revealed;
        std::int64_t spacingMs = protocol::kOverviewMs; // to the next one
    };
    const Clock &m_clock;
    std::map<std::string, Told, std::less<>> m_told; // by class
    std::map<ConnectionId, bool> m_watching;         // the watching pages: whether each has heard yet
};

} // namespace nuperako::pool
