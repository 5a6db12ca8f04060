#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace mirulan::ui {

// The launcher's 800 × 600 background picture: product name, the product's
// web address, version, the six labels down the left, the six small icons at
// the top right and the read-me panel, at the places of launcher::layout.
// The drawing runs while the program is built; the launcher shows the result.
QImage drawLauncherBackground();
QPixmap launcherBackground();

// Where the web address is painted on the picture: its hot area.
QRect webAddressArea();

// The colour around the picture when the window is larger than it.
QColor launcherBackdrop();

// The read-me panel's colour, even all over: the scrolling text paints it
// itself, so that a step can move what is on screen.
QColor readmePanelColour();

} // namespace mirulan::ui
