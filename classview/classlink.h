// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "classview/classtexts.h"
#include "core/counts.h"
#include "pool/overview.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nuperako::classview {

// A student's page's link to its class (a page opened as ?class=CODE), the
// protocol's rules on the page's side. The page is the source of truth for
// its own experiments: after every round it keeps the experiment's whole
// tally, numbered, in its record until the server acknowledges it as written,
// and sends it again after every reconnection. A reset on the board starts
// the next experiment; the finished one stays in the class unless the teacher
// takes it out, and then the board starts a new one. While the class's window
// is open the link watches the class, and knows which totals of its own
// experiments the server may hold: the overview shows them as the board has
// them now. The page keeps the socket, the storage and the screen: it passes
// events in and carries out the requests, oldest first. Times are the page's
// wall clock, in milliseconds, as its record keeps them across reloads.
class ClassLink {
public:
    enum class Status {
        Connected,
        Sending, // a state unacknowledged for longer than kSlowMs
        Offline,
        // The server will not take the page, and it stops asking:
        Unknown,     // no such class: a mistyped address, or a class of another day
        Locked,      // the teacher takes no new seats
        SeatRemoved, // the teacher has taken the seat out of the class
        AddressFull, // the device's address holds as many seats as a student's devices
    };
    static constexpr std::int64_t kAliveMs = 2000;   // how often a tab says, in its record, that it is still there
    static constexpr std::int64_t kOrphanMs = 10000; // a record not said alive for so long belongs to a closed tab
    static constexpr std::int64_t kSlowMs = 500;     // a state unacknowledged for longer shows "送っています"

    struct Send { // a text frame for the socket
        std::string text;
        friend bool operator==(const Send &, const Send &) = default;
    };
    struct Save { // the record, to keep under the device's name (localStorage)
        std::string record;
        friend bool operator==(const Save &, const Save &) = default;
    };
    struct Connect { // the socket, opened (again) now
        friend bool operator==(const Connect &, const Connect &) = default;
    };
    struct StartOver { // the teacher has taken the board's experiment out: the board starts a new one
        friend bool operator==(const StartOver &, const StartOver &) = default;
    };
    struct Redraw { // what the class's window shows has changed
        friend bool operator==(const Redraw &, const Redraw &) = default;
    };
    struct Hold { // the teacher holds the board (a question, a pause), or lets it go
        bool held = false;
        friend bool operator==(const Hold &, const Hold &) = default;
    };
    using Request = std::variant<Send, Save, Connect, StartOver, Redraw, Hold>;

    // What the teacher holds the board for, as the server last said.
    struct Lesson {
        std::optional<int> question; // asked now: the page shows it
        bool paused = false;
        std::optional<int> answer; // the page's own to it, as the class keeps it
        friend bool operator==(const Lesson &, const Lesson &) = default;
        [[nodiscard]] bool holdsBoard() const { return question.has_value() || paused; }
    };

    // One of the page's own experiments in the class's funnel: its totals as the board has them.
    struct Own {
        pool::KindTotals totals;
        bool current = false; // the board's experiment now
        friend bool operator==(const Own &, const Own &) = default;
    };
    // The class as the page's window shows it: the others' experiments, the page's own, the history,
    // and what the class predicted with the page's own answers.
    struct Seen {
        std::vector<pool::KindTotals> others;
        std::vector<Own> own;
        std::vector<pool::KindTotals> history;
        pool::PredictionSummary predictions;
        std::array<std::optional<int>, classtexts::kQuestions.size()> yours{};
    };

    // The link of the tab's device to the class, with the device's record as it was kept
    // (empty for none); it connects at once.
    ClassLink(std::string code, std::string device, std::string_view record, std::int64_t nowMs);

    // Whether a kept record is a closed tab's with states still to send: a new tab takes it over.
    [[nodiscard]] static bool isOrphan(std::string_view record, std::int64_t nowMs);

    // The board's tally after one of its events; a round changes it, a reset empties it.
    void observe(const Counts &tally, bool ended, std::int64_t nowMs);
    // The socket has opened, a frame has come, it has closed (with its close code; jitter in
    // [0, 1) spreads the pages' returns to a restarted server).
    void opened();
    void received(std::string_view text, std::int64_t nowMs);
    void closed(int code, double jitter, std::int64_t nowMs);
    // Time has passed: what falls due by now is done.
    void advance(std::int64_t nowMs);
    // The class's window opens or closes: the server sends the class while it is open.
    void watch(bool watching);
    // The student names the seat; the server answers with the seat it keeps.
    void rename(std::string_view name);
    // The student answers the question asked now (an option's index, or a number).
    void predict(int answer);
    // The tab is going: its record no longer says it is there.
    void leave();

    [[nodiscard]] Status status(std::int64_t nowMs) const;
    // The seat as the class keeps it, once joined.
    [[nodiscard]] const std::string &seat() const { return m_seat; }
    // What the strip says besides the status (the teacher holds the board, or took the experiment out), or nothing.
    [[nodiscard]] std::string note() const;
    [[nodiscard]] const Lesson &lesson() const { return m_lesson; }
    // When the link is next to be advanced, if ever.
    [[nodiscard]] std::optional<std::int64_t> nextDue(std::int64_t nowMs) const;
    // The class as the window shows it; none until the teacher reveals it.
    [[nodiscard]] std::optional<Seen> seen() const;
    // Whether the server has said, at least once, whether the class is revealed.
    [[nodiscard]] bool heardOverview() const { return m_overview.has_value(); }

    std::vector<Request> takeRequests();

private:
    struct Pending {
        std::int64_t seq = 0;
        Counts counts;
        bool ended = false;
        std::int64_t since = 0; // when the experiment's oldest unacknowledged state was made
    };
    struct Mine {
        std::optional<pool::KindTotals> now;                         // as the board has it
        std::vector<std::pair<std::int64_t, pool::KindTotals>> held; // by seq: those the server may hold
    };
    struct Record {
        std::int64_t experiment = 0; // the newest experiment's number
        std::int64_t seq = 0;        // its newest state's
        std::map<std::int64_t, Pending> pending;
        std::int64_t alive = 0;
        std::map<std::int64_t, Mine> mine;
        std::map<int, int> answers; // by question: the page's own predictions
    };
    static Record read(std::string_view text);
    [[nodiscard]] std::string written() const;
    void save(std::int64_t nowMs);
    void scheduleSend(std::int64_t atMs);
    void sendPending();
    void send(std::string text);
    void sendWatch();

    std::string m_code;
    std::string m_device;
    Record m_record;
    bool m_fresh = true; // the next round begins a new experiment
    std::optional<Counts> m_last;
    bool m_lastEnded = false;
    bool m_watching = false;
    bool m_open = false;
    bool m_joined = false;
    std::optional<Status> m_refused; // for good: the page asks no more
    int m_attempt = 0;
    std::map<std::int64_t, std::int64_t> m_sent; // experiment -> seq sent on this connection
    std::optional<std::int64_t> m_sendAt;
    std::vector<std::int64_t> m_laterAt; // states answered "later" are sent again then
    std::optional<std::int64_t> m_connectAt;
    std::int64_t m_savedAt = 0;
    std::string m_seat;
    std::string m_note;
    Lesson m_lesson;
    std::optional<pool::Overview> m_overview;
    std::vector<Request> m_requests;
};

} // namespace nuperako::classview
