/*
 * Formats byte counts as whole kilobytes for the download's progress line.
 */
#include "ProgressText.h"

#include <QLocale>

namespace mirulan::update {

QString kilobytes(qint64 bytes)
{
    // Adding half of 1024 rounds to nearest: 1800 gives 2312 / 1024 = 2, while 511 gives 0.
    const qint64 whole = (bytes + 512) / 1024; // sizes are never negative
    if (whole == 0)
        return {};
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(whole);
}

QString progressText(qint64 partLength, qint64 received)
{
    return QStringLiteral("总共 ") + kilobytes(partLength) + QStringLiteral(" K,已下载 ") + kilobytes(received)
        + QStringLiteral(" K");
}

} // namespace mirulan::update
