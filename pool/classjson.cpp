// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/classjson.h"

#include "core/jsonreader.h"
#include "core/jsonwriter.h"
#include "pool/protocol.h"

#include <limits>

namespace nuperako::pool {

namespace {

using namespace protocol;

void writeCounts(JsonWriter &json, const Counts &counts)
{
    json.beginArray();
    for (const std::int16_t n : counts.values)
        json.value(n);
    json.endArray();
}

// The pool's fields, inside an object the caller has begun; the seats' names only with names.
void writePool(JsonWriter &json, const std::string &code, const PoolSummary &summary, bool names)
{
    // The fields go out in a fixed order: code, rounds, counts, ratios, connected, headlines,
    // experiments. The names flag gates only each experiment's seat field; the student's number
    // always goes out, so a page without names still tells experiments apart.
    json.key(field::kClass).value(code).key(field::kRounds).value(summary.tally.rounds);
    json.key(field::kCounts).beginArray();
    for (const std::int64_t n : summary.tally.counts)
        json.value(n);
    json.endArray().key(field::kRatios).beginArray();
    // There are exactly kCountCount ratio texts, one per count, in Count order. Each text comes
    // from the tally's ratioText, so pages show the text as given and never work out a ratio
    // themselves.
    for (std::size_t c = 0; c < kCountCount; ++c)
        json.value(summary.tally.ratioText(static_cast<Count>(c)));
    json.endArray().key(field::kConnected).value(summary.connected).key(field::kHeadlines).beginArray();
    for (const std::string &line : summary.headlines())
        json.value(line);
    json.endArray().key(field::kExperiments).beginArray();
    for (const PooledExperiment &e : summary.experiments) {
        json.beginObject();
        if (names)
            json.key(field::kSeat).value(e.seat);
        json.key(field::kStudent).value(e.number);
        // An experiment's rounds are not stored; roundsOf works them out from its counts each time
        // it is written.
        json.key(field::kExperiment).value(e.experiment).key(field::kRounds).value(roundsOf(e.state.counts));
        json.key(field::kCounts);
        writeCounts(json, e.state.counts);
        json.key(field::kEnded).value(e.state.ended).endObject();
    }
    json.endArray();
}

// Three numbers an entry, one flat list.
void writeTriples(JsonWriter &json, std::string_view key, const std::vector<KindTotals> &entries)
{
    // Each entry's numbers are written one after another into a single array. For example, entries
    // {1,2,3} and {4,5,6} become [1,2,3,4,5,6]. readTriples splits such an array back by position.
    json.key(key).beginArray();
    for (const KindTotals &entry : entries) {
        for (const std::int64_t n : entry)
            json.value(n);
    }
    json.endArray();
}

std::optional<std::vector<KindTotals>> readTriples(const JsonValue &list)
{
    const JsonValue::Array &items = list.items();
    // A length that is not a multiple of three cannot hold whole entries, so a list of seven
    // numbers is refused outright rather than read as two entries.
    if (!list.isArray() || items.size() % 3 != 0)
        return std::nullopt;
    // Item i goes to entry i/3, position i%3, so item 4 lands in entries[1][1]. One negative or
    // non-integer item refuses the whole list, not just its entry.
    std::vector<KindTotals> entries(items.size() / 3);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::optional<std::int64_t> n = items[i].integer();
        if (!n || *n < 0)
            return std::nullopt;
        entries[i / 3][i % 3] = *n;
    }
    return entries;
}

// A board's nine counts, each within what a board counts.
std::optional<Counts> readCounts(const JsonValue &list)
{
    // The board must hold exactly kCountCount numbers. Each is bounded to 0..32767 because Counts
    // keeps them as int16, so a value of 40000 refuses the board instead of wrapping in the cast
    // below.
    if (list.items().size() != kCountCount)
        return std::nullopt;
    Counts counts;
    for (std::size_t i = 0; i < kCountCount; ++i) {
        const std::optional<std::int64_t> n = list[i].integer();
        if (!n || *n < 0 || *n > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
        counts.values[i] = static_cast<std::int16_t>(*n);
    }
    return counts;
}

void writePredictions(JsonWriter &json, const PredictionSummary &p)
{
    // When no question is open, "open" is written as null. readPredictions then finds no integer
    // there and leaves open empty.
    json.key(field::kPredictions).beginObject().key(field::kOpen);
    if (p.open)
        json.value(*p.open);
    else
        json.null();
    json.key(field::kPaused).value(p.paused).key(field::kAnswers).beginArray();
    // A question nobody has answered is written as null, and answers given are written as a list.
    // readPredictions turns anything that is not an array back into an empty optional.
    for (const std::optional<std::vector<int>> &given : p.answers) {
        if (!given) {
            json.null();
            continue;
        }
        json.beginArray();
        for (const int n : *given)
            json.value(n);
        json.endArray();
    }
    json.endArray().endObject();
}

// What the class predicted, each answer within its question's; none for anything else.
std::optional<PredictionSummary> readPredictions(const JsonValue &p)
{
    PredictionSummary s;
    // A missing or null "open" simply means no question is open. A number that fails isQuestion,
    // however, refuses the whole summary.
    if (const std::optional<std::int64_t> open = p[field::kOpen].integer()) {
        if (!isQuestion(*open))
            return std::nullopt;
        s.open = static_cast<int>(*open);
    }
    s.paused = p[field::kPaused].flag();
    // The loop is bounded by the summary's own number of questions, so answer lists beyond that
    // count are never read. Each answer must be a non-negative value that fits an int.
    for (std::size_t q = 0; q < s.answers.size(); ++q) {
        const JsonValue &given = p[field::kAnswers][q];
        if (!given.isArray())
            continue;
        std::vector<int> &answers = s.answers[q].emplace();
        for (const JsonValue &n : given.items()) {
            const std::optional<std::int64_t> a = n.integer();
            if (!a || *a < 0 || *a > std::numeric_limits<int>::max())
                return std::nullopt;
            answers.push_back(static_cast<int>(*a));
        }
    }
    return s;
}

bool isMessage(const JsonValue &message, std::string_view type)
{
    return message[field::kType].string() == type;
}

// A message that is its type alone, or its type and one field.
std::string typedJson(std::string_view type)
{
    JsonWriter json;
    // This form writes the type and nothing else. It serves messages that carry only their kind,
    // such as NewClass and CloseQuestion.
    json.beginObject().key(field::kType).value(type).endObject();
    return json.text();
}

template <class Value>
std::string typedJson(std::string_view type, std::string_view key, const Value &value)
{
    JsonWriter json;
    // This form writes the type plus one field of any value JsonWriter accepts. Seat, Watch,
    // Reveal, Lock, RemoveSeat, Ask and Pause go through it.
    json.beginObject().key(field::kType).value(type).key(key).value(value).endObject();
    return json.text();
}

} // namespace

std::string poolJson(const std::string &code, const PoolSummary &summary, bool names)
{
    // Unlike the view and the overview, the pool's JSON is a bare object with no type field.
    JsonWriter json;
    json.beginObject();
    writePool(json, code, summary, names);
    json.endObject();
    return json.text();
}

std::string classViewJson(const std::string &code, const PoolSummary &summary, const std::vector<HistoryPoint> &history,
                          bool revealed, bool locked, const PredictionSummary &predictions)
{
    JsonWriter json;
    json.beginObject().key(field::kType).value(kClassView);
    // The teacher's view always carries seat names, whatever poolJson's callers choose.
    writePool(json, code, summary, true);
    json.key(field::kRevealed).value(revealed).key(field::kLocked).value(locked).key(field::kHistory).beginArray();
    // Each history point is an array with its rounds first and its totals after, for example
    // [rounds, t0, t1, t2]. readClassView reads index 0 as rounds and the following indexes as
    // totals.
    for (const HistoryPoint &p : history) {
        json.beginArray().value(p.rounds);
        for (const std::int64_t total : p.totals)
            json.value(total);
        json.endArray();
    }
    json.endArray();
    writePredictions(json, predictions);
    json.endObject();
    return json.text();
}

std::string overviewJson(const Overview &overview)
{
    JsonWriter json;
    json.beginObject().key(field::kType).value(kOverview).key(field::kRevealed).value(overview.revealed);
    // An overview that is not revealed carries only its type and revealed. Dots, history and
    // predictions are withheld, and readOverview returns them empty to match.
    if (overview.revealed) {
        writeTriples(json, field::kDots, overview.dots);
        writeTriples(json, field::kHistory, overview.history);
        writePredictions(json, overview.predictions);
    }
    json.endObject();
    return json.text();
}

std::string messageJson(const JoinMessage &m)
{
    JsonWriter json;
    json.beginObject().key(field::kType).value(kJoin).key(field::kClass).value(m.classCode);
    json.key(field::kDevice).value(m.device).endObject();
    return json.text();
}

std::string messageJson(const StateMessage &m)
{
    JsonWriter json;
    json.beginObject().key(field::kType).value(kState).key(field::kExperiment).value(m.experiment);
    json.key(field::kSeq).value(m.seq).key(field::kCounts).beginArray();
    for (const std::int64_t n : m.counts)
        json.value(n);
    json.endArray().key(field::kEnded).value(m.ended).endObject();
    return json.text();
}

std::string messageJson(const SeatMessage &m)
{
    return typedJson(kSeat, field::kName, m.name);
}

std::string messageJson(const WatchMessage &m)
{
    return typedJson(kWatch, field::kWatching, m.watching);
}

std::string messageJson(const RemoveMessage &m)
{
    JsonWriter json;
    json.beginObject().key(field::kType).value(kRemove).key(field::kStudent).value(m.student);
    json.key(field::kExperiment).value(m.experiment).endObject();
    return json.text();
}

std::string messageJson(const RevealMessage &m)
{
    return typedJson(kReveal, field::kRevealed, m.revealed);
}

std::string messageJson(const LockMessage &m)
{
    return typedJson(kLock, field::kLocked, m.locked);
}

std::string messageJson(const RemoveSeatMessage &m)
{
    return typedJson(kRemoveSeat, field::kStudent, m.student);
}

std::string messageJson(const NewClassMessage & /*m*/)
{
    return typedJson(kNewClass);
}

std::string messageJson(const PredictMessage &m)
{
    JsonWriter json;
    json.beginObject().key(field::kType).value(kPredict).key(field::kQuestion).value(m.question);
    json.key(field::kAnswer).value(m.answer).endObject();
    return json.text();
}

std::string messageJson(const AskMessage &m)
{
    return typedJson(kAsk, field::kQuestion, m.question);
}

std::string messageJson(const CloseQuestionMessage & /*m*/)
{
    return typedJson(kCloseQuestion);
}

std::string messageJson(const PauseMessage &m)
{
    return typedJson(kPause, field::kPaused, m.paused);
}

std::optional<FollowedClass> readClassView(std::string_view text)
{
    const std::optional<JsonValue> message = JsonValue::parse(text);
    if (!message || !isMessage(*message, kClassView))
        return std::nullopt;
    const JsonValue &m = *message;
    // The code, revealed and locked come straight from the message. The summary, history and
    // predictions start empty and are filled below, and connected falls back to 0 when it is
    // absent.
    FollowedClass view{m[field::kClass].string(), {}, {}, m[field::kRevealed].flag(), m[field::kLocked].flag(), {}};
    view.summary.connected = static_cast<int>(m[field::kConnected].integer().value_or(0));
    for (const JsonValue &e : m[field::kExperiments].items()) {
        const std::optional<Counts> counts = readCounts(e[field::kCounts]);
        const std::optional<std::int64_t> student = e[field::kStudent].integer();
        const std::optional<std::int64_t> experiment = e[field::kExperiment].integer();
        // One experiment with unreadable counts, a missing student or experiment, or a student
        // number outside int range refuses the whole view.
        if (!counts || !student || !experiment || *student < 0 || *student > std::numeric_limits<int>::max())
            return std::nullopt;
        // The tally is rebuilt by adding each experiment's counts; the rounds and counts the
        // writer put at the top level are never read back.
        view.summary.tally.add(*counts);
        view.summary.experiments.push_back(
            {e[field::kSeat].string(), static_cast<int>(*student), *experiment, {0, *counts, e[field::kEnded].flag()}});
    }
    for (const JsonValue &p : m[field::kHistory].items()) {
        HistoryPoint point;
        // The loop reads totals.size() + 1 numbers: index 0 is rounds, then one per total. A point
        // that is too short or holds a negative number refuses the view, and numbers past the end
        // are ignored.
        for (std::size_t i = 0; i <= point.totals.size(); ++i) {
            const std::optional<std::int64_t> n = p[i].integer();
            if (!n || *n < 0)
                return std::nullopt;
            (i == 0 ? point.rounds : point.totals[i - 1]) = *n;
        }
        view.history.push_back(point);
    }
    // Predictions are required. A view whose predictions fail to read is refused as a whole.
    std::optional<PredictionSummary> predictions = readPredictions(m[field::kPredictions]);
    if (!predictions)
        return std::nullopt;
    view.predictions = std::move(*predictions);
    return view;
}

std::optional<Overview> readOverview(std::string_view text)
{
    const std::optional<JsonValue> message = JsonValue::parse(text);
    if (!message || !isMessage(*message, kOverview))
        return std::nullopt;
    Overview overview{(*message)[field::kRevealed].flag(), {}, {}, {}};
    // An overview that is not revealed is returned at once with empty lists, matching what
    // overviewJson writes.
    if (!overview.revealed)
        return overview;
    std::optional<std::vector<KindTotals>> dots = readTriples((*message)[field::kDots]);
    std::optional<std::vector<KindTotals>> history = readTriples((*message)[field::kHistory]);
    // Both lists must read whole; if either fails, the overview is refused.
    if (!dots || !history)
        return std::nullopt;
    std::optional<PredictionSummary> predictions = readPredictions((*message)[field::kPredictions]);
    if (!predictions)
        return std::nullopt;
    overview.dots = std::move(*dots);
    overview.history = std::move(*history);
    overview.predictions = std::move(*predictions);
    return overview;
}

} // namespace nuperako::pool
