#include "Platform.h"

#include "DefaultRoutes.h"

#include <QFile>
#include <QNetworkInterface>
#include <QProcess>

namespace mirulan {

namespace {

// The desktop's opener, as Qt's desktop services call it, without linking the GUI.
class DesktopShell : public Shell {
public:
    bool openUrl(const QUrl &url) override
    {
        return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    }
    bool startProgram(const QString &path) override { return QProcess::startDetached(path, {}); }
};

DesktopShell g_desktopShell;
Shell *g_shell = &g_desktopShell;

// Online when a default route, IPv4 or IPv6, leaves through an interface
// that is up and not loopback: a connection is configured, which is all the
// system can say without sending anything.  Read from the routing tables
// rather than through Qt's network information, whose backends (GLib's
// monitor among them) are all loaded into the process on first use, several
// megabytes of libraries kept for the rest of the session to answer one
// question that GLib answers from the same tables.
QByteArray readTable(const QString &path)
{
    QFile table(path);
    return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
}

bool systemOnline()
{
    const QStringList names = defaultRouteInterfaces(
        readTable(QStringLiteral("/proc/net/route")), readTable(QStringLiteral("/proc/net/ipv6_route")));
    for (const QString &name : names) {
        const QNetworkInterface iface = QNetworkInterface::interfaceFromName(name);
        const auto flags = iface.flags();
        if (iface.isValid() && flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

OnlineProbe g_probe = &systemOnline;

} // namespace

Shell &shell()
{
    return *g_shell;
}

Shell *setShell(Shell *replacement)
{
    Shell *previous = g_shell;
    g_shell = replacement ? replacement : &g_desktopShell;
    return previous;
}

bool IsOnline()
{
    return g_probe();
}

OnlineProbe setOnlineProbe(OnlineProbe probe)
{
    OnlineProbe previous = g_probe;
    g_probe = probe ? probe : &systemOnline;
    return previous;
}

} // namespace mirulan
