#include "ScriptedUpdateServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace mirulan::test {

namespace {

bool writeAll(QTcpSocket &socket, QByteArrayView bytes)
{
    // Sends 256 KiB at a time and waits whenever more than 1 MiB is queued, so that a large body
    // doesn't pile up in the socket's buffer. Ten seconds without progress count as failure.
    constexpr qsizetype kChunk = 1 << 18;
    for (qsizetype at = 0; at < bytes.size(); at += kChunk) {
        const QByteArrayView part = bytes.sliced(at, std::min(kChunk, bytes.size() - at));
        if (socket.write(part.data(), part.size()) != part.size())
            return false;
        while (socket.bytesToWrite() > (1 << 20))
            if (!socket.waitForBytesWritten(10000))
                return false;
    }
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(10000))
            return false;
    return true;
}

// Waits until the client gives up (or the server is stopped).
void waitForClientToLeave(QTcpSocket &socket, const std::atomic<bool> &stop)
{
    // At most 300 waits of 100 ms, about 30 s; a stop is noticed after the current wait.
    for (int i = 0; i < 300 && !stop && socket.state() == QAbstractSocket::ConnectedState; ++i) {
        socket.waitForReadyRead(100);
        socket.readAll();
    }
}

// A reply header sent a byte at a time, each 100 ms after the last, with
// filler enough to last 40 s, until the client leaves.
void trickle(QTcpSocket &socket, const QByteArray &header, const std::atomic<bool> &stop)
{
    const QByteArray padded = header.chopped(2) + "X-Filler: " + QByteArray(400, 'a') + "\r\n\r\n";
    for (const char c : padded) {
        if (stop || socket.state() != QAbstractSocket::ConnectedState || !writeAll(socket, QByteArrayView(&c, 1)))
            return;
        socket.waitForReadyRead(100);
        socket.readAll();
    }
}

} // namespace

ScriptedUpdateServer::ScriptedUpdateServer()
{
    m_thread = std::thread([this] { serve(); });
    // The server thread stores its port here once it listens; 0 means not yet.
    while (m_portReady == 0)
        QThread::msleep(1);
    m_port = m_portReady;
}

ScriptedUpdateServer::~ScriptedUpdateServer()
{
    m_stop = true;
    m_thread.join();
}

QString ScriptedUpdateServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void ScriptedUpdateServer::put(const QByteArray &path, const Resource &resource)
{
    QMutexLocker lock(&m_mutex);
    // Replaces a resource already stored under the path, along with whatever misbehaviour it had
    // left.
    m_resources.insert(path, resource);
}

void ScriptedUpdateServer::put(const QString &path, const QByteArray &body)
{
    put(path.toUtf8(), Resource{body});
}

void ScriptedUpdateServer::remove(const QByteArray &path)
{
    QMutexLocker lock(&m_mutex);
    m_resources.remove(path);
}

QList<QByteArray> ScriptedUpdateServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int ScriptedUpdateServer::requestCount(const QByteArray &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_counts.value(path);
}

void ScriptedUpdateServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    m_counts.clear();
}

bool ScriptedUpdateServer::takeMisbehaviour(const QByteArray &method, const QByteArray &path, Resource &resource)
{
    QMutexLocker lock(&m_mutex);
    m_counts[path] += 1;
    auto it = m_resources.find(path);
    if (it == m_resources.end())
        return false;
    resource = *it;
    // A misbehaviour of the length reply is used up by HEAD, one of the body by GET.
    const bool ofHead = it->how == Misbehaviour::NoLength || it->how == Misbehaviour::LowerCaseLength
        || it->how == Misbehaviour::LengthWithoutSpace || it->how == Misbehaviour::SilentHead
        || it->how == Misbehaviour::WrongTotal || it->how == Misbehaviour::HugeHeaderLine
        || it->how == Misbehaviour::TrickledHead;
    if ((method == "HEAD") != ofHead) {
        if (method == "HEAD")
            resource.how = Misbehaviour::None;
        return true;
    }
    if (it->misbehaveTimes > 0 && --it->misbehaveTimes == 0)
        it->how = Misbehaviour::None;
    return true;
}

void ScriptedUpdateServer::serve()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    m_portReady = server.serverPort();
    while (!m_stop) {
        if (!server.waitForNewConnection(50))
            continue;
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            handle(*socket);
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(1000);
            delete socket;
        }
    }
}

