// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "classroom/httpfront.h"
#include "classroom/storethread.h"
#include "pool/classhub.h"
#include "pool/clock.h"

#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWebSocket;

namespace nuperako::classroom {

// The classes on the network: the page's files, the teachers' page and
// /pool.json over HTTP, and the students' and teachers' pages over WebSockets
// on the same port. The rules are the hub's and the classes' sessions': this
// adapter turns sockets into connection ids and JSON into messages for them,
// and carries out what they ask: sockets, new classes and classes read back
// from the store, and the store's rows when they are due.
class ClassServer : public QObject {
    Q_OBJECT
public:
    struct Settings {
        std::optional<std::filesystem::path> pageFolder; // none: only what the server answers itself
        pool::ConnectionGate::Limits connections;
        pool::ClassHub::Limits pages;
        std::string passwordHash;       // of the teachers' password; empty: anyone may open a class
        std::vector<std::string> hosts; // the names pages reach the server by, besides its addresses and localhost
        QString commitTimes;            // a file each commit's milliseconds are added to, for benchmarks; empty: none
    };

    // Serves every class a teacher opens, and the desktop's own once teachHere() has opened it.
    // Its classes are kept in the SQLite file storeFile, written on a thread of its own.
    ClassServer(const QString &storeFile, const Settings &settings, QObject *parent = nullptr);
    ~ClassServer() override;
    ClassServer(const ClassServer &) = delete;
    ClassServer &operator=(const ClassServer &) = delete;

    [[nodiscard]] bool storeIsOpen() const { return m_store.isOpen(); }
    // Listens on address and port (0: any free port); false if it cannot, or if its store is not open.
    bool listen(const QHostAddress &address, quint16 port);
    [[nodiscard]] quint16 port() const { return m_port; }
    // The address the own class's students open, with the class's code.
    [[nodiscard]] QString studentAddress() const;
    // Where teachers open their classes, and the own class's teacher's link with its key.
    [[nodiscard]] QString teachersAddress() const;
    [[nodiscard]] QString teacherLink() const;
    // Whether the students' page is there to be served: without it, students cannot join.
    [[nodiscard]] bool servesPage() const { return m_servesPage; }

    // The desktop's window teaches here, as a teacher's page without a socket: the class
    // resume, with a new teacher's key (the link given before no longer opens it), or a new
    // class. False if it cannot be opened.
    bool teachHere(std::optional<std::string> resume);
    [[nodiscard]] bool hasOwnClass() const { return !m_code.empty(); }
    // The own class.
    [[nodiscard]] const pool::ClassSession &session() const { return *m_hub.openClass(m_code); }
    // What the desktop's teacher asks of the own class, as a teacher's page asks it: an
    // experiment taken out, the class shown to its students or hidden, a new class in its
    // place (the one before stays in the store, and its pages hear that it is no longer open).
    void teach(const pool::PageMessage &message);

signals:
    // Something the teacher's window shows has changed.
    void poolChanged();
    // Another class is the own class now: its code and address have changed.
    void classChanged();
    // What the desktop's teacher asked could not be done (no new class could be written, say).
    void teachingRefused();

private:
    void accept();
    std::optional<HttpAnswer> answer(const QHttpServerRequest &request);
    // Carries out what the hub asks, and arms the write that is due.
    void carryOut();
    void create(const pool::Create &request);
    // A class the hub asked for, read from the store.
    void load(const std::string &code);
    // The class's message, as messageOf writes it, to the pages on these connections; its size in bytes.
    std::size_t sendTo(const std::vector<pool::ConnectionId> &to, const std::string &code,
                       std::string (*messageOf)(const pool::ClassSession &));
    void write();

    StoreThread m_store;
    pool::SystemClock m_clock;
    pool::ClassHub m_hub;
    std::string m_code; // the own class; empty on a school's server
    std::string m_key;  // its teacher's key
    HttpFront m_http;
    bool m_servesPage;
    QHostAddress m_address;
    quint16 m_port = 0;
    std::map<pool::ConnectionId, std::unique_ptr<QWebSocket>> m_sockets;
    std::unique_ptr<QFile> m_commitTimes;
    QTimer m_writeTimer;
    QTimer m_tickTimer;
    QTimer m_viewTimer;
    std::uint64_t m_shownChanges = 0;
};

} // namespace nuperako::classroom
