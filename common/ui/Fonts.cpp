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

    // Chinese text in the controls' default font is drawn in 宋体, as on the
    // Chinese desktops the program was made for, where it is the controls'
    // face: named after the face the default one resolves to, so that Latin
    // text keeps it.  Without a face of its own for Chinese, the first such
    // text (a search's first fields) loaded a fallback face, milliseconds and
    // megabytes, of whatever forms the locale prefers.
    QFont controls = QGuiApplication::font();
    controls.setFamilies({QFontInfo(controls).family(), QStringLiteral("宋体")});
    QGuiApplication::setFont(controls);
}

} // namespace mirulan::ui