void ScriptedUpdateServer::handle(QTcpSocket &socket)
{
    QByteArray head;
    while (!head.contains("\r\n\r\n")) {
        if (head.size() > 65536 || (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(5000)))
            return;
        head += socket.readAll();
    }
    head.truncate(head.indexOf("\r\n\r\n") + 4);
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(head);
    }
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines[0].trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[1].startsWith('/'))
        return;
    const QByteArray &method = requestLine[0];
    // As a stock server takes it: percent-encoding undone, the name in UTF-8.
    const QByteArray path = QByteArray::fromPercentEncoding(requestLine[1].mid(1));
    qint64 from = -1;
    for (const QByteArray &line : lines)
        if (line.toLower().startsWith("range: bytes="))
            from = line.trimmed().mid(13).chopped(1).toLongLong();

    Resource r;
    if (!takeMisbehaviour(method, path, r)) {
        writeAll(socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
        return;
    }
    const qint64 size = r.body.size();
    const QByteArray lengthName = r.how == Misbehaviour::LowerCaseLength ? "content-length: "
        : r.how == Misbehaviour::LengthWithoutSpace                      ? "content-length:"
                                                                         : "Content-Length: ";
    if (r.how == Misbehaviour::HugeHeaderLine) {
        writeAll(socket, "HTTP/1.1 200 OK\r\nX-Filler: " + QByteArray(4 << 20, 'a'));
        return;
    }

    if (method == "HEAD") {
        if (r.how == Misbehaviour::SilentHead) {
            waitForClientToLeave(socket, m_stop);
            return;
        }
        QByteArray reply = "HTTP/1.1 200 OK\r\nAccept-Ranges: bytes\r\n";
        if (r.how != Misbehaviour::NoLength)
            reply += lengthName + QByteArray::number(r.how == Misbehaviour::WrongTotal ? size + 1 : size) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        if (r.how == Misbehaviour::TrickledHead)
            trickle(socket, reply, m_stop);
        else
            writeAll(socket, reply);
        return;
    }
    if (method != "GET")
        return;
    if (r.how == Misbehaviour::Redirect) {
        writeAll(socket,
            "HTTP/1.1 302 Found\r\nLocation: http://elsewhere.invalid/" + path
                + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    if (r.how == Misbehaviour::LongHeaderLine) {
        writeAll(socket,
            "HTTP/1.1 200 OK\r\nX-Filler: " + QByteArray(64 << 10, 'a')
                + "\r\nContent-Length: " + QByteArray::number(size) + "\r\nConnection: close\r\n\r\n" + r.body);
        return;
    }
    if (r.how == Misbehaviour::HugeUntilClosed || r.how == Misbehaviour::HugeChunked
        || r.how == Misbehaviour::HugeWithLength) {
        const bool chunked = r.how == Misbehaviour::HugeChunked;
        if (!writeAll(socket,
                chunked ? QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
                    : r.how == Misbehaviour::HugeWithLength
                    ? "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(50 * 16 * 65536)
                        + "\r\nConnection: close\r\n\r\n"
                    : QByteArray("HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n")))
            return;
        const QByteArray piece(65536, 'h');
        const QByteArray framed = chunked ? "10000\r\n" + piece + "\r\n" : piece;
        for (int i = 0; i < 50 * 16 && !m_stop; ++i) {
            if (!writeAll(socket, framed))
                return;
            m_hugeBytesSent += piece.size();
        }
        writeAll(socket, chunked ? "0\r\n\r\n" : "");
        return;
    }

    QByteArray body = r.body;
    QByteArray reply;
    if (from < 0 || r.how == Misbehaviour::IgnoreRange) {
        reply = "HTTP/1.1 200 OK\r\n" + lengthName + QByteArray::number(size) + "\r\n";
    } else if (from >= size) {
        writeAll(socket,
            "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + QByteArray::number(size)
                + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    } else {
        const qint64 first = r.how == Misbehaviour::RangeElsewhere ? 0 : from;
        body = r.body.mid(first);
        const qint64 last = r.how == Misbehaviour::RangeEndsEarly ? size - 2 : size - 1;
        reply = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + QByteArray::number(first) + "-"
            + QByteArray::number(last) + "/" + QByteArray::number(size) + "\r\n" + lengthName
            + QByteArray::number(body.size()) + "\r\n";
    }
    reply += "Connection: close\r\n\r\n";
    if (r.how == Misbehaviour::TrickledHeader) {
        trickle(socket, reply, m_stop);
        return;
    }
    if (!writeAll(socket, reply))
        return;

    switch (r.how) {
    case Misbehaviour::CutAfter:
        writeAll(socket, QByteArrayView(body).first(std::min<qint64>(r.cutAfter, body.size())));
        return;
    case Misbehaviour::SilentBody:
        writeAll(socket, QByteArrayView(body).first(std::min<qint64>(r.cutAfter, body.size())));
        waitForClientToLeave(socket, m_stop);
        return;
    case Misbehaviour::ExtraBytes: writeAll(socket, body + QByteArray(5000, 'x')); return;
    case Misbehaviour::Trickle:
        for (qsizetype at = 0; at < body.size() && !m_stop && socket.state() == QAbstractSocket::ConnectedState;
             at += r.cutAfter) {
            if (!writeAll(socket, QByteArrayView(body).sliced(at, std::min<qint64>(r.cutAfter, body.size() - at))))
                return;
            QThread::msleep(5);
        }
        return;
    case Misbehaviour::EndlessBody: {
        writeAll(socket, body);
        const QByteArray more(65536, 'z');
        for (int i = 0; i < 1024 && !m_stop && writeAll(socket, more); ++i) { }
        return;
    }
    default: writeAll(socket, body); return;
    }
}

} // namespace mirulan::test
