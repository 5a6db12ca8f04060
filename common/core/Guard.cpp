#include "Guard.h"

#include "CoreLog.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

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
    const Message box{message, applicationTitle(), MessageIcon::Error, MessageButtons::Ok};
    // A message box belongs to the user-interface thread.
    if (QCoreApplication *app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [box] { showMessage(box); }, Qt::QueuedConnection);
        return;
    }
    showMessage(box);
}

QString outOfMemoryMessage()
{
    return QStringLiteral("内存不足，无法完成这项操作。请关闭一些窗口或其他程序后再试。");
}

namespace {
template <class F> void reportSafely(const char *what, F &&report) noexcept
{
    try {
        report();
    } catch (...) {
        // Not even the box could be shown: the last word goes where it can.
        std::fprintf(stderr, "%s: %s\n", "Mirulan", what);
    }
}
} // namespace

void reportCaught(const AppError &error) noexcept
{
    reportSafely(error.what(), [&error] { reportError(error.message(), error.cause()); });
}

void reportOutOfMemory(const char *what) noexcept
{
    reportSafely(what, [what] { reportError(outOfMemoryMessage(), QString::fromLatin1(what)); });
}

void reportCaught(const char *what) noexcept
{
    reportSafely(what, [what] { reportError(QString::fromUtf8(what)); });
}

} // namespace mirulan
