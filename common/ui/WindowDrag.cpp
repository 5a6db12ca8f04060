/*
 * Filters the background's mouse events to move its top-level window. A left press first tries the
 * platform's move; if that fails, m_manual makes later mouse moves reposition the window until a
 * release.
 */
#include "WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace mirulan::ui {

WindowDrag::WindowDrag(QWidget *background) : QObject(background)
{
    background->installEventFilter(this);
}

WindowDrag *WindowDrag::install(QWidget *background)
{
    return new WindowDrag(background);
}

bool WindowDrag::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *window = widget->window();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        QWindow *handle = window->windowHandle();
        m_manual = !(handle && handle->startSystemMove());
        // Offset from the frame's corner to the pointer: a press at (500, 300) on a window at
        // (420, 280) gives (80, 20), so moving to (510, 310) puts the window at (430, 290).
        m_grab = mouse->globalPosition().toPoint() - window->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_manual && (mouse->buttons() & Qt::LeftButton)) {
            window->move(mouse->globalPosition().toPoint() - m_grab);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: m_manual = false; return false;
    default: return false;
    }
}

} // namespace mirulan::ui
