// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "pool/clock.h"
#include "pool/protocol.h"
#include "pool/sessionrequest.h"
#include "pool/tokenbucket.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nuperako::pool {

// Who may stay and who may try: every page's time to show what it is for, its
// pings and its silence, its rate of messages; every address's tries at a
// secret and the classes it opens; the teachers' password. Times come from the clock.
class Admission {
public:
    struct Limits {
        std::int64_t joinMs = protocol::kJoinMs;
        std::int64_t pingMs = protocol::kPingMs;
        std::int64_t silentMs = protocol::kSilentMs;
        // Students share addresses (a NAT before the server): an address is not one student's.
        bool sharedAddresses = false;
        // Every limit multiplied by factor (shorter ones for tests).
        [[nodiscard]] Limits scaled(double factor) const;
    };

    // passwordHash: the SHA-256 of the teachers' password; empty when anyone may open a class.
    Admission(const Clock &clock, const Limits &limits, std::string passwordHash);

    // A page's connection from address, and its end.
    void opened(ConnectionId c, const std::string &address);
    void closed(ConnectionId c);
    [[nodiscard]] const std::string &addressOf(ConnectionId c) const;
    // The page has said something: whether it is within its rate of messages.
    bool heard(ConnectionId c);
    void ponged(ConnectionId c);
    // The page has shown what it is for (joined, following, or waiting for its class): no
    // time to join holds it any longer.
    void settled(ConnectionId c);

    // What time has brought: the pages that did not show what they are for in time, those
    // that have said nothing for too long, and whether every page is to be pinged now.
    struct Due {
        std::vector<ConnectionId> late;
        std::vector<ConnectionId> silent;
        bool ping = false;
    };
    Due tick();

    // One try at a secret from the address, if it has one left.
    bool mayTry(const std::string &address);
    // Whether the address has a try left, without counting one; and a try that failed, counted.
    [[nodiscard]] bool hasTry(const std::string &address);
    void failedTry(const std::string &address);
    // One class opened from the address, if it has one left.
    bool mayOpen(const std::string &address);
    // One new seat in a class from the address, if it has one left.
    bool mayAddSeat(const std::string &address);
    // The address a student's page counts as in its class, for its pace and its seats: none where
    // students share addresses.
    [[nodiscard]] std::string studentAddressOf(ConnectionId c) const;
    [[nodiscard]] bool hasPassword() const { return !m_passwordHash.empty(); }
    // Whether the hash of what a teacher gave is the password's (compared in constant time).
    [[nodiscard]] bool isPassword(const std::string &hash) const;

private:
    struct Page {
        std::string address;
        std::int64_t openedMs = 0;
        std::int64_t heardMs = 0;
        TokenBucket messages{protocol::kMessagesPerSecond, protocol::kMessageBurst};
        bool settled = false;
    };

    TokenBucket &tries(const std::string &address);

    const Clock &m_clock;
    Limits m_limits;
    std::string m_passwordHash;
    std::map<ConnectionId, Page> m_pages;
    std::map<std::string, TokenBucket, std::less<>> m_tries; // by address
    std::map<std::string, TokenBucket, std::less<>> m_opens; // by address
    std::map<std::string, TokenBucket, std::less<>> m_seats; // by address
    std::int64_t m_pingedMs;
};

} // namespace nuperako::pool
