// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classview/funnel.h"
#include "pool/classcode.h"
#include "pool/classpool.h"
#include "pool/csvexport.h"
#include "pool/pooledhistory.h"
#include "pool/protocol.h"
#include "pool/seatname.h"
#include "pool/staterules.h"
#include "pool/staticpath.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace nuperako;
using namespace nuperako::pool;
using namespace nuperako::classview;

// Registering Verdict with the meta-type system lets it serve as a QTest column type in
// tallyRules_data and be fetched with QFETCH.
Q_DECLARE_METATYPE(nuperako::pool::Verdict)

class TestClassPool : public QObject {
    Q_OBJECT

private slots:
    void tallyRules_data();
    void tallyRules();
    void newestStateStands();
    void endedExperimentTakesOneMoreRound();
    void roundsNoFasterThanPlayable();
    void seatsInJoiningOrder();
    void seatNames_data();
    void seatNames();
    void pooledTally();
    void removedExperimentStaysOut();
    void historyThinsEvenly();
    void historyAfterRemoval();
    void funnelNamesHidden();
    void classCodes();
    void staticFiles_data();
    void staticFiles();
    void csvFields_data();
    void csvFields();
};

namespace {

// Two device ids of sixteen hexadecimal digits each. kDevice is the page that joins first; kOther
// is a second page.
const std::string kDevice = "0123456789abcdef";
const std::string kOther = "fedcba9876543210";

// aiko, then A, B, C alone winning, then A, B, C alone losing: the totals follow.
StateMessage state(std::int64_t seq, int aiko, std::array<int, 3> kati, std::array<int, 3> make, bool ended = false,
                   std::int64_t experiment = 1)
{
    // The fifth and ninth counts are written as the sums of the three before them, so a message
    // built here adds up unless a test overwrites a total afterwards. For example, state(1, 3, {1,
    // 1, 0}, {}) gives {3, 1, 1, 0, 2, 0, 0, 0, 0}, which is 5 rounds.
    return {experiment,
            seq,
            {aiko, kati[0], kati[1], kati[2], kati[0] + kati[1] + kati[2], make[0], make[1], make[2],
             make[0] + make[1] + make[2]},
            ended};
}

// A pool with kDevice joined long enough ago to have played anything.
ClassPool joinedPool()
{
    ClassPool pool("ABCDE");
    // With an empty address and default times, only the device paces this page. Offers are made at
    // kLater so the pacing rule never decides a row.
    pool.join(kDevice, {}, {});
    return pool;
}
// 3,600,000 ms is one hour. Going by the pacing test, that earns 60 + 5 × 3600 = 18,060 rounds,
// far above any count used here.
constexpr std::int64_t kLater = 3'600'000; // an hour in

} // namespace

