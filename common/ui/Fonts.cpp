#include "Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

namespace mirulan::ui {

void installFontSubstitutions()
{
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    QFont::insertSubstitutions(QStringLiteral("宋体"), QStringList() << serif << sans);
    QFont::insertSubstitutions(QStringLiteral("黑体"), QStringList() << sans << serif);

    // Chinese text in the controls' default font is drawn in 黑体, named
    // after the face the default one resolves to: otherwise the first such
    // text asks the font configuration for a fallback list, milliseconds
    // that the first search of a session paid, and may get the Japanese or
    // Korean forms of the characters, as the locale decides.
    QFont controls = QGuiApplication::font();
    controls.setFamilies({QFontInfo(controls).family(), QStringLiteral("黑体")});
    QGuiApplication::setFont(controls);
}

} // namespace mirulan::ui
