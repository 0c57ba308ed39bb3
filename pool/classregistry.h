// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "pool/classsession.h"
#include "pool/sessionrequest.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nuperako::pool {

// The classes open on the server, by code: at most protocol::kMaxOpenClasses,
// an idle one leaving to make room; those closed until their rows are written;
// and the pages waiting for a class to be read from the store.
class ClassRegistry {
public:
    // A page waiting for its class to be loaded: a teacher's, with the hash of the key
    // it gave, or a student's, with its device.
    struct Waiting {
        ConnectionId connection = 0;
        std::optional<std::string> keyHash;
        std::string device;
    };

    // Opens the session, in the place of an open class with its code (which closes).
    ClassSession &open(ClassSession session);
    // The class closes; what it has not written yet is still written. Its pages are the caller's to tell.
    void close(const std::string &code);
    [[nodiscard]] ClassSession *find(const std::string &code);
    [[nodiscard]] const ClassSession *find(const std::string &code) const;
    [[nodiscard]] const std::map<std::string, std::unique_ptr<ClassSession>, std::less<>> &sessions() const
    {
        return m_sessions;
    }

    // Whether one more class may open; if the server is full, a class without pages that
    // no page follows (followed says) is to close first: its code.
    [[nodiscard]] bool hasRoom() const;
    [[nodiscard]] std::optional<std::string> idleClass(const std::function<bool(const std::string &)> &followed) const;

    // The page waits for the class: true if it is the first, and the class is to be loaded.
    bool waitFor(const std::string &code, Waiting waiting);
    // The class is loaded (or found missing): the pages that waited for it.
    std::vector<Waiting> loaded(const std::string &code);

    // What every class, open or closed meanwhile, has to write now, taken: the closed ones then go.
    std::vector<ClassRows> takeRows();

private:
    std::map<std::string, std::unique_ptr<ClassSession>, std::less<>> m_sessions;
    std::vector<std::unique_ptr<ClassSession>> m_closed; // until their rows are taken
    std::map<std::string, std::vector<Waiting>, std::less<>> m_loading;
};

} // namespace nuperako::pool
