#include "Fonts.h"

#include <QFont>
#include <QStringList>

namespace mirulan::ui {

void installFontSubstitutions()
{
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    QFont::insertSubstitutions(QStringLiteral("宋体"), QStringList() << serif << sans);
    QFont::insertSubstitutions(QStringLiteral("黑体"), QStringList() << sans << serif);
}

} // namespace mirulan::ui
