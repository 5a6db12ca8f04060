#include "DamagedDataFile.h"

#include "CommonLog.h"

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

} // namespace mirulan
