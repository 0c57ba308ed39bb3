// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/classhub.h"

#include "core/overloaded.h"
#include "pool/samesecret.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace nuperako::pool {

// Takes every page connection through the admission checks to the class it joins, opens, follows
// or teaches, and turns the results into SessionRequests for the caller to collect with
// takeRequests. A page starts Unknown and becomes a Student or a Teacher. Joins and follows of a
// class not in memory wait in the registry until loaded or notLoaded settles them. Replies to
// pages (Send) are held by m_writes until the writes begun before them have finished, and
// teachers' views skip pages still owed one. A session's requests are collected after each change,
// so its Close requests mark their pages as closing.
ClassHub::ClassHub(const Clock &clock, const Limits &limits, std::string passwordHash)
    : m_clock(clock),
      m_admission(clock, limits, std::move(passwordHash)),
      m_writes(clock),
      m_views(clock),
      m_overviews(clock)
{
}

ClassSession &ClassHub::open(ClassSession session)
{
    // Any class already open under this code is closed first, so its pages are detached and its
    // views forgotten before the new session takes the code.
    close(session.code());
    return m_classes.open(std::move(session));
}

void ClassHub::close(const std::string &code)
{
    ClassSession *session = m_classes.find(code);
    if (session == nullptr)
        return;
    // The session is closed and its last requests collected before the pages are detached, so its
    // final messages and rows still go out.
    session->close();
    collect(*session);
    for (auto &[c, page] : m_pages) {
        if (page.classCode != code)
            continue;
        // Teachers of the class are refused with kClassClosed unless already closing. Students
        // only lose their class code and stay connected, so their later class messages fall
        // through to kUnexpected.
        if (page.role == Role::Teacher && !page.closing)
            refuse(c, page, protocol::kClassClosed);
        page.classCode.clear();
    }
    m_views.forgetClass(code);
    m_overviews.forgetClass(code);
    m_classes.close(code);
}

void ClassHub::opened(ConnectionId c, const std::string &address)
{
    // Any earlier record under this id is replaced by a fresh Unknown page.
    m_pages[c] = {};
    m_admission.opened(c, address);
}

void ClassHub::openedDesk(ConnectionId c, std::optional<std::string> resume)
{
    // The desk is marked as waiting and settled at once, so the join deadline never refuses it.
    // Its Create carries the optional class to resume.
    Page &page = m_pages[c];
    page.desk = true;
    page.waitingFor = true;
    m_admission.opened(c, "the desktop");
    m_admission.settled(c);
    add(Create{c, {}, std::move(resume)});
}

void ClassHub::received(ConnectionId c, const PageMessage &message)
{
    const auto it = m_pages.find(c);
    // Messages from a page being closed are dropped, even before the rate check.
    if (it == m_pages.end() || it->second.closing)
        return;
    Page &page = it->second;
    // The rate is checked before the message is read, so malformed messages count against it too.
    if (!m_admission.heard(c)) {
        refuse(c, page, protocol::kTooManyMessages);
        return;
    }
    ClassSession *session = sessionOf(page);
    // Computed before the message is handled: a join in this message does not count as a student
    // here, and join collects its session itself.
    const bool student = page.role == Role::Student && session != nullptr;
    const bool asking = page.role == Role::Unknown && !page.waitingFor; // for a class, once
    const std::int64_t now = m_clock.steadyMs();
    // An unknown type is not refused as a fault. It falls through: a teacher's reaches teach and
    // is refused there, and anyone else's reaches the final kUnexpected branch.
    if (const auto *fault = std::get_if<MessageFault>(&message); fault && *fault != MessageFault::UnknownType)
        refuse(c, page, *fault == MessageFault::MalformedJson ? protocol::kMalformedJson : protocol::kMalformedState);
    else if (page.role == Role::Teacher)
        teach(c, page, message);
    else if (const auto *joining = std::get_if<JoinMessage>(&message); joining && asking)
        join(c, page, *joining);
    else if (const auto *opening = std::get_if<OpenMessage>(&message); opening && asking)
        openFor(c, page, *opening);
    else if (const auto *following = std::get_if<FollowMessage>(&message); following && asking)
        follow(c, page, *following);
    else if (const auto *state = std::get_if<StateMessage>(&message); state && student)
        session->offer(c, *state, now);
    else if (const auto *seat = std::get_if<SeatMessage>(&message); seat && student)
        session->rename(c, seat->name);
    else if (const auto *watch = std::get_if<WatchMessage>(&message); watch && student)
        m_overviews.watch(c, watch->watching);
    else if (const auto *prediction = std::get_if<PredictMessage>(&message); prediction && student)
        session->predict(c, *prediction, m_clock.wallMs());
    else
        refuse(c, page, protocol::kUnexpected);
    // After any student message, whatever the session produced is passed on.
    if (student)
        collect(*session);
}

