/*
 * Makes Chinese (China) the default locale, then loads and installs Qt's base translation. The
 * locale stays set even when the translation is missing, which is only logged.
 */
#include "ChineseTranslations.h"

#include "CoreLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace mirulan {

void installChineseTranslations()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);

    // The application owns the translator, since installTranslator does not take ownership and the
    // object must outlive this call.
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), directory)) {
        qCWarning(lcCore) << "Qt's Chinese translation qtbase_zh_CN.qm was not found in" << directory
                          << "(package qt6-translations-l10n); Qt's own buttons and dialogs stay in English";
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
}

} // namespace mirulan
