#include "AppendixBrowser.h"

#include "AppError.h"
#include "ProgramDir.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <unistd.h>

namespace mirulan::ui {

namespace {

// The web engine's browser from its module beside the program, loaded once.
AppendixBrowser *loadedWebBrowser(QWidget *parent)
{
    using Create = AppendixBrowser *(*)(QWidget *);
    static Create create = nullptr;
    if (!create) {
        QString path = programDir() + QStringLiteral(MIRULAN_WEBVIEW_FILE);
        if (!QFileInfo::exists(path)) // tests and benchmarks run from their own directories
            path = QCoreApplication::applicationDirPath() + QStringLiteral("/" MIRULAN_WEBVIEW_FILE);
        QLibrary module(path);
        create = reinterpret_cast<Create>(module.resolve("mirulanCreateWebBrowser"));
        if (!create)
            throw AppError(QStringLiteral("无法载入附录的网页浏览组件：%1").arg(module.errorString()));
    }
    return create(parent);
}

AppendixBrowserFactory &factory()
{
    static AppendixBrowserFactory current;
    return current;
}

} // namespace

AppendixBrowserFactory setAppendixBrowserFactory(AppendixBrowserFactory replacement)
{
    AppendixBrowserFactory previous = std::move(factory());
    factory() = std::move(replacement);
    return previous;
}

std::unique_ptr<AppendixBrowser> makeAppendixBrowser(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    prepareWebEngineForRoot();
    return std::unique_ptr<AppendixBrowser>(loadedWebBrowser(parent));
}

void prepareWebEngineForRoot()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace mirulan::ui
