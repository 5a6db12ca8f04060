#include "DefaultRoutes.h"

#include <QList>

namespace mirulan {

namespace {

constexpr quint32 kRouteUp = 0x0001; // RTF_UP
constexpr quint32 kRouteReject = 0x0200; // RTF_REJECT

void addOnce(QStringList &names, const QByteArray &name)
{
    const QString n = QString::fromLatin1(name);
    if (!n.isEmpty() && !names.contains(n))
        names << n;
}

} // namespace

QStringList defaultRouteInterfaces(const QByteArray &ipv4Table, const QByteArray &ipv6Table)
{
    QStringList names;
    // Iface Destination Gateway Flags …, after a header line.
    const QList<QByteArray> v4 = ipv4Table.split('\n');
    for (qsizetype i = 1; i < v4.size(); ++i) {
        const QList<QByteArray> f = v4[i].simplified().split(' ');
        bool ok = false;
        const quint32 flags = f.size() >= 4 ? f[3].toUInt(&ok, 16) : 0;
        if (ok && f[1] == "00000000" && (flags & kRouteUp) && !(flags & kRouteReject))
            addOnce(names, f[0]);
    }
    // Destination, prefix length, source, its prefix length, next hop,
    // metric, references, use, flags, interface; no header.
    for (const QByteArray &line : ipv6Table.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 10)
            continue;
        bool ok = false;
        const quint32 flags = f[8].toUInt(&ok, 16);
        if (ok && f[0] == QByteArray(32, '0') && f[1] == "00" && (flags & kRouteUp) && !(flags & kRouteReject))
            addOnce(names, f[9]);
    }
    return names;
}

} // namespace mirulan
