#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <future>
#include <memory>
#include <vector>

namespace mirulan::test {

namespace {

struct Connection {
    // Sole owner once run() has detached the socket from the server, so erasing the entry deletes
    // it.
    std::unique_ptr<QTcpSocket> socket;
    QByteArray buffer;
};

// A complete request at the start of buffer: its length, or 0.
qsizetype completeRequest(const QByteArray &buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return 0;
    // Stays 0 without a Content-Length line, so such a request ends with its head.
    qsizetype length = 0;
    for (const QByteArray &line : buffer.left(headEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    // With the blank line found at 40 and a length of 5, the request takes 49 bytes; while only 47
    // have arrived the result is 0 and the caller reads on.
    const qsizetype total = headEnd + 4 + length;
    return buffer.size() >= total ? total : 0;
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    std::promise<quint16> port;
    std::future<quint16> ready = port.get_future();
    m_thread = std::thread([this, &port] { run(port); });
    // Blocks until the thread is listening, so the port is valid as soon as the constructor
    // returns.
    m_port = ready.get();
}

LocalHttpServer::~LocalHttpServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // Cuts short a reply delay, which would otherwise hold up the join.
    m_wake.notify_all();
    m_thread.join();
}

QUrl LocalHttpServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
}

void LocalHttpServer::addReply(const Reply &reply)
{
    std::lock_guard lock(m_mutex);
    m_replies.push_back(reply);
}

QByteArray LocalHttpServer::ok(const QByteArray &body, const QByteArray &extraHeaders)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n"
        + body;
}

QList<QByteArray> LocalHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int LocalHttpServer::connections() const
{
    std::lock_guard lock(m_mutex);
    return m_connections;
}

bool LocalHttpServer::sleepUnlessStopped(std::chrono::milliseconds time)
{
    std::unique_lock lock(m_mutex);
    // True when the whole time has passed, false when the server is stopping. The predicate also
    // covers a stop set before the wait and spurious wake-ups.
    return !m_wake.wait_for(lock, time, [this] { return m_stop; });
}

void LocalHttpServer::run(std::promise<quint16> &port)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    port.set_value(server.serverPort());
    std::vector<Connection> open;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
        }
        if (server.waitForNewConnection(open.empty() ? 20 : 1)) {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                socket->setParent(nullptr);
                open.push_back({std::unique_ptr<QTcpSocket>(socket), {}});
                std::lock_guard lock(m_mutex);
                ++m_connections;
            }
        }
        for (auto it = open.begin(); it != open.end();) {
            QTcpSocket &socket = *it->socket;
            socket.waitForReadyRead(1);
            it->buffer += socket.readAll();
            bool close = socket.state() != QAbstractSocket::ConnectedState;
            while (const qsizetype length = completeRequest(it->buffer)) {
                Reply reply;
                bool have = false;
                {
                    std::lock_guard lock(m_mutex);
                    m_requests.append(it->buffer.left(length));
                    if (!m_replies.empty()) {
                        reply = m_replies.front();
                        m_replies.pop_front();
                        have = true;
                    }
                }
                it->buffer.remove(0, length);
                if (!have || !sleepUnlessStopped(reply.delay)) {
                    close = true;
                    break;
                }
                socket.write(reply.raw);
                while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(1000)) { }
                if (reply.closeAfter) {
                    close = true;
                    break;
                }
            }
            if (close) {
                socket.disconnectFromHost();
                if (socket.state() != QAbstractSocket::UnconnectedState)
                    socket.waitForDisconnected(1000);
                it = open.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace mirulan::test
