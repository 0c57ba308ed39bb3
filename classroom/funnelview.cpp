// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/funnelview.h"

#include "platform/qtconvert.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <array>
#include <optional>
#include <utility>

namespace nuperako::classroom {

namespace {

using Key = classview::TeacherModel::Key;

std::optional<Key> keyOf(const QKeyEvent &event)
{
    constexpr std::array<std::pair<int, Key>, 7> kKeys{{
        {Qt::Key_Right, Key::Next},
        {Qt::Key_Down, Key::Next},
        {Qt::Key_Left, Key::Previous},
        {Qt::Key_Up, Key::Previous},
        {Qt::Key_Backtab, Key::Back},
        {Qt::Key_Escape, Key::Clear},
        {Qt::Key_Delete, Key::Remove},
    }};
    if (event.key() == Qt::Key_Tab && event.modifiers() == Qt::NoModifier)
        return Key::Forward;
    for (const auto &[qtKey, key] : kKeys) {
        if (event.key() == qtKey)
            return key;
    }
    return std::nullopt;
}

} // namespace

FunnelView::FunnelView(classview::TeacherModel &model, QWidget *parent)
    : ClassPicture(QStringLiteral("funnel"), parent), m_model(model)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setDrawing([this](DrawingSurface &s) {
        classview::drawFunnel(m_model.funnel(), classview::FunnelMarks::chosen(m_model.chosen()), s);
    });
}

void FunnelView::showFunnel()
{
    redraw();
    const classview::FunnelDot *dot = m_model.chosenDot();
    setAccessibleDescription(dot != nullptr ? toQString(dot->label) : QString());
}

classview::PicturePoint FunnelView::pixel() const
{
    const classview::PicturePoint origin = toPicture({0, 0});
    const classview::PicturePoint one = toPicture({1, 1});
    return {one.x - origin.x, one.y - origin.y};
}

bool FunnelView::passKey(Key key)
{
    const std::optional<std::size_t> before = m_model.chosen();
    const bool handled = m_model.key(key);
    tellChoice(before);
    return handled;
}

void FunnelView::tellChoice(std::optional<std::size_t> before)
{
    // A dot newly chosen is named beside it.
    if (const classview::FunnelDot *dot = m_model.chosenDot(); dot != nullptr && m_model.chosen() != before)
        showName(mapToGlobal(toWidget(classview::funnelPlace(m_model.funnel(), dot->rounds, dot->share)).toPoint()),
                 dot->label);
    emit acted();
}

void FunnelView::showName(QPoint globalPlace, const std::string &name)
{
    // A tooltip takes text that looks like markup for markup: a seat is shown as its characters,
    // its ideographic spaces kept.
    QToolTip::showText(
        globalPlace, QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(toQString(name).toHtmlEscaped()), this);
}

bool FunnelView::event(QEvent *event)
{
    // Tab goes from dot to dot, and on to the next control after the last one.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (const std::optional<Key> k = keyOf(*key); (k == Key::Forward || k == Key::Back) && passKey(*k))
            return true;
    }
    return ClassPicture::event(event);
}

void FunnelView::mouseMoveEvent(QMouseEvent *event)
{
    if (const std::optional<std::string> name = m_model.nameAt(toPicture(event->position()), pixel()))
        showName(event->globalPosition().toPoint(), *name);
    else
        QToolTip::hideText();
}

void FunnelView::mousePressEvent(QMouseEvent *event)
{
    const std::optional<std::size_t> before = m_model.chosen();
    m_model.press(toPicture(event->position()), pixel());
    tellChoice(before);
}

void FunnelView::keyPressEvent(QKeyEvent *event)
{
    const std::optional<Key> key = keyOf(*event);
    if (!key || key == Key::Forward || key == Key::Back || !passKey(*key))
        ClassPicture::keyPressEvent(event);
}

void FunnelView::focusOutEvent(QFocusEvent *event)
{
    QToolTip::hideText();
    ClassPicture::focusOutEvent(event);
}

} // namespace nuperako::classroom
