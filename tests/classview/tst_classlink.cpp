// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classview/classlink.h"
#include "core/jsonreader.h"

#include <QTest>

#include <algorithm>

using namespace nuperako;
using namespace nuperako::classview;

class TestClassLink : public QObject {
    Q_OBJECT

private slots:
    void roundsWaitUntilWritten();
    void laterAndReconnection();
    void removedExperimentStartsOver();
    void ownDotsAsTheBoardHasThem();
};

namespace {

constexpr std::int64_t kStart = 1'700'000'000'000;
const std::string kDevice = "0123456789abcdef";

// A board's tally after so many rounds, all draws.
Counts draws(int n)
{
    Counts c;
    c.values[index(Count::Aiko)] = static_cast<std::int16_t>(n);
    return c;
}

// A page's link with its clock, and what it has asked for so far.
struct Page {
    std::int64_t now = kStart;
    ClassLink link;
    std::vector<ClassLink::Request> requests;

    explicit Page(std::string_view record = {}) : link("ABCDE", kDevice, record, kStart) { take(); }
    void take() { std::ranges::move(link.takeRequests(), std::back_inserter(requests)); }
    void join()
    {
        link.opened();
        link.received(R"({"type":"joined","class":"ABCDE","seat":"1番"})", now);
        take();
    }
    void after(std::int64_t ms)
    {
        now += ms;
        link.advance(now);
        take();
    }
    void hear(std::string_view text)
    {
        link.received(text, now);
        take();
    }
    void round(int n)
    {
        link.observe(draws(n), false, now);
        take();
    }
    // The frames sent since the last call, as JSON, and the record saved last.
    std::vector<JsonValue> sent()
    {
        std::vector<JsonValue> frames;
        for (const ClassLink::Request &r : std::exchange(requests, {})) {
            if (const auto *send = std::get_if<ClassLink::Send>(&r))
                frames.push_back(*JsonValue::parse(send->text));
            else if (const auto *save = std::get_if<ClassLink::Save>(&r))
                record = save->record;
            else
                others.push_back(r);
        }
        return frames;
    }
    std::string record;
    std::vector<ClassLink::Request> others;
};

std::vector<std::int64_t> seqsOf(const std::vector<JsonValue> &frames)
{
    std::vector<std::int64_t> seqs;
    for (const JsonValue &f : frames) {
        if (f["type"].string() == "state")
            seqs.push_back(*f["seq"].integer());
    }
    return seqs;
}

} // namespace

void TestClassLink::roundsWaitUntilWritten()
{
    Page page;
    QVERIFY(std::ranges::count(page.requests, ClassLink::Request(ClassLink::Connect{})) == 1);
    page.round(1); // played before the page could reach the class
    page.round(2);
    page.join();
    const std::vector<JsonValue> joined = page.sent();
    QCOMPARE(joined.front()["type"].string(), "join");
    QCOMPARE(joined.front()["device"].string(), kDevice);
    page.after(250);
    const std::vector<JsonValue> sent = page.sent();
    QCOMPARE(seqsOf(sent), std::vector<std::int64_t>{2}); // only the newest of the experiment
    QCOMPARE(*sent.front()["experiment"].integer(), 1);
    QCOMPARE(sent.front()["counts"][0].integer(), std::optional<std::int64_t>(2));
    // Unacknowledged for over half a second: "sending"; acknowledged: connected, nothing pending.
    page.after(ClassLink::kSlowMs + 1);
    QCOMPARE(page.link.status(page.now), ClassLink::Status::Sending);
    // A reload now: the record keeps the state until the server has written it.
    const std::string kept = page.record;
    page.hear(R"({"type":"ack","experiment":1,"seq":2})");
    page.sent();
    QCOMPARE(page.link.status(page.now), ClassLink::Status::Connected);

    Page reloaded(kept);
    reloaded.join();
    reloaded.after(0);
    QCOMPARE(seqsOf(reloaded.sent()), std::vector<std::int64_t>{2});
    // A closed tab's record with states to send is taken over by a new tab, once it has gone quiet.
    QVERIFY(!ClassLink::isOrphan(kept, kStart + ClassLink::kOrphanMs));
    QVERIFY(ClassLink::isOrphan(kept, kStart + ClassLink::kOrphanMs + 1));
    QVERIFY(!ClassLink::isOrphan(page.record, kStart + ClassLink::kOrphanMs + 1)); // all written
    // After a reload the board's first round is the next experiment's.
    reloaded.round(1);
    reloaded.after(250);
    QCOMPARE(*reloaded.sent().back()["experiment"].integer(), 2);
}

