// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classview/teachermodel.h"

#include "classview/classtexts.h"
#include "pool/protocol.h"
#include "pool/seatname.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace nuperako::classview {

namespace {

// The text with "%1" filled in.
// The text with "%1", "%2", ... filled in.
std::string filled(std::string_view text, std::initializer_list<std::string_view> with)
{
    // Copies the text, then for each argument in order replaces only the first "%n" with it, where
    // n counts from 1, so filled("%1 of %2", {"3", "5"}) gives "3 of 5"; an argument whose mark is
    // absent is dropped, and a mark without an argument stays as written.
    std::string out(text);
    int n = 0;
    for (const std::string_view w : with) {
        const std::string mark = "%" + std::to_string(++n);
        if (const std::size_t at = out.find(mark); at != std::string::npos)
            out.replace(at, mark.size(), w);
    }
    return out;
}

} // namespace

// The chosen dot is held as a student and experiment pair, not as an index, so it can survive the
// rebuild even when the dots are reordered.
void TeacherModel::show(pool::FollowedClass followed)
{
    m_class = std::move(followed);
    remakeFunnel();
}

// Changing the kind rebuilds the funnel, so the dots' shares and order follow the new kind, and
// the choice is kept through remakeFunnel.
void TeacherModel::chooseKind(ResultKind kind)
{
    m_kind = kind;
    remakeFunnel();
}

// Hiding names rebuilds the funnel, since the dots' labels come from makeFunnel with this flag.
void TeacherModel::hideNames(bool hidden)
{
    m_namesHidden = hidden;
    remakeFunnel();
}

// Every state change comes through here; chosen() then looks the kept pair up in the new dots, so
// a pair that has vanished clears m_chosen instead of leaving an index into the wrong dot.
void TeacherModel::remakeFunnel()
{
    m_funnel = makeFunnel(m_class.summary, m_kind, m_namesHidden);
    // A chosen experiment that has left the class is chosen no more.
    if (!chosen())
        m_chosen.reset();
}

// The reach is kReachPixels view pixels turned into funnel units on each axis, so the near region
// is an ellipse in funnel units. Dots win over the whole class's dot. For the pooled dot, with
// pixel (0.5, 0.25) the reach is (6, 3), and a point 3 units to its side gives dx = 0.5, dy = 0,
// 0.25 ≤ 1, so it is named. It is named only once it has rounds.
std::optional<std::string> TeacherModel::nameAt(PicturePoint at, PicturePoint pixel) const
{
    const PicturePoint reach{pixel.x * kReachPixels, pixel.y * kReachPixels};
    if (const std::optional<std::size_t> dot = dotNear(m_funnel, at, reach.x, reach.y))
        return m_funnel.dots[*dot].label;
    const FunnelDot &whole = m_funnel.pooled;
    const PicturePoint place = funnelPlace(m_funnel, whole.rounds, whole.share);
    const float dx = (place.x - at.x) / reach.x;
    const float dy = (place.y - at.y) / reach.y;
    if (whole.rounds > 0 && dx * dx + dy * dy <= 1)
        return whole.label;
    return std::nullopt;
}

// Uses the same reach as nameAt but only the individual dots; the whole class's dot cannot be
// chosen, and a press that misses every dot clears the choice.
void TeacherModel::press(PicturePoint at, PicturePoint pixel)
{
    choose(dotNear(m_funnel, at, pixel.x * kReachPixels, pixel.y * kReachPixels));
}

// Lookup by exact name in a fixed table; any other name gives none. Shift matters only with Tab,
// so Shift+Arrow moves like the plain arrow.
std::optional<TeacherModel::Key> TeacherModel::keyNamed(std::string_view name, bool shift)
{
    constexpr std::array<std::pair<std::string_view, Key>, 7> kKeys{{
        {"ArrowRight", Key::Next},
        {"ArrowDown", Key::Next},
        {"ArrowLeft", Key::Previous},
        {"ArrowUp", Key::Previous},
        {"Tab", Key::Forward},
        {"Escape", Key::Clear},
        {"Delete", Key::Remove},
    }};
    const auto *const named =
        std::find_if(kKeys.begin(), kKeys.end(), [name](const auto &k) { return k.first == name; });
    if (named == kKeys.end())
        return std::nullopt;
    return named->second == Key::Forward && shift ? Key::Back : named->second;
}