void ClassHub::join(ConnectionId c, Page &page, const JoinMessage &message)
{
    ClassSession *session = m_classes.find(message.classCode);
    if (session == nullptr) {
        // A class not open now (the server has started again, say): the store may keep it.
        // Each such join is a try, so that codes cannot be guessed quickly.
        if (mayTry(c, page))
            waitForLoad(message.classCode, {c, std::nullopt, message.device});
        return;
    }
    // A new seat the class would take, from an address that has made many lately, waits (students
    // who share an address are the teacher's to watch).
    const std::string address = m_admission.studentAddressOf(c);
    // Counts as a new seat only if the pool would accept the device, so a returning or refused
    // device does not spend the address's seat allowance.
    const bool newSeat =
        session->isNewSeat(message.device) && session->pool().mayJoin(message.device, address) == Verdict::Accepted;
    // An empty address, where students share addresses, skips the seat limit altogether.
    if (!address.empty() && newSeat && !m_admission.mayAddSeat(address)) {
        refuse(c, page, protocol::kTooManyNewSeats);
        return;
    }
    if (session->join(c, message.device, address, {m_clock.steadyMs(), m_clock.wallMs()})) {
        page.role = Role::Student;
        page.classCode = message.classCode;
        m_admission.settled(c);
        add(Admit{c});
    } else {
        // The page is marked closing so its later messages are ignored; the session's own Close
        // arrives through collect below.
        page.closing = true; // the session has refused it
    }
    collect(*session);
}

void ClassHub::openFor(ConnectionId c, Page &page, const OpenMessage &message)
{
    // With no password set, a class opens without spending a try. With one set, every attempt
    // spends a try, right or wrong.
    if (m_admission.hasPassword()) {
        if (!mayTry(c, page))
            return;
        if (!m_admission.isPassword(message.passwordHash)) {
            refuse(c, page, protocol::kWrongPassword);
            return;
        }
    }
    // Checked after the password, so a wrong password never spends one of the address's opens.
    if (!m_admission.mayOpen(m_admission.addressOf(c))) {
        refuse(c, page, protocol::kOpenedTooMany);
        return;
    }
    // roomForAClass may close an idle class to make room.
    if (!roomForAClass()) {
        refuse(c, page, protocol::kTooManyClasses);
        return;
    }
    page.waitingFor = true;
    m_admission.settled(c);
    add(Create{c, {}, {}});
}

void ClassHub::follow(ConnectionId c, Page &page, const FollowMessage &message)
{
    // Every follow spends a try, with the right key or not, and whether or not the class is in
    // memory; mayTry has already refused the page when none is left.
    if (!mayTry(c, page))
        return;
    if (const ClassSession *session = m_classes.find(message.classCode)) {
        if (sameSecret(message.keyHash, session->keyHash()))
            becomeTeacher(c, page, message.classCode);
        else
            refuse(c, page, protocol::kWrongKey);
        return;
    }
    // A class of another day: the store may keep it.
    waitForLoad(message.classCode, {c, message.keyHash, {}});
}

void ClassHub::waitForLoad(const std::string &code, ClassRegistry::Waiting waiting)
{
    // The page is settled here so the join deadline cannot refuse it while the store works, and
    // waitingFor stops a second asking message. A Load is requested only when waitFor returns
    // true.
    m_pages.at(waiting.connection).waitingFor = true;
    m_admission.settled(waiting.connection);
    if (m_classes.waitFor(code, std::move(waiting)))
        add(Load{code});
}

