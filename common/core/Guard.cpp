#include "Guard.h"

#include "CoreLog.h"
#include "Messages.h"

#include <QCoreApplication>

namespace mirulan {

namespace {
QString g_title;
}

QString applicationTitle()
{
    // Until start-up names the application, the platform's default: the executable's name.
    if (g_title.isEmpty())
        return QCoreApplication::applicationName();
    return g_title;
}

void setApplicationTitle(const QString &title)
{
    g_title = title;
}

void reportError(const QString &message, const QString &cause)
{
    if (cause.isEmpty())
        qCWarning(lcCore).noquote() << "error shown:" << message;
    else
        qCWarning(lcCore).noquote() << "error shown:" << message << "cause:" << cause;
    showMessage({message, applicationTitle(), MessageIcon::Error, MessageButtons::Ok});
}

} // namespace mirulan
