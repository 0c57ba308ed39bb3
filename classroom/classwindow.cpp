// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/classwindow.h"

#include "classroom/classpicture.h"
#include "classroom/funnelview.h"
#include "classroom/qrcodeview.h"
#include "classview/classdrawing.h"
#include "classview/classtexts.h"
#include "core/boardvariables.h"
#include "core/palette.h"
#include "core/tallyrows.h"
#include "platform/japanesefont.h"
#include "platform/qtconvert.h"
#include "platform/questionbox.h"
#include "pool/classsession.h"
#include "pool/csvexport.h"
#include "pool/poolsummary.h"
#include "pool/protocol.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace nuperako::classroom {

namespace {

constexpr qreal kPointSize = 14; // replaced by a pixel size that follows the window's
// The text's pixel size: one of so many lines down the window, or of so many characters across.
constexpr int kLinesDown = 40;
constexpr int kCharactersAcross = 72;
constexpr int kLeastTextPixels = 12;
constexpr double kCodeScale = 3.2;  // the class's code, read from the back of the room
constexpr double kQrScale = 9;      // the QR code's side, in lines of text
constexpr int kDefaultWidth = 1280; // a projector's usual picture
constexpr int kDefaultHeight = 720;

// The label is parented to the given widget, which deletes it; callers keep no ownership.
QLabel *label(const QString &text, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText); // nothing the window shows is markup
    if (bold) {
        QFont f; // bold only: the family and the size come from the window
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Both roles are set so the same helper colours labels (WindowText) and buttons or check boxes
// (ButtonText); the widget's palette is copied first so its other colours are kept.
void setTextColor(QWidget *w, Rgb color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, toQColor(color));
    p.setColor(QPalette::ButtonText, toQColor(color));
    w->setPalette(p);
}

} // namespace

ClassWindow::ClassWindow(QuestionBox &questions, bool servesPage, QWidget *parent)
    : QWidget(parent), m_questions(questions)
{
    // The window's own font is inherited by every child that does not set its own, so the pixel
    // size that scaleText puts on it later reaches all the text at once.
    setWindowTitle(toQString(classtexts::kTitle));
    setFont(japaneseFont(kPointSize));
    // Two columns: on the left the join, headline, tally, controls and predictions, with the
    // predictions taking the spare height; on the right the pictures, which take the spare width.
    auto *columns = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    columns->addLayout(left);
    left->addLayout(buildJoin(servesPage));
    m_headline = label({}, this);
    left->addWidget(m_headline);
    left->addLayout(buildTally());
    left->addLayout(buildClassControls());
    left->addLayout(buildPredictions(), 1);
    columns->addLayout(buildPictures(), 1);

    // Single-shot and only started when idle (see sessionChanged), so a burst of session changes
    // ends in one showPool, which reads the session as it is when the timer fires.
    m_refresh.setSingleShot(true);
    connect(&m_refresh, &QTimer::timeout, this, &ClassWindow::showPool);
    // On a projector the whole screen, and back.
    auto *fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    // The XOR flips only the full-screen flag, so a maximized window comes back maximized.
    connect(fullScreen, &QShortcut::activated, this, [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });

    resize(kDefaultWidth, kDefaultHeight);
    // scaleText reads m_code and m_qr, so it must run after buildJoin has made them; it sizes the
    // text for the default size set just above.
    scaleText();
}

QLayout *ClassWindow::buildJoin(bool servesPage)
{
    m_qr = new QrCodeView(this);
    m_code = label({}, this, true);
    m_code->setAccessibleName(toQString(classtexts::kCode));
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_address = label({}, this);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *join = new QGridLayout;
    // The QR code spans rows 0 to 3 of the first column, beside the two captions and their values;
    // the warning, when there is one, takes row 4 across both columns.
    join->addWidget(m_qr, 0, 0, 4, 1);
    join->addWidget(label(toQString(classtexts::kCode), this), 0, 1);
    join->addWidget(m_code, 1, 1);
    join->addWidget(label(toQString(classtexts::kAddress), this), 2, 1);
    join->addWidget(m_address, 3, 1);
    if (!servesPage) {
        auto *noPage = label(toQString(classtexts::kNoPage), this, true);
        noPage->setWordWrap(true);
        setTextColor(noPage, paletteColor(4)); // dark red: a warning, apart from the tally's colours
        join->addWidget(noPage, 4, 0, 1, 2);
    }
    return join;
}

