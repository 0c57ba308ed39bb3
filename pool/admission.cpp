// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/admission.h"

#include "pool/samesecret.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace nuperako::pool {

namespace {

// Keeps, for each connection, its address, its open and last-heard times, a message-rate bucket
// and whether it has settled. For each address it keeps token buckets for tries at a secret,
// classes opened and new seats, all timed by the clock's steady milliseconds. opened starts a
// page's record, heard and ponged refresh its last-heard time, and settled lifts its join
// deadline. tick reports late and silent pages and whether a ping round is due, and forgets
// address buckets that have refilled.
constexpr double kSecondsPerMinute = 60;
constexpr double kSecondsPerHour = 3600;

// Forgets the addresses whose allowance is whole again: they are as new.
void forgetWhole(std::map<std::string, TokenBucket, std::less<>> &allowances, std::int64_t nowMs)
{
    // A full bucket behaves like a missing one, since new entries start full, so erasing it
    // changes no answer and keeps the maps to addresses heard from lately.
    for (auto it = allowances.begin(); it != allowances.end();)
        it = it->second.isFull(nowMs) ? allowances.erase(it) : std::next(it);
}

// One event from the address within its allowance, made whole for a new address.
bool take(std::map<std::string, TokenBucket, std::less<>> &allowances, const std::string &address, double perSecond,
          double burst, std::int64_t nowMs)
{
    // try_emplace builds a bucket only for an address not yet in the map. An existing bucket keeps
    // its level, and the rate arguments are ignored for it.
    return allowances.try_emplace(address, perSecond, burst).first->second.take(nowMs);
}

} // namespace

Admission::Limits Admission::Limits::scaled(double factor) const
{
    Limits limits = *this;
    // Only the three durations scale, rounded to the nearest millisecond. For example, factor 0.01
    // turns a 30000 ms limit into 300. sharedAddresses is copied unchanged.
    for (std::int64_t *ms : {&limits.joinMs, &limits.pingMs, &limits.silentMs})
        *ms = std::llround(static_cast<double>(*ms) * factor);
    return limits;
}

Admission::Admission(const Clock &clock, const Limits &limits, std::string passwordHash)
    : m_clock(clock), m_limits(limits), m_passwordHash(std::move(passwordHash)), m_pingedMs(clock.steadyMs())
{
}

void Admission::opened(ConnectionId c, const std::string &address)
{
    const std::int64_t now = m_clock.steadyMs();
    Page &page = m_pages[c];
    page.address = address;
    page.openedMs = now;
    page.heardMs = now;
}

void Admission::closed(ConnectionId c)
{
    m_pages.erase(c);
}

const std::string &Admission::addressOf(ConnectionId c) const
{
    return m_pages.at(c).address;
}

bool Admission::heard(ConnectionId c)
{
    Page &page = m_pages.at(c);
    page.heardMs = m_clock.steadyMs();
    // heardMs is refreshed even when the message is over the rate, so an over-rate page is never
    // reported as silent for it.
    return page.messages.take(page.heardMs);
}

void Admission::ponged(ConnectionId c)
{
    if (const auto it = m_pages.find(c); it != m_pages.end())
        it->second.heardMs = m_clock.steadyMs();
}

void Admission::settled(ConnectionId c)
{
    m_pages.at(c).settled = true;
}

Admission::Due Admission::tick()
{
    const std::int64_t now = m_clock.steadyMs();
    Due due;
    // A ping round is due once pingMs has passed since the last one; the first is measured from
    // construction.
    due.ping = now - m_pingedMs >= m_limits.pingMs;
    if (due.ping)
        m_pingedMs = now;
    for (const auto &[c, page] : m_pages) {
        // A silent page is reported only as silent, never also as late, even when it has not
        // settled.
        if (now - page.heardMs > m_limits.silentMs)
            due.silent.push_back(c);
        else if (!page.settled && now - page.openedMs >= m_limits.joinMs)
            due.late.push_back(c);
    }
    for (auto *allowances : {&m_tries, &m_opens, &m_seats})
        forgetWhole(*allowances, now);
    return due;
}

TokenBucket &Admission::tries(const std::string &address)
{
    // Refills at kTriesPerMinute per minute (the per-minute count divided by 60 per second), with
    // a burst of one full minute's tries.
    return m_tries.try_emplace(address, protocol::kTriesPerMinute / kSecondsPerMinute, protocol::kTriesPerMinute)
        .first->second;
}

bool Admission::mayTry(const std::string &address)
{
    return tries(address).take(m_clock.steadyMs());
}

bool Admission::hasTry(const std::string &address)
{
    return tries(address).allows(m_clock.steadyMs());
}

void Admission::failedTry(const std::string &address)
{
    // The take's result is dropped, so a failure spends a try whether or not one was left. Paired
    // with hasTry, a check that passes costs nothing.
    static_cast<void>(tries(address).take(m_clock.steadyMs()));
}

bool Admission::mayOpen(const std::string &address)
{
    return take(m_opens, address, protocol::kOpensPerHour / kSecondsPerHour, protocol::kOpensPerHour,
                m_clock.steadyMs());
}

bool Admission::mayAddSeat(const std::string &address)
{
    // Seats refill at kNewSeatsPerMinute per minute, but the burst is kSeatsPerAddress rather than
    // a minute's worth.
    return take(m_seats, address, protocol::kNewSeatsPerMinute / kSecondsPerMinute, protocol::kSeatsPerAddress,
                m_clock.steadyMs());
}

std::string Admission::studentAddressOf(ConnectionId c) const
{
    // An empty address, where students share addresses, tells join to skip the per-address seat
    // limit.
    return m_limits.sharedAddresses ? std::string() : addressOf(c);
}

bool Admission::isPassword(const std::string &hash) const
{
    return sameSecret(hash, m_passwordHash);
}

} // namespace nuperako::pool
