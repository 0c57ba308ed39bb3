// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classview/classlink.h"

#include "classview/classtexts.h"
#include "core/jsonreader.h"
#include "core/jsonwriter.h"
#include "pool/classjson.h"
#include "pool/protocol.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

namespace nuperako::classview {

namespace {

using namespace protocol;

// An experiment's rounds, draws and wins alone: the board's three totals among its nine counts.
pool::KindTotals totalsOf(const Counts &c)
{
    // In order: rounds, draws, and wins alone, which is the layout writeTotals and readTotals
    // convert.
    return {roundsOf(c), c[totalOf(ResultKind::Aiko)], c[totalOf(ResultKind::OneWins)]};
}

// The record keeps totals as the page always has: draws, wins alone, losses alone.
void writeTotals(JsonWriter &json, const pool::KindTotals &t)
{
    // Totals {10, 3, 4} are written as [3, 4, 3]; readTotals turns [3, 4, 3] back into {10, 3, 4}.
    json.beginArray().value(t[1]).value(t[2]).value(t[0] - t[1] - t[2]).endArray();
}

std::optional<pool::KindTotals> readTotals(const JsonValue &v)
{
    const std::optional<std::int64_t> aiko = v[0].integer();
    const std::optional<std::int64_t> wins = v[1].integer();
    const std::optional<std::int64_t> losses = v[2].integer();
    // If any of the three is missing or not an integer, the whole entry is rejected.
    if (!aiko || !wins || !losses)
        return std::nullopt;
    return pool::KindTotals{*aiko + *wins + *losses, *aiko, *wins};
}

std::optional<std::int64_t> numberKey(std::string_view key)
{
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), n);
    // The whole key must parse: "12" gives 12, while "12a" or an empty key gives nothing.
    return error == std::errc() && end == key.data() + key.size() ? std::optional(n) : std::nullopt;
}

} // namespace

ClassLink::ClassLink(std::string code, std::string device, std::string_view record, std::int64_t nowMs)
    : m_code(std::move(code)), m_device(std::move(device)), m_record(read(record))
{
    // Saving at once refreshes alive and queues a Save before the first Connect.
    save(nowMs);
    m_requests.emplace_back(Connect{});
}

ClassLink::Record ClassLink::read(std::string_view text)
{
    Record r;
    const std::optional<JsonValue> kept = JsonValue::parse(text);
    // An unparsable record gives a default Record: experiment 0, nothing pending, no answers.
    if (!kept)
        return r;
    const JsonValue &k = *kept;
    r.experiment = k["experiment"].integer().value_or(0);
    r.seq = k["seq"].integer().value_or(0);
    r.alive = k["alive"].integer().value_or(0);
    for (const auto &[key, p] : k["pending"].members()) {
        const std::optional<std::int64_t> experiment = numberKey(key);
        // Missing fields fall back to 0 or to the flag's own default.
        Pending pending{p["seq"].integer().value_or(0), {}, p["ended"].flag(), p["since"].integer().value_or(0)};
        const JsonValue &counts = p["counts"];
        // Each stored count is clamped to 0 through the int16 maximum, so a value out of range
        // cannot wrap around.
        for (std::size_t i = 0; i < kCountCount; ++i)
            pending.counts.values[i] = static_cast<std::int16_t>(
                std::clamp<std::int64_t>(counts[i].integer().value_or(0), 0, std::numeric_limits<std::int16_t>::max()));
        // An entry whose key is not a number is read but then dropped.
        if (experiment)
            r.pending[*experiment] = pending;
    }
    for (const auto &[key, a] : k["answers"].members()) {
        const std::optional<std::int64_t> question = numberKey(key);
        const std::optional<std::int64_t> answer = a.integer();
        // An answer is kept only for a key that names a question.
        if (question && answer && pool::isQuestion(*question))
            r.answers[static_cast<int>(*question)] = static_cast<int>(*answer);
    }
    for (const auto &[key, m] : k["mine"].members()) {
        const std::optional<std::int64_t> experiment = numberKey(key);
        if (!experiment)
            continue;
        Mine &mine = r.mine[*experiment];
        mine.now = readTotals(m["now"]);
        for (const JsonValue &held : m["held"].items()) {
            // A held state with unreadable totals is skipped; its sequence number defaults to 0.
            if (const std::optional<pool::KindTotals> totals = readTotals(held[1]))
                mine.held.emplace_back(held[0].integer().value_or(0), *totals);
        }
    }
    return r;
}

