/*
 * Decides what shows the appendix's pages: a replacement factory if one is set, else the helper
 * program's client; a separate call makes a browser from a module loaded at run time. Both
 * built-in ways first settle the sandbox variable, because the engine reads the environment of the
 * process it starts in. The module's entry points stay in a static after loading, for later
 * browsers and for the release.
 */
#include "AppendixBrowser.h"

#include "AppError.h"
#include "AppendixViewClient.h"
#include "ProgramDir.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <unistd.h>

namespace mirulan::ui {

namespace {

// The web engine's browser module beside the program, loaded once.
struct WebViewModule {
    AppendixBrowser *(*create)(QWidget *) = nullptr;
    void (*releaseSpare)() = nullptr;
};

WebViewModule &webViewModule()
{
    static WebViewModule module;
    return module;
}

AppendixBrowser *loadedWebBrowser(QWidget *parent)
{
    WebViewModule &loaded = webViewModule();
    if (!loaded.create) {
        QString path = programDir() + QStringLiteral(MIRULAN_WEBVIEW_FILE);
        if (!QFileInfo::exists(path)) // tests and benchmarks run from their own directories
            path = QCoreApplication::applicationDirPath() + QStringLiteral("/" MIRULAN_WEBVIEW_FILE);
        QLibrary module(path);
        // resolve() loads the library on demand and gives null on failure. The local QLibrary
        // going out of scope does not unload it, so the pointers outlive it.
        loaded.create = reinterpret_cast<decltype(loaded.create)>(module.resolve("mirulanCreateWebBrowser"));
        loaded.releaseSpare
            = reinterpret_cast<decltype(loaded.releaseSpare)>(module.resolve("mirulanReleaseSpareWebBrowser"));
        if (!loaded.create || !loaded.releaseSpare)
            throw AppError(QStringLiteral("无法载入附录的网页浏览组件：%1").arg(module.errorString()));
    }
    return loaded.create(parent);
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
    prepareWebEngineForRoot(); // the helper inherits the environment
    return std::make_unique<AppendixViewClient>(parent, appendixViewProgram());
}

std::unique_ptr<AppendixBrowser> makeInProcessAppendixBrowser(QWidget *parent)
{
    prepareWebEngineForRoot();
    return std::unique_ptr<AppendixBrowser>(loadedWebBrowser(parent));
}

void releaseSpareAppendixBrowser()
{
    releaseSpareAppendixView();
    // Null as long as the module was never loaded; nothing is loaded just to release it.
    if (webViewModule().releaseSpare)
        webViewModule().releaseSpare();
}

void prepareWebEngineForRoot()
{
    // A value already set is kept; only an unset or empty variable is filled in.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace mirulan::ui
