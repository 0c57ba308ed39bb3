// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/classpool.h"

#include "pool/protocol.h"
#include "pool/seatname.h"
#include "pool/staterules.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace nuperako::pool {

namespace {

// A device id must be 16 to 64 characters long.
constexpr std::size_t kMinDeviceId = 16;
constexpr std::size_t kMaxDeviceId = 64;
constexpr std::int64_t kMsPerSecond = 1000;

} // namespace

bool isDeviceId(std::string_view id)
{
    const auto allowed = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    };
    // Only ASCII letters, digits, '-' and '_' are allowed. A 15-character id fails on length, and
    // a 20-character id containing '.' fails on its characters.
    return id.size() >= kMinDeviceId && id.size() <= kMaxDeviceId && std::ranges::all_of(id, allowed);
}

ClassPool::ClassPool(std::string code) : m_code(std::move(code)) {}

Verdict ClassPool::mayJoin(const std::string &device, const std::string &address) const
{
    // A device already known is judged only on whether its seat was removed. It gets back in even
    // when the class is locked, full or at its address limit, so a returning page can always
    // rejoin its seat.
    if (const Student *known = student(device))
        return known->seatRemoved ? Verdict::SeatRemoved : Verdict::Accepted;
    if (m_locked)
        return Verdict::Locked;
    if (m_students.size() >= kMaxStudents)
        return Verdict::ClassFull;
    const auto fromThere = [&address](const auto &s) { return s.second.address == address; };
    // An empty address skips the per-address count, so such joins are limited only by the lock and
    // the class size.
    if (!address.empty() && std::ranges::count_if(m_students, fromThere) >= protocol::kSeatsPerAddress)
        return Verdict::AddressFull;
    return Verdict::Accepted;
}

const Student &ClassPool::join(const std::string &device, const std::string &address, Moment at)
{
    auto it = m_students.find(device);
    if (it == m_students.end()) {
        // A new student's number is one past the current student count, so the third device to
        // join gets number 3 and the default seat name for 3.
        const int number = static_cast<int>(m_students.size()) + 1;
        it =
            m_students.emplace(device, Student{defaultSeatName(number), number, at.wallMs, 0, {}, false, {}, {}}).first;
    }
    Student &s = it->second;
    // Connections count the device's open pages. The address is always replaced by the one from
    // the latest join.
    ++s.connections;
    s.address = address;
    // try_emplace keeps the pace from the first join under this key. Rejoining does not restart
    // its clock or clear its rounds, so reconnecting never refreshes the allowance.
    m_paces.try_emplace(paceKey(device, s), Pace{at.steadyMs, 0});
    return s;
}

std::string ClassPool::paceKey(const std::string &device, const Student &s)
{
    // Pages are paced by address, so two devices behind one address share one budget. The device
    // id serves as the key only when no address is known.
    return s.address.empty() ? "device " + device : s.address;
}

void ClassPool::leave(const std::string &device)
{
    // The count never drops below zero, and an unknown device is ignored.
    if (const auto it = m_students.find(device); it != m_students.end() && it->second.connections > 0)
        --it->second.connections;
}

Verdict ClassPool::offer(const std::string &device, const StateMessage &message, std::int64_t steadyMs)
{
    const auto it = m_students.find(device);
    if (it == m_students.end())
        return Verdict::NotJoined;
    Student &pupil = it->second;
    if (pupil.seatRemoved)
        return Verdict::SeatRemoved;
    if (pupil.removed.contains(message.experiment))
        return Verdict::Removed;
    ExperimentState next;
    if (const Verdict v = readState(message, next); v != Verdict::Accepted)
        return v;

    const auto known = pupil.experiments.find(message.experiment);
    int before = 0; // this experiment's rounds in the pool so far
    if (known != pupil.experiments.end()) {
        const Student::Experiment &e = known->second;
        if (const Verdict v = follows(e.state, next, e.endedAt.value_or(0)); v != Verdict::Accepted)
            return v;
        before = roundsOf(e.state.counts);
    } else if (pupil.experiments.size() >= kMaxExperimentsPerStudent) {
        return Verdict::TooMany;
    }
    // Counted from its address (or device) since it first joined: what a page sends again after a
    // restart adds only what is new.
    const auto pace = m_paces.find(paceKey(device, pupil));
    if (pace == m_paces.end())
        return Verdict::NotJoined;
    // Only new rounds count against the pace: a page resending 50 rounds that are already pooled
    // adds 0. The allowance is kBurstRounds plus kRoundsPerSecond times the whole seconds of
    // elapsed milliseconds, rounded down, so after 2500 ms it is the burst plus 2500*rate/1000.
    const int added = std::max(0, roundsOf(next.counts) - before);
    const std::int64_t allowed =
        protocol::kBurstRounds +
        (protocol::kRoundsPerSecond * std::max<std::int64_t>(0, steadyMs - pace->second.sinceMs)) / kMsPerSecond;
    // A state refused as too fast changes nothing, neither its pace nor its experiment.
    if (pace->second.rounds + added > allowed)
        return Verdict::TooFast;
    pace->second.rounds += added;

    // The experiment is created on its first accepted state. endedAt is set once, to the rounds
    // counted when it first ended, and is kept from then on.
    Student::Experiment &e = pupil.experiments[message.experiment];
    e.state = next;
    if (next.ended && !e.endedAt)
        e.endedAt = roundsOf(next.counts);
    return Verdict::Accepted;
}

