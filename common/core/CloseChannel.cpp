#include "CloseChannel.h"

#include "RuntimeDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace mirulan::launcher {

namespace {

constexpr QByteArrayView kRequest = "close\n";
constexpr QByteArrayView kAnswer = "closed\n";
constexpr qsizetype kMaxLine = 64;

// The user id of the process at the other end of a local socket, or -1.
qint64 peerUid(const QLocalSocket *socket)
{
#if defined(SO_PEERCRED)
    struct ucred cred {};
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

CloseRequestServer::CloseRequestServer(QObject *parent) : CloseRequestServer(static_cast<uint>(getuid()), parent) {}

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
    m_maxPeers = std::max(1, maxPeers);
    m_requestMs = std::max(1, requestMs);
}

void CloseRequestServer::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
    if (line != kRequest) {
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
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return false;
    socket.write(kRequest.data(), kRequest.size());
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
