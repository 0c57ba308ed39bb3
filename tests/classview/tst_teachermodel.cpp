// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classview/classdrawing.h"
#include "classview/funnel.h"
#include "classview/teachermodel.h"
#include "pool/classjson.h"

#include <QTest>

#include <cmath>

using namespace nuperako;
using namespace nuperako::classview;

using Key = TeacherModel::Key;
Q_DECLARE_METATYPE(std::vector<nuperako::classview::TeacherModel::Key>)

class TestTeacherModel : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void chosenDotFollowsItsExperiment();
    void questionsAskFirst();
    void pointerReachesTwelvePixels();
    void viewTravelsWhole();
    void roundTicks_data();
    void roundTicks();
    void funnelCurves();
};

namespace {

// A draw-only experiment of so many rounds, for student number, as the server shows it.
pool::PooledExperiment experiment(int student, std::int64_t number, int rounds, int draws)
{
    Counts c;
    c.values[index(Count::Aiko)] = static_cast<std::int16_t>(draws);
    c.values[index(Count::A1Kati)] = static_cast<std::int16_t>(rounds - draws);
    c.values[index(Count::Abc1Kati)] = static_cast<std::int16_t>(rounds - draws);
    return {std::to_string(student) + "番", student, number, {1, c, false}};
}

pool::FollowedClass classOf(const std::vector<pool::PooledExperiment> &experiments)
{
    pool::FollowedClass f{"ABCDE", {}, {{10, {4, 6, 0}}}, false, false};
    for (const pool::PooledExperiment &e : experiments) {
        f.summary.experiments.push_back(e);
        f.summary.tally.add(e.state.counts);
    }
    return f;
}

// Three dots: student 1's experiment 1, student 2's experiments 1 and 2.
TeacherModel threeDots()
{
    TeacherModel model;
    model.show(classOf({experiment(1, 1, 10, 3), experiment(2, 1, 100, 40), experiment(2, 2, 20, 5)}));
    return model;
}

// One pixel of a 1000 by 600 view: the funnel's own units.
constexpr PicturePoint kPixel{1, 1};

} // namespace

void TestTeacherModel::keys_data()
{
    QTest::addColumn<std::vector<Key>>("pressed");
    QTest::addColumn<int>("chosen"); // -1: none
    QTest::addColumn<bool>("lastHandled");
    QTest::newRow("→ from none: the first") << std::vector{Key::Next} << 0 << true;
    QTest::newRow("← from none: the last") << std::vector{Key::Previous} << 2 << true;
    QTest::newRow("→ at the end stays") << std::vector{Key::Previous, Key::Next} << 2 << true;
    QTest::newRow("Tab past the last moves on") << std::vector{Key::Previous, Key::Forward} << 2 << false;
    QTest::newRow("Shift+Tab past the first") << std::vector{Key::Next, Key::Back} << 0 << false;
    QTest::newRow("Escape: none") << std::vector{Key::Next, Key::Clear} << -1 << true;
    QTest::newRow("Delete without a dot") << std::vector{Key::Remove} << -1 << false;
}

void TestTeacherModel::keys()
{
    QFETCH(std::vector<Key>, pressed);
    QFETCH(int, chosen);
    QFETCH(bool, lastHandled);
    TeacherModel model = threeDots();
    bool handled = false;
    for (const Key k : pressed)
        handled = model.key(k);
    QCOMPARE(model.chosen(), chosen < 0 ? std::nullopt : std::optional(static_cast<std::size_t>(chosen)));
    QCOMPARE(handled, lastHandled);
    // Both views name their keys as the web does.
    QCOMPARE(TeacherModel::keyNamed("ArrowDown", false), std::optional(Key::Next));
    QCOMPARE(TeacherModel::keyNamed("Tab", true), std::optional(Key::Back));
    QCOMPARE(TeacherModel::keyNamed("a", false), std::nullopt);
}

