#include "ContactLinks.h"

#include "Product.h"
#include "buildsettings.h"

namespace mirulan::launcher {

QUrl websiteUrl()
{
    return QUrl(QString::fromUtf8(build::website));
}

QString mailtoText(const QString &address)
{
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + kProductWithVersion
        + QStringLiteral("用户反馈");
}

QUrl mailtoUrl(const QString &address)
{
    // Decoded mode keeps the text as it is: the URL's readable form is the
    // text itself, and Qt adds no escapes of its own to the subject.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    url.setQuery(QStringLiteral("subject=") + kProductWithVersion + QStringLiteral("用户反馈"), QUrl::DecodedMode);
    return url;
}

QUrl feedbackMailUrl()
{
    return mailtoUrl(QString::fromUtf8(build::email));
}

} // namespace mirulan::launcher
