#pragma once

#include <QIcon>
#include <QPixmap>

#include "LauncherMenu.h"

// The launcher's small pictures, drawn in code; the program shows the ones
// built with it (BuiltPictures.h).
namespace mirulan::ui {

// The program's icon (window, tray, desktop entry): a red seal with 字.
QIcon applicationIcon(); // in the sizes of applicationIconSizes()
QList<int> applicationIconSizes();
QImage applicationIconImage(int size);

enum class ToolIcon { Website, Help, Update, Settings, Minimise, Close };
QPixmap toolIcon(ToolIcon icon, int size);

// The icon of a menu item (none for separators and plain submenus).
QIcon menuIcon(launcher::LauncherCommand command, const QString &name);
bool hasMenuIcon(launcher::LauncherCommand command, const QString &name);
QImage menuIconImage(launcher::LauncherCommand command, const QString &name);

} // namespace mirulan::ui