void TestTeacherModel::chosenDotFollowsItsExperiment()
{
    TeacherModel model = threeDots();
    model.key(Key::Previous); // student 2's experiment 2
    // A new experiment before it, and a refresh: the same experiment stays chosen at its new place.
    model.show(
        classOf({experiment(1, 1, 10, 3), experiment(1, 2, 5, 1), experiment(2, 1, 100, 40), experiment(2, 2, 21, 5)}));
    QCOMPARE(model.chosen(), std::optional<std::size_t>(3));
    model.chooseKind(ResultKind::OneWins);
    model.hideNames(true);
    QCOMPARE(model.chosen(), std::optional<std::size_t>(3));
    QCOMPARE(model.funnelSpeech(), "実験ごとの割合: 2番　実験2　21回　一人勝ち 0.762");
    // Taken out meanwhile (by the teacher's other device): chosen no more.
    model.show(classOf({experiment(1, 1, 10, 3)}));
    QVERIFY(!model.mayRemove());
    model.show(classOf({experiment(1, 1, 10, 3), experiment(2, 2, 21, 5)}));
    QVERIFY(!model.mayRemove());
}

void TestTeacherModel::questionsAskFirst()
{
    TeacherModel model = threeDots();
    model.key(Key::Next);
    QVERIFY(model.key(Key::Remove));
    QCOMPARE(model.takeRequests(),
             (std::vector<TeacherModel::Request>{TeacherModel::Ask{
                 "1番　実験1　10回　あいこ "
                 "0.300\nをクラスの集計から取り除きますか？\nその生徒の画面では、新しい実験が始まります。",
                 "実験を取り除く"}}));
    model.answered(false);
    QVERIFY(model.takeRequests().empty());
    QVERIFY(model.mayRemove());
    model.askRemove();
    model.answered(true);
    QCOMPARE(model.takeRequests().back(), TeacherModel::Request(TeacherModel::Send{pool::RemoveMessage{1, 1}}));
    QVERIFY(!model.mayRemove());
    // A new class: the question names the class that stays kept.
    model.askNewClass();
    const auto question = std::get<TeacherModel::Ask>(model.takeRequests().front()).question;
    QVERIFY(question.find("クラス ABCDE の実験は保存されたまま残ります") != std::string::npos);
    model.answered(true);
    model.reveal(true);
    QCOMPARE(model.takeRequests(), (std::vector<TeacherModel::Request>{TeacherModel::Send{pool::NewClassMessage{}},
                                                                       TeacherModel::Send{pool::RevealMessage{true}}}));
    model.answered(true); // nothing asked: nothing sent
    QVERIFY(model.takeRequests().empty());
    QCOMPARE(model.exportName(), "nuperako-ABCDE.csv");
}

void TestTeacherModel::pointerReachesTwelvePixels()
{
    TeacherModel model = threeDots();
    const FunnelDot &dot = model.funnel().dots[1];
    const PicturePoint at = funnelPlace(model.funnel(), dot.rounds, dot.share);
    QCOMPARE(model.nameAt({at.x + 11, at.y}, kPixel), std::optional(dot.label));
    QCOMPARE(model.nameAt({at.x + 13, at.y}, kPixel), std::nullopt);
    // On a view of half the size a pixel is two of the funnel's units: the reach too.
    QCOMPARE(model.nameAt({at.x + 22, at.y}, {2, 2}), std::optional(dot.label));
    // The whole class's dot is named, but cannot be chosen.
    const FunnelDot &whole = model.funnel().pooled;
    const PicturePoint wholeAt = funnelPlace(model.funnel(), whole.rounds, whole.share);
    QCOMPARE(model.nameAt(wholeAt, kPixel), std::optional(whole.label));
    model.press(wholeAt, kPixel);
    QVERIFY(!model.mayRemove());
    model.press(at, kPixel);
    QCOMPARE(model.chosen(), std::optional<std::size_t>(1));
}

