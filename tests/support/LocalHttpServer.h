#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace mirulan::test {

// A scripted HTTP server on 127.0.0.1 (a free port) for the HTTP client's
// callers.  It runs on a thread of its own, since the client blocks the test's
// thread.  Each complete request (head and Content-Length body) is recorded
// and answered with the next queued reply; without one the connection is closed.
class LocalHttpServer {
public:
    struct Reply {
        QByteArray raw; // sent as it stands
        std::chrono::milliseconds delay{0}; // waited before sending
        bool closeAfter = false; // close the connection once sent
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    quint16 port() const { return m_port; }
    QUrl url(const QString &pathAndQuery) const;

    void addReply(const Reply &reply);
    // A 200 reply with Content-Length and the given extra header lines ("Name: value\r\n").
    static QByteArray ok(const QByteArray &body, const QByteArray &extraHeaders = {});

    QList<QByteArray> requests() const; // every request received, in order
    int connections() const; // connections accepted so far

private:
    void run(std::promise<quint16> &port);
    bool sleepUnlessStopped(std::chrono::milliseconds time);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Reply> m_replies;
    QList<QByteArray> m_requests;
    int m_connections = 0;
    bool m_stop = false;
    quint16 m_port = 0;
    std::thread m_thread;
};

} // namespace mirulan::test
