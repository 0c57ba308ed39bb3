// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/classserver.h"

#include "classroom/classstore.h"
#include "classroom/gatedlistener.h"
#include "classroom/pagejson.h"
#include "classroom/qrcode.h"
#include "classroom/secrets.h"
#include "classroom/serveraddress.h"
#include "classroom/storethread.h"
#include "core/overloaded.h"
#include "platform/qtconvert.h"
#include "pool/classjson.h"
#include "pool/csvexport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <iostream>
#include <utility>

namespace nuperako::classroom {

namespace {

using Status = QHttpServerResponder::StatusCode;

// The desktop's own window, a teacher's page without a socket: no connection the gate hands out.
constexpr pool::ConnectionId kDesk = 0;
// How often the hub hears that time has passed: its limits are counted in seconds.
constexpr int kTickMs = 1000;
constexpr qsizetype kMostQrText = 512; // an address, with room to spare
// What a page's socket may hold unsent: a teacher's page that stopped reading half a minute of
// views. Past it the page has gone, and its socket is closed rather than its messages queued.
constexpr qint64 kMostUnsentBytes = qint64{256} * 1024;

void sendOn(QWebSocket &socket, const QString &message)
{
    if (socket.bytesToWrite() > kMostUnsentBytes)
        socket.abort();
    else
        socket.sendTextMessage(message);
}

// What the teachers' pages and the watching students' pages hear of a class.
std::string viewOf(const pool::ClassSession &session)
{
    return pool::classViewJson(session.code(), session.summary(), session.history().points(), session.revealed(),
                               session.locked(), session.predictions());
}

std::string overviewOf(const pool::ClassSession &session)
{
    return pool::overviewJson(
        pool::overviewOf(session.summary(), session.history().points(), session.revealed(), session.predictions()));
}

HttpAnswer json(const QJsonObject &object)
{
    return {Status::Ok, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact), {}};
}

HttpAnswer refusal(const protocol::Refusal &why)
{
    const Status status = why.code == protocol::kForbiddenCode      ? Status::Forbidden
                          : why.code == protocol::kUnknownClassCode ? Status::NotFound
                                                                    : Status::TooManyRequests;
    return {status,
            "text/plain; charset=utf-8",
            QByteArray(why.reason.data(), static_cast<qsizetype>(why.reason.size())),
            {}};
}

} // namespace

ClassServer::ClassServer(const QString &storeFile, const Settings &settings, QObject *parent)
    : QObject(parent),
      m_store(storeFile),
      m_hub(m_clock, settings.pages, settings.passwordHash),
      m_http(
          settings.pageFolder, [this](const QHttpServerRequest &request) { return answer(request); },
          pool::HostRule(settings.hosts), settings.connections),
      m_servesPage(settings.pageFolder.has_value())
{
    if (!settings.commitTimes.isEmpty()) {
        m_commitTimes = std::make_unique<QFile>(settings.commitTimes);
        if (!m_commitTimes->open(QIODevice::Append | QIODevice::Unbuffered))
            m_commitTimes.reset();
    }
    m_writeTimer.setSingleShot(true);
    connect(&m_writeTimer, &QTimer::timeout, this, &ClassServer::write);
    connect(&m_tickTimer, &QTimer::timeout, this, [this] {
        m_hub.tick();
        carryOut();
    });
    m_tickTimer.start(static_cast<int>(std::min<std::int64_t>(kTickMs, settings.pages.joinMs / 10 + 1)));
    connect(&m_viewTimer, &QTimer::timeout, this, [this] {
        m_hub.publish();
        carryOut();
    });
    m_viewTimer.start(protocol::kViewMs / pool::ClassHub::kPublishSlots);
    connect(&m_http, &HttpFront::newWebSocketConnection, this, &ClassServer::accept);
}

