/*
 * Shows a message with the same stay-on-top flag as the window and returns the answer.
 */
#include "UpdaterMessageBox.h"

#include "MessageBoxExec.h"

namespace mirulan::update::ui {

MessageAnswer UpdaterMessageSink::show(const Message &message)
{
    return mirulan::ui::execMessageBox(message, m_owner, Qt::WindowStaysOnTopHint);
}

} // namespace mirulan::update::ui
