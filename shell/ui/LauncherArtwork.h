#pragma once

#include <QPixmap>
#include <QString>

namespace mirulan::ui {

// The launcher's 800 × 600 background picture, drawn in code: product name,
// web address, version, the six labels down the left, the six small icons at
// the top right and the read-me panel, at the places of launcher::layout.
QPixmap launcherBackground(const QString &webAddress);

// Where the web address is painted on the picture: its hot area.
QRect webAddressArea(const QString &webAddress);

// The colour around the picture when the window is larger than it.
QColor launcherBackdrop();

} // namespace mirulan::ui
