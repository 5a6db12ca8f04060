#pragma once

#include <QString>

class QObject;

namespace mirulan::ui {

// Installs the program's help service: topics of help.chm are read through
// the help engine and shown in the help viewer window.  Start-up calls it
// once, before any window can ask for help.
void installHelpService();

} // namespace mirulan::ui
