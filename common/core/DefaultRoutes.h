#pragma once

#include <QByteArray>
#include <QStringList>

namespace mirulan {

// The interfaces that the kernel's routing tables send a default route
// through: /proc/net/route (IPv4) and /proc/net/ipv6_route (IPv6), each as
// read.  Routes that are not up, and those that only reject (the kernel's
// "unreachable" defaults), are left out.
QStringList defaultRouteInterfaces(const QByteArray &ipv4Table, const QByteArray &ipv6Table);

} // namespace mirulan