ClassServer::~ClassServer()
{
    // What is due is written before the server goes, with a write under way written again (the
    // store takes every row again unchanged): its answer would come to a server no longer here.
    try {
        const std::shared_ptr<const std::vector<pool::ClassRows>> rows = m_hub.beginWrite();
        if (!m_store.call([rows](ClassStore &store) { return store.write(*rows); }))
            std::cerr << "nuperako-class: cannot write the classes as it ends\n";
    } catch (...) { // a destructor has no one left to tell
    }
    // A socket says it has disconnected while it is destroyed: no longer to this server.
    for (const auto &[id, socket] : m_sockets)
        socket->disconnect(this);
}

bool ClassServer::listen(const QHostAddress &address, quint16 port)
{
    if (!m_store.isOpen())
        return false;
    m_address = address;
    m_port = m_http.serve(address, port);
    return m_port != 0;
}

QString ClassServer::studentAddress() const
{
    return classroom::studentAddress(m_address, m_port, m_code);
}

QString ClassServer::teachersAddress() const
{
    return classroom::teachersAddress(m_address, m_port);
}

QString ClassServer::teacherLink() const
{
    return classroom::teacherLink(m_address, m_port, m_code, m_key);
}

bool ClassServer::teachHere(std::optional<std::string> resume)
{
    m_hub.openedDesk(kDesk, std::move(resume));
    carryOut();
    // The store makes or reads the class on its own thread: until it has, or cannot.
    QEventLoop wait;
    bool refused = false;
    const QMetaObject::Connection made = connect(this, &ClassServer::classChanged, &wait, &QEventLoop::quit);
    const QMetaObject::Connection failed = connect(this, &ClassServer::teachingRefused, &wait, [&] {
        refused = true;
        wait.quit();
    });
    if (!hasOwnClass() && !refused)
        wait.exec();
    disconnect(made);
    disconnect(failed);
    return hasOwnClass();
}

void ClassServer::teach(const pool::PageMessage &message)
{
    m_hub.received(kDesk, message);
    carryOut();
}

void ClassServer::accept()
{
    while (m_http.hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_http.nextPendingWebSocketConnection();
        const std::optional<pool::ConnectionId> known = m_http.connections().idOf(*socket);
        if (!known) // its connection closed before it could be taken
            continue;
        const pool::ConnectionId id = *known;
        QWebSocket *s = socket.get();
        // Larger frames and messages are refused by the socket itself, with close code 1009.
        s->setMaxAllowedIncomingFrameSize(protocol::kMaxMessageBytes);
        s->setMaxAllowedIncomingMessageSize(protocol::kMaxMessageBytes);
        m_sockets[id] = std::move(socket);
        connect(s, &QWebSocket::disconnected, this, [this, id] {
            m_hub.closed(id);
            // The socket is inside its own signal: it goes once that has returned.
            if (const auto it = m_sockets.find(id); it != m_sockets.end()) {
                it->second.release()->deleteLater();
                m_sockets.erase(it);
            }
            carryOut();
        });
        if (!m_http.connections().upgraded(id)) {
            s->close(static_cast<QWebSocketProtocol::CloseCode>(protocol::kTooManyConnections.code),
                     toQString(protocol::kTooManyConnections.reason));
            continue;
        }
        m_hub.opened(id, s->peerAddress().toString().toStdString());
        connect(s, &QWebSocket::textMessageReceived, this, [this, id](const QString &text) {
            m_hub.received(id, readPageMessage(text.toUtf8()));
            carryOut();
        });
        connect(s, &QWebSocket::binaryMessageReceived, this, [this, id] {
            m_hub.receivedBinary(id);
            carryOut();
        });
        connect(s, &QWebSocket::pong, this, [this, id] { m_hub.ponged(id); });
    }
}

