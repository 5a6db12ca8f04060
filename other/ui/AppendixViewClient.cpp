#include "AppendixViewClient.h"

#include "AppError.h"
#include "AppendixViewProtocol.h"
#include "OtherLog.h"
#include "ProgramDir.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace mirulan::ui {

namespace {

using namespace std::chrono_literals;

// How long a closing helper may take before it is ended by force.
constexpr int kHelperEndMilliseconds = 3000;
// How long a closed window's helper is kept for the next window.
constexpr auto kSpareLifetime = 3min;

void endHelper(std::unique_ptr<QProcess> helper)
{
    if (!helper)
        return;
    // Closing its input ends the helper, and with it all the engine's memory.
    helper->closeWriteChannel();
    // Blocks the caller for up to three seconds; after a kill it waits again, so that the QProcess
    // is not destroyed while its process still runs.
    if (!helper->waitForFinished(kHelperEndMilliseconds)) {
        helper->kill();
        helper->waitForFinished();
    }
}

// The helper of the last closed window, its page blank and hidden.
class SpareHelper {
public:
    // Never destroyed: the helper is ended when the message loop ends.
    static SpareHelper &instance()
    {
        static SpareHelper *spare = new SpareHelper;
        return *spare;
    }

    // Gives the kept helper away, or null when there is none or it has died meanwhile. The timer
    // stops first, as the helper now belongs to a window and must not expire.
    std::unique_ptr<QProcess> take()
    {
        m_expiry.stop();
        if (m_helper && m_helper->state() != QProcess::Running)
            m_helper.reset();
        return std::move(m_helper);
    }

    void keep(std::unique_ptr<QProcess> helper)
    {
        // There is one slot: if two windows close in turn, the first one's helper is kept and the
        // second's is ended at once. The same happens to a helper handed in after quitting began,
        // since no later release would come for it. The helper must not be null.
        if (m_quitting || m_helper || helper->state() != QProcess::Running) {
            endHelper(std::move(helper));
            return;
        }
        // Nothing of the last page may show in the next window, and its scripts stop.
        helper->write("hide\nopen " + QUrl(QStringLiteral("about:blank")).toEncoded().toBase64() + '\n');
        m_helper = std::move(helper);
        m_expiry.start();
    }

    void release()
    {
        m_expiry.stop();
        endHelper(std::move(m_helper));
    }

private:
    SpareHelper()
    {
        m_expiry.setSingleShot(true);
        m_expiry.setInterval(kSpareLifetime);
        QObject::connect(&m_expiry, &QTimer::timeout, [this] { release(); });
        // Needs the application object to exist when the first client is made or the first release
        // is asked for.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] {
            m_quitting = true;
            release();
        });
    }

    std::unique_ptr<QProcess> m_helper;
    QTimer m_expiry;
    bool m_quitting = false;
};

// Maps the words the helper writes in its "failed" line; an unknown word counts as Other.
AppendixLoadFailure::Kind failureKind(const QByteArray &word)
{
    if (word == "connection")
        return AppendixLoadFailure::Kind::Connection;
    if (word == "http")
        return AppendixLoadFailure::Kind::Http;
    return AppendixLoadFailure::Kind::Other;
}

} // namespace

QString appendixViewProgram()
{
    QString path = programDir() + QLatin1String(appendixview::kProgram);
    if (!QFileInfo::exists(path)) // tests and benchmarks run from their own directories
        path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(appendixview::kProgram);
    return path;
}

void releaseSpareAppendixView()
{
    SpareHelper::instance().release();
}

AppendixViewClient::AppendixViewClient(QWidget *parent, const QString &program)
    : m_standIn(new QWidget(parent)), m_helper(SpareHelper::instance().take())
{
    m_standIn->setObjectName(QStringLiteral("appendixViewStandIn"));
    if (m_helper) {
        m_helper->readAllStandardOutput(); // the last window's answers
    } else {
        m_helper = std::make_unique<QProcess>();
        m_helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_helper->start(program, {});
        if (!m_helper->waitForStarted()) {
            const QString why = m_helper->errorString();
            delete m_standIn.data();
            throw AppError(QStringLiteral("无法启动附录的网页浏览程序：%1").arg(why));
        }
    }
    connect(m_helper.get(), &QProcess::readyReadStandardOutput, this, [this] { readAnswers(); });
    // Only the window's own closing ends the helper; otherwise its page is gone.
    connect(m_helper.get(), &QProcess::finished, this, [](int code, QProcess::ExitStatus status) {
        qCWarning(lcOther) << "the appendix view program ended while its window was open: exit code" << code
                           << (status == QProcess::CrashExit ? "(crashed)" : "");
    });
    m_standIn->installEventFilter(this);
    m_standIn->window()->installEventFilter(this);
}

