/*
 * Paints the state icon of a file row in code, so no image file is needed; an index other than 1
 * or 2 falls back to the clock.
 */
#include "StatePictures.h"

#include <QPainter>
#include <QPixmap>

namespace mirulan::update::ui {

QIcon statePicture(int index)
{
    QPixmap pixmap(16, 16);
    // A new pixmap starts with undefined content, so it must be cleared before strokes that cover
    // only part of it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 1: // done: a green tick
        p.setPen(QPen(QColor(0x2E, 0x8B, 0x57), 2.5));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case 2: // failed: a red cross
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2.5));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    default: // waiting: a grey clock
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        p.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
        break;
    }
    return QIcon(pixmap);
}

} // namespace mirulan::update::ui
