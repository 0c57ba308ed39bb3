// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "classroom/classpicture.h"
#include "classview/teachermodel.h"

#include <cstddef>
#include <optional>
#include <string>

namespace nuperako::classroom {

// The funnel of the class's experiments, a view of the teacher's model:
// hovering over a dot names its experiment (or the whole class), a click or
// the keys choose one, as the model decides.
class FunnelView : public ClassPicture {
    Q_OBJECT
public:
    explicit FunnelView(classview::TeacherModel &model, QWidget *parent = nullptr);

    [[nodiscard]] const classview::Funnel &funnel() const { return m_model.funnel(); }
    // The model's funnel drawn again; the chosen dot named to a screen reader.
    void showFunnel();

signals:
    // The teacher has acted on the model: chosen a dot, or none, or asked to take the chosen one out.
    void acted();

protected:
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // One of the widget's pixels, in the funnel's own units.
    [[nodiscard]] classview::PicturePoint pixel() const;
    bool passKey(classview::TeacherModel::Key key);
    void tellChoice(std::optional<std::size_t> before);
    void showName(QPoint globalPlace, const std::string &name);

    classview::TeacherModel &m_model;
};

} // namespace nuperako::classroom
