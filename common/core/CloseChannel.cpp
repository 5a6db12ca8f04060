#include "CloseChannel.h"

#include "CoreLog.h"
#include "RuntimeDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <optional>

#include <poll.h>
#include <time.h>

#include <sys/socket.h>
#include <unistd.h>

namespace mirulan::launcher {

namespace {

// "close <deadline>\n": the deadline in milliseconds of the system's
// monotonic clock, which the two processes share.
constexpr QByteArrayView kRequestWord = "close ";
constexpr QByteArrayView kAnswer = "closed\n";
constexpr qsizetype kMaxLine = 64;
// How long after the request's deadline the updater still waits for the
// answer to a request accepted just in time (the window closing takes a while).
constexpr int kAnswerGraceMs = 2000;

qint64 monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The deadline of a request line, or nothing when the line is not one.
std::optional<qint64> requestDeadline(QByteArrayView line)
{
    if (!line.startsWith(kRequestWord) || !line.endsWith('\n'))
        return std::nullopt;
    const QByteArrayView digits = line.sliced(kRequestWord.size()).chopped(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 deadline = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(deadline) : std::nullopt;
}

// Whether the sender has closed its end (it gave up waiting, or ended).
bool senderHasLeft(const QLocalSocket *socket)
{
    if (socket->state() != QLocalSocket::ConnectedState)
        return true;
    pollfd fd{static_cast<int>(socket->socketDescriptor()), POLLRDHUP, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// The user id of the process at the other end of a local socket, or -1.
qint64 peerUid(const QLocalSocket *socket)
{
#if defined(SO_PEERCRED)
    struct ucred cred { };
    socklen_t len = sizeof cred;
    if (getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0)
        return cred.uid;
#else
    Q_UNUSED(socket);
#endif
    return -1;
}

} // namespace

QString closeChannelPath(const QString &name)
{
    return closeChannelPath(name, userRuntimeDir());
}

QString closeChannelPath(const QString &name, const QString &dir)
{
    return dir.isEmpty() ? QString() : QDir(dir).absoluteFilePath(name);
}

CloseRequestServer::CloseRequestServer(QObject *parent) : CloseRequestServer(static_cast<uint>(getuid()), parent)
{
}

CloseRequestServer::CloseRequestServer(uint allowedUid, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_allowedUid(allowedUid)
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CloseRequestServer::onNewConnection);
}

CloseRequestServer::~CloseRequestServer()
{
    // The peers go with the listener, while the list they leave is still here.
    delete m_server;
}

bool CloseRequestServer::listen(const QString &path)
{
    if (path.isEmpty())
        return false;
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

QString CloseRequestServer::errorString() const
{
    return m_server->errorString();
}

void CloseRequestServer::setPeerLimits(int maxPeers, int requestMs)
{
    // At least 1, because with 0 the loop in admit() would take from an empty list.
    m_maxPeers = std::max(1, maxPeers);
    m_requestMs = std::max(1, requestMs);
}

void CloseRequestServer::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Where the peer's user cannot be determined, peerUid() gives -1, which equals no uint, so
        // the peer is refused.
        if (peerUid(socket) != static_cast<qint64>(m_allowedUid)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        admit(socket);
    }
}

void CloseRequestServer::admit(QLocalSocket *socket)
{
    // With a limit of 8 and 8 peers present, the first is dropped and the new one makes 8 again.
    while (m_peers.size() >= m_maxPeers) {
        QLocalSocket *oldest = m_peers.takeFirst();
        oldest->abort();
        oldest->deleteLater();
    }
    m_peers.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_peers.removeOne(socket); });
    // The timer belongs to the socket: it goes when the peer does.
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    deadline->start(m_requestMs);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    // Bytes that arrived before readyRead was connected may raise no further signal, so they are
    // handled here.
    if (socket->bytesAvailable() > 0)
        onReadyRead(socket);
}

void CloseRequestServer::onReadyRead(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLine)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxLine + 1);
    const std::optional<qint64> deadline = requestDeadline(line);
    if (!deadline) {
        socket->abort();
        return;
    }
    // A request read late (this copy was stopped, or busy) may have been
    // given up by its sender: obeyed then, it would close the dictionary
    // after the updater has told the user it did not.
    if (monotonicMs() > *deadline || senderHasLeft(socket)) {
        qCWarning(lcCore) << "Close request ignored: its sender no longer waits for it";
        socket->abort();
        return;
    }
    // A request made in time is answered, however long closing takes.
    if (auto *deadline = socket->findChild<QTimer *>())
        deadline->stop();
    Q_EMIT closeRequested();
    socket->write(kAnswer.data(), kAnswer.size());
    socket->flush();
    socket->disconnectFromServer();
}

bool sendCloseRequest(const QString &path, int timeoutMs)
{
    if (path.isEmpty())
        return false;
    const QByteArray request = kRequestWord.toByteArray() + QByteArray::number(monotonicMs() + timeoutMs) + '\n';
    QDeadlineTimer deadline(timeoutMs + kAnswerGraceMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer += socket.read(kMaxLine);
        if (answer.size() > kMaxLine)
            break;
    }
    return answer.startsWith(kAnswer);
}

} // namespace mirulan::launcher
