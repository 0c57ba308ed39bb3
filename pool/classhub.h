// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "pool/admission.h"
#include "pool/classregistry.h"
#include "pool/classsession.h"
#include "pool/clock.h"
#include "pool/messages.h"
#include "pool/overviewpublisher.h"
#include "pool/sessionrequest.h"
#include "pool/viewpublisher.h"
#include "pool/writegate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nuperako::pool {

// The class server's rules for the pages it serves, without a socket: each
// page's connection from its opening, through its join into a class (a
// student's page) or its following of one (a teacher's page), to its close.
// It refuses what the protocol does not allow (with the close code and reason
// of protocol.h) and passes a joined page's messages to its class's session;
// who may stay and try is the Admission's, the classes are the
// ClassRegistry's, answers wait for the store in the WriteGate, and the
// teachers' views and the students' overviews go out through their
// publishers. The server passes every event in, then carries out the
// requests, oldest first. Times come from the clock.
class ClassHub {
public:
    using Limits = Admission::Limits;
    static constexpr std::int64_t kWriteEveryMs = WriteGate::kWriteEveryMs;
    static constexpr int kPublishSlots = ViewPublisher::kPublishSlots;

    // passwordHash: the SHA-256 of the teachers' password; empty when anyone may open a class.
    ClassHub(const Clock &clock, const Limits &limits, std::string passwordHash = {});

    // A class opened here as it stands, and a class closed: its pages hear that it has
    // closed; what it has not written yet is still written.
    ClassSession &open(ClassSession session);
    void close(const std::string &code);
    [[nodiscard]] const ClassSession *openClass(const std::string &code) const { return m_classes.find(code); }
    [[nodiscard]] bool hasPassword() const { return m_admission.hasPassword(); }

    // A page's connection from address, and what comes on it.
    void opened(ConnectionId c, const std::string &address);
    void received(ConnectionId c, const PageMessage &message);
    void receivedBinary(ConnectionId c);
    void ponged(ConnectionId c);
    void closed(ConnectionId c);
    // The desktop's own window, a teacher's page without a socket on connection c, teaching
    // the class resumed (with a new key) or a new one. It acts through received() as any
    // teacher's page does; it is never pinged, and a refusal closes nothing of it (the
    // server hears the Close, and tells the teacher).
    void openedDesk(ConnectionId c, std::optional<std::string> resume);
    // Time has passed: deadlines to join, pings, silence.
    void tick();
    // The teachers' pages hear of their classes' changes, each class at most every protocol::kViewMs
    // (call it kPublishSlots times in that interval), and the watching students' pages of theirs.
    void publish();
    // The class's overview that went to its watching pages was so large: the next one waits accordingly.
    void overviewSent(const std::string &code, std::size_t bytes) { m_overviews.sent(code, bytes); }
    // Whether a teacher with this key's hash, from this address, may read the class
    // (its CSV); a refusal if not, a wrong key counted as a try.
    std::optional<protocol::Refusal> mayRead(const std::string &code, const std::string &keyHash,
                                             const std::string &address);
    // What a request for the class's pool from address may see: its seats' names with the class's
    // teacher key, only numbers without one; or a refusal. A wrong key and an unknown code each cost a try.
    enum class Sight { Names, Numbers };
    std::variant<Sight, protocol::Refusal> mayLook(const std::string &code, const std::optional<std::string> &keyHash,
                                                   const std::string &address);

    // What Create asked for: the new (or resumed) class, and its key said once to the teacher who
    // asked; or none made.
    void created(ConnectionId c, ClassSession session, const std::string &key);
    void notCreated(ConnectionId c);
    // What Load asked for: the class as the store kept it, or none; or the store could not read it
    // (its pages try again later).
    void loaded(const std::string &code, std::optional<ClassSession> session);
    void notLoaded(const std::string &code);

    // When the next write is due (nothing to write, or a write under way: none), on the clock.
    [[nodiscard]] std::optional<std::int64_t> writeDueAt() const { return m_writes.dueAt(); }
    // A write begins: what every class has to write now (each with its tally at the end of its
    // history), with what a failed write left. One write is under way at a time.
    // Shared with the writer: the hub keeps them until they are written.
    std::shared_ptr<const std::vector<ClassRows>> beginWrite();
    // The store has written them, or failed to: their answers go, or wait, with the rows, for the next try.
    void written(bool ok);

    // The requests since the last call, oldest first; answers only once written.
    std::vector<SessionRequest> takeRequests();

private:
    enum class Role { Unknown, Student, Teacher };
    struct Page {
        Role role = Role::Unknown;
        std::string classCode;   // joined or followed; empty until then
        bool closing = false;    // refused or dropped: nothing more of it counts
        bool waitingFor = false; // waiting for its class to be made or loaded
        bool desk = false;       // the desktop's own window
    };

    void join(ConnectionId c, Page &page, const JoinMessage &message);
    void openFor(ConnectionId c, Page &page, const OpenMessage &message);
    void follow(ConnectionId c, Page &page, const FollowMessage &message);
    void teach(ConnectionId c, Page &page, const PageMessage &message);
    void becomeTeacher(ConnectionId c, Page &page, const std::string &code);
    void waitForLoad(const std::string &code, ClassRegistry::Waiting waiting);
    // Whether the page's address may try a secret now; refused (too many tries) if not.
    bool mayTry(ConnectionId c, Page &page);
    // Room for one more open class: an idle class is closed to make it, if need be.
    bool roomForAClass();
    void refuse(ConnectionId c, Page &page, const protocol::Refusal &why);
    void drop(ConnectionId c);
    ClassSession *sessionOf(const Page &page);
    // The pages of a role in an open class that may hear of it now, each with its class's code.
    [[nodiscard]] std::vector<std::pair<ConnectionId, std::string>> listening(Role role) const;
    // Takes a session's requests: answers wait for the next write, the rest go at once.
    void collect(ClassSession &session);
    void add(SessionRequest request);

    const Clock &m_clock;
    Admission m_admission;
    ClassRegistry m_classes;
    WriteGate m_writes;
    ViewPublisher m_views;
    OverviewPublisher m_overviews;
    std::map<ConnectionId, Page> m_pages;
    std::shared_ptr<const std::vector<ClassRows>> m_writing; // the write under way, until it is written
    std::vector<SessionRequest> m_requests;
};

} // namespace nuperako::pool