std::string ClassLink::written() const
{
    JsonWriter json;
    json.beginObject().key("experiment").value(m_record.experiment).key("seq").value(m_record.seq);
    json.key("pending").beginObject();
    for (const auto &[experiment, p] : m_record.pending) {
        // Experiment numbers become decimal keys, which numberKey reads back.
        json.key(std::to_string(experiment)).beginObject().key("seq").value(p.seq).key("counts").beginArray();
        for (const std::int16_t n : p.counts.values)
            json.value(n);
        json.endArray().key("ended").value(p.ended).key("since").value(p.since).endObject();
    }
    json.endObject().key("alive").value(m_record.alive).key("mine").beginObject();
    for (const auto &[experiment, m] : m_record.mine) {
        json.key(std::to_string(experiment)).beginObject().key("now");
        if (m.now)
            writeTotals(json, *m.now);
        else
            json.null();
        json.key("held").beginArray();
        for (const auto &[seq, totals] : m.held) {
            json.beginArray().value(seq);
            writeTotals(json, totals);
            json.endArray();
        }
        json.endArray().endObject();
    }
    json.endObject().key("answers").beginObject();
    for (const auto &[question, answer] : m_record.answers)
        json.key(std::to_string(question)).value(answer);
    json.endObject().endObject();
    return json.text();
}

bool ClassLink::isOrphan(std::string_view record, std::int64_t nowMs)
{
    const Record r = read(record);
    // An orphan is a record not saved for more than kOrphanMs that still holds states the server
    // never acknowledged.
    return nowMs - r.alive > kOrphanMs && !r.pending.empty();
}

void ClassLink::observe(const Counts &tally, bool ended, std::int64_t nowMs)
{
    // A board with no rounds has been reset: the next tally with rounds starts a new experiment
    // number.
    if (roundsOf(tally) == 0) {
        m_fresh = true;
        m_last.reset();
        return;
    }
    // The same counts and ended flag as last time: nothing new to record.
    if (m_last && m_last->values == tally.values && m_lastEnded == ended)
        return;
    m_note.clear(); // said until the next round
    m_last = tally;
    m_lastEnded = ended;
    // The exchange reads the flag and clears it in one step; a new experiment's sequence numbers
    // start again from 1.
    if (std::exchange(m_fresh, false)) {
        m_record.experiment += 1;
        m_record.seq = 0;
    }
    m_record.seq += 1;
    const auto before = m_record.pending.find(m_record.experiment);
    // since stays at the first unacknowledged state, so the wait is counted from then and not from
    // each update.
    const std::int64_t since = before != m_record.pending.end() ? before->second.since : nowMs;
    m_record.pending[m_record.experiment] = {m_record.seq, tally, ended, since};
    m_record.mine[m_record.experiment].now = totalsOf(tally);
    save(nowMs);
    // scheduleSend keeps an earlier time, so all rounds within one interval go out as a single
    // send of the newest state.
    scheduleSend(nowMs + kSendIntervalMs);
    if (m_watching)
        m_requests.emplace_back(Redraw{});
}

void ClassLink::opened()
{
    m_open = true;
    send(pool::messageJson(pool::JoinMessage{m_code, m_device}));
}

