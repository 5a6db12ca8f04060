#pragma once

#include "Modal.h"

#include <QList>
#include <QWidget>

namespace mirulan::test {

// Shows a window that the program would show modally, without blocking, and
// remembers which windows were shown.  Install it with ui::setModalRunner.
class ShowOnlyModal : public ui::ModalRunner {
public:
    void run(QWidget *window) override
    {
        shown << window;
        window->show();
    }
    QList<QWidget *> shown;
};

} // namespace mirulan::test
