// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/connectiongate.h"

#include <algorithm>
#include <cmath>

namespace nuperako::pool {

namespace {

// The program's own files besides its connections: the database and its
// journal, the display, fonts, Qt's own pipes and notifiers.
constexpr std::size_t kOwnFiles = 64;

// Whether an address holding count connections of a kind is at its cap (0: none).
bool full(std::size_t count, std::size_t cap)
{
    // A cap of 0 means no cap, so full() is then never true; with a cap of 32, a count of 32 is
    // full and the 33rd connection is refused.
    return cap != 0 && count >= cap;
}

} // namespace

ConnectionGate::Limits ConnectionGate::Limits::forOpenFiles(std::size_t openFiles, std::size_t most)
{
    Limits limits;
    // The margin is kOwnFiles, but never more than half of openFiles. With 1024 open files that is
    // 1024 - 64 = 960 connections and 960 - 240 = 720 WebSockets; with 100 files it is 100 - 50 =
    // 50 connections and 50 - 12 = 38 WebSockets.
    limits.connections = std::min(most, openFiles - std::min(kOwnFiles, openFiles / 2));
    // A quarter stays for plain requests, so that the page and the pool load while WebSockets are full.
    limits.webSockets = limits.connections - limits.connections / 4;
    return limits;
}

ConnectionGate::Limits ConnectionGate::Limits::scaled(double factor) const
{
    Limits limits = *this;
    for (std::int64_t *ms : {&limits.requestMs, &limits.sendMs, &limits.idleMs})
        *ms = std::llround(static_cast<double>(*ms) * factor);
    return limits;
}

ConnectionGate::Limits ConnectionGate::Limits::sharedAddresses() const
{
    Limits limits = *this;
    limits.httpPerAddress = 0;
    limits.webSocketsPerAddress = 0;
    return limits;
}

ConnectionGate::ConnectionGate(const Limits &limits) : m_limits(limits) {}

std::optional<ConnectionGate::Id> ConnectionGate::open(const std::string &address, std::int64_t nowMs)
{
    // Every connection counts here until closed() removes it, including those already Closing.
    if (m_connections.size() >= m_limits.connections)
        return std::nullopt;
    // An address with no entry in m_held holds nothing yet. Only its HTTP count is checked here,
    // because its WebSockets have their own cap in upgraded().
    if (const auto held = m_held.find(address);
        held != m_held.end() && full(held->second.http, m_limits.httpPerAddress))
        return std::nullopt;
    const Id id = m_next++;
    Connection &c = m_connections[id];
    c.address = address;
    ++m_held[address].http;
    c.phase = Phase::Closing; // no deadline to leave
    // Entering Request sets the deadline at nowMs + requestMs.
    enter(id, c, Phase::Request, nowMs);
    return id;
}

void ConnectionGate::requestStarted(Id id, std::int64_t nowMs)
{
    // Calls for an unknown id, or from the wrong phase, are ignored. The same holds for answered()
    // and taken(), which keep the cycle Request → Sending → Idle → Request.
    if (const auto it = m_connections.find(id); it != m_connections.end() && it->second.phase == Phase::Idle)
        enter(id, it->second, Phase::Request, nowMs);
}

void ConnectionGate::answered(Id id, std::int64_t nowMs)
{
    if (const auto it = m_connections.find(id); it != m_connections.end() && it->second.phase == Phase::Request)
        enter(id, it->second, Phase::Sending, nowMs);
}

void ConnectionGate::taken(Id id, std::int64_t nowMs)
{
    if (const auto it = m_connections.find(id); it != m_connections.end() && it->second.phase == Phase::Sending)
        enter(id, it->second, Phase::Idle, nowMs);
}

bool ConnectionGate::upgraded(Id id, std::int64_t nowMs)
{
    const auto it = m_connections.find(id);
    if (it == m_connections.end() || it->second.phase != Phase::Request)
        return false;
    Connection &c = it->second;
    // Every connection's address has an entry here, because open() adds to it and closed() erases
    // it only at zero.
    Held &held = m_held.at(c.address);
    if (m_webSockets >= m_limits.webSockets || full(held.webSockets, m_limits.webSocketsPerAddress)) {
        enter(id, c, Phase::Closing, nowMs); // refused: counted as it was until it is closed
        return false;
    }
    // The connection moves from its address's HTTP count to its WebSockets, which frees an HTTP
    // slot.
    --held.http;
    ++held.webSockets;
    ++m_webSockets;
    c.webSocket = true;
    enter(id, c, Phase::Joining, nowMs);
    return true;
}

void ConnectionGate::joined(Id id)
{
    if (const auto it = m_connections.find(id); it != m_connections.end() && it->second.phase == Phase::Joining)
        enter(id, it->second, Phase::Joined, 0);
}

void ConnectionGate::closed(Id id)
{
    const auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    Connection &c = it->second;
    // Entering Closing drops any pending deadline before the connection is erased, so m_deadlines
    // never names an erased id, which expire() relies on through at().
    enter(id, c, Phase::Closing, 0);
    const auto held = m_held.find(c.address);
    // A refused upgrade still has webSocket false, so it is taken off the HTTP count.
    if (c.webSocket) {
        --held->second.webSockets;
        --m_webSockets;
    } else {
        --held->second.http;
    }
    // The entry is dropped once empty, so m_held holds only addresses with open connections.
    if (held->second.http == 0 && held->second.webSockets == 0)
        m_held.erase(held);
    m_connections.erase(it);
}

std::vector<std::pair<ConnectionGate::Id, ConnectionGate::Phase>> ConnectionGate::expire(std::int64_t nowMs)
{
    std::vector<std::pair<Id, Phase>> expired;
    // The set is ordered by (deadline, id), so begin() is the earliest deadline, with the lower id
    // first on a tie. A deadline equal to nowMs has expired. Entering Closing removes that entry,
    // so the loop moves on.
    while (!m_deadlines.empty() && m_deadlines.begin()->first <= nowMs) {
        const Id id = m_deadlines.begin()->second;
        Connection &c = m_connections.at(id);
        // The phase is recorded before it becomes Closing. The connection stays counted until
        // closed().
        expired.emplace_back(id, c.phase);
        enter(id, c, Phase::Closing, nowMs);
    }
    return expired;
}

std::optional<ConnectionGate::Phase> ConnectionGate::phaseOf(Id id) const
{
    const auto it = m_connections.find(id);
    return it == m_connections.end() ? std::nullopt : std::optional(it->second.phase);
}

void ConnectionGate::enter(Id id, Connection &c, Phase phase, std::int64_t nowMs)
{
    // The old entry is found by the old deadline, so this must run before the phase changes,
    // because limitOf() reads the old phase.
    if (limitOf(c.phase))
        m_deadlines.erase({c.deadline, id});
    c.phase = phase;
    if (const std::optional<std::int64_t> limit = limitOf(phase)) {
        // For example, answered at 5'000 with sendMs 10'000 gives a deadline of 15'000, and
        // expire(15'000) returns the connection.
        c.deadline = nowMs + *limit;
        m_deadlines.emplace(c.deadline, id);
    }
}

std::optional<std::int64_t> ConnectionGate::limitOf(Phase phase) const
{
    switch (phase) {
    case Phase::Request: return m_limits.requestMs;
    case Phase::Sending: return m_limits.sendMs;
    case Phase::Idle: return m_limits.idleMs;
    case Phase::Joining:
    case Phase::Joined:
    case Phase::Closing: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace nuperako::pool