Verdict ClassPool::rename(const std::string &device, std::string_view name)
{
    const auto it = m_students.find(device);
    if (it == m_students.end())
        return Verdict::NotJoined;
    const std::optional<std::string> seat = seatName(name);
    if (!seat)
        return Verdict::BadSeatName;
    it->second.seat = *seat;
    return Verdict::Accepted;
}

const std::string *ClassPool::remove(int student, std::int64_t experiment)
{
    for (auto &[device, pupil] : m_students) {
        // The first student with this number who still holds the experiment loses it. The
        // experiment is recorded in removed so that later states for it are refused as Removed.
        // The returned device points into the map.
        if (pupil.number == student && pupil.experiments.erase(experiment) > 0) {
            pupil.removed.insert(experiment);
            return &device;
        }
    }
    return nullptr;
}

const std::string *ClassPool::removeSeat(int student)
{
    for (auto &[device, pupil] : m_students) {
        // A seat already removed is skipped, so a second removeSeat for the same number returns
        // null.
        if (pupil.number != student || pupil.seatRemoved)
            continue;
        for (const auto &[experiment, e] : pupil.experiments)
            pupil.removed.insert(experiment);
        pupil.experiments.clear();
        pupil.seatRemoved = true;
        return &device;
    }
    return nullptr;
}

const Student *ClassPool::student(const std::string &device) const
{
    const auto it = m_students.find(device);
    return it == m_students.end() ? nullptr : &it->second;
}

const ExperimentState *ClassPool::newestState(const std::string &device, std::int64_t experiment) const
{
    const Student *pupil = student(device);
    if (pupil == nullptr)
        return nullptr;
    const auto it = pupil->experiments.find(experiment);
    return it == pupil->experiments.end() ? nullptr : &it->second.state;
}

PoolSummary ClassPool::summary() const
{
    PoolSummary s;
    for (const auto &[device, pupil] : m_students) {
        // connected counts students with at least one open page, not the pages themselves.
        if (pupil.connections > 0)
            ++s.connected;
        for (const auto &[number, e] : pupil.experiments) {
            s.tally.add(e.state.counts);
            s.experiments.push_back({pupil.seat, pupil.number, number, e.state});
        }
    }
    // Experiments are sorted by student number, then by experiment id, so the order does not
    // depend on the device ids the map is keyed by.
    std::ranges::sort(s.experiments, {}, [](const PooledExperiment &e) { return std::tie(e.number, e.experiment); });
    return s;
}

PooledTally ClassPool::tally() const
{
    PooledTally t;
    for (const auto &[device, pupil] : m_students) {
        for (const auto &[number, e] : pupil.experiments)
            t.add(e.state.counts);
    }
    return t;
}

void ClassPool::restoreStudent(const std::string &device, std::string seat, int number, std::int64_t joinedMs,
                               bool seatRemoved)
{
    // A restored student starts with no connections and no experiments and replaces any entry for
    // the device. Its pace is untouched, so it is created on the student's next join.
    m_students.insert_or_assign(device, Student{std::move(seat), number, joinedMs, 0, {}, seatRemoved, {}, {}});
}

void ClassPool::restoreExperiment(const std::string &device, std::int64_t experiment, const ExperimentState &state)
{
    const auto it = m_students.find(device);
    // An experiment for an unknown device is dropped, so students have to be restored before their
    // experiments.
    if (it == m_students.end())
        return;
    Student::Experiment &e = it->second.experiments[experiment];
    e.state = state;
    if (state.ended)
        e.endedAt = roundsOf(state.counts);
}

void ClassPool::restoreRemoved(const std::string &device, std::int64_t experiment)
{
    if (const auto it = m_students.find(device); it != m_students.end()) {
        // The experiment is erased and recorded as removed, as remove() does, so a state sent
        // again for it is refused.
        it->second.experiments.erase(experiment);
        it->second.removed.insert(experiment);
    }
}

} // namespace nuperako::pool
