/*
 * Binds a button to a ReadAloud object in both directions, with each connection ending when either
 * object is destroyed.
 */
#include "ReadAloudButton.h"

#include "Guard.h"
#include "ReadAloud.h"

#include <QAbstractButton>

namespace mirulan::ui {

void wireReadAloudButton(QAbstractButton *button, ReadAloud *readAloud)
{
    auto show = [button, readAloud] {
        button->setText(readAloud->caption());
        QPalette p = button->palette();
        p.setColor(QPalette::ButtonText, readAloud->captionColor());
        button->setPalette(p);
    };
    // captionChanged reports only later changes, so the current caption is applied once here.
    show();
    QObject::connect(readAloud, &ReadAloud::captionChanged, button, show);
    QObject::connect(
        button, &QAbstractButton::clicked, readAloud, [readAloud] { guarded([readAloud] { readAloud->press(); }); });
}

} // namespace mirulan::ui
