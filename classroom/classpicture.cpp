// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/classpicture.h"

#include "classview/picturescale.h"
#include "platform/japanesefont.h"
#include "platform/qtconvert.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nuperako::classroom {

namespace {

constexpr int kPointSize = 12; // replaced by a pixel size; the family and weight are what count

} // namespace

// The grid starts as 1 by 1 and is replaced by the first redraw, which a resize brings. The widget
// is opaque because paintEvent covers it with an image of its own size.
ClassPicture::ClassPicture(const QString &objectName, QWidget *parent)
    : QWidget(parent),
      PixelSurface(PixelGrid(1, 1, classview::kClassPictureWidth, classview::kClassPictureHeight)),
      m_font(japaneseFont(kPointSize, true))
{
    setObjectName(objectName);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ClassPicture::setDrawing(Drawing drawing)
{
    m_drawing = std::move(drawing);
    redraw();
}

void ClassPicture::redraw()
{
    const qreal pixelRatio = devicePixelRatioF();
    // The device size is the widget's size times the pixel ratio, so an 800 by 600 widget at ratio
    // 2 gives a 1600 by 1200 image. expandedTo keeps an unlaid-out widget at 1 by 1 or more.
    const QSize device = (QSizeF(size()) * pixelRatio).toSize().expandedTo({1, 1});
    const classview::PictureScale scale = classview::pictureScale(device.width(), device.height());
    m_block = scale.block;
    setGrid(
        PixelGrid(scale.gridWidth, scale.gridHeight, classview::kClassPictureWidth, classview::kClassPictureHeight));
    m_font.setPixelSize(scale.textPixels);
    // The image is made again only when the device size changes; otherwise it is cleared and drawn
    // over.
    if (m_image.size() != device) {
        m_image = QImage(device, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(pixelRatio);
    }
    m_image.fill(Qt::white);
    // Resets the drawing position before the drawing runs, so each drawing starts from the top
    // left.
    setCurrentPosition(0, 0);
    if (m_drawing)
        m_drawing(*this);
    update();
}

classview::PicturePoint ClassPicture::toPicture(QPointF widgetPoint) const
{
    // Scales linearly by the widget's size, with max guarding a zero size. For example, x 200 in a
    // 400-wide widget is half of kClassPictureWidth.
    return {static_cast<float>(widgetPoint.x() * classview::kClassPictureWidth / std::max(1, width())),
            static_cast<float>(widgetPoint.y() * classview::kClassPictureHeight / std::max(1, height()))};
}

QPointF ClassPicture::toWidget(classview::PicturePoint p) const
{
    const Pixel pixel = grid().toPixel(p.x, p.y);
    const qreal pixelRatio = m_image.devicePixelRatio();
    // Snaps to the centre of the drawing pixel's block and converts device pixels back to widget
    // pixels, so it is not the exact inverse of toPicture.
    return {(pixel.x + 0.5) * m_block / pixelRatio, (pixel.y + 0.5) * m_block / pixelRatio};
}

QColor ClassPicture::colorAt(classview::PicturePoint p) const
{
    const Pixel pixel = grid().toPixel(p.x, p.y);
    // Reads the block's top-left device pixel.
    return m_image.pixelColor(pixel.x * m_block, pixel.y * m_block);
}

void ClassPicture::resizeEvent(QResizeEvent *)
{
    redraw();
}

void ClassPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void ClassPicture::plot(Pixel p, Rgb color)
{
    // Clipping to the image drops any part of a block past its edge. With a block of 3, pixel (2,
    // 1) covers x 6 to 8 and y 3 to 5. QRect's bottom() and right() are inclusive, hence the <=
    // and + 1.
    const QRect block = QRect(p.x * m_block, p.y * m_block, m_block, m_block).intersected(m_image.rect());
    const QRgb rgb = qRgb(color.red, color.green, color.blue);
    for (int y = block.top(); y <= block.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        std::fill(row + block.left(), row + block.right() + 1, rgb);
    }
}

void ClassPicture::printText(Pixel at, std::string_view text, Rgb color)
{
    QPainter painter(&m_image);
    // The painter works in the image's device-independent pixels; the font is sized in device pixels.
    painter.scale(1 / m_image.devicePixelRatio(), 1 / m_image.devicePixelRatio());
    painter.setFont(m_font);
    painter.setPen(toQColor(color));
    // at gives the top of the text, so the ascent is added to reach the baseline that drawText
    // takes.
    painter.drawText(at.x * m_block, at.y * m_block + QFontMetrics(m_font).ascent(), toQString(text));
}

double ClassPicture::lineHeight() const
{
    // The font's height in device pixels over the block, in the drawing's pixels. For example, a
    // height of 36 with a block of 3 gives 12.
    return QFontMetrics(m_font).height() / static_cast<double>(m_block);
}

} // namespace nuperako::classroom
