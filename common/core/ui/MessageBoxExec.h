#pragma once

#include "Messages.h"

#include <Qt>

class QWidget;

namespace mirulan::ui {

// Shows a message as a modal message box over parent, with its icon and
// buttons, and returns the button pressed.  Shared by the dictionary's
// windows and the updater, which links no more than the core and Qt Widgets.
MessageAnswer execMessageBox(const Message &message, QWidget *parent, Qt::WindowFlags extraFlags = {});

} // namespace mirulan::ui