void TestClassLink::laterAndReconnection()
{
    Page page;
    page.join();
    page.round(1);
    page.after(250);
    QCOMPARE(seqsOf(page.sent()), std::vector<std::int64_t>{1});
    // Faster than a student plays: sent again five seconds later, not before.
    page.hear(R"({"type":"later","experiment":1})");
    page.after(4999);
    QVERIFY(seqsOf(page.sent()).empty());
    page.after(1);
    QCOMPARE(seqsOf(page.sent()), std::vector<std::int64_t>{1});
    // The connection is lost: offline, and back after 0.5 s; then within 1 s, as the jitter spreads it.
    const auto connects = [&page] {
        return std::ranges::count_if(
            page.requests, [](const ClassLink::Request &r) { return std::holds_alternative<ClassLink::Connect>(r); });
    };
    page.requests.clear();
    page.link.closed(1006, 0, page.now);
    QCOMPARE(page.link.status(page.now), ClassLink::Status::Offline);
    page.after(499);
    QCOMPARE(connects(), 0);
    page.after(1);
    QCOMPARE(connects(), 1);
    page.link.closed(1006, 0.999, page.now);
    page.after(998);
    QCOMPARE(connects(), 1);
    page.after(1);
    QCOMPARE(connects(), 2);
    // A class the server neither has open nor keeps: said so, and not asked again.
    page.link.closed(4404, 0, page.now);
    QCOMPARE(page.link.status(page.now), ClassLink::Status::Unknown);
    page.after(60'000);
    QCOMPARE(connects(), 2);
}

void TestClassLink::removedExperimentStartsOver()
{
    Page page;
    page.join();
    page.round(1);
    page.after(250);
    page.sent();
    page.others.clear();
    page.hear(R"({"type":"removed","experiment":1})");
    page.sent();
    QCOMPARE(page.others, std::vector<ClassLink::Request>{ClassLink::StartOver{}});
    QCOMPARE(page.link.note(), "先生がこの実験を集計から外しました。新しい実験を始めてください");
    // The board starts over: the note stays until the next round, which is a new experiment's.
    page.link.observe(draws(1), false, page.now);
    page.round(0);
    QVERIFY(!page.link.note().empty());
    page.round(1);
    QVERIFY(page.link.note().empty());
    page.after(250);
    QCOMPARE(*page.sent().back()["experiment"].integer(), 2);
}

void TestClassLink::ownDotsAsTheBoardHasThem()
{
    Page page;
    page.join();
    page.link.watch(true);
    page.round(3);
    page.after(250); // sent: 3 draws, which the server now holds
    page.hear(R"({"type":"ack","experiment":1,"seq":1})");
    page.round(4);
    QVERIFY(!page.link.seen());
    page.hear(R"({"type":"overview","revealed":false})");
    QVERIFY(page.link.heardOverview() && !page.link.seen());
    // The server's dots: another student's of 10 rounds, and this page's as it last heard of it.
    page.hear(R"({"type":"overview","revealed":true,"dots":[10,2,5,3,3,0],"history":[13,5,5]})");
    const std::optional<ClassLink::Seen> seen = page.link.seen();
    QVERIFY(seen.has_value());
    QCOMPARE(seen->others, (std::vector<pool::KindTotals>{{10, 2, 5}}));
    QCOMPARE(seen->own, (std::vector<ClassLink::Own>{{{4, 4, 0}, true}}));
    QCOMPARE(seen->history, (std::vector<pool::KindTotals>{{13, 5, 5}}));
    // A reset: the experiment is the page's own still, no longer its current one.
    page.round(0);
    QCOMPARE(page.link.seen()->own, (std::vector<ClassLink::Own>{{{4, 4, 0}, false}}));
}

QTEST_APPLESS_MAIN(TestClassLink)
#include "tst_classlink.moc"
