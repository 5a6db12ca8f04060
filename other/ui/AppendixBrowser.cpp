#include "AppendixBrowser.h"

#include <QWebEngineView>

#include <unistd.h>

namespace mirulan::ui {

namespace {

class WebEngineBrowser : public AppendixBrowser {
public:
    explicit WebEngineBrowser(QWidget *parent) : m_view(new QWebEngineView(parent)) {}
    ~WebEngineBrowser() override { delete m_view; }
    QWidget *widget() override { return m_view; }
    void open(const QUrl &address) override { m_view->setUrl(address); }

private:
    QWebEngineView *m_view;
};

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
    return std::make_unique<WebEngineBrowser>(parent);
}

void prepareWebEngineForRoot()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace mirulan::ui
