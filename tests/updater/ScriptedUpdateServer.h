#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <thread>

class QTcpSocket;

// An update server for tests and the transfer benchmark: static resources
// over HTTP/1.1 on 127.0.0.1 (a free port), answering HEAD, ranged GET and
// plain GET as the update layout requires, and misbehaving on request.  It
// serves one connection at a time on a thread of its own, so that the
// blocking transfer under test can run on the test's thread.
namespace mirulan::test {

enum class Misbehaviour {
    None,
    NoLength, // HEAD reply without Content-Length
    LowerCaseLength, // "content-length: N" (still valid)
    LengthWithoutSpace, // "content-length:N"
    IgnoreRange, // GET answered 200 with the whole body, no Content-Range
    RangeElsewhere, // Content-Range always from 0, whatever was asked
    RangeEndsEarly, // Content-Range ending a byte short of the end, the rest sent all the same
    CutAfter, // GET body cut after `cutAfter` bytes, connection closed
    SilentHead, // HEAD read, nothing answered
    SilentBody, // GET headers and `cutAfter` bytes, then silence
    ExtraBytes, // GET body followed by more than announced
    EndlessBody, // GET body that never ends
    HugeHeaderLine, // a header line of megabytes without CR LF
    WrongTotal, // HEAD length one more than the real size
    Trickle, // GET body in pieces of `cutAfter` bytes, 5 ms apart, until the client leaves
    TrickledHead, // HEAD reply header a byte every 100 ms, padded to last 40 s
    TrickledHeader, // GET reply header (plain or ranged) a byte every 100 ms, padded to last 40 s
    HugeUntilClosed, // GET answered with 50 MB, no length, ended by closing
    HugeChunked, // GET answered with 50 MB in chunks of 64 KiB
    HugeWithLength, // GET answered with 50 MB announced by Content-Length
    Redirect, // GET answered 302 with a Location elsewhere
    LongHeaderLine, // GET answered with a header line of 64 KiB, then the body
};

struct Resource {
    QByteArray body;
    Misbehaviour how = Misbehaviour::None;
    qint64 cutAfter = 0;
    int misbehaveTimes = -1; // how many requests misbehave; -1: all
};

class ScriptedUpdateServer {
public:
    ScriptedUpdateServer();
    ~ScriptedUpdateServer();

    quint16 port() const { return m_port; }
    QString address() const; // "http://127.0.0.1:port"

    // path without the leading "/", as raw request bytes.
    void put(const QByteArray &path, const Resource &resource);
    void put(const QString &path, const QByteArray &body);
    void remove(const QByteArray &path);

    // Request heads received so far, and how many asked for a path.
    QList<QByteArray> requests() const;
    int requestCount(const QByteArray &path) const;
    void clearRequests();
    // Body bytes of the Huge shapes handed to the connection so far.
    qint64 hugeBytesSent() const { return m_hugeBytesSent; }

private:
    void serve();
    void handle(QTcpSocket &socket);
    bool takeMisbehaviour(const QByteArray &method, const QByteArray &path, Resource &resource);

    mutable QMutex m_mutex;
    QHash<QByteArray, Resource> m_resources;
    QList<QByteArray> m_requests;
    QHash<QByteArray, int> m_counts;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_hugeBytesSent{0};
    std::atomic<quint16> m_portReady{0};
    quint16 m_port = 0;
    std::thread m_thread;
};

} // namespace mirulan::test
