// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "web/classstate.h"

#include "classview/classtexts.h"
#include "core/jsonwriter.h"
#include "core/overloaded.h"
#include "pool/classjson.h"

#include <algorithm>
#include <array>
#include <utility>
#include <variant>

namespace nuperako::web {

namespace {

// A teacher's message as the page sends it; the model asks only for those a teacher's page may send.
std::string textOf(const pool::PageMessage &message)
{
    // The requires test compiles messageJson only for message types that have an overload; any
    // other type gives an empty string.
    return std::visit(
        [](const auto &m) -> std::string {
            if constexpr (requires { pool::messageJson(m); })
                return pool::messageJson(m);
            else
                return {};
        },
        message);
}

// name is the status's key for the page; text is the sentence it shows.
struct StatusWords {
    const char *name;
    std::string_view text;
};
StatusWords wordsOf(classview::ClassLink::Status status)
{
    using Status = classview::ClassLink::Status;
    switch (status) {
    case Status::Connected: return {"connected", classtexts::kConnected};
    case Status::Sending: return {"sending", classtexts::kSending};
    case Status::Offline: return {"offline", classtexts::kOffline};
    case Status::Unknown: return {"unknown", classtexts::kClassNotOpen};
    case Status::Locked: return {"locked", classtexts::kClassLocked};
    case Status::SeatRemoved: return {"seatRemoved", classtexts::kSeatRemoved};
    case Status::AddressFull: return {"addressFull", classtexts::kAddressFull};
    }
    // Reached only by a value outside the listed cases, which is then reported as offline.
    return {"offline", classtexts::kOffline};
}

} // namespace

// Takes a non-const model because the requests are taken out of it, so each request appears in
// just one call's JSON.
std::string teacherState(classview::TeacherModel &teacher)
{
    const pool::FollowedClass &followed = teacher.followed();
    const pool::PooledTally &tally = followed.summary.tally;
    JsonWriter json;
    json.beginObject().key("code").value(followed.code).key("headlines").beginArray();
    for (const std::string &line : followed.summary.headlines())
        json.value(line);
    json.endArray().key("counts").beginArray();
    // The counts and ratios arrays run over the same Count order, so the same index names the same
    // count in both.
    for (std::size_t c = 0; c < kCountCount; ++c)
        json.value(tally.countText(static_cast<Count>(c)));
    json.endArray().key("ratios").beginArray();
    for (std::size_t c = 0; c < kCountCount; ++c)
        json.value(tally.ratioText(static_cast<Count>(c)));
    json.endArray().key("revealed").value(followed.revealed).key("locked").value(followed.locked);
    json.key("mayRemove").value(teacher.mayRemove());
    json.key("speech").value(teacher.funnelSpeech()).key("graphSpeech").value(teacher.graphSpeech());
    json.key("chosen");
    if (const classview::FunnelDot *dot = teacher.chosenDot())
        json.value(dot->label);
    else
        json.null();
    const pool::PredictionSummary &predictions = followed.predictions;
    json.key("predictions").beginObject().key("open");
    if (predictions.open)
        json.value(*predictions.open);
    else
        json.null();
    json.key("paused").value(predictions.paused).key("answered").value(teacher.answeredText());
    // asked is true if any question holds an answer value, whether or not one is open now.
    json.key("asked").value(std::any_of(predictions.answers.begin(), predictions.answers.end(),
                                        [](const auto &a) { return a.has_value(); }));
    json.endObject();
    json.key("exportName").value(teacher.exportName()).key("requests").beginArray();
    // The queue is emptied here, and each request becomes one object whose "kind" tells its shape.
    for (const classview::TeacherModel::Request &r : teacher.takeRequests()) {
        std::visit(Overloaded{
                       [&json](const classview::TeacherModel::Ask &ask) {
                           json.beginObject().key("kind").value("ask").key("question").value(ask.question);
                           json.key("title").value(ask.title).endObject();
                       },
                       [&json](const classview::TeacherModel::Send &send) {
                           json.beginObject().key("kind").value("send").key("newClass");
                           // newClass is true only when the message to send is a NewClassMessage.
                           json.value(std::holds_alternative<pool::NewClassMessage>(send.message));
                           json.key("text").value(textOf(send.message)).endObject();
                       },
                   },
                   r);
    }
    json.endArray().endObject();
    return json.text();
}

std::string linkState(classview::ClassLink &link, std::int64_t nowMs)
{
    using Link = classview::ClassLink;
    // The status depends on the time, so the same nowMs is passed to both it and nextDue.
    const StatusWords status = wordsOf(link.status(nowMs));
    JsonWriter json;
    json.beginObject().key("status").value(status.name).key("statusText").value(status.text);
    json.key("seat").value(link.seat()).key("note").value(link.note()).key("lesson").beginObject();
    const Link::Lesson &lesson = link.lesson();
    json.key("question");
    if (lesson.question)
        json.value(*lesson.question);
    else
        json.null();
    json.key("paused").value(lesson.paused).key("answer");
    if (lesson.answer)
        json.value(*lesson.answer);
    else
        json.null();
    json.endObject().key("next");
    if (const std::optional<std::int64_t> next = link.nextDue(nowMs))
        json.value(*next);
    else
        json.null();
    // seen is fetched once and used for both "revealed" and "predicted".
    const std::optional<Link::Seen> seen = link.seen();
    json.key("revealed");
    // Before the link has heard the overview, "revealed" is null; after that, it is true exactly
    // when a class is seen.
    if (link.heardOverview())
        json.value(seen.has_value());
    else
        json.null();
    // With no class seen, predicted is false.
    json.key("predicted")
        .value(seen && std::any_of(seen->predictions.answers.begin(), seen->predictions.answers.end(),
                                   [](const auto &a) { return a.has_value(); }));
    json.key("requests").beginArray();
    for (const Link::Request &r : link.takeRequests()) {
        // The object opens before the visit; each branch writes its kind's value and any extra
        // fields, and the object is closed after.
        json.beginObject().key("kind");
        std::visit(Overloaded{
                       [&json](const Link::Send &send) { json.value("send").key("text").value(send.text); },
                       [&json](const Link::Save &save) { json.value("save").key("record").value(save.record); },
                       [&json](const Link::Connect &) { json.value("connect"); },
                       [&json](const Link::StartOver &) { json.value("startOver"); },
                       [&json](const Link::Redraw &) { json.value("redraw"); },
                       [&json](const Link::Hold &hold) { json.value("hold").key("held").value(hold.held); },
                   },
                   r);
        json.endObject();
    }
    json.endArray().endObject();
    return json.text();
}

} // namespace nuperako::web
