// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// The module's boundary with the page (web/js/module.js is the other side).
//
// Events go in as calls: start, advance(now) with the page's clock in
// milliseconds before every other event (the timers' ticks due by then are
// played), click(button 0-7), activate, answer(code) for the exit question,
// closed (the board's frame), end. What to show comes out of layout,
// state, graph(lineHeight) and help(lineHeight) as JSON text: a NUL-terminated UTF-8 string
// in the module's memory, valid until the next of these calls. The module
// imports env.seconds_since_midnight, the browser's local time of day, and the
// three WASI calls that libc++'s last message uses before a broken promise
// stops the module.
// Calls before start, or with a number out of range, do nothing.
#include "classview/classlink.h"
#include "classview/teachermodel.h"
#include "core/jsonreader.h"
#include "core/jsonwriter.h"
#include "pool/classjson.h"
#include "pool/protocol.h"
#include "web/classpictures.h"
#include "web/classstate.h"
#include "web/pagelayout.h"
#include "web/webboard.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#define NUPERAKO_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

std::unique_ptr<nuperako::web::WebBoard> board;
std::string reply;

const char *answer(std::string text)
{
    reply = std::move(text);
    return reply.c_str();
}

} // namespace

using nuperako::Button;

NUPERAKO_EXPORT(layout) const char *layout()
{
    return answer(nuperako::web::pageLayout());
}

NUPERAKO_EXPORT(help) const char *help(double lineHeightPixels)
{
    return answer(nuperako::web::helpPage(lineHeightPixels));
}

// A new run: the experiment initialised and the board loaded, not yet activated.
NUPERAKO_EXPORT(start) void start()
{
    board = std::make_unique<nuperako::web::WebBoard>();
}

// The program's end: all state is dropped.
NUPERAKO_EXPORT(end) void end()
{
    board.reset();
}

NUPERAKO_EXPORT(advance) void advance(double now)
{
    if (board)
        board->advance(now);
}

NUPERAKO_EXPORT(click) void click(int button)
{
    if (board && button >= 0 && button < static_cast<int>(nuperako::kButtonCount))
        board->click(static_cast<Button>(button));
}

NUPERAKO_EXPORT(activate) void activate()
{
    if (board)
        board->activate();
}

NUPERAKO_EXPORT(answer) void exitAnswered(int code)
{
    if (board)
        board->exitAnswered(code);
}

NUPERAKO_EXPORT(closed) void closed()
{
    if (board)
        board->frameClosed();
}

NUPERAKO_EXPORT(state) const char *state()
{
    return answer(board ? board->state() : std::string("null"));
}

NUPERAKO_EXPORT(graph) const char *graph(double lineHeightPixels)
{
    return answer(board ? board->graph(lineHeightPixels) : std::string("null"));
}

// A class, for the teachers' page (the teacher's model) and for a student's page (its link to
// the class). Texts come in through the inbox, written there first at the size asked for:
// a message as the server sent it, a name. kind: 0 draws, 1 wins alone, 2 losses alone.
namespace {

using nuperako::classview::ClassLink;
using nuperako::classview::TeacherModel;

std::string inbox;
TeacherModel teacher;
std::unique_ptr<ClassLink> link;

nuperako::ResultKind kindOf(int kind)
{
    return static_cast<nuperako::ResultKind>(std::clamp(kind, 0, 2));
}

// A point of a canvas as fractions of its CSS size, in the funnel's own units, and one of its CSS pixels.
nuperako::classview::PicturePoint pointOf(double x, double y)
{
    return {static_cast<float>(x * nuperako::classview::kClassPictureWidth),
            static_cast<float>(y * nuperako::classview::kClassPictureHeight)};
}
nuperako::classview::PicturePoint pixelOf(double cssWidth, double cssHeight)
{
    return pointOf(1 / std::max(1.0, cssWidth), 1 / std::max(1.0, cssHeight));
}

} // namespace

NUPERAKO_EXPORT(class_inbox) char *classInbox(int bytes)
{
    inbox.assign(static_cast<std::size_t>(std::max(0, bytes)), '\0');
    return inbox.data();
}