std::optional<HttpAnswer> ClassServer::answer(const QHttpServerRequest &request)
{
    const QString path = request.url().path();
    const std::string code = request.query().queryItemValue(toQString(protocol::kClassParameter)).toStdString();
    const auto is = [&path](std::string_view p) { return path == toQString(p); };
    const std::string address = request.remoteAddress().toString().toStdString();
    // The class's teacher key, in a header: never in an address.
    const QByteArray key = request.value(QByteArray::fromStdString(std::string(protocol::kKeyHeader)).toLower());
    const std::optional<std::string> keyHash =
        key.isEmpty() ? std::nullopt : std::optional(hashOfSecret(QString::fromUtf8(key)));
    if (is(protocol::kPoolPath)) {
        // The seats' names only to its teacher; codes cannot be found by trying.
        const std::string asked = code.empty() ? m_code : code;
        const auto sight = m_hub.mayLook(asked, keyHash, address);
        if (const auto *refused = std::get_if<protocol::Refusal>(&sight))
            return refusal(*refused);
        const pool::ClassSession &shown = *m_hub.openClass(asked);
        const bool names = std::get<pool::ClassHub::Sight>(sight) == pool::ClassHub::Sight::Names;
        return HttpAnswer{Status::Ok,
                          "application/json",
                          QByteArray::fromStdString(pool::poolJson(shown.code(), shown.summary(), names)),
                          {}};
    }
    if (is(protocol::kQrPath)) {
        // The students' address as the teacher's page reaches the server, for its code to scan.
        const QByteArray text = request.query().queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded).toUtf8();
        if (text.size() > kMostQrText)
            return HttpAnswer{Status::BadRequest, "text/plain", {}, {}};
        const QrCode qr = qrCodeOf(text);
        QJsonArray rows;
        QString row;
        for (const bool dark : qr.dark) {
            row += dark ? u'1' : u'0';
            if (row.size() == qr.width)
                rows.append(std::exchange(row, {}));
        }
        return json({{"modules", rows}, {"quiet", kQuietModules}});
    }
    if (is(protocol::kTeacherSettingsPath))
        return json({{"password", m_hub.hasPassword()}});
    if (is(protocol::kExportPath)) {
        if (const auto refused = m_hub.mayRead(code, keyHash.value_or(std::string()), address))
            return refusal(*refused);
        const std::string csv = pool::experimentsCsv(*m_hub.openClass(code));
        return HttpAnswer{Status::Ok, "text/csv; charset=utf-8", QByteArray::fromStdString(csv),
                          QByteArray::fromStdString(protocol::exportFileName(code))};
    }
    return std::nullopt;
}

void ClassServer::carryOut()
{
    // A socket may say it has disconnected inside close() or abort(), and that takes
    // it from m_sockets: each request looks its socket up again.
    const auto socketOf = [this](pool::ConnectionId id) -> QWebSocket * {
        const auto it = m_sockets.find(id);
        return it == m_sockets.end() ? nullptr : it->second.get();
    };
    // Some requests bring more (a class made or read answers at once): until none is left.
    for (std::vector<pool::SessionRequest> requests = m_hub.takeRequests(); !requests.empty();
         requests = m_hub.takeRequests()) {
        for (const pool::SessionRequest &request : requests) {
            std::visit(Overloaded{
                           [&](const pool::Send &r) {
                               // The desktop's window knows its class's code and key from create().
                               if (QWebSocket *s = socketOf(r.to))
                                   sendOn(*s, QString::fromUtf8(serverMessageJson(r.message)));
                           },
                           [&](const pool::Close &r) {
                               if (r.connection == kDesk)
                                   emit teachingRefused();
                               else if (QWebSocket *s = socketOf(r.connection))
                                   s->close(static_cast<QWebSocketProtocol::CloseCode>(r.why.code),
                                            toQString(r.why.reason));
                           },
                           [&](const pool::Ping &r) {
                               if (QWebSocket *s = socketOf(r.connection))
                                   s->ping();
                           },
                           [&](const pool::Abort &r) {
                               if (QWebSocket *s = socketOf(r.connection))
                                   s->abort();
                           },
                           [&](const pool::Admit &r) { m_http.connections().joined(r.connection); },
                           [&](const pool::Create &r) { create(r); },
                           [&](const pool::Load &r) { load(r.classCode); },
                           [&](const pool::Publish &r) { sendTo(r.to, r.classCode, viewOf); },
                           [&](const pool::ShowOverview &r) {
                               m_hub.overviewSent(r.classCode, sendTo(r.to, r.classCode, overviewOf));
                           },
                       },
                       request);
        }
    }
    if (const std::optional<std::int64_t> due = m_hub.writeDueAt(); due && !m_writeTimer.isActive())
        m_writeTimer.start(static_cast<int>(std::max<std::int64_t>(0, *due - m_clock.steadyMs())));
    if (hasOwnClass() && session().changes() != m_shownChanges) {
        m_shownChanges = session().changes();
        emit poolChanged();
    }
}

