// The appendix's web view, built as a module that the dictionary loads the
// first time an appendix window needs a browser.  Linking the web engine into
// the program itself would make every start pay for it: the engine asks for a
// program-wide GL context when the application object is made, which loads a
// software renderer of some 60 MB before any page is shown.
#include "AppendixBrowser.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QWebEngineView>

// Exported by Qt Gui; the application object calls it only when the program
// asked for shared contexts before it was made, which the dictionary does not.
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

class WebEngineBrowser : public mirulan::ui::AppendixBrowser {
public:
    explicit WebEngineBrowser(QWidget *parent) : m_view(new QWebEngineView(parent)) {}
    ~WebEngineBrowser() override { delete m_view; }
    QWidget *widget() override { return m_view; }
    void open(const QUrl &address) override { m_view->setUrl(address); }

private:
    QWebEngineView *m_view;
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