// The class as the server showed it last (the inbox's message); 0 if it is not a class's view.
NUPERAKO_EXPORT(teacher_view) int teacherView()
{
    std::optional<nuperako::pool::FollowedClass> view = nuperako::pool::readClassView(inbox);
    if (view)
        teacher.show(std::move(*view));
    return view ? 1 : 0;
}

NUPERAKO_EXPORT(teacher_kind) void teacherKind(int kind)
{
    teacher.chooseKind(kindOf(kind));
}

NUPERAKO_EXPORT(teacher_hide_names) void teacherHideNames(int hidden)
{
    teacher.hideNames(hidden != 0);
}

NUPERAKO_EXPORT(teacher_reveal) void teacherReveal(int revealed)
{
    teacher.reveal(revealed != 0);
}

// What a pointer at a point of the funnel's canvas (fractions of its CSS size) names: a JSON string, or null.
NUPERAKO_EXPORT(teacher_point) const char *teacherPoint(double x, double y, double cssWidth, double cssHeight)
{
    const std::optional<std::string> name = teacher.nameAt(pointOf(x, y), pixelOf(cssWidth, cssHeight));
    nuperako::JsonWriter json;
    if (name)
        json.value(*name);
    else
        json.null();
    return answer(json.text());
}

NUPERAKO_EXPORT(teacher_press) void teacherPress(double x, double y, double cssWidth, double cssHeight)
{
    teacher.press(pointOf(x, y), pixelOf(cssWidth, cssHeight));
}

// A key on the funnel, by its name (the inbox's: KeyboardEvent.key); 1 if it did something.
NUPERAKO_EXPORT(teacher_key) int teacherKey(int shift)
{
    const std::optional<TeacherModel::Key> key = TeacherModel::keyNamed(inbox, shift != 0);
    return key && teacher.key(*key) ? 1 : 0;
}

NUPERAKO_EXPORT(teacher_ask_remove) void teacherAskRemove()
{
    teacher.askRemove();
}

NUPERAKO_EXPORT(teacher_lock) void teacherLock(int locked)
{
    teacher.lock(locked != 0);
}

NUPERAKO_EXPORT(teacher_ask_remove_seat) void teacherAskRemoveSeat()
{
    teacher.askRemoveSeat();
}

NUPERAKO_EXPORT(teacher_ask_prediction) void teacherAskPrediction(int question)
{
    teacher.askPrediction(question);
}

NUPERAKO_EXPORT(teacher_close_prediction) void teacherClosePrediction()
{
    teacher.closePrediction();
}

NUPERAKO_EXPORT(teacher_pause) void teacherPause(int paused)
{
    teacher.pause(paused != 0);
}

// What the class predicted, the result beside it once the students see the class.
NUPERAKO_EXPORT(teacher_predictions) const char *teacherPredictions(int deviceWidth, int deviceHeight)
{
    const nuperako::pool::FollowedClass &followed = teacher.followed();
    return answer(nuperako::web::predictionsPicture(
        {followed.predictions, followed.revealed ? std::optional(followed.summary.tally) : std::nullopt, {}},
        deviceWidth, deviceHeight));
}

NUPERAKO_EXPORT(teacher_ask_new_class) void teacherAskNewClass()
{
    teacher.askNewClass();
}

NUPERAKO_EXPORT(teacher_answer) void teacherAnswer(int yes)
{
    teacher.answered(yes != 0);
}

NUPERAKO_EXPORT(teacher_state) const char *teacherState()
{
    return answer(nuperako::web::teacherState(teacher));
}

NUPERAKO_EXPORT(teacher_graph) const char *teacherGraph(int deviceWidth, int deviceHeight)
{
    return answer(nuperako::web::classGraph(teacher.followed().history, deviceWidth, deviceHeight));
}

NUPERAKO_EXPORT(teacher_funnel) const char *teacherFunnel(int deviceWidth, int deviceHeight)
{
    return answer(nuperako::web::classFunnel(teacher.funnel(),
                                             nuperako::classview::FunnelMarks::chosen(teacher.chosen()),
                                             teacher.chosen(), teacher.funnelSpeech(), deviceWidth, deviceHeight));
}

