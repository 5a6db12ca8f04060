/*
 * Runs an HTTP request on Qt's asynchronous network classes and makes it look like a blocking
 * call. send() checks the address, issues the request and waits in a local event loop; timers,
 * reply signals and cancel() finish it through one lambda, which records the first outcome and
 * stops the loop. getBytes() and post() go through sendThrowing(), which turns that outcome into a
 * body or an exception. m_cancelLock guards the pointer through which another thread reaches the
 * running request.
 */
#include "Http.h"

#include "HttpLog.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

namespace mirulan {

namespace {

// Errors that count as no connection at all. send() asks only while no head has been seen; the
// same error after a head is an interrupted reply.
bool isConnectionError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError: return true;
    default: return false;
    }
}

// A reply is handled on the thread that sent it; cancel() reaches it there.
class RunningRequest : public QObject {
public:
    std::function<void()> cancel;
};

} // namespace

QByteArray HttpHead::header(QByteArrayView name) const
{
    QByteArray value;
    bool found = false;
    for (const auto &[n, v] : headers) {
        if (QByteArrayView(n).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // found, not an empty value, decides on the separator: an empty first line followed by "b"
        // gives ", b".
        value += found ? ", " + v : v;
        found = true;
    }
    // A header present without a value must differ from a missing one, so its null value becomes
    // an empty array that is not null.
    return found ? (value.isNull() ? QByteArray("") : value) : QByteArray();
}

QString HttpHead::statusText() const
{
    return QString::number(status) + QLatin1Char(' ') + QString::fromLatin1(reason);
}

Http::Http(std::chrono::milliseconds readTimeLimit) : m_readTimeLimit(readTimeLimit)
{
}

Http::~Http()
{
    // A manager made on another thread is deleted there while that thread
    // runs; once it has ended, no event of it can come, and a deleteLater
    // would never be carried out: it goes now.
    if (m_manager && m_manager->thread() != QThread::currentThread()) {
        const QThread *owner = m_manager->thread();
        if (owner && !owner->isFinished())
            m_manager.release()->deleteLater();
    }
}

QNetworkAccessManager &Http::manager()
{
    // Made on the thread of the first request, where its replies are handled.
    if (!m_manager || m_manager->thread() != QThread::currentThread()) {
        if (m_manager)
            m_manager.release()->deleteLater();
        // The new manager starts without the cookies and open connections of the old one.
        m_manager = std::make_unique<QNetworkAccessManager>();
        m_manager->setProxy(QNetworkProxy::NoProxy);
        m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *m_manager;
}

void Http::disconnect()
{
    // A manager may only be used on its own thread, so one made elsewhere is left alone.
    if (m_manager && m_manager->thread() == QThread::currentThread())
        m_manager->clearConnectionCache();
}

void Http::cancel()
{
    const QMutexLocker lock(&m_cancelLock);
    // The flag alone would end a running request too, but only at the next tick of its waiting
    // timer; the call queued below wakes its loop sooner.
    m_cancelled = true;
    if (m_running)
        QMetaObject::invokeMethod(
            m_running.data(),
            [running = m_running] {
                // Runs on the request's own thread, because ending the request aborts the reply,
                // which belongs to that thread.
                if (auto *request = static_cast<RunningRequest *>(running.data()); request && request->cancel)
                    request->cancel();
            },
            Qt::QueuedConnection);
}

HttpResult Http::send(const HttpRequest &request)
{
    HttpResult result;
    // A cancel counts for this request only, whenever it came.
    struct ClearCancel {
        std::atomic<bool> &flag;
        ~ClearCancel() { flag = false; }
    } clearCancel{m_cancelled};
    // Cleared before the first early return, so that location() is empty after a request that got
    // no reply.
    m_location.clear();

    const QUrl &url = request.url;
    if (url.scheme() != QLatin1String("http") || url.host().isEmpty()) {
        result.failure = HttpFailure::Unreachable;
        result.cause = QStringLiteral("Unsupported address: ") + url.toString();
        return result;
    }

    QNetworkRequest wire(url);
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    wire.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    wire.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    wire.setRawHeader("User-Agent", kUserAgent.toByteArray());
    wire.setRawHeader("Accept", kAccept.toByteArray());
    // Lengths and ranges are those of the file itself, and a small limit
    // is not a large body once inflated.
    wire.setRawHeader("Accept-Encoding", "identity");
    // setRawHeader() overwrites, so a caller's "Accept" replaces the client's own, and of two
    // entries with one name the last wins.
    for (const auto &[name, value] : request.headers)
        wire.setRawHeader(name, value);
    if (!request.contentType.isEmpty())
        wire.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);

    // Target of cancel() and context of the timer and reply connections below. Their lambdas
    // capture locals by reference; as this object dies with the call, none of them can run after
    // send() has returned.
    RunningRequest running;
    QEventLoop loop;
    bool ended = false;
    bool headSeen = false;
    qint64 received = 0;
    QNetworkReply *reply = nullptr;

    // The first outcome wins and later calls do nothing. ended is set before abort(), because
    // abort() makes the reply emit finished(), whose handler must find the request already ended.
    const auto end = [&](HttpFailure failure, const QString &cause) {
        if (ended)
            return;
        ended = true;
        result.failure = failure;
        result.cause = cause;
        loop.quit();
        if (reply)
            reply->abort();
    };
    running.cancel = [&] { end(HttpFailure::Cancelled, QStringLiteral("Request cancelled")); };
    {
        // The flag is checked and m_running published under one lock. A cancel() from another
        // thread is therefore either seen here or finds m_running set; it cannot fall between the
        // two.
        const QMutexLocker lock(&m_cancelLock);
        if (m_cancelled) {
            result.failure = HttpFailure::Cancelled;
            result.cause = QStringLiteral("Request cancelled");
            return result;
        }
        m_running = &running;
    }
    // Locals are destroyed in reverse order, so m_running is cleared under the lock while the
    // object it points to still exists.
    struct ClearRunning {
        Http &http;
        ~ClearRunning()
        {
            const QMutexLocker lock(&http.m_cancelLock);
            http.m_running = nullptr;
        }
    } clearRunning{*this};

    QNetworkAccessManager &network = manager();
    if (request.method == "HEAD")
        reply = network.head(wire);
    else if (request.method == "GET")
        reply = network.get(wire);
    else if (request.method == "POST")
        reply = network.post(wire, request.body);
    else
        reply = network.sendCustomRequest(wire, request.method, request.body);
    // Handlers only stop the loop and never delete the reply, which goes when send() returns,
    // outside its own signals.
    const std::unique_ptr<QNetworkReply> owned(reply);
    // What Qt holds for us beyond what was read: the limit and a little, so
    // that an oversized reply is refused before much of it has come.
    constexpr qint64 kLargestBuffer = qint64{1} << 20;
    // One byte above the limit is enough for takeBody() to notice the excess: a maxBody of 1000
    // gives a buffer of 1001, one of 32 MiB gives 1 MiB. The added byte also keeps a maxBody of 0
    // from becoming a size of 0, which Qt takes as unlimited.
    reply->setReadBufferSize(request.maxBody < kLargestBuffer ? request.maxBody + 1 : kLargestBuffer);

    QTimer deadline, headDeadline, stall, waiting;
    const auto arm = [](QTimer &timer, std::chrono::milliseconds ms, auto onTimeout, QObject *context) {
        if (ms.count() <= 0)
            return;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, context, onTimeout);
        timer.start(ms);
    };
    arm(
        deadline, request.deadline,
        [&] { end(HttpFailure::DeadlinePassed, QStringLiteral("Request deadline passed")); }, &running);
    arm(
        headDeadline, request.headDeadline,
        [&] { end(HttpFailure::DeadlinePassed, QStringLiteral("Request deadline passed")); }, &running);
    arm(
        stall, request.stallLimit, [&] { end(HttpFailure::Stalled, QStringLiteral("Read timed out.")); }, &running);
    // Each sign of life starts the stall limit anew: with 5000 ms, data after 4 s moves the end to
    // 9 s. The deadlines are not extended. An inactive timer means no stall limit was asked for.
    const auto progressed = [&] {
        if (stall.isActive())
            stall.start();
    };
    QObject::connect(&waiting, &QTimer::timeout, &running, [&] {
        if (request.whileWaiting)
            request.whileWaiting();
        // Read after whileWaiting, which may itself have called cancel().
        if (m_cancelled)
            end(HttpFailure::Cancelled, QStringLiteral("Request cancelled"));
    });
    waiting.start(kWaitingIntervalMs);

    // Called from several handlers but takes the head once. When the connection failed there is no
    // status, and headSeen stays false for the finished handler to judge by.
    const auto takeHead = [&] {
        if (headSeen || ended)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return;
        headSeen = true;
        headDeadline.stop();
        result.head.status = status.toInt();
        result.head.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        const QList<QNetworkReply::RawHeaderPair> pairs = reply->rawHeaderPairs();
        // Exactly 100 lines pass and the 101st ends the request; name and value together may have
        // 8192 bytes.
        for (const auto &pair : pairs) {
            // Qt reads a head of any size; more than a server needs is a
            // server not to be believed.
            if (result.head.headers.size() >= kMaxHeaderLines
                || pair.first.size() + pair.second.size() > kMaxHeaderLine)
                return end(HttpFailure::BadReply, QStringLiteral("Reply head too large"));
            result.head.headers.append({pair.first, pair.second});
        }
        // Stored before the status is judged, since a redirection ends the request just below and
        // location() must still give its target.
        m_location = QString::fromLatin1(result.head.header("location"));
        const int code = result.head.status;
        if (code >= 300 && code <= 399)
            return end(HttpFailure::Redirected, result.head.statusText());
        if (code < 200 || code > 299)
            return end(HttpFailure::Status, result.head.statusText());
        // Refuses by the announced length before any body is taken. For HEAD the length describes
        // a body that will not come. Without a usable length the count in takeBody() decides.
        bool numeric = false;
        const qint64 length = result.head.header("content-length").toLongLong(&numeric);
        if (numeric && length > request.maxBody && request.method != "HEAD")
            return end(HttpFailure::TooLarge, QStringLiteral("Reply too large"));
        if (request.onHead && !request.onHead(result.head))
            return end(HttpFailure::Refused, result.head.statusText());
    };
    const auto takeBody = [&] {
        // The head goes first, so onHead has agreed before onData gets a byte.
        takeHead();
        while (!ended && reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(std::min<qint64>(reply->bytesAvailable(), kLargestBuffer));
            // Counted before the piece is handed on: with a limit of 10 and two pieces of 6, the
            // first is delivered and the second refused at 12.
            received += piece.size();
            if (received > request.maxBody)
                return end(HttpFailure::TooLarge, QStringLiteral("Reply too large"));
            if (request.onData) {
                if (!request.onData(piece))
                    return end(HttpFailure::Refused, QStringLiteral("Refused by the receiver"));
            } else {
                result.body += piece;
            }
        }
        progressed();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &running, [&] {
        takeHead();
        progressed();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &running, takeBody);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &running, progressed);
    QObject::connect(reply, &QNetworkReply::finished, &running, [&] {
        if (ended)
            return;
        // Bytes may still be waiting when the reply finishes; they are taken before the outcome is
        // judged.
        takeBody();
        if (ended)
            return;
        // Statuses outside 2xx have already ended in takeHead(), so an error with a head seen
        // means that the body broke off.
        const QNetworkReply::NetworkError error = reply->error();
        if (error == QNetworkReply::NoError && headSeen)
            return end(HttpFailure::None, {});
        if (!headSeen && isConnectionError(error))
            return end(HttpFailure::Unreachable, reply->errorString());
        if (!headSeen && error == QNetworkReply::RemoteHostClosedError)
            return end(HttpFailure::Interrupted, QStringLiteral("Connection closed before the reply was complete"));
        if (!headSeen)
            return end(HttpFailure::BadReply, reply->errorString());
        end(HttpFailure::Interrupted, reply->errorString());
    });

    // quit() has no effect on a loop that is not yet running, so a request already ended must not
    // enter it.
    if (!ended)
        loop.exec();
    if (!result.ok() && result.failure != HttpFailure::Cancelled)
        qCInfo(lcHttp).noquote() << request.method << url.toDisplayString() << "failed:" << result.cause;
    // After a failure the result may still hold the head and the part of the body collected so
    // far.
    return result;
}

QByteArray Http::sendThrowing(HttpRequest request)
{
    request.deadline = m_limits.deadline;
    request.stallLimit = m_readTimeLimit;
    // A limit above 32 MiB is cut to that; a smaller one stands.
    request.maxBody = std::min<qint64>(m_limits.maxBody, qint64{32} << 20);
    request.whileWaiting = m_limits.whileWaiting;
    HttpResult result = send(request);
    switch (result.failure) {
    case HttpFailure::None: return std::move(result.body);
    case HttpFailure::TooLarge: throw HttpTooLarge();
    case HttpFailure::DeadlinePassed: throw HttpDeadlinePassed();
    case HttpFailure::Cancelled: throw HttpCancelled();
    // The remaining failures differ only in their message: a 404 reply throws its status line,
    // "404 Not Found".
    default: throw HttpError(result.cause);
    }
}

QByteArray Http::getBytes(const QUrl &url)
{
    HttpRequest request;
    request.url = url;
    return sendThrowing(std::move(request));
}

QByteArray Http::post(const QUrl &url, const QByteArray &body, const QString &contentType)
{
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = body;
    request.contentType = contentType.toLatin1();
    return sendThrowing(std::move(request));
}

} // namespace mirulan
