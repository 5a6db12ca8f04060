/*
 * Supplies the three server addresses, from the environment or from the build, and derives the
 * update addresses by appending text.
 */
#include "UpdateServers.h"

#include "buildsettings.h"

#include <QRegularExpression>

namespace mirulan::update {

QStringList updateServers()
{
    const QString replaced = qEnvironmentVariable("MIRULAN_UPDATE_SERVERS").trimmed();
    if (!replaced.isEmpty()) {
        QStringList list = replaced.split(QRegularExpression(QStringLiteral("\\s+")));
        // Pads with empty strings so that callers can index 0 to 2: "a b" gives {a, b, ""}, while
        // a fourth address is cut off below.
        while (list.size() < 3)
            list.append(QString());
        return list.mid(0, 3);
    }
    return {QString::fromUtf8(build::update_server_0), QString::fromUtf8(build::update_server_1),
        QString::fromUtf8(build::update_server_2)};
}

QString baseAddress(const QString &server)
{
    return server + QStringLiteral("/velqa/update/");
}

QString displayAddress(const QString &server)
{
    return server.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ? server.mid(7) : server;
}

QString descriptorAddress(const QString &base, const QString &version)
{
    return base + version + QStringLiteral("/update.htm");
}

QString signatureAddress(const QString &descriptor)
{
    return descriptor + QStringLiteral(".sig");
}

} // namespace mirulan::update
