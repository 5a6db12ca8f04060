#include "HotArea.h"

#include "Guard.h"

#include <QMouseEvent>

namespace mirulan::ui {

HotArea::HotArea(const QString &name, const QRect &geometry, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(geometry);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

void HotArea::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so that a press on a hot area never starts a window drag.
    event->accept();
    m_pressed = event->button() == Qt::LeftButton;
}

void HotArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        guarded([this] { Q_EMIT clicked(); });
}

} // namespace mirulan::ui