void ClassHub::teach(ConnectionId c, Page &page, const PageMessage &message)
{
    ClassSession *session = sessionOf(page);
    const bool newClass = std::holds_alternative<NewClassMessage>(message);
    const bool acting =
        std::holds_alternative<RemoveMessage>(message) || std::holds_alternative<RemoveSeatMessage>(message) ||
        std::holds_alternative<RevealMessage>(message) || std::holds_alternative<LockMessage>(message) ||
        std::holds_alternative<AskMessage>(message) || std::holds_alternative<CloseQuestionMessage>(message) ||
        std::holds_alternative<PauseMessage>(message);
    // A teacher waiting for a new class, or one whose class is gone, can send nothing. Neither can
    // a teacher sending a message that is neither an action nor NewClass.
    if (session == nullptr || page.waitingFor || (!acting && !newClass)) {
        refuse(c, page, protocol::kUnexpected);
    } else if (acting) {
        // A dot the teacher saw may have gone meanwhile: nothing to take out then.
        std::visit(Overloaded{
                       [session](const RemoveMessage &m) { session->removeExperiment(m.student, m.experiment); },
                       [session](const RemoveSeatMessage &m) { session->removeSeat(m.student); },
                       [session](const RevealMessage &m) { session->reveal(m.revealed); },
                       [session](const LockMessage &m) { session->lock(m.locked); },
                       [session](const AskMessage &m) { session->ask(static_cast<int>(m.question)); },
                       [session](const CloseQuestionMessage &) { session->closeQuestion(); },
                       [session](const PauseMessage &m) { session->pause(m.paused); },
                       [](const auto &) {},
                   },
                   message);
        collect(*session);
    } else if (!m_admission.mayOpen(m_admission.addressOf(c))) {
        refuse(c, page, protocol::kOpenedTooMany);
    } else {
        // The old code travels in the Create. created then closes the old class once the new one
        // arrives, and until then teach refuses this page's messages.
        page.waitingFor = true;
        add(Create{c, page.classCode, {}});
    }
}

void ClassHub::becomeTeacher(ConnectionId c, Page &page, const std::string &code)
{
    // Only a page that is new, and not the desk, is admitted. A teacher moving to a new class is
    // not admitted again.
    if (page.role == Role::Unknown && !page.desk)
        add(Admit{c});
    page.role = Role::Teacher;
    page.classCode = code;
    page.waitingFor = false;
    m_admission.settled(c);
    m_views.follow(c);
}

void ClassHub::created(ConnectionId c, ClassSession session, const std::string &key)
{
    const auto it = m_pages.find(c);
    if (it == m_pages.end() || it->second.closing)
        return; // gone meanwhile: the class stays in the store, its key unsaid
    Page &page = it->second;
    // Other teachers still following the old class are refused with kClassClosed by close.
    if (page.role == Role::Teacher) {
        const std::string closing = page.classCode;
        page.classCode.clear(); // the teacher goes with the new class, not away with the old
        close(closing);
    }
    // open closes any class that holds the same code.
    const std::string code = open(std::move(session)).code();
    becomeTeacher(c, page, code);
    // The key goes out as a Send, which m_writes holds until it releases it through written.
    add(Send{c, OpenedReply{code, key}});
}

void ClassHub::notCreated(ConnectionId c)
{
    if (const auto it = m_pages.find(c); it != m_pages.end() && !it->second.closing) {
        it->second.waitingFor = false;
        // waitingFor is cleared before the refusal, so the page no longer counts as waiting.
        refuse(c, it->second, protocol::kNoClassMade);
    }
}

void ClassHub::notLoaded(const std::string &code)
{
    // The store could not read it: no page is told that the class is not there.
    for (const ClassRegistry::Waiting &w : m_classes.loaded(code)) {
        if (const auto it = m_pages.find(w.connection); it != m_pages.end() && !it->second.closing) {
            it->second.waitingFor = false;
            refuse(w.connection, it->second, protocol::kNotRead);
        }
    }
}