AppendixViewClient::~AppendixViewClient()
{
    if (m_standIn) {
        m_standIn->window()->removeEventFilter(this);
        delete m_standIn.data();
    }
    // Disconnected before it is handed on, so that its later end is not logged as a loss and its
    // answers no longer reach this client.
    m_helper->disconnect(this);
    SpareHelper::instance().keep(std::move(m_helper));
}

void AppendixViewClient::open(const QUrl &address)
{
    // Set before sending, as the answers are compared with it.
    m_opened = address;
    send("open " + address.toEncoded().toBase64());
    sendPlacement();
}

void AppendixViewClient::showHtml(const QString &html)
{
    m_opened = QUrl();
    send("html " + html.toUtf8().toBase64());
    sendPlacement();
}

bool AppendixViewClient::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange: sendPlacement(); break;
    default: break;
    }
    // The events are only observed; they go on to their widgets.
    return QObject::eventFilter(watched, event);
}

void AppendixViewClient::sendPlacement()
{
    if (!m_standIn)
        return;
    QWidget *window = m_standIn->window();
    // A minimized window still counts as visible in Qt, hence the second test.
    const bool visible = m_standIn->isVisible() && !window->isMinimized();
    if (visible && !m_parentSent) {
        send("parent " + QByteArray::number(quint64(window->winId())));
        m_parentSent = true;
    }
    const QPoint corner = m_standIn->mapToGlobal(QPoint(0, 0));
    send(QByteArrayLiteral("geometry %1 %2 %3 %4")
             .replace("%1", QByteArray::number(corner.x()))
             .replace("%2", QByteArray::number(corner.y()))
             .replace("%3", QByteArray::number(m_standIn->width()))
             .replace("%4", QByteArray::number(m_standIn->height())));
    // Sent on a change only. Starting from false fits both a new helper and a kept one, which was
    // told to hide.
    if (visible != m_shown) {
        send(visible ? "show" : "hide");
        m_shown = visible;
    }
}

void AppendixViewClient::send(const QByteArray &line)
{
    // Messages to a helper that has ended are dropped.
    if (m_helper->state() != QProcess::Running)
        return;
    m_helper->write(line + '\n');
}

void AppendixViewClient::readAnswers()
{
    // Output arrives in arbitrary pieces: after "pain" and then "ted x" with its newline, the
    // first read handles nothing and the second handles one whole line.
    m_pending += m_helper->readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        handle(line);
    }
    if (m_pending.size() > appendixview::kLongestLine) {
        qCWarning(lcOther) << "appendix view sent a line too long; its answers are dropped";
        m_pending.clear();
    }
}

void AppendixViewClient::handle(const QByteArray &line)
{
    // Splitting at spaces works because addresses and texts travel as base64, which contains none.
    const QList<QByteArray> words = line.split(' ');
    if (words.first() == "painted" && words.size() == 2) {
        // The kept helper's blank page may still answer for the last window.
        const QUrl address = QUrl::fromEncoded(QByteArray::fromBase64(words[1]));
        if (painted && address == m_opened)
            painted(address);
    } else if (words.first() == "failed" && words.size() == 5) {
        AppendixLoadFailure failure;
        failure.kind = failureKind(words[1]);
        failure.code = words[2].toInt();
        failure.address = QUrl::fromEncoded(QByteArray::fromBase64(words[3]));
        failure.engineText = QString::fromUtf8(QByteArray::fromBase64(words[4]));
        // Only a failure of what was asked for last: an older page's is past.
        if (failure.address == m_opened && loadFailed)
            loadFailed(failure);
    } else {
        qCWarning(lcOther) << "appendix view sent an unknown answer" << line.left(40);
    }
}

} // namespace mirulan::ui
