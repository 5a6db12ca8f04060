// The appendix's web view, built as a module that the dictionary loads the
// first time an appendix window needs a browser.  Linking the web engine into
// the program itself would make every start pay for it: the engine asks for a
// program-wide GL context when the application object is made, which loads a
// software renderer of some 60 MB before any page is shown.
#include "AppendixBrowser.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <chrono>
#include <utility>

// Exported by Qt Gui; the application object calls it only when the program
// asked for shared contexts before it was made, which the dictionary does not.
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

using namespace std::chrono_literals;

// How long a closed window's page is kept for the next window.
constexpr auto kSpareLifetime = 3min;

// The page of the last closed window, blanked, so that the next window's
// view shows it instead of starting a new page and renderer process (the
// larger part of what a later opening costs).  Only a local page is kept, one
// at most; it is released after some idle minutes and when the message loop
// ends, before the engine shuts down.
class SparePage {
public:
    // Never destroyed: the page must go before the engine, which shuts down
    // with the application object, long before static objects are destroyed.
    static SparePage &instance()
    {
        static SparePage *spare = new SparePage;
        return *spare;
    }

    // The kept page, if its blank document has replaced the last page.
    QWebEnginePage *take()
    {
        m_expiry.stop();
        QWebEnginePage *page = std::exchange(m_page, nullptr);
        if (page && page->url() != blankAddress()) {
            delete page;
            return nullptr;
        }
        if (page)
            page->history()->clear();
        return page;
    }

    // Keeps a page that showed a local file, or deletes it.
    void keep(QWebEnginePage *page, bool showedLocalFile)
    {
        if (m_page || m_quitting || !showedLocalFile || !page->url().isLocalFile()) {
            delete page;
            return;
        }
        // Nothing of the last page may show in the next window, and its
        // scripts stop.  Left from within, the page stays in its renderer
        // process, which a load asked for from outside would replace.
        page->runJavaScript(QStringLiteral("location.replace('about:blank')"));
        m_page = page;
        m_expiry.start();
    }

    void release()
    {
        m_expiry.stop();
        delete std::exchange(m_page, nullptr);
    }

private:
    static QUrl blankAddress() { return QUrl(QStringLiteral("about:blank")); }

    SparePage()
    {
        m_expiry.setSingleShot(true);
        m_expiry.setInterval(kSpareLifetime);
        QObject::connect(&m_expiry, &QTimer::timeout, [this] { release(); });
        // The windows are destroyed after the message loop ends; from then
        // on a closed window's page is deleted, not kept.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] {
            m_quitting = true;
            release();
        });
    }

    QWebEnginePage *m_page = nullptr;
    QTimer m_expiry;
    bool m_quitting = false;
};

// A view over a page it does not own, so that the page can outlive it.
class WebEngineBrowser : public mirulan::ui::AppendixBrowser {
public:
    explicit WebEngineBrowser(QWidget *parent) : m_view(new QWebEngineView(parent))
    {
        m_page = SparePage::instance().take();
        if (!m_page)
            m_page = new QWebEnginePage;
        m_view->setPage(m_page);
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) { m_showedLocalFile = ok; });
        // The engine's error page is English; the owner is told instead and
        // gives the page to show.
        m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_view,
            [this](const QWebEngineLoadingInfo &info) { reportFailure(info); });
    }
    ~WebEngineBrowser() override
    {
        delete m_view;
        SparePage::instance().keep(m_page, m_showedLocalFile);
    }
    QWidget *widget() override { return m_view; }
    void open(const QUrl &address) override
    {
        m_showedLocalFile = false;
        m_opened = address;
        m_view->setUrl(address);
    }
    void showHtml(const QString &html) override
    {
        m_opened = QUrl();
        m_showedLocalFile = false;
        m_page->setHtml(html);
    }

private:
    void reportFailure(const QWebEngineLoadingInfo &info)
    {
        using Failure = mirulan::AppendixLoadFailure;
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || m_opened.isLocalFile() || info.url() != m_opened
            || !loadFailed)
            return;
        Failure failure;
        failure.address = m_opened;
        failure.code = info.errorCode();
        failure.engineText = info.errorString();
        switch (info.errorDomain()) {
        case QWebEngineLoadingInfo::ConnectionErrorDomain:
        case QWebEngineLoadingInfo::DnsErrorDomain: failure.kind = Failure::Kind::Connection; break;
        case QWebEngineLoadingInfo::HttpErrorDomain: failure.kind = Failure::Kind::Http; break;
        default: failure.kind = Failure::Kind::Other; break;
        }
        loadFailed(failure);
    }

    QUrl m_opened;
    QWebEngineView *m_view;
    QWebEnginePage *m_page;
    bool m_showedLocalFile = false;
};

// The engine draws through a context shared with every other; made here, at
// the first browser, instead of at start-up.
void ensureSharedGlContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

extern "C" Q_DECL_EXPORT mirulan::ui::AppendixBrowser *mirulanCreateWebBrowser(QWidget *parent)
{
    ensureSharedGlContext();
    return new WebEngineBrowser(parent);
}

extern "C" Q_DECL_EXPORT void mirulanReleaseSpareWebBrowser()
{
    SparePage::instance().release();
}
