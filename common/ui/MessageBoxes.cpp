/*
 * Hands each message to the box routine, with the active window as parent.
 */
#include "MessageBoxes.h"

#include "MessageBoxExec.h"

#include <QApplication>

namespace mirulan::ui {

MessageAnswer WidgetMessageSink::show(const Message &message)
{
    return execMessageBox(message, QApplication::activeWindow());
}

} // namespace mirulan::ui