void TestClassPool::tallyRules_data()
{
    QTest::addColumn<StateMessage>("message");
    QTest::addColumn<Verdict>("verdict");
    // A single tie is already one round.
    QTest::newRow("first round") << state(1, 1, {}, {}) << Verdict::Accepted;
    // All counts zero: there is nothing to pool yet.
    QTest::newRow("no round yet") << state(1, 0, {}, {}) << Verdict::Empty;
    // The counts still add up (−1 + 1 + 0 = 0), so the refusal comes from the sign alone.
    QTest::newRow("negative count") << state(1, 5, {-1, 1, 0}, {}) << Verdict::Negative;
    QTest::newRow("count over 1000") << state(1, 1001, {}, {}, true) << Verdict::BeyondEnd;
    StateMessage wins = state(1, 3, {1, 1, 0}, {});
    // The winners sum to 2 while their total claims 3.
    wins.counts[index(Count::Abc1Kati)] = 3;
    QTest::newRow("wins do not add up") << wins << Verdict::Inconsistent;
    StateMessage losses = state(1, 3, {}, {0, 2, 0});
    // The losers sum to 2 while their total claims 1.
    losses.counts[index(Count::Abc1Make)] = 1;
    QTest::newRow("losses do not add up") << losses << Verdict::Inconsistent;
    // These rows expect the end to come only when one count reaches 999. Here no single count has
    // reached it, even though 1,898 rounds were played, so the message must not claim the end.
    QTest::newRow("998 still running") << state(1, 998, {300, 300, 300}, {}) << Verdict::Accepted;
    QTest::newRow("998 marked ended") << state(1, 998, {}, {}, true) << Verdict::WrongEnd;
    QTest::newRow("999 ends it") << state(1, 999, {1, 0, 0}, {}, true) << Verdict::Accepted;
    // A winner's count reaching 999 requires the ended flag just as a tie count does.
    QTest::newRow("999 not marked ended") << state(1, 0, {999, 0, 0}, {}) << Verdict::WrongEnd;
    // An ended experiment may carry one round beyond the count that ended it. That round can take
    // a count to 1000, or, as in the next row, bring a second count to 999.
    QTest::newRow("one round after the end: 1000") << state(1, 1000, {}, {}, true) << Verdict::Accepted;
    QTest::newRow("one round after the end: two at 999") << state(1, 999, {999, 0, 0}, {}, true) << Verdict::Accepted;
    // Two rounds past the end are refused, whichever counts they went to.
    QTest::newRow("1000 and 999") << state(1, 1000, {999, 0, 0}, {}, true) << Verdict::BeyondEnd;
    QTest::newRow("three at 999") << state(1, 999, {999, 0, 0}, {0, 0, 999}, true) << Verdict::BeyondEnd;
    // Sequence numbers start at 1 and stay at most kMaxSeq. Experiment numbers also start at 1.
    QTest::newRow("sequence 0") << state(0, 1, {}, {}) << Verdict::BadNumber;
    QTest::newRow("sequence past 2^53") << state(kMaxSeq + 1, 1, {}, {}) << Verdict::BadNumber;
    QTest::newRow("experiment 0") << state(1, 1, {}, {}, false, 0) << Verdict::BadNumber;
}

void TestClassPool::tallyRules()
{
    QFETCH(StateMessage, message);
    QFETCH(Verdict, verdict);
    ClassPool pool = joinedPool();
    QCOMPARE(pool.offer(kDevice, message, kLater), verdict);
    // Nothing of a refused state is kept.
    QCOMPARE(pool.summary().experiments.size(), verdict == Verdict::Accepted ? 1U : 0U);
}

void TestClassPool::newestStateStands()
{
    ClassPool pool = joinedPool();
    QCOMPARE(pool.offer(kDevice, state(2, 2, {1, 0, 0}, {}), kLater), Verdict::Accepted);
    // A repeat and an older state that arrives late change nothing.
    QCOMPARE(pool.offer(kDevice, state(2, 2, {1, 0, 0}, {}), kLater), Verdict::Stale);
    QCOMPARE(pool.offer(kDevice, state(1, 2, {}, {}), kLater), Verdict::Stale);
    // Three rounds (two ties and one win): only the first state counted.
    QCOMPARE(pool.summary().tally.rounds, 3);
    // A newer state whose counts went down is no state of the same experiment.
    QCOMPARE(pool.offer(kDevice, state(3, 1, {1, 0, 0}, {0, 1, 0}), kLater), Verdict::Shrinking);
    // Sequence 4 is skipped: numbers only have to grow. The total is now 2 ties + 2 wins = 4.
    QCOMPARE(pool.offer(kDevice, state(5, 2, {1, 1, 0}, {}), kLater), Verdict::Accepted);
    QCOMPARE(pool.summary().tally.rounds, 4);
    // Not before the page has joined.
    QCOMPARE(pool.offer(kOther, state(1, 1, {}, {}), kLater), Verdict::NotJoined);
}

void TestClassPool::endedExperimentTakesOneMoreRound()
{
    ClassPool pool = joinedPool();
    QCOMPARE(pool.offer(kDevice, state(1, 999, {0, 500, 0}, {}, true), kLater), Verdict::Accepted);
    // This is the single further round allowed after the end; the next state, two rounds past the
    // end, is refused.
    QCOMPARE(pool.offer(kDevice, state(2, 999, {0, 501, 0}, {}, true), kLater), Verdict::Accepted);
    QCOMPARE(pool.offer(kDevice, state(3, 999, {0, 502, 0}, {}, true), kLater), Verdict::PlayedOn);
}

