/*
 * Turns a Message into a modal QMessageBox and translates the button that ends it back into a
 * MessageAnswer.
 */
#include "MessageBoxExec.h"

#include <QMessageBox>

namespace mirulan::ui {

MessageAnswer execMessageBox(const Message &message, QWidget *parent, Qt::WindowFlags extraFlags)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.icon) {
    case MessageIcon::None: break;
    case MessageIcon::Information: icon = QMessageBox::Information; break;
    case MessageIcon::Warning: icon = QMessageBox::Warning; break;
    case MessageIcon::Error: icon = QMessageBox::Critical; break;
    case MessageIcon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (message.buttons) {
    case MessageButtons::Ok: break;
    case MessageButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    }
    QMessageBox box(icon, message.title, message.text, buttons, parent);
    // The extra flags join those the box already has; setting them alone would drop the flags that
    // make it a dialog.
    if (extraFlags)
        box.setWindowFlags(box.windowFlags() | extraFlags);
    // Closing the box without pressing a button reports its escape button: Cancel, No or the lone
    // Ok. So default is reached for Ok.
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return MessageAnswer::Ok;
    }
}

} // namespace mirulan::ui