// The board's tally: its headings and row names, colours and italics.
QLayout *ClassWindow::buildTally()
{
    auto *tally = new QGridLayout;
    // Row 0 holds the headings, starting at column 1 because column 0 is the row names.
    for (std::size_t column = 0; column < kTallyColumns.size(); ++column) {
        tally->addWidget(label(toQString(kTallyColumns[column]), this, true), 0, static_cast<int>(column) + 1,
                         Qt::AlignRight);
    }
    // Index c is the same count in m_counts and m_ratios here and in showPool; the grid row is c +
    // 1 because of the heading row.
    for (std::size_t c = 0; c < kCountCount; ++c) {
        const TallyRow &row = kTallyRows[c];
        auto *name = label(toQString(row.caption), this);
        if (row.italic) {
            QFont italic; // italic only: the family and the size come from the window
            italic.setItalic(true);
            name->setFont(italic);
        }
        m_counts[c] = label({}, this);
        m_ratios[c] = label({}, this);
        // The 1 and 2 passed to cellSpeech match the grid columns the count and the ratio are
        // placed in below.
        m_counts[c]->setAccessibleName(toQString(cellSpeech(static_cast<Count>(c), 1)));
        m_ratios[c]->setAccessibleName(toQString(cellSpeech(static_cast<Count>(c), 2)));
        // The name and both of its cells take the row's colour, so a row reads as one; rows
        // without a colour keep the palette's.
        for (QLabel *l : {name, m_counts[c], m_ratios[c]}) {
            if (row.color)
                setTextColor(l, *row.color);
        }
        const int r = static_cast<int>(c) + 1;
        tally->addWidget(name, r, 0);
        tally->addWidget(m_counts[c], r, 1, Qt::AlignRight);
        tally->addWidget(m_ratios[c], r, 2, Qt::AlignRight);
    }
    return tally;
}

QLayout *ClassWindow::buildClassControls()
{
    m_hideNames = new QCheckBox(toQString(classtexts::kHideNames), this);
    auto *newClass = new QPushButton(toQString(classtexts::kNewClass), this);
    auto *exportButton = new QPushButton(toQString(classtexts::kExport), this);
    m_reveal = new QCheckBox(toQString(classtexts::kReveal), this);
    m_lock = new QCheckBox(toQString(classtexts::kLock), this);
    auto *controls = new QGridLayout;
    controls->addWidget(m_hideNames, 0, 0);
    controls->addWidget(m_reveal, 0, 1);
    controls->addWidget(m_lock, 1, 0);
    controls->addWidget(newClass, 2, 0);
    controls->addWidget(exportButton, 2, 1);
    // Hiding names only changes how the model shows the funnel and asks nothing of the server, so
    // it redraws the funnel without carryOut.
    connect(m_hideNames, &QCheckBox::toggled, this, [this](bool hidden) {
        m_model.hideNames(hidden);
        showFunnel();
    });
    // clicked, not toggled: the box follows the session, and only the teacher's click asks.
    connect(m_reveal, &QCheckBox::clicked, this, [this](bool revealed) {
        m_model.reveal(revealed);
        carryOut();
    });
    connect(m_lock, &QCheckBox::clicked, this, [this](bool locked) {
        m_model.lock(locked);
        carryOut();
    });
    // The model may first queue a question to the teacher; carryOut asks it and sends whatever the
    // answer leads to.
    connect(newClass, &QPushButton::clicked, this, [this] {
        m_model.askNewClass();
        carryOut();
    });
    connect(exportButton, &QPushButton::clicked, this, &ClassWindow::exportClass);
    return controls;
}

