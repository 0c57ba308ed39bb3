// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "helpwindow/form4.h"

#include "help/helplayout.h"
#include "help/helptext.h"
#include "platform/commandbutton.h"
#include "platform/japanesefont.h"
#include "platform/line.h"
#include "platform/picturebox.h"
#include "platform/qtconvert.h"

#include <QPushButton>

namespace nuperako {

// Builds the help window from its layout and gives the picture box the help text as its accessible
// description. Focus starts on the close button. Each activation reprints the text. The close
// button closes the window and then shows the main window again, through the reference it was
// given.
Form4::Form4(Form &mainWindow, QWidget *parent) : Form(parent), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(kHelpWindow.caption));
    const TwipsRect &client = kHelpWindow.clientArea;
    setClientGeometry(client.left, client.top, client.width, client.height);

    auto *close = new CommandButton(QStringLiteral("Command1"), QString::fromUtf8(kHelpWindow.closeCaption),
                                    toQRect(kHelpWindow.close), this);
    Picture1 = new PictureBox(QStringLiteral("Picture1"), toQRect(kHelpWindow.picture), this);
    Picture1->setFont(japaneseFont(kHelpWindow.picturePointSize));
    Picture1->setAccessibleName(QString::fromUtf8(kHelpPictureName));
    QStringList lines;
    for (const std::string &line : helpText())
        lines << QString::fromStdString(line);
    // Lines are joined with newlines and trimmed, which drops the empty first line and the
    // ideographic indent of the heading (U+3000 counts as a space for QString), so the description
    // opens on the heading's own text.
    Picture1->setAccessibleDescription(lines.join(u'\n').trimmed());
    const TwipsRect &line = kHelpWindow.line;
    new Line(QStringLiteral("Line1"), line.left, line.left + line.width, line.top, this);
    setTabOrder(close, Picture1);
    close->setFocus();

    connect(close, &QPushButton::clicked, this, &Form4::command1Click);
}

void Form4::activate()
{
    printHelp();
}

void Form4::printHelp()
{
    // printHelp prints from the surface's current point, so the picture is cleared first. Without
    // that, a second activation would add the text to what is already drawn.
    Picture1->clear();
    nuperako::printHelp(*Picture1);
}

void Form4::command1Click()
{
    close();
    m_mainWindow.showModeless();
}

} // namespace nuperako
