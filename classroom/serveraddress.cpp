// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/serveraddress.h"

#include "platform/qtconvert.h"
#include "pool/protocol.h"

#include <QNetworkInterface>
#include <QUrl>

#include <algorithm>

namespace nuperako::classroom {

namespace {

// Interfaces are taken in QNetworkInterface's order. The first one that is up, running and not
// loopback, and that has an IPv4 address, gives that address. An interface with only IPv6 is
// skipped, and if none qualifies the result is 127.0.0.1.
QHostAddress machineAddress()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QList<QNetworkAddressEntry> entries = i.addressEntries();
        const auto v4 = std::ranges::find_if(
            entries, [](const QNetworkAddressEntry &e) { return e.ip().protocol() == QAbstractSocket::IPv4Protocol; });
        if (v4 != entries.end())
            return v4->ip();
    }
    return {QHostAddress::LocalHost};
}

// http://HOST:PORT and the path.
QUrl serverUrl(const QHostAddress &bound, quint16 port, const QString &path)
{
    // A wildcard address cannot be put in a link, so when bound to any of the three forms, the
    // machine's own address stands in for it.
    const bool everywhere = bound == QHostAddress(QHostAddress::Any) || bound == QHostAddress(QHostAddress::AnyIPv4) ||
                            bound == QHostAddress(QHostAddress::AnyIPv6);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(everywhere ? machineAddress().toString() : bound.toString());
    url.setPort(port);
    url.setPath(path);
    return url;
}

} // namespace

QString studentAddress(const QHostAddress &bound, quint16 port, const std::string &code)
{
    QUrl url = serverUrl(bound, port, QStringLiteral("/"));
    url.setQuery(toQString(protocol::kClassParameter) + u'=' + QString::fromStdString(code));
    return url.toString();
}

QString teachersAddress(const QHostAddress &bound, quint16 port)
{
    return serverUrl(bound, port, toQString(protocol::kTeachersPath)).toString();
}

// The class and key go in the fragment, which browsers keep on the page and do not send in the
// HTTP request. This keeps the key out of the request line.
QString teacherLink(const QHostAddress &bound, quint16 port, const std::string &code, const std::string &key)
{
    QUrl url = serverUrl(bound, port, toQString(protocol::kTeachersPath));
    url.setFragment(QStringLiteral("%1=%2&%3=%4")
                        .arg(toQString(protocol::kClassParameter), QString::fromStdString(code),
                             toQString(protocol::kKeyParameter), QString::fromStdString(key)));
    return url.toString();
}

} // namespace nuperako::classroom