// A student's page joins its class: the inbox holds {"class", "device", "record"}, the device's record as kept.
NUPERAKO_EXPORT(link_start) void linkStart(double now)
{
    const std::optional<nuperako::JsonValue> given = nuperako::JsonValue::parse(inbox);
    if (!given)
        return;
    link = std::make_unique<ClassLink>((*given)["class"].string(), (*given)["device"].string(),
                                       (*given)["record"].string(), static_cast<std::int64_t>(now));
}

// Whether the inbox's record is a closed tab's with states still to send.
NUPERAKO_EXPORT(link_orphan) int linkOrphan(double now)
{
    return ClassLink::isOrphan(inbox, static_cast<std::int64_t>(now)) ? 1 : 0;
}

// The board's tally after one of its events.
NUPERAKO_EXPORT(link_observe) void linkObserve(double now)
{
    if (link && board)
        link->observe(board->counts(), board->ended(), static_cast<std::int64_t>(now));
}

NUPERAKO_EXPORT(link_opened) void linkOpened()
{
    if (link)
        link->opened();
}

// The inbox's frame has come.
NUPERAKO_EXPORT(link_received) void linkReceived(double now)
{
    if (link)
        link->received(inbox, static_cast<std::int64_t>(now));
}

NUPERAKO_EXPORT(link_closed) void linkClosed(int code, double jitter, double now)
{
    if (link)
        link->closed(code, std::clamp(jitter, 0.0, 1.0), static_cast<std::int64_t>(now));
}

NUPERAKO_EXPORT(link_advance) void linkAdvance(double now)
{
    if (link)
        link->advance(static_cast<std::int64_t>(now));
}

NUPERAKO_EXPORT(link_watch) void linkWatch(int watching)
{
    if (link)
        link->watch(watching != 0);
}

// The student names the seat: the inbox's name.
NUPERAKO_EXPORT(link_rename) void linkRename()
{
    if (link)
        link->rename(inbox);
}

// The student's answer to the question asked now.
NUPERAKO_EXPORT(link_predict) void linkPredict(int answer)
{
    if (link)
        link->predict(answer);
}

NUPERAKO_EXPORT(link_leave) void linkLeave()
{
    if (link)
        link->leave();
}

NUPERAKO_EXPORT(link_state) const char *linkState(double now)
{
    return answer(link ? nuperako::web::linkState(*link, static_cast<std::int64_t>(now)) : std::string("null"));
}

NUPERAKO_EXPORT(student_graph) const char *studentGraph(int deviceWidth, int deviceHeight)
{
    const std::optional<ClassLink::Seen> seen = link ? link->seen() : std::nullopt;
    return answer(
        nuperako::web::classGraph(seen ? nuperako::web::historyOf(*seen) : std::vector<nuperako::pool::HistoryPoint>{},
                                  deviceWidth, deviceHeight));
}

NUPERAKO_EXPORT(student_funnel) const char *studentFunnel(int kind, int deviceWidth, int deviceHeight)
{
    const std::optional<ClassLink::Seen> seen = link ? link->seen() : std::nullopt;
    return answer(
        nuperako::web::studentFunnel(seen.value_or(ClassLink::Seen{}), kindOf(kind), deviceWidth, deviceHeight));
}

NUPERAKO_EXPORT(student_predictions) const char *studentPredictions(int deviceWidth, int deviceHeight)
{
    const std::optional<ClassLink::Seen> seen = link ? link->seen() : std::nullopt;
    return answer(nuperako::web::predictionsPicture(seen ? nuperako::web::studentPredictions(*seen)
                                                         : nuperako::classview::PredictionPicture{},
                                                    deviceWidth, deviceHeight));
}

// The teacher holds the board (a question, a pause), or lets it go.
NUPERAKO_EXPORT(hold) void hold(int held)
{
    if (board)
        board->hold(held != 0);
}

// How long a page waits to connect again after attempt failures in a row, spread by jitter in [0, 1).
NUPERAKO_EXPORT(retry_delay) double retryDelay(int attempt, double jitter)
{
    return static_cast<double>(nuperako::protocol::retryDelayMs(attempt, std::clamp(jitter, 0.0, 1.0)));
}