// The question to ask the class and its answers, and the pause of every board.
QLayout *ClassWindow::buildPredictions()
{
    m_question = new QComboBox(this);
    // The combo box's index is the question's index in classtexts::kQuestions, and askPrediction
    // and showPredictions rely on that same order.
    for (const classtexts::Question &q : classtexts::kQuestions)
        m_question->addItem(toQString(q.shortText));
    m_question->setAccessibleName(toQString(classtexts::kAskPrediction));
    m_ask = new QPushButton(toQString(classtexts::kAskPrediction), this);
    m_pause = new QPushButton(toQString(classtexts::kPause), this);
    m_answered = label({}, this);
    m_predictions = new ClassPicture(QStringLiteral("predictions"), this);
    m_predictions->setAccessibleName(toQString(classtexts::kPredictions));
    m_predictions->setDrawing([this](DrawingSurface &s) { classview::drawPredictions(predictionPicture(), s); });
    // Hidden until a first answer comes in; showPredictions shows it then.
    m_predictions->hide();
    auto *row = new QHBoxLayout;
    row->addWidget(m_question, 1);
    row->addWidget(m_ask);
    row->addWidget(m_pause);
    auto *predictions = new QVBoxLayout;
    predictions->addLayout(row);
    predictions->addWidget(m_answered);
    predictions->addWidget(m_predictions, 1);
    predictions->addStretch();
    // The button asks the question chosen, or closes the one asked; the other stops or lets go every board.
    connect(m_ask, &QPushButton::clicked, this, [this] {
        // The choice goes by the model's followed state, not by the button's text, so a click
        // between a change and the next refresh still acts on the state the model holds.
        if (m_model.followed().predictions.open)
            m_model.closePrediction();
        else
            m_model.askPrediction(m_question->currentIndex());
        carryOut();
    });
    connect(m_pause, &QPushButton::clicked, this, [this] {
        // Pausing is a toggle of the model's own paused flag, so the button sends the opposite of
        // what the class currently has.
        m_model.pause(!m_model.followed().predictions.paused);
        carryOut();
    });
    return predictions;
}

classview::PredictionPicture ClassWindow::predictionPicture() const
{
    const pool::FollowedClass &followed = m_model.followed();
    // The class's tally is passed only while the results are revealed, so the prediction picture
    // never shows it before then; the last member is left at its default.
    return {followed.predictions, followed.revealed ? std::optional(followed.summary.tally) : std::nullopt, {}};
}

