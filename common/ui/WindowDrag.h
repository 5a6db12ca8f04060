#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace mirulan::ui {

// Lets a borderless window be dragged by its background picture: a left
// press starts the platform's own window move (as dragging a title bar
// would); where the platform offers none, the window follows the mouse.
// Other buttons do nothing.
class WindowDrag : public QObject {
public:
    // Watches background, which moves its top-level window; owned by background.
    static WindowDrag *install(QWidget *background);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowDrag(QWidget *background);
    bool m_manual = false;
    QPoint m_grab;
};

} // namespace mirulan::ui