void ClassLink::received(std::string_view text, std::int64_t nowMs)
{
    const std::optional<JsonValue> parsed = JsonValue::parse(text);
    if (!parsed)
        return;
    const JsonValue &m = *parsed;
    const std::string &type = m[field::kType].string();
    const std::int64_t experiment = m[field::kExperiment].integer().value_or(0);
    if (type == kJoined) {
        // Free unless the server says otherwise next: the lesson may have gone on while the page was away.
        if (m_lesson.holdsBoard())
            m_requests.emplace_back(Hold{false});
        // The lesson is reset and any Hold is released; a kLesson message from the server sets
        // them again.
        m_lesson = {};
        m_joined = true;
        // Resets the retry count, so the next reconnect starts again at the first delay.
        m_attempt = 0;
        m_seat = m[field::kSeat].string();
        // Sends every pending state on the next advance, now that the server knows the seat.
        scheduleSend(nowMs);
        sendWatch();
    } else if (type == kSeat) {
        m_seat = m[field::kSeat].string();
    } else if (type == kLesson) {
        Lesson heard;
        if (const std::optional<std::int64_t> q = m[field::kQuestion].integer(); q && pool::isQuestion(*q))
            heard.question = static_cast<int>(*q);
        heard.paused = m[field::kPaused].flag();
        // An answer is only kept together with a valid question.
        if (const std::optional<std::int64_t> a = m[field::kAnswer].integer(); a && heard.question) {
            heard.answer = static_cast<int>(*a);
            m_record.answers[*heard.question] = *heard.answer;
            save(nowMs);
        }
        // Hold is requested only when it changes.
        if (heard.holdsBoard() != m_lesson.holdsBoard())
            m_requests.emplace_back(Hold{heard.holdsBoard()});
        m_lesson = heard;
        if (m_watching)
            m_requests.emplace_back(Redraw{});
    } else if (type == kOverview) {
        m_overview = pool::readOverview(text);
        m_requests.emplace_back(Redraw{});
    } else if (type == kLater) {
        // Forgetting what was sent makes the next send repeat it; advance schedules that send
        // after kLaterMs.
        m_sent.erase(experiment);
        m_laterAt.push_back(nowMs + kLaterMs);
    } else if (type == kRemoved) {
        // Only an experiment still in progress on the board makes it start over.
        if (!m_fresh && experiment == m_record.experiment) {
            m_requests.emplace_back(StartOver{});
            m_note = classtexts::kExperimentRemoved;
        }
        // Whatever the board played of it since is not the class's either.
        m_record.pending.erase(experiment);
        // Dropping held states and the current totals takes this experiment out of seen().
        m_record.mine.erase(experiment);
        m_sent.erase(experiment);
        save(nowMs);
        if (m_watching)
            m_requests.emplace_back(Redraw{});
    } else if (type == kAck) {
        const std::int64_t seq = m[field::kSeq].integer().value_or(0);
        // Only an acknowledgement at or past the pending sequence number removes the state, so an
        // older acknowledgement leaves a newer one waiting. Held states before seq are dropped,
        // but the acknowledged one is kept, so seen() can still match the server's dot.
        if (const auto pending = m_record.pending.find(experiment);
            pending != m_record.pending.end() && pending->second.seq <= seq)
            m_record.pending.erase(pending);
        // The server holds this state or a newer one of the experiment now.
        if (const auto mine = m_record.mine.find(experiment); mine != m_record.mine.end())
            std::erase_if(mine->second.held, [seq](const auto &held) { return held.first < seq; });
        // Saved even if nothing changed, which also refreshes alive.
        save(nowMs);
    }
}

void ClassLink::closed(int code, double jitter, std::int64_t nowMs)
{
    m_open = false;
    m_joined = false;
    // A new connection sends every pending state again.
    m_sent.clear();
    // These close codes end retrying for good, and status reports them from then on.
    constexpr std::array<std::pair<int, Status>, 4> kForGood{{
        {kUnknownClassCode, Status::Unknown},
        {kClassLockedCode, Status::Locked},
        {kSeatRemovedCode, Status::SeatRemoved},
        {kAddressFullCode, Status::AddressFull},
    }};
    // Any other code schedules a reconnect after retryDelayMs of the attempt number; the attempt
    // count grows until a kJoined message resets it.
    const auto *const refused =
        std::find_if(kForGood.begin(), kForGood.end(), [code](const auto &r) { return r.first == code; });
    if (refused != kForGood.end())
        m_refused = refused->second;
    else
        m_connectAt = nowMs + retryDelayMs(m_attempt++, jitter);
}

// Any kLater retry time that has passed is removed and triggers a send now; then the due send, the
// due reconnect and the periodic save each run once their time has come.
void ClassLink::advance(std::int64_t nowMs)
{
    // (Not std::ranges here: the browser build's libc++ 14 has none of its algorithms.)
    if (std::erase_if(m_laterAt, [nowMs](std::int64_t at) { return at <= nowMs; }) > 0)
        scheduleSend(nowMs);
    if (m_sendAt && *m_sendAt <= nowMs) {
        m_sendAt.reset();
        sendPending();
    }
    if (m_connectAt && *m_connectAt <= nowMs) {
        m_connectAt.reset();
        m_requests.emplace_back(Connect{});
    }
    // Saving every kAliveMs keeps alive recent, so isOrphan does not mistake an open page for an
    // abandoned one.
    if (nowMs - m_savedAt >= kAliveMs)
        save(nowMs);
}

void ClassLink::watch(bool watching)
{
    m_watching = watching;
    sendWatch();
}

void ClassLink::rename(std::string_view name)
{
    if (m_joined)
        send(pool::messageJson(pool::SeatMessage{std::string(name)}));
}

void ClassLink::predict(int answer)
{
    if (m_joined && m_lesson.question)
        send(pool::messageJson(pool::PredictMessage{*m_lesson.question, answer}));
}

std::string ClassLink::note() const
{
    if (m_lesson.question)
        return std::string(classtexts::kAsking);
    if (m_lesson.paused)
        return std::string(classtexts::kPaused);
    return m_note;
}

