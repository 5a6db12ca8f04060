/*
 * Keeps a button's caption and colour in step with the read-aloud state, and passes clicks back to
 * it.
 */
#include "ReadAloudButton.h"

#include "Guard.h"
#include "ReadAloud.h"

#include <QAbstractButton>

namespace mirulan::ui {

void wireReadAloudButton(QAbstractButton *ld, ReadAloud *readAloud)
{
    auto show = [ld, readAloud] {
        ld->setText(readAloud->caption());
        QPalette p = ld->palette();
        p.setColor(QPalette::ButtonText, readAloud->captionColor());
        ld->setPalette(p);
    };
    // The signal reports only later changes, so the present state is shown once here.
    show();
    QObject::connect(readAloud, &ReadAloud::captionChanged, ld, show);
    QObject::connect(ld, &QAbstractButton::clicked, readAloud, [readAloud] { guarded([readAloud] { readAloud->ldClick(); }); });
}

} // namespace mirulan::ui
