#include "FrameButton.h"

#include <QPainter>

namespace mirulan::ui {

FrameButton::FrameButton(const QString &glyph, const QString &hint, QWidget *parent) : QToolButton(parent)
{
    setText(glyph);
    setToolTip(hint);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QColor FrameButton::backdrop() const
{
    if (isDown())
        return QColor(0x12, 0x2E, 0x57, 200);
    if (underMouse())
        return QColor(0x12, 0x2E, 0x57, 120);
    return Qt::transparent;
}

void FrameButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor behind = backdrop();
    if (behind.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(behind);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    if (text().isEmpty())
        return;
    // The font is chosen here, not set on the widget: a window made at
    // start-up but shown later does not load it before it is needed.
    QFont glyphFont(QStringLiteral("宋体"));
    glyphFont.setPixelSize(16);
    glyphFont.setBold(true);
    p.setFont(glyphFont);
    p.setPen(glyphColor());
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace mirulan::ui
