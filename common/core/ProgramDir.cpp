#include "ProgramDir.h"

#include "ProductInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace mirulan {

namespace {
QString g_override;

QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString installedDataDir(const QString &programDir)
{
    return withSlash(QDir::cleanPath(programDir + product::kInstalledDataFromProgram.toString()));
}
} // namespace

QString programDir()
{
    return withSlash(g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override);
}

bool isInstalledLayout(const QString &programDir)
{
    // A program directory carries its data/ folder; the installed executables'
    // directory has none, and the shared data directory lies at its fixed
    // place relative to it.
    return !QFileInfo(withSlash(programDir) + QStringLiteral("data")).exists()
        && QFileInfo(installedDataDir(withSlash(programDir))).isDir();
}

QString dataDirFor(const QString &programDir)
{
    const QString dir = withSlash(programDir);
    return isInstalledLayout(dir) ? installedDataDir(dir) : dir;
}

QString dataDir()
{
    return g_override.isEmpty() ? dataDirFor(programDir()) : programDir();
}

void setProgramDir(const QString &dir)
{
    g_override = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

} // namespace mirulan
