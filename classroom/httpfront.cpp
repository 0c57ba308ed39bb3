// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/httpfront.h"

#include "classroom/gatedlistener.h"
#include "pool/protocol.h"
#include "pool/staticanswer.h"
#include "pool/staticpath.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

#include <utility>

namespace nuperako::classroom {

namespace {

using Status = QHttpServerResponder::StatusCode;

// What every answer says: no other page may frame it, and a page runs only the server's own
// scripts, styles, pictures and module (compiled from its bytes: 'wasm-unsafe-eval') and talks
// only to the server (blob: for the CSV a page saves).
const std::pair<QByteArray, QByteArray> kEveryAnswer[] = {
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Content-Security-Policy", "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
                                "img-src 'self'; connect-src 'self' blob:; frame-ancestors 'none'; "
                                "base-uri 'none'; form-action 'none'; object-src 'none'"},
};
constexpr QByteArrayView kForeignHost =
    "This server does not answer to this name. Its administrator can add it: nuperako-class --host NAME\n";
constexpr QByteArrayView kForeignOrigin = "Only the server's own pages may open a WebSocket here.\n";

} // namespace

HttpFront::HttpFront(std::optional<std::filesystem::path> pageFolder, Answers answers, pool::HostRule hosts,
                     const pool::ConnectionGate::Limits &limits, QObject *parent)
    : QAbstractHttpServer(parent),
      m_pageFolder(std::move(pageFolder)),
      m_answers(std::move(answers)),
      m_hosts(std::move(hosts)),
      m_listener(new GatedListener(limits, this))
{
}

quint16 HttpFront::serve(const QHostAddress &address, quint16 port)
{
    if (!m_listener->listen(address, port))
        return 0;
    bind(m_listener);
    return m_listener->serverPort();
}

void HttpFront::write(QHttpServerResponder &responder, Status status, const QByteArray &body, const Headers &headers)
{
    responder.writeStatusLine(status);
    for (const auto &[name, value] : headers)
        responder.writeHeader(name, value);
    for (const auto &[name, value] : kEveryAnswer)
        responder.writeHeader(name, value);
    // A 304 has no body, nor the length of one.
    if (status != Status::NotModified)
        responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeBody(body);
}

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const auto text = [](const QByteArray &bytes) { return std::string_view(bytes.data(), bytes.size()); };
    const QByteArray path = request.url().path(QUrl::FullyEncoded).toUtf8();
    const auto is = [&](std::string_view p) { return text(path) == p; };
    const QByteArray host = request.value("host");
    const bool ours = m_hosts.accepts(text(host));
    const bool upgrade = request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
    // Qt upgrades a request to a WebSocket only when it was handled here and nothing was
    // written: the pages connect to /ws, from the server's own origin.
    if (upgrade && ours && is(protocol::kSocketPath) &&
        pool::HostRule::sameOrigin(text(request.value("origin")), text(host)))
        return true;
    m_listener->answered(socket);
    QHttpServerResponder responder = makeResponder(request, socket);
    const Headers plainText{{"Content-Type", "text/plain; charset=utf-8"}};
    if (!ours) {
        write(responder, Status::MisdirectedRequest, kForeignHost.toByteArray(), plainText);
        return true;
    }
    if (upgrade) {
        write(responder, Status::Forbidden, kForeignOrigin.toByteArray(), plainText);
        return true;
    }
    if (request.method() != QHttpServerRequest::Method::Get) {
        write(responder, Status::MethodNotAllowed, {}, {{"Allow", "GET"}});
        return true;
    }
    // What the server answers itself is as it is now; the page's files are revalidated (304 if unchanged).
    if (const std::optional<HttpAnswer> answer = m_answers(request)) {
        Headers headers{{"Content-Type", answer->type}, {"Cache-Control", "no-store"}};
        if (!answer->fileName.isEmpty())
            headers.emplace_back("Content-Disposition", "attachment; filename=\"" + answer->fileName + '"');
        write(responder, answer->status, answer->body, headers);
        return true;
    }
    // The teachers' page answers at /teacher, the link a teacher is given.
    const std::string_view filePath = is(protocol::kTeachersPath) ? "/teacher.html" : text(path);
    const std::optional<std::filesystem::path> file =
        m_pageFolder ? pool::staticFile(*m_pageFolder, filePath) : std::nullopt;
    const QFileInfo plain(file ? QString::fromStdString(file->string()) : QString());
    if (!file || !plain.isFile()) {
        write(responder, Status::NotFound);
        return true;
    }
    writeFile(responder, request, *file, plain);
    return true;
}

void HttpFront::writeFile(QHttpServerResponder &responder, const QHttpServerRequest &request,
                          const std::filesystem::path &file, const QFileInfo &plain)
{
    // Its copy compressed at build time, beside it (never a link that could lead out of the folder).
    const QFileInfo gzipped(plain.filePath() + QStringLiteral(".gz"));
    const bool hasGzipped = gzipped.isFile() && !gzipped.isSymLink();
    const auto version = [](const QFileInfo &f) {
        return pool::FileVersion{static_cast<std::uintmax_t>(f.size()), f.lastModified().toSecsSinceEpoch()};
    };
    const auto header = [&](const char *name) {
        const QByteArray value = request.value(name);
        return std::string(value.data(), static_cast<std::size_t>(value.size()));
    };
    const std::string acceptEncoding = header("accept-encoding");
    const std::string ifNoneMatch = header("if-none-match");
    const std::string ifModifiedSince = header("if-modified-since");
    const pool::FileAnswer answer = pool::fileAnswer({acceptEncoding, ifNoneMatch, ifModifiedSince}, version(plain),
                                                     hasGzipped ? std::optional(version(gzipped)) : std::nullopt);
    const std::string_view contentType = pool::contentTypeOf(file);
    Headers headers{{"Cache-Control", "no-cache"},
                    {"ETag", QByteArray::fromStdString(answer.etag)},
                    {"Last-Modified", QByteArray::fromStdString(answer.lastModified)}};
    if (hasGzipped)
        headers.emplace_back("Vary", "Accept-Encoding");
    if (answer.notModified) {
        write(responder, Status::NotModified, {}, headers);
        return;
    }
    QFile f(answer.gzipped ? gzipped.filePath() : plain.filePath());
    if (!f.open(QIODevice::ReadOnly)) {
        write(responder, Status::NotFound);
        return;
    }
    headers.emplace_back("Content-Type", QByteArray(contentType.data(), static_cast<qsizetype>(contentType.size())));
    if (answer.gzipped)
        headers.emplace_back("Content-Encoding", "gzip");
    write(responder, Status::Ok, f.readAll(), headers);
}

void HttpFront::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    m_listener->answered(socket);
    QHttpServerResponder responder = makeResponder(request, socket);
    write(responder, Status::NotFound);
}

} // namespace nuperako::classroom
