// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/funnelview.h"

#include "platform/qtconvert.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace nuperako::classroom {

namespace {

using Key = classview::TeacherModel::Key;

// The key by the name the teacher's model knows it by, as the web names it.
std::optional<Key> keyOf(const QKeyEvent &event)
{
    constexpr std::array<std::pair<int, std::string_view>, 8> kNames{{
        {Qt::Key_Right, "ArrowRight"},
        {Qt::Key_Down, "ArrowDown"},
        {Qt::Key_Left, "ArrowLeft"},
        {Qt::Key_Up, "ArrowUp"},
        {Qt::Key_Tab, "Tab"},
        {Qt::Key_Backtab, "Tab"}, // Shift+Tab, as Qt reports it
        {Qt::Key_Escape, "Escape"},
        {Qt::Key_Delete, "Delete"},
    }};
    const auto *const named = std::ranges::find(kNames, event.key(), &std::pair<int, std::string_view>::first);
    const bool modifiedTab = named != kNames.end() && named->second == "Tab" &&
                             (event.modifiers() & ~Qt::KeyboardModifiers(Qt::ShiftModifier)) != Qt::NoModifier;
    if (named == kNames.end() || modifiedTab) // Ctrl+Tab and the like are the window's
        return std::nullopt;
    return classview::TeacherModel::keyNamed(named->second, event.modifiers().testFlag(Qt::ShiftModifier) ||
                                                                event.key() == Qt::Key_Backtab);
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
