#pragma once

#include <QRect>
#include <QString>

class QToolButton;
class QWidget;

namespace mirulan::ui {

// A caption button of the lookup windows: flat until the pointer is over it,
// in the windows' 10-point 宋体, at a fixed place on the background.
QToolButton *flatButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry);

} // namespace mirulan::ui
