// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/pagejson.h"

#include "classroom/secrets.h"
#include "core/jsonnumber.h"
#include "platform/qtconvert.h"
#include "pool/predictions.h"
#include "pool/protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>
#include <optional>

namespace nuperako::classroom {

namespace {

using namespace protocol;

// Wraps a protocol name's bytes as a JSON key without copying them, so the name's storage must
// outlive the key; the protocol's names are compile-time constants, which do.
QLatin1String name(std::string_view n)
{
    return {n.data(), static_cast<qsizetype>(n.size())};
}

// Only a JSON number can yield an integer: a string such as "3", a bool, null or a missing field
// gives none. exactJsonInteger then decides whether the number's double is a whole number it
// accepts.
std::optional<std::int64_t> integer(const QJsonValue &v)
{
    return v.isDouble() ? exactJsonInteger(v.toDouble()) : std::nullopt;
}

pool::PageMessage readState(const QJsonObject &message)
{
    pool::StateMessage state;
    const std::optional<std::int64_t> experiment = integer(message.value(name(field::kExperiment)));
    const std::optional<std::int64_t> seq = integer(message.value(name(field::kSeq)));
    const QJsonArray counts = message.value(name(field::kCounts)).toArray();
    const QJsonValue ended = message.value(name(field::kEnded));
    // Every field is checked before any is stored. counts must have exactly kCountCount entries,
    // and ended must be a real JSON bool, so 0 or 1 is refused.
    if (!experiment || !seq || counts.size() != static_cast<qsizetype>(kCountCount) || !ended.isBool())
        return pool::MessageFault::MalformedState;
    // One bad entry rejects the whole message: counts such as [1, 2.5, …] give MalformedState even
    // if every other entry is fine.
    for (std::size_t i = 0; i < kCountCount; ++i) {
        const std::optional<std::int64_t> n = integer(counts.at(static_cast<qsizetype>(i)));
        if (!n)
            return pool::MessageFault::MalformedState;
        state.counts[i] = *n;
    }
    state.experiment = *experiment;
    state.seq = *seq;
    state.ended = ended.toBool();
    return state;
}

// A missing or non-string field reads as an empty string, because QJsonValue::toString gives that
// for any non-string.
std::string stringField(const QJsonObject &message, std::string_view field)
{
    return message.value(name(field)).toString().toStdString();
}

// There is one objectOf overload per reply type, and std::visit in serverMessageJson picks it.
// Each object carries the reply's kind under the type field.
QJsonObject objectOf(const pool::JoinedReply &r)
{
    return {{name(field::kType), name(kJoined)},
            {name(field::kClass), toQString(r.classCode)},
            {name(field::kSeat), toQString(r.seat)}};
}
QJsonObject objectOf(const pool::AckReply &r)
{
    // The cast to qint64 picks QJsonValue's 64-bit constructor. JSON keeps numbers as doubles, so
    // values beyond 2^53 lose precision.
    return {{name(field::kType), name(kAck)},
            {name(field::kExperiment), static_cast<qint64>(r.experiment)},
            {name(field::kSeq), static_cast<qint64>(r.seq)}};
}
QJsonObject objectOf(const pool::LaterReply &r)
{
    return {{name(field::kType), name(kLater)}, {name(field::kExperiment), static_cast<qint64>(r.experiment)}};
}
QJsonObject objectOf(const pool::RemovedReply &r)
{
    return {{name(field::kType), name(kRemoved)}, {name(field::kExperiment), static_cast<qint64>(r.experiment)}};
}
QJsonObject objectOf(const pool::SeatReply &r)
{
    return {{name(field::kType), name(kSeat)}, {name(field::kSeat), toQString(r.seat)}};
}
// An absent value still writes its key, with null: a lesson with no question sends "question":
// null.
QJsonValue orNull(std::optional<int> n)
{
    return n ? QJsonValue(*n) : QJsonValue(QJsonValue::Null);
}
QJsonObject objectOf(const pool::LessonReply &r)
{
    return {{name(field::kType), name(kLesson)},
            {name(field::kQuestion), orNull(r.question)},
            {name(field::kPaused), r.paused},
            {name(field::kAnswer), orNull(r.answer)}};
}
// The opened reply carries the key itself, not its hash, back to the page that opened the class.
QJsonObject objectOf(const pool::OpenedReply &r)
{
    return {{name(field::kType), name(kOpened)},
            {name(field::kClass), toQString(r.classCode)},
            {name(field::kKey), toQString(r.key)}};
}

// A secret goes no further than here: what the rules compare is its SHA-256.
std::string hashOf(const QJsonObject &message, std::string_view field)
{
    return hashOfSecret(message.value(name(field)).toString());
}

// A message whose only field is a flag.
template <class Message>
pool::PageMessage readFlag(const QJsonObject &message, std::string_view field)
{
    // The flag must be a JSON bool for watch, reveal, lock and pause alike: 1 or "true" gives
    // MalformedState.
    const QJsonValue flag = message.value(name(field));
    if (!flag.isBool())
        return pool::MessageFault::MalformedState;
    return Message{flag.toBool()};
}

// A student's number, as a removal names it.
std::optional<int> studentOf(const QJsonObject &message)
{
    // The range check keeps the cast below from overflowing: -1 and 3000000000 both give none,
    // while 0 through INT_MAX pass.
    const std::optional<std::int64_t> student = integer(message.value(name(field::kStudent)));
    if (!student || *student < 0 || *student > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*student);
}

pool::PageMessage readRemoval(const QJsonObject &message)
{
    const std::optional<int> student = studentOf(message);
    const std::optional<std::int64_t> experiment = integer(message.value(name(field::kExperiment)));
    // Both fields are required. The experiment may be any integer; only the student's range is
    // checked.
    if (!student || !experiment)
        return pool::MessageFault::MalformedState;
    return pool::RemoveMessage{*student, *experiment};
}

pool::PageMessage readPrediction(const QJsonObject &message)
{
    // The question is not checked against the questions here, unlike readAsk: any two integers
    // pass.
    const std::optional<std::int64_t> question = integer(message.value(name(field::kQuestion)));
    const std::optional<std::int64_t> answer = integer(message.value(name(field::kAnswer)));
    if (!question || !answer)
        return pool::MessageFault::MalformedState;
    return pool::PredictMessage{*question, *answer};
}

// A question to ask: one of the questions.
pool::PageMessage readAsk(const QJsonObject &message)
{
    const std::optional<std::int64_t> question = integer(message.value(name(field::kQuestion)));
    // pool::isQuestion decides which integers name a question. Any other number, or a non-number,
    // is refused.
    if (!question || !pool::isQuestion(*question))
        return pool::MessageFault::MalformedState;
    return pool::AskMessage{*question};
}

pool::PageMessage readSeatRemoval(const QJsonObject &message)
{
    const std::optional<int> student = studentOf(message);
    // The seat message is wrapped in PageMessage explicitly, so both branches of the conditional
    // have the same type.
    return student ? pool::PageMessage(pool::RemoveSeatMessage{*student}) : pool::MessageFault::MalformedState;
}

} // namespace

// The text is parsed and must be a JSON object, else MalformedJson. The type field then picks the
// reader; a type that matches no kind, or is missing, gives UnknownType.
pool::PageMessage readPageMessage(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return pool::MessageFault::MalformedJson;
    const QJsonObject message = document.object();
    const QString type = message.value(name(field::kType)).toString();
    if (type == name(kJoin))
        return pool::JoinMessage{stringField(message, field::kClass), stringField(message, field::kDevice)};
    if (type == name(kState))
        return readState(message);
    if (type == name(kSeat))
        return pool::SeatMessage{stringField(message, field::kName)};
    if (type == name(kWatch))
        return readFlag<pool::WatchMessage>(message, field::kWatching);
    if (type == name(kReveal))
        return readFlag<pool::RevealMessage>(message, field::kRevealed);
    if (type == name(kLock))
        return readFlag<pool::LockMessage>(message, field::kLocked);
    if (type == name(kRemoveSeat))
        return readSeatRemoval(message);
    if (type == name(kPredict))
        return readPrediction(message);
    if (type == name(kAsk))
        return readAsk(message);
    if (type == name(kCloseQuestion))
        return pool::CloseQuestionMessage{};
    if (type == name(kPause))
        return readFlag<pool::PauseMessage>(message, field::kPaused);
    // The password is hashed on reading, so only its SHA-256 reaches the pool.
    if (type == name(kOpen))
        return pool::OpenMessage{hashOf(message, field::kPassword)};
    // The class code stays plain, while the key is hashed like a password.
    if (type == name(kFollow))
        return pool::FollowMessage{stringField(message, field::kClass), hashOf(message, field::kKey)};
    if (type == name(kRemove))
        return readRemoval(message);
    if (type == name(kNewClass))
        return pool::NewClassMessage{};
    return pool::MessageFault::UnknownType;
}

QByteArray serverMessageJson(const pool::ServerMessage &message)
{
    // The visit calls the objectOf overload for the variant's current alternative. Compact output
    // puts the whole message on one line with no spaces.
    const QJsonObject object = std::visit([](const auto &m) { return objectOf(m); }, message);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace nuperako::classroom
