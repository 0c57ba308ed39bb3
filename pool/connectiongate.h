// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nuperako::pool {

// Which connections the class's server lets in, and for how long. Anyone on a
// school's network can connect: a connection is let in only below a ceiling
// that keeps the program within its open files, and only while its address
// holds fewer than a device ever needs, every connection counted from its
// opening to its close whatever it is doing (HTTP ones and WebSockets each
// against their own cap), so that no address can hold the school. One that
// does not finish its request in time is closed, and so is one that does not
// take its answer in time, and one left idle between requests (a WebSocket's
// time to join is the ClassHub's). Times are milliseconds on a steady clock.
class ConnectionGate {
public:
    using Id = std::uint64_t;
    // Past this, more connections cost memory and time without serving a class better; a school's server may say more.
    static constexpr std::size_t kDefaultConnections = 4000;

    struct Limits {
        std::size_t connections = 0;          // of every kind together
        std::size_t webSockets = 0;           // of them; the rest stay for the page and the pool
        std::size_t httpPerAddress = 32;      // an address's HTTP connections, whatever they do; 0: any number
        std::size_t webSocketsPerAddress = 8; // and its WebSockets, joined or not; 0: any number
        std::int64_t requestMs = 10'000;      // to send a whole HTTP request
        std::int64_t sendMs = 10'000;         // to take an answer
        std::int64_t idleMs = 30'000;         // a kept-alive connection between requests

        // The limits for a program that may keep openFiles files open and
        // wants at most most connections: the program's own files (the
        // database, fonts, the display) keep a margin.
        static Limits forOpenFiles(std::size_t openFiles, std::size_t most = kDefaultConnections);
        // Every time limit multiplied by factor (shorter limits for tests).
        [[nodiscard]] Limits scaled(double factor) const;
        // Where students share an address (a NAT before the server), no cap by address.
        [[nodiscard]] Limits sharedAddresses() const;
    };

    enum class Phase {
        Request, // an HTTP request on its way
        Sending, // its answer on its way to the client
        Idle,    // kept alive after an answer, waiting for the next request
        Joining, // a WebSocket that has not joined a class yet
        Joined,  // a student's page: the class's own rules watch it
        Closing, // past its time or refused, on its way out
    };

    explicit ConnectionGate(const Limits &limits);

    // A new connection from address: its id, or none when it must be closed at
    // once (the ceiling is reached, or its address holds too many).
    std::optional<Id> open(const std::string &address, std::int64_t nowMs);
    // Bytes of a further request have come on a kept-alive connection.
    void requestStarted(Id id, std::int64_t nowMs);
    // A whole request has been read and answered: the answer is on its way.
    void answered(Id id, std::int64_t nowMs);
    // The client has taken all of it.
    void taken(Id id, std::int64_t nowMs);
    // The request became a WebSocket; false when no further WebSocket may stay, of
    // every address's or of its own (the connection is Closing then).
    bool upgraded(Id id, std::int64_t nowMs);
    void joined(Id id);
    // The connection is gone, its file closed.
    void closed(Id id);

    // The requests and idle connections whose time has run out, earliest first,
    // with the phase they were in; each is Closing now.
    std::vector<std::pair<Id, Phase>> expire(std::int64_t nowMs);

    [[nodiscard]] std::size_t size() const { return m_connections.size(); }
    [[nodiscard]] std::optional<Phase> phaseOf(Id id) const;

private:
    struct Connection {
        std::string address;
        Phase phase = Phase::Request;
        bool webSocket = false;    // upgraded: counted among the WebSockets from here to its close
        std::int64_t deadline = 0; // when the phase's time runs out, if it has a limit
    };
    // An address's connections of each kind.
    struct Held {
        std::size_t http = 0;
        std::size_t webSockets = 0;
    };

    void enter(Id id, Connection &c, Phase phase, std::int64_t nowMs);
    [[nodiscard]] std::optional<std::int64_t> limitOf(Phase phase) const;

    Limits m_limits;
    Id m_next = 1;
    std::unordered_map<Id, Connection> m_connections;
    std::set<std::pair<std::int64_t, Id>> m_deadlines; // the phases with a time limit
    std::map<std::string, Held, std::less<>> m_held;   // by address
    std::size_t m_webSockets = 0;
};

} // namespace nuperako::pool