// Next and Previous report the key as used even at the ends, where the choice stays put. Forward
// and Back pass on step's answer so Tab can leave the funnel. Remove queues a question only if a
// dot is chosen, and reports whether one was.
bool TeacherModel::key(Key key)
{
    switch (key) {
    case Key::Next: step(1); return true;
    case Key::Previous: step(-1); return true;
    case Key::Forward: return step(1);
    case Key::Back: return step(-1);
    case Key::Clear: choose(std::nullopt); return true;
    case Key::Remove: askRemove(); return mayRemove();
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// Without a choice the start is a place just before the first dot going forward, or just past the
// last going back, so the first press picks an end. With 3 dots and none chosen, by = -1 gives
// from 3 and to 2, the last dot. With index 2 chosen, by = +1 gives 3 ≥ 3, false, and the choice
// is unchanged. An empty funnel always gives false.
bool TeacherModel::step(int by)
{
    const auto count = static_cast<std::ptrdiff_t>(m_funnel.dots.size());
    const std::optional<std::size_t> now = chosen();
    const std::ptrdiff_t from = now ? static_cast<std::ptrdiff_t>(*now) : (by > 0 ? -1 : count);
    const std::ptrdiff_t to = from + by;
    if (to < 0 || to >= count)
        return false;
    choose(static_cast<std::size_t>(to));
    return true;
}

// The index must lie within the funnel's dots; only the dot's student and experiment are stored.
void TeacherModel::choose(std::optional<std::size_t> dot)
{
    if (!dot) {
        m_chosen.reset();
        return;
    }
    const FunnelDot &d = m_funnel.dots[*dot];
    m_chosen = Chosen{d.student, d.experiment};
}

// A linear search for the first dot with the kept student and experiment; none if nothing is
// chosen or the pair is no longer in the funnel.
std::optional<std::size_t> TeacherModel::chosen() const
{
    if (!m_chosen)
        return std::nullopt;
    // Not std::ranges: the browser build's libc++ 14 has no ranges::find_if.
    const auto same = std::find_if(m_funnel.dots.begin(), m_funnel.dots.end(), [this](const FunnelDot &d) {
        return d.student == m_chosen->student && d.experiment == m_chosen->experiment;
    });
    if (same == m_funnel.dots.end())
        return std::nullopt;
    return static_cast<std::size_t>(same - m_funnel.dots.begin());
}

// The pointer points into m_funnel and lasts only until the next show, chooseKind or hideNames.
const FunnelDot *TeacherModel::chosenDot() const
{
    const std::optional<std::size_t> dot = chosen();
    return dot ? &m_funnel.dots[*dot] : nullptr;
}

// Each kind's name and its total's ratio in kResultKinds order, joined by the Japanese comma,
// which is left off before the first.
std::string TeacherModel::graphSpeech() const
{
    std::string speech = std::string(classtexts::kGraph) + ": ";
    for (const ResultKind k : kResultKinds) {
        if (k != kResultKinds.front())
            speech += "、";
        speech += std::string(nameOf(k)) + " " + m_class.summary.tally.ratioText(totalOf(k));
    }
    return speech;
}

std::string TeacherModel::funnelSpeech() const
{
    const FunnelDot *dot = chosenDot();
    return dot != nullptr ? std::string(classtexts::kFunnel) + ": " + dot->label : std::string(classtexts::kFunnel);
}

std::string TeacherModel::exportName() const
{
    return protocol::exportFileName(m_class.code);
}

// Does nothing without a chosen dot. Otherwise it replaces any earlier unanswered question's
// message and queues the question; nothing is sent until answered(true).
void TeacherModel::askRemove()
{
    const FunnelDot *dot = chosenDot();
    if (dot == nullptr)
        return;
    m_asked = pool::RemoveMessage{dot->student, dot->experiment};
    m_requests.emplace_back(
        Ask{filled(classtexts::kRemoveQuestion, {dot->label}), std::string(classtexts::kRemoveTitle)});
}

// The seat's name comes from the first pooled experiment with this student's number. The default
// seat name is used when names are hidden, so the question never shows a hidden name, and also
// when no experiment matches.
void TeacherModel::askRemoveSeat()
{
    const FunnelDot *dot = chosenDot();
    if (dot == nullptr)
        return;
    const int student = dot->student;
    const auto of = std::find_if(m_class.summary.experiments.begin(), m_class.summary.experiments.end(),
                                 [student](const pool::PooledExperiment &e) { return e.number == student; });
    const std::string seat =
        m_namesHidden || of == m_class.summary.experiments.end() ? pool::defaultSeatName(student) : of->seat;
    m_asked = pool::RemoveSeatMessage{student};
    m_requests.emplace_back(
        Ask{filled(classtexts::kRemoveSeatQuestion, {seat}), std::string(classtexts::kRemoveSeatTitle)});
}

// The question names the class by its code.
void TeacherModel::askNewClass()
{
    m_asked = pool::NewClassMessage{};
    m_requests.emplace_back(
        Ask{filled(classtexts::kNewClassQuestion, {m_class.code}), std::string(classtexts::kNewClassTitle)});
}

// The exchange empties m_asked before anything else, so each question yields at most one message;
// a no, or a second answer, sends nothing. A yes to a removal clears the choice, since the chosen
// experiment is about to go.
void TeacherModel::answered(bool yes)
{
    std::optional<pool::PageMessage> asked = std::exchange(m_asked, std::nullopt);
    if (!yes || !asked)
        return;
    if (std::holds_alternative<pool::RemoveMessage>(*asked) || std::holds_alternative<pool::RemoveSeatMessage>(*asked))
        m_chosen.reset();
    m_requests.emplace_back(Send{std::move(*asked)});
}

void TeacherModel::reveal(bool revealed)
{
    // Queued straight away with no question, as are lock, pause and closing a prediction.
    m_requests.emplace_back(Send{pool::RevealMessage{revealed}});
}

void TeacherModel::lock(bool locked)
{
    m_requests.emplace_back(Send{pool::LockMessage{locked}});
}

void TeacherModel::askPrediction(int question)
{
    // A number that isQuestion rejects queues nothing.
    if (pool::isQuestion(question))
        m_requests.emplace_back(Send{pool::AskMessage{question}});
}

void TeacherModel::closePrediction()
{
    m_requests.emplace_back(Send{pool::CloseQuestionMessage{}});
}

void TeacherModel::pause(bool paused)
{
    m_requests.emplace_back(Send{pool::PauseMessage{paused}});
}

// Empty while no question is open; otherwise the answered count fills %1 and the connected count
// fills %2.
std::string TeacherModel::answeredText() const
{
    if (!m_class.predictions.open)
        return {};
    return filled(classtexts::kAnswered,
                  {std::to_string(m_class.predictions.answered()), std::to_string(m_class.summary.connected)});
}

std::vector<TeacherModel::Request> TeacherModel::takeRequests()
{
    // Hands over every queued request, oldest first, and leaves the queue empty, so each is
    // carried out once.
    return std::exchange(m_requests, {});
}

} // namespace nuperako::classview
