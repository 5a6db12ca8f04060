#include "AppendixViewClient.h"

#include "AppError.h"
#include "AppendixViewProtocol.h"
#include "OtherLog.h"
#include "ProgramDir.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QWidget>

namespace mirulan::ui {

namespace {

// How long a closing helper may take before it is ended by force.
constexpr int kHelperEndMilliseconds = 3000;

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

AppendixViewClient::AppendixViewClient(QWidget *parent, const QString &program) : m_standIn(new QWidget(parent))
{
    m_standIn->setObjectName(QStringLiteral("appendixViewStandIn"));
    m_helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_helper, &QProcess::readyReadStandardOutput, this, [this] { readAnswers(); });
    m_helper.start(program, {});
    if (!m_helper.waitForStarted())
        throw AppError(QStringLiteral("无法启动附录的网页浏览程序：%1").arg(m_helper.errorString()));
    m_standIn->installEventFilter(this);
    m_standIn->window()->installEventFilter(this);
}

AppendixViewClient::~AppendixViewClient()
{
    if (m_standIn) {
        m_standIn->window()->removeEventFilter(this);
        delete m_standIn.data();
    }
    // Closing its input ends the helper, and with it all the engine's memory.
    m_helper.closeWriteChannel();
    if (!m_helper.waitForFinished(kHelperEndMilliseconds)) {
        m_helper.kill();
        m_helper.waitForFinished();
    }
}

void AppendixViewClient::open(const QUrl &address)
{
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
    return QObject::eventFilter(watched, event);
}

void AppendixViewClient::sendPlacement()
{
    if (!m_standIn)
        return;
    QWidget *window = m_standIn->window();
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
    if (visible != m_shown) {
        send(visible ? "show" : "hide");
        m_shown = visible;
    }
}

void AppendixViewClient::send(const QByteArray &line)
{
    if (m_helper.state() != QProcess::Running)
        return;
    m_helper.write(line + '\n');
}

void AppendixViewClient::readAnswers()
{
    m_pending += m_helper.readAllStandardOutput();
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
    const QList<QByteArray> words = line.split(' ');
    if (words.first() == "painted" && words.size() == 2) {
        if (painted)
            painted(QUrl::fromEncoded(QByteArray::fromBase64(words[1])));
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
