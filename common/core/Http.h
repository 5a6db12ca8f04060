#pragma once

#include "HttpClient.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

class QNetworkAccessManager;
class QObject;

namespace mirulan {

// The head of a reply: its status and its header lines as received.
struct HttpHead {
    int status = 0;
    QByteArray reason;
    QList<std::pair<QByteArray, QByteArray>> headers;

    // The value of a header (name in any case); several lines of one name
    // are joined by ", ", as HTTP reads them.  Null when missing.
    QByteArray header(QByteArrayView name) const;
    // "404 Not Found".
    QString statusText() const;
};

// Why a request did not end in a 2xx reply that was read whole.
enum class HttpFailure {
    None,
    Unreachable, // no connection: refused, no route, an unknown host, a bad address
    BadReply, // not HTTP, or a head the client does not take (too long, too many lines)
    Status, // a status other than 2xx and 3xx
    Redirected, // a 3xx status: redirections are never followed
    TooLarge, // the body passed its limit
    DeadlinePassed, // the head, or the whole request, not there by its deadline
    Stalled, // no byte for longer than the request allows
    Interrupted, // the connection failed or closed before the body was complete
    Cancelled,
    Refused, // the caller's onHead or onData said no
};

// One request and what it may cost.
struct HttpRequest {
    QByteArray method = "GET"; // HEAD, GET or POST
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers; // besides the client's own
    QByteArray body;
    QByteArray contentType; // of a POST's body
    // 0: none.  The whole request; the head of the reply; the longest wait
    // for a byte.
    std::chrono::milliseconds deadline{0};
    std::chrono::milliseconds headDeadline{0};
    std::chrono::milliseconds stallLimit{0};
    // The largest body believed; the reply is given up as soon as it passes it.
    qint64 maxBody = qint64{32} * 1024 * 1024;
    // Called every 20 ms or so while the request is under way.
    std::function<void()> whileWaiting;
    // The head, as soon as it is there; false ends the request (Refused).
    std::function<bool(const HttpHead &)> onHead;
    // The body piece by piece as it arrives; false ends the request
    // (Refused).  Without it the body is collected in the result.
    std::function<bool(QByteArrayView)> onData;
};

struct HttpResult {
    HttpFailure failure = HttpFailure::None;
    QString cause; // for the log: what went wrong, in the client's words
    HttpHead head; // status 0: no reply
    QByteArray body; // collected when the request had no onData
    bool ok() const { return failure == HttpFailure::None; }
};

// The program's one HTTP client, on Qt Network.  A request waits in an
// event loop of its own, so a window stays responsive while it is under
// way; no proxy is used, no redirection followed, no compression asked for
// (lengths and ranges are those of the file), and the cookies of earlier
// replies are sent back.  Paths go out as percent-encoded UTF-8.
class Http : public HttpClient {
public:
    // readTimeLimit: the longest wait for a byte of a request made through
    // the HttpClient calls; 0: none.
    explicit Http(std::chrono::milliseconds readTimeLimit = kHttpNoTimeLimit);
    ~Http() override;

    HttpResult send(const HttpRequest &request);

    QByteArray getBytes(const QUrl &url) override;
    QByteArray post(const QUrl &url, const QByteArray &body, const QString &contentType) override;
    QString location() const override { return m_location; }
    void disconnect() override;
    // From any thread: the request under way ends soon with Cancelled (or
    // the next request, when none is).
    void cancel() override;
    void setRequestLimits(const HttpRequestLimits &limits) override { m_limits = limits; }

    // Sent with every request.
    static constexpr QByteArrayView kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
    static constexpr QByteArrayView kAccept = "text/html, */*";
    // The most header lines, and the longest, of a reply believed.
    static constexpr int kMaxHeaderLines = 100;
    static constexpr qsizetype kMaxHeaderLine = qsizetype{8} * 1024;
    // How often whileWaiting is called.
    static constexpr int kWaitingIntervalMs = 20;

private:
    QByteArray sendThrowing(HttpRequest request);
    QNetworkAccessManager &manager();

    std::chrono::milliseconds m_readTimeLimit;
    HttpRequestLimits m_limits;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QString m_location;
    // cancel() may come from another thread: it reaches the request through
    // an object living where the request runs.
    QMutex m_cancelLock;
    QPointer<QObject> m_running;
    std::atomic<bool> m_cancelled{false};
};

} // namespace mirulan