// The class's curves above, the funnel below with its kinds and the button that removes an experiment.
QLayout *ClassWindow::buildPictures()
{
    auto *pictures = new QVBoxLayout;
    pictures->addWidget(label(toQString(classtexts::kGraph), this, true));
    m_graph = new ClassPicture(QStringLiteral("graph"), this);
    m_graph->setAccessibleName(toQString(classtexts::kGraph));
    // The lambda reads the model when the picture is drawn, so redraw() after m_model.show() is
    // enough to bring the graph up to date.
    m_graph->setDrawing([this](DrawingSurface &s) { classview::drawPooledGraph(m_model.followed().history, s); });
    pictures->addWidget(m_graph, 1);

    auto *bar = new QHBoxLayout;
    bar->addWidget(label(toQString(classtexts::kFunnel), this, true));
    auto *kinds = new QButtonGroup(this);
    QPushButton *lastKind = nullptr;
    for (const ResultKind kind : kResultKinds) {
        auto *button = new QPushButton(toQString(nameOf(kind)), this);
        button->setCheckable(true);
        button->setChecked(kind == m_model.kind());
        setTextColor(button, colorOf(kind));
        // Each button's id is the kind's integer value, which idClicked hands back and is cast to
        // a ResultKind again; the button group is exclusive by default, so one kind stays checked.
        kinds->addButton(button, static_cast<int>(kind));
        bar->addWidget(button);
        lastKind = button;
    }
    bar->addStretch();
    m_remove = new QPushButton(toQString(classtexts::kRemove), this);
    m_removeSeat = new QPushButton(toQString(classtexts::kRemoveSeat), this);
    for (QPushButton *b : {m_remove, m_removeSeat}) {
        // Both start disabled; showFunnel enables them only when the model says a chosen
        // experiment may be removed.
        b->setEnabled(false);
        bar->addWidget(b);
    }
    pictures->addLayout(bar);
    m_funnel = new FunnelView(m_model, this);
    m_funnel->setAccessibleName(toQString(classtexts::kFunnel));
    pictures->addWidget(m_funnel, 1);
    // From the kinds to the dots, and from a selected dot to removing it.
    setTabOrder(lastKind, m_funnel);
    setTabOrder(m_funnel, m_remove);
    setTabOrder(m_remove, m_removeSeat);

    connect(kinds, &QButtonGroup::idClicked, this, [this](int id) {
        m_model.chooseKind(static_cast<ResultKind>(id));
        showFunnel();
    });
    connect(m_funnel, &FunnelView::acted, this, &ClassWindow::carryOut);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_model.askRemove();
        carryOut();
    });
    connect(m_removeSeat, &QPushButton::clicked, this, [this] {
        m_model.askRemoveSeat();
        carryOut();
    });
    return pictures;
}

void ClassWindow::showClass(const pool::ClassSession &session, const QString &address)
{
    // Only a pointer is kept: the session must outlive its use here, since showPool and the export
    // read it later.
    m_session = &session;
    m_code->setText(toQString(session.code()));
    m_address->setText(address);
    m_qr->setText(address);
    // Shown at once rather than through the timer, so the new class's code and tally appear with
    // its address.
    showPool();
}

void ClassWindow::sessionChanged()
{
    if (!m_refresh.isActive())
        m_refresh.start(protocol::kViewMs); // at most five redraws a second, as a teacher's page
}

void ClassWindow::showPool()
{
    if (m_session == nullptr)
        return;
    // The session's current state is copied into the model; everything below reads the model's
    // followed(), not the session.
    m_model.show({m_session->code(), m_session->summary(), m_session->history().points(), m_session->revealed(),
                  m_session->locked(), m_session->predictions()});
    const pool::PoolSummary &summary = m_model.followed().summary;
    QStringList lines;
    for (const std::string &line : summary.headlines())
        lines << toQString(line);
    m_headline->setText(lines.join(u'\n'));
    for (std::size_t c = 0; c < kCountCount; ++c) {
        m_counts[c]->setText(toQString(summary.tally.countText(static_cast<Count>(c))));
        m_ratios[c]->setText(toQString(summary.tally.ratioText(static_cast<Count>(c))));
    }
    // setChecked emits toggled but not clicked, so bringing these boxes in line with the session
    // never sends a request back.
    m_reveal->setChecked(m_model.followed().revealed);
    m_lock->setChecked(m_model.followed().locked);
    showPredictions();
    m_graph->redraw();
    showFunnel();
}

void ClassWindow::showPredictions()
{
    const pool::PredictionSummary &p = m_model.followed().predictions;
    m_ask->setText(toQString(p.open ? classtexts::kClosePrediction : classtexts::kAskPrediction));
    // While a question is open the combo box is disabled and held on that question's index, so it
    // shows what the class was asked.
    m_question->setEnabled(!p.open);
    if (p.open)
        m_question->setCurrentIndex(*p.open);
    m_pause->setText(toQString(p.paused ? classtexts::kResume : classtexts::kPause));
    m_answered->setText(toQString(m_model.answeredText()));
    // The picture shows once any student has an answer, and stays hidden while none has.
    const bool asked = std::ranges::any_of(p.answers, [](const auto &a) { return a.has_value(); });
    m_predictions->setVisible(asked);
    if (asked) {
        m_predictions->setAccessibleDescription(toQString(classview::predictionSpeech(predictionPicture())));
        m_predictions->redraw();
    }
}