void TestTeacherModel::viewTravelsWhole()
{
    // What the server writes of a class is what a teacher's page reads of it: the page's model and
    // the desktop's show the same class.
    pool::FollowedClass sent = classOf({experiment(1, 1, 10, 3), experiment(2, 7, 999, 333)});
    sent.summary.experiments[0].seat = "\"は な\\こ\"\t<b>";
    sent.summary.experiments[1].state.ended = true;
    sent.summary.connected = 2;
    sent.revealed = true;
    sent.locked = true;
    sent.predictions.open = 1;
    sent.predictions.answers[0] = std::vector{3, 0, 1, 2};
    sent.predictions.answers[1] = std::vector{20, 33, 33};
    const std::string json =
        pool::classViewJson(sent.code, sent.summary, sent.history, sent.revealed, sent.locked, sent.predictions);
    const std::optional<pool::FollowedClass> read = pool::readClassView(json);
    QVERIFY(read.has_value());
    QCOMPARE(read->code, sent.code);
    QCOMPARE(read->revealed, true);
    QCOMPARE(read->locked, true);
    QCOMPARE(read->predictions, sent.predictions);
    QCOMPARE(read->history, sent.history);
    QCOMPARE(read->summary.connected, 2);
    QCOMPARE(read->summary.tally.counts, sent.summary.tally.counts);
    QCOMPARE(read->summary.headlines(), sent.summary.headlines());
    for (std::size_t i = 0; i < sent.summary.experiments.size(); ++i) {
        const pool::PooledExperiment &a = sent.summary.experiments[i];
        const pool::PooledExperiment &b = read->summary.experiments[i];
        QCOMPARE(b.seat, a.seat);
        QCOMPARE(std::tie(b.number, b.experiment, b.state.ended), std::tie(a.number, a.experiment, a.state.ended));
        QCOMPARE(b.state.counts.values, a.state.counts.values);
    }
    // Not a view, or counts no board could have: nothing is read.
    QVERIFY(!pool::readClassView(R"({"type":"overview","revealed":false})"));
    QVERIFY(!pool::readClassView(R"({"type":"class","experiments":[{"counts":[1,2,3]}]})"));
    QVERIFY(!pool::readClassView(json.substr(0, json.size() - 1)));
}

void TestTeacherModel::roundTicks_data()
{
    QTest::addColumn<qint64>("most");
    QTest::addColumn<std::vector<std::int64_t>>("ticks");
    QTest::newRow("one round") << qint64{1} << std::vector<std::int64_t>{1};
    QTest::newRow("ten, by twos") << qint64{10} << std::vector<std::int64_t>{2, 4, 6, 8, 10};
    QTest::newRow("twelve, by fives") << qint64{12} << std::vector<std::int64_t>{5, 10};
    QTest::newRow("a class's lesson") << qint64{2490} << std::vector<std::int64_t>{500, 1000, 1500, 2000};
    QTest::newRow("a large class") << qint64{120'000} << std::vector<std::int64_t>{50'000, 100'000};
}

void TestTeacherModel::roundTicks()
{
    QFETCH(qint64, most);
    QFETCH(std::vector<std::int64_t>, ticks);
    QCOMPARE(classview::roundTicks(most), ticks);
}

void TestTeacherModel::funnelCurves()
{
    // Two standard deviations of a share of chance 1/3: 2·√(2/9) after one round, a tenth of that after 100.
    QVERIFY(qFuzzyCompare(funnelHalfWidth(1), 2 * std::sqrt(2.0 / 9)));
    QVERIFY(qFuzzyCompare(funnelHalfWidth(100), funnelHalfWidth(1) / 10));
    // The scale of tens reaches past the class's rounds, so the class's dot is inside the picture.
    Funnel f;
    f.pooled.rounds = 1000;
    QVERIFY(funnelPlace(f, 1000, 0).x < funnelPlace(f, 10'000, 0).x);
    QCOMPARE(funnelPlace(f, 100, 0.5).x, (funnelPlace(f, 1, 0).x + funnelPlace(f, 10'000, 0).x) / 2);
    // The band, counted: at 100 rounds its half width is 0.094.
    QCOMPARE(bandText(f), "");
    for (const double share : {1.0 / 3, 0.42, 0.24, 0.43, 0.2})
        f.dots.push_back({100, share, 1, 1, {}});
    QCOMPARE(bandText(f), "帯の中 3 / 5 実験 (60 %)");
    // What a student's screen reader hears, the student's own experiment first.
    f.dots[0].rounds = 150;
    f.pooled = {4210, 0.3362, 0, 0, {}};
    QCOMPARE(funnelSpeech(f, 0), "あなたの実験: 150回 あいこ 0.333、クラス全体: 4,210回 あいこ 0.336、帯の中 3 / 5");
}

QTEST_APPLESS_MAIN(TestTeacherModel)
#include "tst_teachermodel.moc"