void TestClassPool::roundsNoFasterThanPlayable()
{
    // A burst of 60 rounds at once, then five a second, from one address over all its devices and
    // experiments: a second device of it (a script's fresh device id) brings no fresh burst.
    const std::string kAddress = "127.0.7.1";
    ClassPool pool("ABCDE");
    pool.join(kDevice, kAddress, {1000, 0});
    // Sixty rounds at one instant use up the whole burst.
    QCOMPARE(pool.offer(kDevice, state(1, 60, {}, {}), 1000), Verdict::Accepted);
    QCOMPARE(pool.offer(kDevice, state(2, 61, {}, {}), 1000), Verdict::TooFast);
    pool.join(kOther, kAddress, {1000, 0});
    // kOther comes from the same address, so its first round finds the burst already spent.
    QCOMPARE(pool.offer(kOther, state(1, 1, {}, {}), 1000), Verdict::TooFast);
    // Ten seconds at five rounds a second earn exactly 50, which kOther takes.
    QCOMPARE(pool.offer(kOther, state(1, 50, {}, {}, false, 1), 11'000), Verdict::Accepted);
    // The rounds earned in those ten seconds went to kOther, leaving nothing for kDevice.
    QCOMPARE(pool.offer(kDevice, state(2, 61, {}, {}), 11'000), Verdict::TooFast);
    // Where students share an address, each device is paced alone.
    const std::string shared = "shared-device-0000";
    // No address is given, so this device gets a burst of its own.
    pool.join(shared, {}, {11'000, 0});
    QCOMPARE(pool.offer(shared, state(1, 60, {}, {}), 11'000), Verdict::Accepted);
    // A restart keeps when the student joined, and paces only what comes after: a state sent
    // again adds nothing, a newer one its new rounds.
    ClassPool restored("ABCDE");
    restored.restoreStudent(kDevice, "1番", 1, 1000);
    restored.restoreExperiment(kDevice, 1, {1, Counts{{60, 0, 0, 0, 0, 0, 0, 0, 0}}, false});
    // Joining after a restore returns the restored join time (1000), not the time passed now.
    QCOMPARE(restored.join(kDevice, kAddress, {50, 11'000}).joinedMs, 1000);
    // The 60 restored rounds are not paced again. Only the 60 new ones count, and they fit a fresh
    // burst.
    QCOMPARE(restored.offer(kDevice, state(2, 120, {}, {}), 50), Verdict::Accepted);
    QCOMPARE(restored.offer(kDevice, state(3, 121, {}, {}), 50), Verdict::TooFast);
}

void TestClassPool::seatsInJoiningOrder()
{
    ClassPool pool("ABCDE");
    QCOMPARE(pool.join(kDevice, {}, {}).seat, "1番");
    QCOMPARE(pool.join(kOther, {}, {}).seat, "2番");
    // A page that joins again, after a reload or a lost connection, keeps its seat.
    QCOMPARE(pool.join(kDevice, {}, {5, 5}).seat, "1番");
    QCOMPARE(pool.summary().connected, 2);
    pool.leave(kDevice);
    QCOMPARE(pool.summary().connected, 2); // its second connection is still open
    pool.leave(kDevice);
    QCOMPARE(pool.summary().connected, 1);
    // Spaces at both ends are trimmed before the name is kept.
    QCOMPARE(pool.rename(kOther, "　はなこ "), Verdict::Accepted);
    QCOMPARE(pool.student(kOther)->seat, "はなこ");
    // A refused name leaves the previous seat unchanged.
    QCOMPARE(pool.rename(kOther, "\t"), Verdict::BadSeatName);
    QCOMPARE(pool.student(kOther)->seat, "はなこ");
    // Both too-short ids and ids with extra characters are refused.
    QVERIFY(!isDeviceId("short"));
    QVERIFY(!isDeviceId("0123456789abcdef<script>"));
}

void TestClassPool::seatNames_data()
{
    QTest::addColumn<QByteArray>("typed");
    // An empty expectation marks a name that seatName refuses.
    QTest::addColumn<QByteArray>("shown"); // empty: refused
    QTest::newRow("kept") << QByteArray("3班 たろう") << QByteArray("3班 たろう");
    QTest::newRow("spaces at the ends") << QByteArray("\xe3\x80\x80 ken  ") << QByteArray("ken");
    // The limit counts characters, not bytes: these twelve take 36 bytes in UTF-8.
    QTest::newRow("twelve characters") << QByteArray("一二三四五六七八九十一二")
                                       << QByteArray("一二三四五六七八九十一二");
    // A name over the limit is refused as a whole, not cut.
    QTest::newRow("thirteen") << QByteArray("一二三四五六七八九十一二三") << QByteArray();
    QTest::newRow("only spaces") << QByteArray("   ") << QByteArray();
    // Controls, turns of direction and invisible characters are dropped: a name shows what it is.
    QTest::newRow("newline") << QByteArray("a\nb") << QByteArray("ab");
    QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8") << QByteArray("a");
    QTest::newRow("right-to-left override") << QByteArray("\xe2\x80\xae"
                                                          "abc"
                                                          "\xe2\x80\xac")
                                            << QByteArray("abc");
    // When nothing is left after dropping invisible characters, the name is refused, just as one
    // of only spaces is.
    QTest::newRow("zero width, then nothing") << QByteArray("\xe2\x80\x8b\xef\xbb\xbf") << QByteArray();
    // Malformed UTF-8 (an invalid byte, an overlong form, a truncated sequence) refuses the whole
    // name rather than dropping the bad part.
    QTest::newRow("not UTF-8") << QByteArray("a\xff") << QByteArray();
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << QByteArray();
    QTest::newRow("cut short") << QByteArray("a\xe3\x80") << QByteArray();
}

void TestClassPool::seatNames()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, shown);
    const std::optional<std::string> seat = seatName(typed.toStdString());
    QCOMPARE(seat.has_value(), !shown.isEmpty());
    if (seat)
        QCOMPARE(QByteArray::fromStdString(*seat), shown);
}

void TestClassPool::pooledTally()
{
    ClassPool pool = joinedPool();
    pool.join(kOther, {}, {});
    QCOMPARE(pool.offer(kOther, state(1, 1, {1, 0, 0}, {0, 0, 1}), kLater), Verdict::Accepted);
    QCOMPARE(pool.offer(kDevice, state(1, 2, {0, 0, 1}, {}), kLater), Verdict::Accepted);
    QCOMPARE(pool.offer(kDevice, state(1, 0, {}, {1, 0, 0}, false, 2), kLater), Verdict::Accepted);
    const PoolSummary s = pool.summary();
    // 3 + 3 + 1 = 7 rounds. There are 3 ties, giving 3/7 ≈ 0.4286, shown as "0.429". There are 2
    // single wins, giving 2/7 ≈ 0.2857, shown as "0.286".
    QCOMPARE(s.tally.rounds, 7);
    QCOMPARE(s.tally[Count::Aiko], 3);
    QCOMPARE(s.tally.ratioText(Count::Aiko), "0.429");
    QCOMPARE(s.tally.ratioText(Count::Abc1Kati), "0.286");
    QCOMPARE(s.tally.countText(Count::Abc1Make), "2");
    // By seat, then experiment: the first to join comes first.
    QCOMPARE(s.experiments.size(), 3U);
    QCOMPARE(s.experiments[0].seat, "1番");
    QCOMPARE(s.experiments[1].experiment, 2);
    QCOMPARE(s.experiments[2].seat, "2番");
}

void TestClassPool::removedExperimentStaysOut()
{
    ClassPool pool = joinedPool();
    QCOMPARE(pool.offer(kDevice, state(1, 2, {1, 0, 0}, {}), kLater), Verdict::Accepted);
    QCOMPARE(pool.offer(kDevice, state(1, 1, {}, {}, false, 2), kLater), Verdict::Accepted);
    const int student = pool.student(kDevice)->number;
    // Removing an experiment the student does not have returns null. A successful removal returns
    // the device id.
    QCOMPARE(pool.remove(student, 3), nullptr);
    QCOMPARE(*pool.remove(student, 1), kDevice);
    // Only experiment 2's single tie remains in the tally.
    QCOMPARE(pool.tally().rounds, 1);
    // A state of it sent later, even a newer one, does not bring it back, nor does a restart.
    QCOMPARE(pool.offer(kDevice, state(2, 4, {1, 0, 0}, {}), kLater), Verdict::Removed);
    ClassPool restarted("ABCDE");
    restarted.restoreStudent(kDevice, "1番", student, 0);
    // The removal is restored along with the student, so the experiment stays refused after a
    // restart.
    restarted.restoreRemoved(kDevice, 1);
    QCOMPARE(restarted.offer(kDevice, state(3, 5, {1, 0, 0}, {}), kLater), Verdict::Removed);
}

void TestClassPool::historyThinsEvenly()
{
    PooledHistory history;
    constexpr std::int64_t kRounds = 100'000;
    for (std::int64_t r = 1; r <= kRounds; ++r)
        QVERIFY(history.record({r, r / 3, r / 3, r - 2 * (r / 3)}));
    // Recording the same round count again returns false.
    QVERIFY(!history.record({kRounds, kRounds / 3, kRounds / 3, kRounds - 2 * (kRounds / 3)}));
    const std::vector<HistoryPoint> &points = history.points();
    // Thinning keeps the history within kMostPoints but above half of it, and keeps both the first
    // and the last point.
    QVERIFY(points.size() <= PooledHistory::kMostPoints);
    QVERIFY(points.size() > PooledHistory::kMostPoints / 2);
    QCOMPARE(points.front().rounds, 1);
    QCOMPARE(points.back().rounds, kRounds);
    // Evenly spread: no gap between points kept more than twice the typical one.
    const std::int64_t typical = kRounds / static_cast<std::int64_t>(points.size());
    for (std::size_t i = 1; i < points.size(); ++i)
        QVERIFY2(points[i].rounds - points[i - 1].rounds <= 2 * typical, qPrintable(QString::number(i)));
}

void TestClassPool::historyAfterRemoval()
{
    PooledHistory history;
    for (const std::int64_t r : {10, 20, 30, 40})
        history.record({r, r / 2, r / 4, r / 4});
    // An experiment of 25 rounds leaves the class at 40: the curve goes back to 15 and on from there.
    history.record({15, 7, 4, 4});
    history.record({16, 8, 4, 4});
    std::vector<std::int64_t> rounds(history.points().size());
    std::ranges::transform(history.points(), rounds.begin(), &HistoryPoint::rounds);
    // Recording 15 drops every point above it (20, 30 and 40), keeping 10 before it.
    QCOMPARE(rounds, (std::vector<std::int64_t>{10, 15, 16}));
}

void TestClassPool::funnelNamesHidden()
{
    ClassPool pool = joinedPool();
    QCOMPARE(pool.offer(kDevice, state(1, 3, {1, 0, 0}, {}), kLater), Verdict::Accepted);
    QCOMPARE(pool.rename(kDevice, "たろう"), Verdict::Accepted);
    const Funnel named = makeFunnel(pool.summary(), ResultKind::Aiko, false);
    const Funnel hidden = makeFunnel(pool.summary(), ResultKind::Aiko, true);
    QCOMPARE(named.dots.size(), 1U);
    // 3 ties out of 4 rounds (3 ties plus 1 win) give a share of 0.75.
    QCOMPARE(named.dots[0].share, 0.75);
    QCOMPARE(named.dots[0].label, "たろう　実験1　4回　あいこ 0.750");
    // With names hidden, the label falls back to the numbered seat even after a rename.
    QCOMPARE(hidden.dots[0].label, "1番　実験1　4回　あいこ 0.750");
    // The pooled dot covers the whole class: 1 single win out of 4 rounds is 0.250.
    QCOMPARE(makeFunnel(pool.summary(), ResultKind::OneWins, true).pooled.label, "クラス全体　4回　一人勝ち 0.250");
}

void TestClassPool::classCodes()
{
    // None of the easily confused letters and digits is among the code's signs.
    for (const char lookalike : {'O', '0', 'I', '1', 'l'})
        QCOMPARE(kClassCodeSigns.find(lookalike), std::string_view::npos);
    // The tests expect 0 to give five 'A's and the largest value five '9's.
    QCOMPARE(classCode(0), "AAAAA");
    QCOMPARE(classCode(~std::uint64_t{0}), "99999");
    QVERIFY(isClassCode(classCode(0x123456789)));
    // '0' is not a sign, and a sixth character makes a code too long.
    QVERIFY(!isClassCode("ABCD0"));
    QVERIFY(!isClassCode("ABCDEF"));
}

void TestClassPool::staticFiles_data()
{
    QTest::addColumn<QByteArray>("path");
    // The expected file is relative to the page's folder; an empty expectation means refused.
    QTest::addColumn<QString>("file"); // below the page's folder; empty: refused
    QTest::newRow("root") << QByteArray("/") << QStringLiteral("index.html");
    QTest::newRow("file") << QByteArray("/js/main.js") << QStringLiteral("js/main.js");
    // Percent-encoded ordinary letters are decoded and accepted.
    QTest::newRow("encoded letters") << QByteArray("/js/m%61in.js") << QStringLiteral("js/main.js");
    // Dot-dot is refused even when the target it names exists inside the folder.
    QTest::newRow("dot dot") << QByteArray("/js/../index.html") << QString();
    QTest::newRow("encoded dot dot") << QByteArray("/%2e%2e/secret") << QString();
    // An encoded slash or backslash is refused rather than decoded into a separator.
    QTest::newRow("encoded slash") << QByteArray("/js%2Fmain.js") << QString();
    QTest::newRow("backslash") << QByteArray("/js%5Cmain.js") << QString();
    QTest::newRow("NUL") << QByteArray("/index.html%00.png") << QString();
    // A dot-file is refused although it exists.
    QTest::newRow("hidden") << QByteArray("/.git") << QString();
    QTest::newRow("folder") << QByteArray("/js/") << QString();
    QTest::newRow("missing") << QByteArray("/nope.js") << QString();
    // This link points to "secret" outside the page's folder, which is refused although the target
    // exists.
    QTest::newRow("link out") << QByteArray("/out.txt") << QString();
    QTest::newRow("bad escape") << QByteArray("/a%zz") << QString();
}

void TestClassPool::staticFiles()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, file);
    // The temporary directory and everything created under it are removed when dir goes out of
    // scope.
    QTemporaryDir dir;
    const std::filesystem::path top = dir.path().toStdString();
    std::filesystem::create_directories(top / "page" / "js");
    for (const char *name : {"page/index.html", "page/js/main.js", "page/.git", "secret"})
        std::ofstream(top / name) << "x";
    std::filesystem::create_symlink(top / "secret", top / "page" / "out.txt");
    const auto found = staticFile(top / "page", path.toStdString());
    QCOMPARE(found.has_value(), !file.isEmpty());
    // staticFile returns a canonical path, so it is compared with the canonical form of the
    // expected file.
    if (found)
        QCOMPARE(*found, std::filesystem::canonical(top / "page" / file.toStdString()));
}

void TestClassPool::csvFields_data()
{
    QTest::addColumn<QByteArray>("seat");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << QByteArray("3班 たろう") << QByteArray("3班 たろう");
    // A comma needs the field wrapped in quotes; an embedded quote is doubled.
    QTest::newRow("comma") << QByteArray("a,b") << QByteArray("\"a,b\"");
    QTest::newRow("quote") << QByteArray("a\"b") << QByteArray(R"("a""b")");
    // A field starting with '=', '@' or '-' gets a leading apostrophe.
    QTest::newRow("formula") << QByteArray("=1+2") << QByteArray("'=1+2");
    // The apostrophe is added first and the quoting then wraps it, because of the comma.
    QTest::newRow("formula with a comma") << QByteArray("@SUM(1,2)") << QByteArray("\"'@SUM(1,2)\"");
    QTest::newRow("minus") << QByteArray("-x") << QByteArray("'-x");
}

void TestClassPool::csvFields()
{
    QFETCH(QByteArray, seat);
    QFETCH(QByteArray, field);
    QCOMPARE(QByteArray::fromStdString(csvField(seat.toStdString())), field);
}

// QTEST_APPLESS_MAIN runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(TestClassPool)
#include "tst_classpool.moc"
