/*
 * Cuts an address by plain text search into the host and the path, and takes an optional port off
 * the host. Both cutters trim the text and drop the prefix first, so they split at the same slash.
 */
#include "UpdateUrl.h"

namespace mirulan::update {

namespace {

QString withoutScheme(const QString &url)
{
    const QString t = url.trimmed();
    if (t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return t.mid(7);
    return t;
}

} // namespace

QString HostOfUrl(const QString &url)
{
    const QString t = withoutScheme(url);
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    return slash < 0 ? t : t.left(slash);
}

QString PathOfUrl(const QString &url)
{
    const QString t = withoutScheme(url);
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    return slash < 0 ? t : t.mid(slash + 1);
}

HostPort splitHostPort(const QString &host)
{
    HostPort result;
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    result.name = colon < 0 ? host : host.left(colon);
    if (colon >= 0) {
        bool ok = false;
        const QString digits = host.mid(colon + 1);
        const uint port = digits.toUInt(&ok, 10);
        // The order matters: for "host:" the conversion of the empty text fails first, so front()
        // is not called on it. The last test refuses "+80", which toUInt() accepts.
        if (!ok || port == 0 || port > 65535 || digits.front() == QLatin1Char('+'))
            return result;
        result.port = static_cast<quint16>(port);
    }
    result.valid = !result.name.isEmpty();
    return result;
}

} // namespace mirulan::update
