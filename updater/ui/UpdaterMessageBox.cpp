#include "UpdaterMessageBox.h"

#include <QMessageBox>

namespace mirulan::update::ui {

MessageAnswer UpdaterMessageSink::show(const Message &message)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.icon) {
    case MessageIcon::None: break;
    case MessageIcon::Information: icon = QMessageBox::Information; break;
    case MessageIcon::Warning: icon = QMessageBox::Warning; break;
    case MessageIcon::Error: icon = QMessageBox::Critical; break;
    case MessageIcon::Question: icon = QMessageBox::Question; break;
    }
    const QMessageBox::StandardButtons buttons =
        message.buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(icon, message.title, message.text, buttons, m_owner);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes
           : message.buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                      : MessageAnswer::Ok;
}

} // namespace mirulan::update::ui