void ClassHub::loaded(const std::string &code, std::optional<ClassSession> session)
{
    // loaded hands over and clears the waiting list; with no one waiting, the loaded session is
    // dropped.
    const std::vector<ClassRegistry::Waiting> waiting = m_classes.loaded(code);
    if (waiting.empty())
        return;
    // Its students, and teachers with its key, open it.
    const std::string keyHash = session ? session->keyHash() : std::string();
    // A waiter without a key (a student) always matches. A key is compared in constant time
    // against the loaded hash, which is empty when nothing was loaded.
    const auto matches = [&](const ClassRegistry::Waiting &w) { return !w.keyHash || sameSecret(*w.keyHash, keyHash); };
    // The class opens only if some waiter may use it and there is room. For example, two teachers
    // with wrong keys and no students leave it closed.
    const bool opens = session && std::ranges::any_of(waiting, matches) && roomForAClass();
    if (opens)
        open(std::move(*session));
    for (const ClassRegistry::Waiting &w : waiting) {
        const auto it = m_pages.find(w.connection);
        if (it == m_pages.end() || it->second.closing)
            continue;
        Page &page = it->second;
        page.waitingFor = false;
        // Checked in this order: nothing loaded, then a wrong key, then no room. Otherwise a key
        // makes the waiter a teacher, and no key makes it join again.
        if (!session)
            refuse(w.connection, page, protocol::kUnknownClass);
        else if (!matches(w))
            refuse(w.connection, page, protocol::kWrongKey);
        else if (!opens)
            refuse(w.connection, page, protocol::kTooManyClasses);
        else if (w.keyHash)
            becomeTeacher(w.connection, page, code);
        else
            join(w.connection, page, JoinMessage{code, w.device});
    }
}

std::variant<ClassHub::Sight, protocol::Refusal>
ClassHub::mayLook(const std::string &code, const std::optional<std::string> &keyHash, const std::string &address)
{
    // With a key, the read rules decide and the caller gets Names.
    if (keyHash) {
        if (const std::optional<protocol::Refusal> refused = mayRead(code, *keyHash, address))
            return *refused;
        return Sight::Names;
    }
    // Without a key, an open class gives Numbers and costs no try; a code not open costs one.
    if (m_classes.find(code) != nullptr)
        return Sight::Numbers;
    // Codes cannot be found by trying: an unknown one costs a try.
    if (!m_admission.hasTry(address))
        return protocol::kTooManyTries;
    m_admission.failedTry(address);
    return protocol::kUnknownClass;
}

std::optional<protocol::Refusal> ClassHub::mayRead(const std::string &code, const std::string &keyHash,
                                                   const std::string &address)
{
    // Only a wrong key costs a try: the teacher's page may ask as often as it needs.
    if (!m_admission.hasTry(address))
        return protocol::kTooManyTries;
    const ClassSession *session = m_classes.find(code);
    // A class that is not open counts as a wrong key and costs a try, so closed and open codes
    // cannot be told apart.
    if (session != nullptr && sameSecret(keyHash, session->keyHash()))
        return std::nullopt;
    m_admission.failedTry(address);
    return protocol::kWrongKey;
}

void ClassHub::receivedBinary(ConnectionId c)
{
    // Any binary frame from a live page is refused.
    if (const auto it = m_pages.find(c); it != m_pages.end() && !it->second.closing)
        refuse(c, it->second, protocol::kBinaryFrame);
}

void ClassHub::ponged(ConnectionId c)
{
    m_admission.ponged(c);
}

void ClassHub::closed(ConnectionId c)
{
    const auto it = m_pages.find(c);
    if (it == m_pages.end())
        return;
    // A student leaves its session; a teacher's page is only forgotten.
    if (it->second.role == Role::Student) {
        if (ClassSession *session = sessionOf(it->second))
            session->leave(c);
    }
    m_admission.closed(c);
    m_views.forget(c);
    m_overviews.forget(c);
    m_pages.erase(it);
}

void ClassHub::tick()
{
    const Admission::Due due = m_admission.tick();
    for (const ConnectionId c : due.silent) {
        // The desk is never dropped for silence. Other silent pages are closed at once and
        // aborted, with no refusal sent.
        if (!m_pages.at(c).desk)
            drop(c);
    }
    for (const ConnectionId c : due.late) {
        // refuse marks the page closing, so later ticks, which skip closing pages, refuse it only
        // once.
        if (Page &page = m_pages.at(c); !page.closing)
            refuse(c, page, protocol::kJoinFirst);
    }
    if (!due.ping)
        return;
    for (const auto &[c, page] : m_pages) {
        // Each page that is open and not the desk gets a Ping.
        if (!page.closing && !page.desk)
            add(Ping{c});
    }
}

void ClassHub::publish()
{
    // Teachers get views of their class and students get overviews.
    for (Publish &view : m_views.due(listening(Role::Teacher), m_classes))
        add(std::move(view));
    for (ShowOverview &overview : m_overviews.due(listening(Role::Student), m_classes))
        add(std::move(overview));
}

