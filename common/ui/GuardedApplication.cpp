/*
 * Wraps event delivery in guarded(); if a handler throws, the assignment is skipped and the event
 * is reported as not handled.
 */
#include "GuardedApplication.h"

#include "Guard.h"

namespace mirulan::ui {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace mirulan::ui