void ClassLink::leave()
{
    // Setting alive to 0 makes isOrphan's age test pass at any nowMs above kOrphanMs, as long as
    // states are still pending.
    m_record.alive = 0;
    m_requests.emplace_back(Save{written()});
}

ClassLink::Status ClassLink::status(std::int64_t nowMs) const
{
    if (m_refused)
        return *m_refused;
    if (!m_joined)
        return Status::Offline;
    // The status becomes Sending once any state has waited longer than kSlowMs.
    const bool slow = std::any_of(m_record.pending.begin(), m_record.pending.end(),
                                  [nowMs](const auto &p) { return nowMs - p.second.since > kSlowMs; });
    return slow ? Status::Sending : Status::Connected;
}

std::optional<std::int64_t> ClassLink::nextDue(std::int64_t nowMs) const
{
    // Starts from the next periodic save, so there is always a time to return.
    std::optional<std::int64_t> next = m_savedAt + kAliveMs;
    const auto sooner = [&next](std::optional<std::int64_t> at) {
        if (at && *at < *next)
            next = at;
    };
    sooner(m_sendAt);
    sooner(m_connectAt);
    for (const std::int64_t at : m_laterAt)
        sooner(at);
    // The status turns to "sending" once a state has waited too long.
    for (const auto &[experiment, p] : m_record.pending) {
        // The +1 is needed because status tests with a strict greater-than.
        if (const std::int64_t slowAt = p.since + kSlowMs + 1; slowAt > nowMs)
            sooner(slowAt);
    }
    return next;
}

std::optional<ClassLink::Seen> ClassLink::seen() const
{
    // Nothing is shown until the server has revealed the class.
    if (!m_overview || !m_overview->revealed)
        return std::nullopt;
    Seen seen{m_overview->dots, {}, m_overview->history, m_overview->predictions, {}};
    for (const auto &[question, answer] : m_record.answers)
        seen.yours[static_cast<std::size_t>(question)] = answer;
    // The server's dot of one of this page's experiments (a state it may hold of it) gives way to
    // the experiment as the board has it now.
    for (const auto &entry : m_record.mine) {
        const Mine &mine = entry.second;
        // At most one server dot per experiment is removed: the first one equal to any state this
        // page sent of it.
        const auto held = std::find_if(seen.others.begin(), seen.others.end(), [&mine](const pool::KindTotals &dot) {
            return std::any_of(mine.held.begin(), mine.held.end(), [&dot](const auto &h) { return h.second == dot; });
        });
        if (held != seen.others.end())
            seen.others.erase(held);
        // Only experiments with rounds are shown; the current flag marks the one still going on
        // the board.
        if (mine.now && (*mine.now)[0] > 0)
            seen.own.push_back({*mine.now, !m_fresh && entry.first == m_record.experiment});
    }
    return seen;
}

std::vector<ClassLink::Request> ClassLink::takeRequests()
{
    // Hands over the queued requests and leaves the queue empty.
    return std::exchange(m_requests, {});
}

void ClassLink::save(std::int64_t nowMs)
{
    m_record.alive = nowMs;
    m_savedAt = nowMs;
    m_requests.emplace_back(Save{written()});
}

void ClassLink::scheduleSend(std::int64_t atMs)
{
    // An earlier scheduled time wins; a later request does not delay it.
    if (!m_sendAt)
        m_sendAt = atMs;
}

// Every state the server has not acknowledged and this connection has not sent yet.
void ClassLink::sendPending()
{
    if (!m_joined)
        return;
    for (const auto &[experiment, p] : m_record.pending) {
        // Skipped when this connection already sent this sequence number of the experiment.
        if (const auto sent = m_sent.find(experiment); sent != m_sent.end() && sent->second == p.seq)
            continue;
        pool::StateMessage state{experiment, p.seq, {}, p.ended};
        std::copy(p.counts.values.begin(), p.counts.values.end(), state.counts.begin());
        send(pool::messageJson(state));
        m_sent[experiment] = p.seq;
        // Remembers the totals sent under each sequence number, so seen() can recognise the
        // server's dot of them.
        if (const auto mine = m_record.mine.find(experiment); mine != m_record.mine.end())
            mine->second.held.emplace_back(p.seq, totalsOf(p.counts));
    }
}

void ClassLink::send(std::string text)
{
    // Dropped while closed; pending states remain in the record and are sent again after the next
    // join.
    if (m_open)
        m_requests.emplace_back(Send{std::move(text)});
}

void ClassLink::sendWatch()
{
    if (m_joined)
        send(pool::messageJson(pool::WatchMessage{m_watching}));
}

} // namespace nuperako::classview
