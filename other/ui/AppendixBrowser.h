#pragma once

#include "AppendixLoadFailure.h"

#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace mirulan::ui {

// The appendix window's embedded browser: opens a local file or a web
// address and shows the page by itself.  A web address that cannot be loaded
// shows none of the engine's own (English) error page: the browser tells
// loadFailed, whose owner gives it a page to show instead.
class AppendixBrowser {
public:
    virtual ~AppendixBrowser() = default;
    virtual QWidget *widget() = 0;
    virtual void open(const QUrl &address) = 0;
    // Shows a document given as text, in place of what was shown.
    virtual void showHtml(const QString &html) = 0;

    std::function<void(const AppendixLoadFailure &failure)> loadFailed;
};

// Makes a browser inside parent; the window calls it when it first needs a
// browser, never before.  Tests install one that records what it opens; an
// empty factory restores the helper program's.
using AppendixBrowserFactory = std::function<std::unique_ptr<AppendixBrowser>(QWidget *parent)>;
AppendixBrowserFactory setAppendixBrowserFactory(AppendixBrowserFactory factory);
std::unique_ptr<AppendixBrowser> makeAppendixBrowser(QWidget *parent);
// The web view loaded into this process (the module beside the program);
// the windows use the helper program instead, which returns its memory.
std::unique_ptr<AppendixBrowser> makeInProcessAppendixBrowser(QWidget *parent);

// A closed window's web view is kept, blank and hidden, for the next window
// for a few idle minutes, and released when the message loop ends; a process
// that never runs the loop releases it itself, before the application object
// goes.
void releaseSpareAppendixBrowser();

// The web engine refuses to start as root unless its sandbox is off; call
// before the first browser is made.
void prepareWebEngineForRoot();

} // namespace mirulan::ui
