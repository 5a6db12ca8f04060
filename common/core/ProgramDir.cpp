/*
 * Gives the override directory if set, else the executable's; the slash is added only when
 * missing, so "/" stays "/".
 */
#include "ProgramDir.h"

#include <QCoreApplication>
#include <QDir>

namespace mirulan {

namespace {
QString g_override;
}

QString programDir()
{
    QString dir = g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

void setProgramDir(const QString &dir)
{
    g_override = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

} // namespace mirulan