std::vector<std::pair<ConnectionId, std::string>> ClassHub::listening(Role role) const
{
    // A view never overtakes an answer a page is owed: the key of the class it has just opened, say.
    const std::set<ConnectionId> owed = role == Role::Teacher ? m_writes.owed() : std::set<ConnectionId>{};
    std::vector<std::pair<ConnectionId, std::string>> pages;
    for (const auto &[c, page] : m_pages) {
        // Pages being closed, pages waiting for a class, the desk and pages whose class is not
        // open get nothing.
        if (page.role == role && !page.closing && !page.waitingFor && !page.desk && !owed.contains(c) &&
            m_classes.find(page.classCode) != nullptr)
            pages.emplace_back(c, page.classCode);
    }
    return pages;
}

std::shared_ptr<const std::vector<ClassRows>> ClassHub::beginWrite()
{
    std::vector<ClassRows> rows = m_classes.takeRows();
    // A failed write's rows go again, under what has changed since.
    if (m_writing) {
        for (ClassRows failed : *m_writing) {
            // A class found in both batches has the failed rows put under the newer ones; a class
            // found only in the failed batch is appended.
            const auto same = std::ranges::find(rows, failed.classCode, &ClassRows::classCode);
            if (same == rows.end())
                rows.push_back(std::move(failed));
            else
                same->putUnder(std::move(failed));
        }
    }
    // The batch is kept until written(true), so a failed write is folded into the next beginWrite.
    m_writing = std::make_shared<const std::vector<ClassRows>>(std::move(rows));
    m_writes.begin();
    return m_writing;
}

void ClassHub::written(bool ok)
{
    // On failure m_writing stays set. Either way, the replies m_writes releases join the request
    // queue.
    if (ok)
        m_writing.reset();
    std::ranges::move(m_writes.written(ok), std::back_inserter(m_requests));
}

std::vector<SessionRequest> ClassHub::takeRequests()
{
    // Hands the queue over and leaves it empty.
    return std::exchange(m_requests, {});
}

bool ClassHub::mayTry(ConnectionId c, Page &page)
{
    // When no try is left, the page is refused here, and callers simply return.
    if (m_admission.mayTry(m_admission.addressOf(c)))
        return true;
    refuse(c, page, protocol::kTooManyTries);
    return false;
}

bool ClassHub::roomForAClass()
{
    // When the registry is full, an idle class is closed to make room. Finding none means no room.
    if (m_classes.hasRoom())
        return true;
    // A class with no page and no teacher connected leaves: it opens again when its teacher follows it.
    const auto followed = [this](const std::string &code) {
        // Any page with that code counts, student or teacher, including one still being closed.
        return std::ranges::any_of(m_pages, [&](const auto &p) { return p.second.classCode == code; });
    };
    const std::optional<std::string> idle = m_classes.idleClass(followed);
    if (!idle)
        return false;
    close(*idle);
    return true;
}

void ClassHub::refuse(ConnectionId c, Page &page, const protocol::Refusal &why)
{
    // The desk is never marked closing, so its messages are still handled after a refusal; a Close
    // is queued all the same.
    page.closing = !page.desk;
    add(Close{c, why});
}

void ClassHub::drop(ConnectionId c)
{
    // closed removes the page and leaves its session first, so nothing more is owed to it; then
    // the connection is aborted.
    closed(c);
    add(Abort{c});
}

ClassSession *ClassHub::sessionOf(const Page &page)
{
    return page.classCode.empty() ? nullptr : m_classes.find(page.classCode);
}

void ClassHub::collect(ClassSession &session)
{
    for (SessionRequest &r : session.takeRequests()) {
        // A Close coming from the session marks its page closing, so received ignores it from then
        // on.
        if (const auto *refusal = std::get_if<Close>(&r)) {
            if (const auto page = m_pages.find(refusal->connection); page != m_pages.end())
                page->second.closing = true;
        }
        add(std::move(r));
    }
    // Rows waiting to be written tell m_writes that a write is due.
    if (session.hasRowsToWrite())
        m_writes.due();
}

void ClassHub::add(SessionRequest request)
{
    // Replies are held by m_writes; every other request is queued at once.
    if (auto *answer = std::get_if<Send>(&request))
        m_writes.hold(std::move(*answer));
    else
        m_requests.push_back(std::move(request));
}

} // namespace nuperako::pool
