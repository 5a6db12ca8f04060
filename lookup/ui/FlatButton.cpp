/*
 * Makes a tool button owned by its Qt parent, and names it so that findChild and style sheets can
 * address it.
 */
#include "FlatButton.h"

#include <QFont>
#include <QToolButton>

namespace mirulan::ui {

QToolButton *flatButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setText(caption);
    button->setGeometry(geometry);
    button->setFont(QFont(QStringLiteral("宋体"), 10));
    return button;
}

} // namespace mirulan::ui
