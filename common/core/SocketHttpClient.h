#pragma once

#include "HttpClient.h"

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

class QNetworkCookieJar;
class QTcpSocket;

namespace mirulan {

// HttpClient over a plain TCP connection: HTTP/1.1 for GET, HTTP/1.0 for POST
// (Qt's network access manager cannot send 1.0).  A reply may be framed by
// Content-Length, chunked or by the server closing; what it may hold is
// bounded, so a broken or hostile server cannot make the program read without
// end.  The connection stays open for the next request to the same server
// until disconnect() or a reply that ends it.
class SocketHttpClient : public HttpClient {
public:
    // readTimeLimit: longest wait for the connection and for each read; 0 = none.
    explicit SocketHttpClient(std::chrono::milliseconds readTimeLimit = kHttpNoTimeLimit);
    ~SocketHttpClient() override;

    QByteArray getBytes(const QUrl &url) override;
    QByteArray post(const QUrl &url, const QByteArray &body, const QString &contentType) override;
    QString location() const override { return m_location; }
    void disconnect() override;
    // Shuts the connection down under the request under way (or the next one
    // when none is), which then fails with "Request cancelled"; a connection
    // still being made is cut once it stands.
    void cancel() override;
    void setRequestLimits(const HttpRequestLimits &limits) override;

    static constexpr qsizetype kMaxHeaderLine = 8 * 1024;
    static constexpr int kMaxHeaderLines = 100;
    static constexpr qsizetype kMaxBody = 32 * 1024 * 1024;
    // Interim replies (100 Continue and the like) before the real one.
    static constexpr int kMaxInterimReplies = 16;
    // Longest single wait: between two, a cancel, the deadline and the
    // caller's hook are looked at.
    static constexpr int kWaitSliceMs = 50;

private:
    struct Request;
    QByteArray send(const Request &request);
    QByteArray sendOnce(const Request &request);
    QByteArray exchange(const Request &request, bool reused);
    void connectTo(const QString &host, quint16 port);
    int waitMs() const;
    int connectWaitMs() const;
    // Waits in slices with waitOnce(ms) until it succeeds (true), the socket
    // fails or closes (false), or throws for a cancel, the deadline or the
    // read time limit.
    bool waitSliced(const std::function<bool(int)> &waitOnce);
    bool waitForReadyRead();

    std::chrono::milliseconds m_readTimeLimit;
    HttpRequestLimits m_limits;
    QElapsedTimer m_requestClock;
    QElapsedTimer m_sinceHook;
    std::unique_ptr<QTcpSocket> m_socket;
    QString m_host;
    quint16 m_port = 0;
    std::unique_ptr<QNetworkCookieJar> m_cookies;
    QString m_location;
    // cancel() comes from another thread: it shuts the descriptor down (never
    // one closed and reused meanwhile, hence the lock) and sets the flag.
    std::mutex m_cancelLock;
    qintptr m_descriptor = -1;
    std::atomic<bool> m_cancelled{false};
};

} // namespace mirulan