void ClassWindow::showFunnel()
{
    m_funnel->showFunnel();
    m_remove->setEnabled(m_model.mayRemove());
    m_removeSeat->setEnabled(m_model.mayRemove());
}

void ClassWindow::carryOut()
{
    bool sent = false;
    // Loops until the model has nothing queued, because answering an Ask can make it queue more,
    // such as the message to send after a yes.
    for (std::vector<classview::TeacherModel::Request> requests = m_model.takeRequests(); !requests.empty();
         requests = m_model.takeRequests()) {
        for (const classview::TeacherModel::Request &request : requests) {
            if (const auto *ask = std::get_if<classview::TeacherModel::Ask>(&request)) {
                // The answer goes back to the model before the next request; any answer other than
                // kAnswerYes counts as a no.
                m_model.answered(m_questions.ask(this, toQString(ask->question), toQString(ask->title)) == kAnswerYes);
            } else {
                emit teachAsked(std::get<classview::TeacherModel::Send>(request).message);
                sent = true;
            }
        }
    }
    // Anything sent means the session can differ from what is shown, so everything is refreshed;
    // otherwise only the funnel and its buttons.
    if (sent)
        showPool();
    else
        showFunnel();
}

void ClassWindow::newClassFailed()
{
    QMessageBox::warning(this, windowTitle(), toQString(classtexts::kNewClassFailed));
}

void ClassWindow::exportClass()
{
    // The dialog opens in the home folder with the name the model gives the class's export; a
    // cancelled dialog returns an empty name.
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("クラスの実験を書き出す"),
                                                      QDir::home().filePath(toQString(m_model.exportName())),
                                                      QStringLiteral("CSV (*.csv)"));
    if (file.isEmpty())
        return;
    // Written whole or not at all: a half-written file would pass for the class's data.
    QSaveFile out(file);
    // Needs showClass to have been called, since it reads the session through m_session.
    const std::string csv = pool::experimentsCsv(*m_session);
    // The checks run in order, so a failed open skips the write and a failed write skips commit;
    // an uncommitted QSaveFile discards its temporary file and leaves any file already there
    // untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(csv.data(), static_cast<qint64>(csv.size())) < 0 ||
        !out.commit()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("%1 に書き出せませんでした：%2").arg(file, out.errorString()));
    }
}

void ClassWindow::resizeEvent(QResizeEvent *event)
{
    // The text is rescaled before the base class handles the event, so the layout works with the
    // new sizes.
    scaleText();
    QWidget::resizeEvent(event);
}

void ClassWindow::scaleText()
{
    // The smaller of the two limits, floored at kLeastTextPixels: at 1280×720, 720/40 = 18 and
    // 1280/72 = 17 give 17 pixels; at 400×300 they give 7 and 5, so the floor's 12 is used.
    const int textPixels = std::max(kLeastTextPixels, std::min(height() / kLinesDown, width() / kCharactersAcross));
    // Most resizes leave the size unchanged, and returning then avoids resetting the fonts and
    // redoing the layout.
    if (font().pixelSize() == textPixels)
        return;
    QFont text = font();
    text.setPixelSize(textPixels);
    setFont(text);
    QToolTip::setFont(text); // the funnel's names, read from the back of the room too
    // Taken from the label's own font so its bold is kept; at 17 pixels the code is 54 pixels tall
    // and the QR code 153 pixels square.
    QFont large = m_code->font();
    large.setPixelSize(static_cast<int>(textPixels * kCodeScale));
    m_code->setFont(large);
    const int side = static_cast<int>(textPixels * kQrScale);
    m_qr->setFixedSize(side, side);
}

} // namespace nuperako::classroom
