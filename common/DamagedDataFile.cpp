/*
 * Builds the errors and messages for data files that cannot be used, logging the cause each time.
 * The exceptions are returned, not thrown, so the caller has to throw them. An unreadable database
 * takes its text from the general open-failure message, which also does the logging.
 */
#include "DamagedDataFile.h"

#include "CommonLog.h"

#include <QDir>
#include <QFileInfo>

namespace mirulan {

DamagedDataFile damagedDatabase(const QString &engineMessage)
{
    qCWarning(lcCommon).noquote() << "data.db cannot be read:" << engineMessage;
    return DamagedDataFile(
        QStringLiteral("字典文件 data.db 已损坏，无法读取。请重新安装或升级本程序。"), engineMessage);
}

DamagedDataFile damagedListFile(int n, const QString &cause)
{
    const QString name = QStringLiteral("data/data%1.dat").arg(n);
    qCWarning(lcCommon).noquote() << name << "cannot be read:" << cause;
    return DamagedDataFile(QStringLiteral("列表文件 %1 已损坏，无法读取。请重新安装或升级本程序。").arg(name), cause);
}

DamagedDataFile unreadableDatabase(const QString &path)
{
    const QFileInfo file(path);
    const bool missing = !file.exists();
    const QString cause = missing ? QStringLiteral("missing") : QStringLiteral("not readable by this user");
    return DamagedDataFile(dataFileOpenMessage(path, missing, cause), cause);
}

QString dataFileOpenMessage(const QString &path, bool missing, const QString &cause)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    qCWarning(lcCommon).noquote() << "cannot open" << shown << "-" << cause;
    if (missing)
        return QStringLiteral(
            "找不到字典的数据文件“%1”，查询不到任何内容。请重新安装本程序，或把完整的程序目录复制回来。")
            .arg(shown);
    // Readability is tested afresh here: the cause reaches the user only if the file is readable
    // and yet failed to open, otherwise permissions are named.
    const QString reason
        = QFileInfo(path).isReadable() ? QStringLiteral("系统错误：") + cause : QStringLiteral("没有读取的权限");
    // Both values go into one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("不能读取字典的数据文件“%1”（%2）。请检查文件的权限，或重新安装本程序。").arg(shown, reason);
}

} // namespace mirulan
