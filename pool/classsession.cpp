// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/classsession.h"

#include <utility>

namespace nuperako::pool {

namespace {

// Why a page may not join, as its connection is closed.
protocol::Refusal refusalOf(Verdict v)
{
    // Any verdict not listed here, such as a full class, closes the page as kClassFull.
    switch (v) {
    case Verdict::Locked: return protocol::kClassLocked;
    case Verdict::SeatRemoved: return protocol::kSeatRemoved;
    case Verdict::AddressFull: return protocol::kAddressFull;
    default: return protocol::kClassFull;
    }
}

// Copies the tally's rounds, and each result kind's total into the slot index(k) of totals.
HistoryPoint pointOf(const PooledTally &t)
{
    HistoryPoint p{t.rounds, {}};
    for (const ResultKind k : kResultKinds)
        p.totals[index(k)] = t[totalOf(k)];
    return p;
}

} // namespace

ClassSession::ClassSession(ClassPool pool, PooledHistory history, std::string keyHash, bool revealed,
                           Predictions predictions, bool paused)
    : m_pool(std::move(pool)),
      m_history(std::move(history)),
      m_keyHash(std::move(keyHash)),
      m_revealed(revealed),
      m_predictions(std::move(predictions)),
      m_paused(paused)
{
    // takeRows resets m_rows, so it sets the class code again there.
    m_rows.classCode = m_pool.code();
}

bool ClassSession::join(ConnectionId c, const std::string &device, const std::string &address, Moment at)
{
    // A malformed device id is refused before the pool sees it; nothing joins and no change is
    // counted.
    if (!isDeviceId(device)) {
        m_requests.emplace_back(Close{c, protocol::kBadDevice});
        return false;
    }
    if (const Verdict v = m_pool.mayJoin(device, address); v != Verdict::Accepted) {
        m_requests.emplace_back(Close{c, refusalOf(v)});
        return false;
    }
    // Read before join, because join creates the student and isNewSeat is false from then on. Only
    // a new seat is staged here; a returning seat is already in the store or among the staged
    // rows.
    const bool known = !isNewSeat(device);
    const Student &student = m_pool.join(device, address, at);
    // Several connections (tabs) may share one device, each mapped here to it.
    m_devices[c] = device;
    if (!known)
        stageSeat(device);
    // The seat is safe in the store before the page shows it; then what the teacher holds the board
    // for, if anything (a page that joins starts free).
    m_requests.emplace_back(Send{c, JoinedReply{code(), student.seat}});
    // Only when it differs from a default LessonReply, that is, when a question is open or the
    // boards are paused.
    if (const LessonReply lesson = lessonFor(device); lesson != LessonReply{})
        m_requests.emplace_back(Send{c, lesson});
    changed();
    return true;
}

void ClassSession::offer(ConnectionId c, const StateMessage &state, std::int64_t steadyMs)
{
    // Messages from a connection that has not joined are ignored without reply.
    const auto joined = m_devices.find(c);
    if (joined == m_devices.end())
        return;
    const std::string &device = joined->second;
    const Verdict verdict = m_pool.offer(device, state, steadyMs);
    // A refusal closes the page. Removed and TooFast are answered and keep the connection open,
    // and they store nothing.
    if (isRefusal(verdict)) {
        m_requests.emplace_back(Close{c, {protocol::kRefusedStateCode, reasonOf(verdict)}});
        return;
    }
    if (verdict == Verdict::Removed) {
        m_requests.emplace_back(Send{c, RemovedReply{state.experiment}});
        return;
    }
    if (verdict == Verdict::TooFast) {
        m_requests.emplace_back(Send{c, LaterReply{state.experiment}});
        return;
    }
    // Accepted or stale, the state kept is the newest: the page may forget every older one.
    const ExperimentState &kept = *m_pool.newestState(device, state.experiment);
    // Only an accepted state is staged. A stale one acks the seq of the newer state that is kept,
    // e.g. a late seq 3 gets back an ack of 5.
    if (verdict == Verdict::Accepted) {
        m_rows.experiments[{device, state.experiment}] = kept;
        changed();
    }
    m_requests.emplace_back(Send{c, AckReply{state.experiment, kept.seq}});
}

void ClassSession::rename(ConnectionId c, std::string_view name)
{
    const auto joined = m_devices.find(c);
    if (joined == m_devices.end())
        return;
    // A refused name stages nothing and counts no change.
    if (m_pool.rename(joined->second, name) == Verdict::Accepted) {
        stageSeat(joined->second);
        changed();
    }
    // A name the rules refuse leaves the seat as it was, and the page shows it again.
    m_requests.emplace_back(Send{c, SeatReply{m_pool.student(joined->second)->seat}});
}

void ClassSession::leave(ConnectionId c)
{
    // The pool is told once per closed connection, as it counts connections per device.
    if (const auto joined = m_devices.find(c); joined != m_devices.end()) {
        m_pool.leave(joined->second);
        m_devices.erase(joined);
        changed();
    }
}

bool ClassSession::removeExperiment(int student, std::int64_t experiment)
{
    const std::string *device = m_pool.remove(student, experiment);
    if (device == nullptr)
        return false;
    // Each connection of that device hears of the removal, not only the one that sent the state.
    m_rows.removals.emplace_back(*device, experiment);
    for (const auto &[c, d] : m_devices) {
        if (d == *device)
            m_requests.emplace_back(Send{c, RemovedReply{experiment}});
    }
    changed();
    return true;
}

bool ClassSession::removeSeat(int student)
{
    const std::string *device = m_pool.removeSeat(student);
    if (device == nullptr)
        return false;
    // Stages a removal for each experiment in the student's removed set as it stands after
    // removeSeat.
    for (const std::int64_t experiment : m_pool.student(*device)->removed)
        m_rows.removals.emplace_back(*device, experiment);
    stageSeat(*device);
    // Its pages hear so and go; the class no longer counts them.
    for (auto it = m_devices.begin(); it != m_devices.end();) {
        if (it->second != *device) {
            ++it;
            continue;
        }
        m_requests.emplace_back(Close{it->first, protocol::kSeatRemoved});
        m_pool.leave(*device);
        it = m_devices.erase(it);
    }
    changed();
    return true;
}

void ClassSession::lock(bool locked)
{
    // Setting the current value stages no row and counts no change.
    if (locked == m_pool.locked())
        return;
    m_pool.lock(locked);
    m_rows.locked = locked;
    changed();
}

void ClassSession::ask(int question)
{
    m_predictions.ask(question);
    lessonChanged();
}

void ClassSession::closeQuestion()
{
    m_predictions.close();
    lessonChanged();
}

void ClassSession::pause(bool paused)
{
    m_paused = paused;
    lessonChanged();
}

void ClassSession::predict(ConnectionId c, const PredictMessage &message, std::int64_t wallMs)
{
    const auto joined = m_devices.find(c);
    if (joined == m_devices.end())
        return;
    const std::string &device = joined->second;
    // The question and the range of the answer are checked before the casts to int; anything out
    // of range is BadAnswer and closes the page.
    const Verdict v =
        isQuestion(message.question) && message.answer >= 0 && message.answer <= classtexts::kMostNumber
            ? m_predictions.answer(device, static_cast<int>(message.question), static_cast<int>(message.answer), wallMs)
            : Verdict::BadAnswer;
    if (v != Verdict::Accepted) {
        m_requests.emplace_back(Close{c, {protocol::kRefusedStateCode, reasonOf(v)}});
        return;
    }
    const ClassRows::PredictionKey key{device, static_cast<int>(message.question)};
    // A later answer to the same question replaces the one staged before.
    m_rows.predictions[key] = {static_cast<int>(message.answer), wallMs};
    changed();
    // The page shows the answer it is given back, written.
    m_requests.emplace_back(Send{c, lessonFor(device)});
}

PredictionSummary ClassSession::predictions() const
{
    // Only answers of devices whose seat exists and is not removed are counted.
    return m_predictions.summary(m_paused, [this](const std::string &device) {
        const Student *s = m_pool.student(device);
        return s != nullptr && !s->seatRemoved;
    });
}

LessonReply ClassSession::lessonFor(const std::string &device) const
{
    const std::optional<int> open = m_predictions.open();
    // The device's answer is looked up only while a question is open.
    return {open, m_paused, open ? m_predictions.answerOf(device, *open) : std::nullopt};
}

void ClassSession::lessonChanged()
{
    // The whole lesson is staged, and each page gets its own reply carrying its own answer.
    m_rows.lesson = ClassRows::Lesson{m_predictions.open(), m_paused};
    for (const auto &[c, device] : m_devices)
        m_requests.emplace_back(Send{c, lessonFor(device)});
    changed();
}

void ClassSession::close()
{
    // Pages are closed but the pool is not told they left; hasPages is false afterwards.
    for (const auto &[c, device] : m_devices)
        m_requests.emplace_back(Close{c, protocol::kClassClosed});
    m_devices.clear();
}

void ClassSession::reveal(bool revealed)
{
    if (revealed == m_revealed)
        return;
    m_revealed = revealed;
    m_rows.revealed = revealed;
    changed();
}

ClassRows ClassSession::takeRows()
{
    // A class with no rounds and no history records no point. Otherwise PooledHistory::record
    // decides whether the point is kept, and only a kept point goes to the rows.
    const HistoryPoint now = pointOf(m_pool.tally());
    if ((now.rounds > 0 || !m_history.points().empty()) && m_history.record(now)) {
        m_rows.history.push_back(now);
        changed();
    }
    // The exchange leaves empty rows behind, so the next call stages afresh.
    ClassRows taken = std::exchange(m_rows, {});
    m_rows.classCode = code();
    return taken;
}

std::vector<SessionRequest> ClassSession::takeRequests()
{
    return std::exchange(m_requests, {});
}

void ClassSession::stageSeat(const std::string &device)
{
    // Expects the student to exist; it overwrites any seat staged earlier with its current state.
    const Student &s = *m_pool.student(device);
    m_rows.students[device] = {s.seat, s.number, s.joinedMs, s.seatRemoved};
}

} // namespace nuperako::pool
