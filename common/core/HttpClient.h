#pragma once

#include "AppError.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

// The HTTP client of the update check, the online translation and the
// updater's descriptor fetch, as a seam that tests replace.  Every request
// returns once the reply has been read, the read time limit or the request's
// deadline has passed, or it is cancelled; the calling thread handles its
// events meanwhile.  Each client sends "Accept: text/html, */*" and
// "User-Agent: Mozilla/3.0 (compatible; Indy Library)", keeps the cookies its
// replies set and sends them back on its own later requests, uses no proxy
// and does not follow redirections.
namespace mirulan {

// A failed request: no connection, a read that timed out, a reply status other
// than 2xx (a redirection included), a malformed or oversized reply.  The
// message is the client's own text (for a status, the reply's status line).
class HttpError : public AppError {
public:
    using AppError::AppError;
};

// The failures a caller tells apart: the body passed its limit, the request's
// deadline passed, the request was cancelled.
class HttpTooLarge : public HttpError {
public:
    HttpTooLarge() : HttpError(QStringLiteral("Reply too large")) { }
};
class HttpDeadlinePassed : public HttpError {
public:
    HttpDeadlinePassed() : HttpError(QStringLiteral("Request deadline passed")) { }
};
class HttpCancelled : public HttpError {
public:
    HttpCancelled() : HttpError(QStringLiteral("Request cancelled")) { }
};

// What a request may cost, as plain values any client can honour.
struct HttpRequestLimits {
    // The whole request, from the connection to the body's last byte; 0: none
    // beyond the client's read time limit.  A trickling server keeps each read
    // short, so only this bounds the request.
    std::chrono::milliseconds deadline{0};
    // The largest body believed; the reply is refused as soon as it passes it.
    qsizetype maxBody = qsizetype{32} * 1024 * 1024;
    // Called every 20 ms or so while the request waits (it may cancel() the
    // request).
    std::function<void()> whileWaiting;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // One GET; the reply body, or HttpError.
    virtual QByteArray getBytes(const QUrl &url) = 0;
    // The reply body as text in the program's encoding (GBK).
    QString get(const QUrl &url);

    // One POST (HTTP/1.1) with the body and its "Content-Type"; the reply
    // body, or HttpError.
    virtual QByteArray post(const QUrl &url, const QByteArray &body, const QString &contentType) = 0;

    // The "Location" header of the last request's reply, also when that
    // request failed (a redirection); empty when it got no reply.
    virtual QString location() const = 0;

    // Closes the connection kept open for the next request, if any.
    virtual void disconnect() = 0;

    // Callable from any thread while another thread waits in a request of
    // this client: that request fails soon with HttpError.  A client without
    // a time limit needs it to be left by a caller who gives up waiting.
    virtual void cancel() { }

    // The limits of this client's later requests.
    virtual void setRequestLimits(const HttpRequestLimits &limits) { (void)limits; }
};

// Read time limits of the three callers: the update check's and the updater's
// clients wait at most 5 s per read, the translation's client as long as the
// server keeps the connection open.
inline constexpr std::chrono::milliseconds kHttpNoTimeLimit{0};
inline constexpr std::chrono::milliseconds kHttpFilesReadTimeLimit{5000};

// Makes the clients of the program: Http (Http.h) by default; tests
// install a factory of fakes.  readTimeLimit 0 means none.
using HttpClientFactory = std::function<std::unique_ptr<HttpClient>(std::chrono::milliseconds readTimeLimit)>;
std::unique_ptr<HttpClient> makeHttpClient(std::chrono::milliseconds readTimeLimit);
HttpClientFactory setHttpClientFactory(HttpClientFactory factory); // returns the previous; empty restores the default

} // namespace mirulan