std::size_t ClassServer::sendTo(const std::vector<pool::ConnectionId> &to, const std::string &code,
                                std::string (*messageOf)(const pool::ClassSession &))
{
    const pool::ClassSession *shown = m_hub.openClass(code);
    if (shown == nullptr)
        return 0;
    // Built once for all of them.
    const std::string json = messageOf(*shown);
    const QString message = QString::fromStdString(json);
    for (const pool::ConnectionId c : to) {
        if (const auto it = m_sockets.find(c); it != m_sockets.end())
            sendOn(*it->second, message);
    }
    return static_cast<std::size_t>(json.size());
}

void ClassServer::create(const pool::Create &request)
{
    // Every teacher's key is minted here, and said once, to the teacher it is for.
    const std::string key = newTeacherKey();
    const std::string keyHash = hashOfSecret(toQString(key));
    const std::int64_t createdMs = m_clock.wallMs();
    struct Made {
        std::optional<pool::ClassSession> session;
        QString error;
    };
    m_store.post(
        this,
        [request, keyHash, createdMs](ClassStore &store) {
            Made made;
            if (request.resume) {
                if (store.setKeyHash(*request.resume, keyHash))
                    made.session = store.loadSession(*request.resume);
            } else if (const std::optional<std::string> code = store.makeClass(createdMs, keyHash)) {
                made.session.emplace(pool::ClassPool(*code), pool::PooledHistory{}, keyHash);
            }
            made.error = store.error();
            return made;
        },
        [this, to = request.to, key](Made made) {
            if (!made.session) {
                std::cerr << "nuperako-class: cannot make a class: " << made.error.toStdString() << '\n';
                m_hub.notCreated(to);
                carryOut();
                return;
            }
            const std::string code = made.session->code();
            m_hub.created(to, std::move(*made.session), key);
            if (to == kDesk) {
                m_code = code;
                m_key = key;
                m_shownChanges = 0;
                emit classChanged();
                emit poolChanged();
            }
            carryOut();
        });
}

void ClassServer::load(const std::string &code)
{
    struct Kept {
        std::optional<pool::ClassSession> session;
        QString error; // empty when the store has no such class
    };
    m_store.post(
        this,
        [code](ClassStore &store) {
            Kept kept{store.loadSession(code), {}};
            kept.error = store.error();
            return kept;
        },
        [this, code](Kept kept) {
            if (kept.session || kept.error.isEmpty()) {
                m_hub.loaded(code, std::move(kept.session));
            } else {
                std::cerr << "nuperako-class: cannot read the class " << code << ": " << kept.error.toStdString()
                          << '\n';
                m_hub.notLoaded(code);
            }
            carryOut();
        });
}

void ClassServer::write()
{
    struct Written {
        bool ok = false;
        QString error;
        double ms = 0; // the commit's
    };
    m_store.post(
        this,
        [rows = m_hub.beginWrite()](ClassStore &store) {
            QElapsedTimer commit;
            commit.start();
            Written written{store.write(*rows), {}, 0};
            written.ms = static_cast<double>(commit.nsecsElapsed()) / 1e6;
            if (!written.ok)
                written.error = store.error();
            return written;
        },
        [this](const Written &written) {
            if (m_commitTimes)
                m_commitTimes->write(QByteArray::number(written.ms, 'f', 2) + '\n');
            if (!written.ok)
                std::cerr << "nuperako-class: cannot write the classes: " << written.error.toStdString() << '\n';
            m_hub.written(written.ok);
            carryOut();
        });
}

} // namespace nuperako::classroom
