#include "AppendixView.h"

#include "AppendixViewProtocol.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace mirulan::appendixview {

namespace {

// What the page's script writes to its console once two animation frames
// have passed after loading: the page is on the screen.
const QString kPaintedToken = QStringLiteral("mirulan-appendixview:painted");

// A page that hears its own script say it has been painted.
class WatchedPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    std::function<void()> painted;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int, const QString &) override
    {
        if (message == kPaintedToken && painted)
            painted();
    }
};

} // namespace

AppendixView::AppendixView()
    : m_view(std::make_unique<QWebEngineView>()),
      m_input(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    // Frameless and kept above the appendix window; a tool window so that it
    // has no entry of its own in the task bar.
    m_view->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_view->setWindowTitle(QStringLiteral("附录网页"));
    auto *page = new WatchedPage(m_view.get());
    m_view->setPage(page);
    page->painted = [this] { send("painted " + m_view->url().toEncoded().toBase64()); };
    // The engine's error page is English; the dictionary shows its own.
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(page, &QWebEnginePage::loadingChanged, this,
        [this](const QWebEngineLoadingInfo &info) { reportFailure(info); });
    connect(page, &QWebEnginePage::loadFinished, this, [page](bool ok) {
        if (ok)
            page->runJavaScript(
                QStringLiteral("requestAnimationFrame(() => requestAnimationFrame(() => console.log('%1')))")
                    .arg(kPaintedToken));
    });
    connect(m_input, &QSocketNotifier::activated, this, [this] { readInput(); });
}

AppendixView::~AppendixView() = default;

void AppendixView::readInput()
{
    char buffer[65536];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) { // the dictionary closed its end, or is gone
        m_input->setEnabled(false);
        QCoreApplication::quit();
        return;
    }
    m_pending.append(buffer, n);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        handle(line);
    }
    if (m_pending.size() > kLongestLine) {
        std::fputs("mirulan-appendixview: a message too long; ending\n", stderr);
        QCoreApplication::exit(1);
    }
}

void AppendixView::handle(const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    const QByteArray &command = words.first();
    if (command == "parent" && words.size() == 2) {
        bool ok = false;
        const WId id = words[1].toULongLong(&ok);
        if (!ok)
            return;
        delete m_parent;
        m_parent = QWindow::fromWinId(id);
        m_view->winId(); // makes the native window that the parent is set on
        m_view->windowHandle()->setTransientParent(m_parent);
    } else if (command == "geometry" && words.size() == 5) {
        m_view->setGeometry(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
    } else if (command == "show") {
        m_view->show();
        m_view->raise();
    } else if (command == "hide") {
        m_view->hide();
    } else if (command == "open" && words.size() == 2) {
        m_opened = QUrl::fromEncoded(QByteArray::fromBase64(words[1]));
        m_view->setUrl(m_opened);
    } else if (command == "html" && words.size() == 2) {
        m_opened = QUrl();
        m_view->setHtml(QString::fromUtf8(QByteArray::fromBase64(words[1])));
    } else {
        std::fprintf(stderr, "mirulan-appendixview: unknown message %.40s\n", command.constData());
    }
}

void AppendixView::reportFailure(const QWebEngineLoadingInfo &info)
{
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || m_opened.isLocalFile() || info.url() != m_opened)
        return;
    QByteArray kind;
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain: kind = "connection"; break;
    case QWebEngineLoadingInfo::HttpErrorDomain: kind = "http"; break;
    default: kind = "other"; break;
    }
    send("failed " + kind + ' ' + QByteArray::number(info.errorCode()) + ' ' + m_opened.toEncoded().toBase64() + ' '
        + info.errorString().toUtf8().toBase64());
}

void AppendixView::send(const QByteArray &line)
{
    const QByteArray out = line + '\n';
    qsizetype done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, out.constData() + done, size_t(out.size() - done));
        if (n <= 0)
            return; // the dictionary is gone; its input closing ends this process
        done += n;
    }
}

} // namespace mirulan::appendixview
