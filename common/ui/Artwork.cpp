/*
 * Paints a lookup window's background and the magnifier icons with QPainter. The background is
 * built from back to front: gradient, title band, outline, then the captions in list order, so a
 * later one lies over an earlier one. The icons share a helper that leaves the painter open, and
 * its caller adds a sign or nothing and then ends the painting.
 */
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace mirulan::ui {

QPixmap lookupBackground(const QString &title, const QList<PaintedCaption> &captions)
{
    QPixmap pixmap(kLookupWidth, kLookupHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, kLookupHeight);
    sky.setColorAt(0.0, QColor(0xE8, 0xF1, 0xFB));
    sky.setColorAt(1.0, QColor(0xC9, 0xDC, 0xF2));
    // A new QPixmap holds undefined pixels, so this fill has to cover the whole of it.
    p.fillRect(pixmap.rect(), sky);

    // Title band.
    QLinearGradient band(0, 0, kLookupWidth, 0);
    band.setColorAt(0.0, QColor(0x2B, 0x5C, 0x9E));
    band.setColorAt(1.0, QColor(0x5B, 0x8F, 0xD0));
    p.fillRect(QRect(0, 0, kLookupWidth, 34), band);
    QFont titleFont(QStringLiteral("黑体"));
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(QRect(14, 0, kLookupWidth - 120, 34), Qt::AlignVCenter | Qt::AlignLeft, title);

    p.setPen(QPen(QColor(0x7F, 0xA4, 0xD3), 1));
    // Shrunk by one so that the right and bottom lines run at x = 694 and y = 503, inside the 695
    // × 504 pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));

    QFont captionFont(QStringLiteral("宋体"));
    captionFont.setPixelSize(13);
    p.setFont(captionFont);
    for (const PaintedCaption &c : captions) {
        if (c.framed) {
            QPainterPath frame;
            // The half-pixel inset centres the one-pixel outline on whole pixels; otherwise
            // antialiasing would smear it over two.
            frame.addRoundedRect(QRectF(c.rect).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            p.fillPath(frame, QColor(255, 255, 255, 110));
            p.setPen(QPen(QColor(0x6C, 0x93, 0xC8), 1));
            p.drawPath(frame);
            // The label has 5 px to spare on each side of the text and straddles the frame's top
            // edge: with top 50 it spans 42 to 58. Its fill hides the frame line behind the text,
            // so it must come after drawPath().
            const int w = p.fontMetrics().horizontalAdvance(c.text) + 10;
            const QRect label(c.rect.left() + 10, c.rect.top() - 8, w, 16);
            p.fillRect(label, QColor(0xDD, 0xE9, 0xF7));
            p.setPen(QColor(0x1F, 0x3F, 0x6E));
            p.drawText(label, Qt::AlignCenter, c.text);
        } else {
            p.setPen(QColor(0x1F, 0x3F, 0x6E));
            p.drawText(c.rect, Qt::AlignVCenter | Qt::AlignLeft, c.text);
        }
    }
    return pixmap;
}

namespace {

// Draws a magnifier on the 22 × 22 pixmap and leaves the painter on it for a
// sign inside the lens.
void drawMagnifier(QPixmap &pixmap, QPainter &p)
{
    // Must precede begin(): a pixmap cannot be filled while a painter is active on it.
    pixmap.fill(Qt::transparent);
    p.begin(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2B, 0x5C, 0x9E), 2));
    p.drawEllipse(QRectF(2, 2, 13, 13));
    p.drawLine(QPointF(13.5, 13.5), QPointF(20, 20));
}

} // namespace

QIcon searchIcon()
{
    QPixmap pixmap(22, 22);
    QPainter p;
    drawMagnifier(pixmap, p);
    p.end();
    return QIcon(pixmap);
}

QIcon zoomIcon(QChar sign)
{
    QPixmap pixmap(22, 22);
    QPainter p;
    drawMagnifier(pixmap, p);
    p.setPen(QPen(QColor(0x2B, 0x5C, 0x9E), 1.6));
    // The lens is centred on (8.5, 8.5), so the bars of "=" lie 1.5 above and below the middle.
    // "+" is the bar of "-" with an upright added, and a sign other than "=" or "+" gives "-".
    if (sign == QLatin1Char('=')) {
        p.drawLine(QPointF(5.5, 7), QPointF(11.5, 7));
        p.drawLine(QPointF(5.5, 10), QPointF(11.5, 10));
    } else {
        p.drawLine(QPointF(5, 8.5), QPointF(12, 8.5));
        if (sign == QLatin1Char('+'))
            p.drawLine(QPointF(8.5, 5), QPointF(8.5, 12));
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace mirulan::ui
