// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "pool/connectiongate.h"
#include "pool/hostrule.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QFileInfo;
class QHostAddress;

namespace nuperako::classroom {

class GatedListener;

// What the server answers a GET that is not one of the page's files.
struct HttpAnswer {
    QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok;
    QByteArray type; // the Content-Type
    QByteArray body;
    QByteArray fileName; // for a download: the name to save it under
};

// Qt's HTTP server, kept behind this one class (a technical preview in Qt 6.4):
// GET of the page's files (/teacher is the teachers' page) and of what the
// server answers itself, and on the same port the WebSocket upgrades of /ws
// from the server's own pages, handed on as newWebSocketConnection(). A request
// to a host the server is not (pool::HostRule) is refused, and every answer
// forbids framing and any script, style or connection but the server's own.
// Its connections come through a GatedListener.
class HttpFront : public QAbstractHttpServer {
    Q_OBJECT
public:
    // The server's own answers for a path; none: a page's file, or nothing.
    using Answers = std::function<std::optional<HttpAnswer>(const QHttpServerRequest &request)>;

    // Without a page folder no page's file is served.
    HttpFront(std::optional<std::filesystem::path> pageFolder, Answers answers, pool::HostRule hosts,
              const pool::ConnectionGate::Limits &limits, QObject *parent = nullptr);

    // Listens on address and port (0: any free port): the port, or 0 if it cannot.
    quint16 serve(const QHostAddress &address, quint16 port);
    [[nodiscard]] GatedListener &connections() { return *m_listener; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    using Headers = std::vector<std::pair<QByteArray, QByteArray>>;
    // An answer, with the headers every answer has.
    static void write(QHttpServerResponder &responder, QHttpServerResponder::StatusCode status,
                      const QByteArray &body = {}, const Headers &headers = {});
    // One of the page's files, as pool::fileAnswer says.
    static void writeFile(QHttpServerResponder &responder, const QHttpServerRequest &request,
                          const std::filesystem::path &file, const QFileInfo &plain);

    std::optional<std::filesystem::path> m_pageFolder;
    Answers m_answers;
    pool::HostRule m_hosts;
    GatedListener *m_listener; // a child, bound to the HTTP server once listening
};

} // namespace nuperako::classroom
