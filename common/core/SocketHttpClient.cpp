/*
 * Fetches pages by GET and POST over plain HTTP, blocking the caller on a QTcpSocket. A request
 * runs from send, which starts the clocks, through sendOnce, which reuses or opens the connection,
 * to exchange, which writes the request and takes the reply apart with a ReplyReader. A kept
 * connection that proves dead before any reply byte is replaced once and the request repeated.
 * Waits for reading and writing pass through waitSliced, which checks for cancel, the deadline and
 * the read limit; connecting has one bounded wait. Cookies outlive the single request, and
 * m_cancelLock guards the descriptor that cancel shuts down.
 */
#include "SocketHttpClient.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTcpSocket>
#include <algorithm>
#include <sys/socket.h>
#include <utility>

namespace mirulan {

namespace {

constexpr QByteArrayView kAccept = "text/html, */*";
constexpr QByteArrayView kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

// Raised when a kept connection turns out to have been closed by the server
// before it answered: the request is sent again on a new connection.
struct StaleConnection {};

struct Reply {
    QByteArray statusLine;
    int status = 0;
    bool http11 = false;
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case

    // Compares exactly, so ask in lower case. Gives the first match only, which is why exchange
    // walks the list itself for set-cookie; a missing header gives a null array.
    QByteArray header(QByteArrayView name) const
    {
        for (const auto &[n, v] : headers)
            if (n == name)
                return v;
        return {};
    }
};

// Reads a reply from the socket through a buffer of its own; wait() blocks
// until the socket has more to read (false: it has closed) or throws.  The
// body limit is applied as the bytes arrive, never after the fact.
class ReplyReader {
public:
    ReplyReader(QTcpSocket &socket, std::function<bool()> wait, qsizetype maxBody)
        : m_socket(socket), m_wait(std::move(wait)), m_maxBody(maxBody)
    {
    }

    bool receivedAnything() const { return m_received; }
    qsizetype maxBody() const { return m_maxBody; }

    // Takes one line off the buffer, without its LF or CR LF. What was read past it stays in
    // m_buffer, so the start of the body may already be there when exactly or untilClosed is
    // called. The limit counts the CR but not the LF.
    QByteArray line()
    {
        for (;;) {
            const qsizetype end = m_buffer.indexOf('\n');
            if (end >= 0) {
                if (end > SocketHttpClient::kMaxHeaderLine)
                    throw HttpError(QStringLiteral("Reply line too long"));
                QByteArray text = m_buffer.left(end);
                m_buffer.remove(0, end + 1);
                if (text.endsWith('\r'))
                    text.chop(1);
                return text;
            }
            if (m_buffer.size() > SocketHttpClient::kMaxHeaderLine)
                throw HttpError(QStringLiteral("Reply line too long"));
            if (!more(SocketHttpClient::kMaxHeaderLine + 2 - m_buffer.size()))
                throw closedEarly();
        }
    }

    QByteArray exactly(qsizetype count)
    {
        while (m_buffer.size() < count)
            if (!more(count - m_buffer.size()))
                throw closedEarly();
        QByteArray bytes = m_buffer.left(count);
        m_buffer.remove(0, count);
        return bytes;
    }

    // With a limit of 10 and 4 bytes buffered, it asks for 7 more: an eleventh byte throws, while
    // a body of exactly 10 returns when the stream ends.
    QByteArray untilClosed()
    {
        // One byte past the limit is enough to know it is passed.
        while (more(m_maxBody + 1 - m_buffer.size()))
            if (m_buffer.size() > m_maxBody)
                throw HttpTooLarge();
        // Bytes left over from the head can pass the limit by themselves, with the stream already
        // at its end and the loop body never entered.
        if (m_buffer.size() > m_maxBody)
            throw HttpTooLarge();
        return std::exchange(m_buffer, {});
    }

private:
    // Throws StaleConnection itself when not one byte of the reply has come, so that sendOnce can
    // tell a dead kept connection from a reply cut short; otherwise it returns the error for the
    // caller to throw.
    HttpError closedEarly() const
    {
        if (!m_received)
            throw StaleConnection{};
        return HttpError(QStringLiteral("Connection closed before the reply was complete"));
    }

    // Appends at most `room` bytes of what the socket has (at least one),
    // waiting for them; false at the end of the stream.
    bool more(qsizetype room)
    {
        room = std::max<qsizetype>(room, 1);
        // Bytes already received are read before the state is looked at, so the end of a reply is
        // not lost when the server closes right after sending it.
        if (m_socket.bytesAvailable() == 0) {
            if (m_socket.state() != QAbstractSocket::ConnectedState)
                return false;
            if (!m_wait() && m_socket.bytesAvailable() == 0)
                return false;
        }
        const QByteArray bytes = m_socket.read(std::min<qint64>(room, m_socket.bytesAvailable()));
        // An empty read on a live connection is not the end: true sends the caller round its loop
        // again.
        if (bytes.isEmpty())
            return m_socket.state() == QAbstractSocket::ConnectedState;
        m_received = true;
        m_buffer += bytes;
        return true;
    }

    QTcpSocket &m_socket;
    std::function<bool()> m_wait;
    qsizetype m_maxBody;
    QByteArray m_buffer;
    bool m_received = false;
};

Reply readHead(ReplyReader &reader)
{
    for (int interim = 0;; ++interim) {
        // A server that answers only with interim replies would keep the
        // client reading for ever.
        if (interim > SocketHttpClient::kMaxInterimReplies)
            throw HttpError(QStringLiteral("Too many interim replies"));
        Reply reply;
        reply.statusLine = reader.line();
        // "HTTP/1.x NNN reason"
        const QList<QByteArray> parts = reply.statusLine.split(' ');
        bool numeric = false;
        // The reason may be missing: "HTTP/1.1 200" passes, "HTTP/1.1 20 OK" does not, since the
        // code must have three characters.
        if (parts.size() >= 2 && parts[0].startsWith("HTTP/1.") && parts[1].size() == 3)
            reply.status = parts[1].toInt(&numeric);
        if (!numeric)
            throw HttpError(QStringLiteral("Malformed reply"));
        reply.http11 = parts[0] == "HTTP/1.1";
        for (QByteArray line = reader.line(); !line.isEmpty(); line = reader.line()) {
            if (reply.headers.size() >= SocketHttpClient::kMaxHeaderLines)
                throw HttpError(QStringLiteral("Too many reply headers"));
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                throw HttpError(QStringLiteral("Malformed reply"));
            reply.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
        }
        // An interim reply (100 Continue) precedes the real one.
        if (reply.status >= 200 || reply.status < 100 || reply.status == 101)
            return reply;
    }
}

// Joins the chunks until one of size 0, then reads the trailers up to the empty line, so that a
// kept connection stands at the start of the next reply.
QByteArray readChunked(ReplyReader &reader)
{
    QByteArray body;
    for (;;) {
        const QByteArray sizeLine = reader.line();
        bool ok = false;
        // The size is hexadecimal and may carry extensions after a semicolon: "1a;x=y" means 26
        // bytes.
        const qlonglong size = sizeLine.split(';').constFirst().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            throw HttpError(QStringLiteral("Malformed reply"));
        if (size == 0)
            break;
        // Checked before the chunk is read. Subtracting from the limit cannot overflow, as adding
        // a huge size to body.size() could.
        if (size > reader.maxBody() - body.size())
            throw HttpTooLarge();
        body += reader.exactly(size);
        // Left unread, this line end would be taken for the next size line and fail as malformed.
        reader.line(); // the chunk's line end
    }
    for (int n = 0; !reader.line().isEmpty(); ++n) // trailers
        if (n >= SocketHttpClient::kMaxHeaderLines)
            throw HttpError(QStringLiteral("Too many reply headers"));
    return body;
}

// QUrl gives an IPv6 host without brackets, so they are put back; port 80 is left out. Host ::1
// with port 8080 becomes "[::1]:8080".
QByteArray hostHeader(const QUrl &url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port(80) != 80)
        host += ':' + QByteArray::number(url.port());
    return host;
}

} // namespace

struct SocketHttpClient::Request {
    QByteArray method;
    QUrl url;
    bool http11; // 1.1: the connection may stay open after the reply
    QByteArray body;
    QByteArray contentType; // empty: no body
};

SocketHttpClient::SocketHttpClient(std::chrono::milliseconds readTimeLimit)
    : m_readTimeLimit(readTimeLimit), m_cookies(std::make_unique<QNetworkCookieJar>())
{
}

SocketHttpClient::~SocketHttpClient() = default;

int SocketHttpClient::waitMs() const
{
    // Qt's wait functions take -1 as no time limit.
    return m_readTimeLimit.count() > 0 ? static_cast<int>(m_readTimeLimit.count()) : -1;
}

int SocketHttpClient::connectWaitMs() const
{
    // The connection is not waited for in slices (a timed-out wait gives
    // the attempt up), so only the deadline bounds it beyond the read limit.
    int ms = waitMs();
    if (m_limits.deadline.count() > 0) {
        // With 5000 ms allowed, 4200 gone and a read limit of 3000, the wait is 800 ms. At least
        // 1, because a negative value would make Qt wait without end.
        const auto left = std::max<qint64>(m_limits.deadline.count() - m_requestClock.elapsed(), 1);
        ms = ms < 0 ? static_cast<int>(left) : static_cast<int>(std::min<qint64>(ms, left));
    }
    return ms;
}

// Repeats waitOnce in short slices. The read limit counts from the start of this one wait, the
// deadline from the start of the request. Returns true when waitOnce succeeds, false when the
// socket failed or closed, and throws on cancel or when a limit has passed.
bool SocketHttpClient::waitSliced(const std::function<bool(int)> &waitOnce)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (m_cancelled)
            throw HttpCancelled();
        if (m_limits.deadline.count() > 0 && m_requestClock.elapsed() >= m_limits.deadline.count())
            throw HttpDeadlinePassed();
        if (m_readTimeLimit.count() > 0 && waited.elapsed() >= m_readTimeLimit.count())
            throw HttpError(QStringLiteral("Read timed out."));
        qint64 slice = kWaitSliceMs;
        if (m_readTimeLimit.count() > 0)
            slice = std::min<qint64>(slice, m_readTimeLimit.count() - waited.elapsed());
        if (m_limits.deadline.count() > 0)
            slice = std::min<qint64>(slice, m_limits.deadline.count() - m_requestClock.elapsed());
        // Time runs on between the checks above and here, so the remainder may have fallen to zero
        // or below; a negative slice would wait without end.
        const bool ready = waitOnce(static_cast<int>(std::max<qint64>(slice, 1)));
        // m_sinceHook runs across all waits of a request, so many short waits in a row do not call
        // the hook each time.
        if (m_limits.whileWaiting && m_sinceHook.elapsed() >= kWaitSliceMs / 2) {
            m_limits.whileWaiting();
            m_sinceHook.start();
        }
        if (ready)
            return true;
        // Only a slice that timed out on a live connection is worth another round.
        if (m_socket->error() != QAbstractSocket::SocketTimeoutError
            || m_socket->state() != QAbstractSocket::ConnectedState)
            return false;
    }
}

// False means the end of the stream, which ReplyReader may take as the regular end of a body;
// other socket errors are thrown.
bool SocketHttpClient::waitForReadyRead()
{
    if (waitSliced([this](int ms) { return m_socket->waitForReadyRead(ms); }))
        return true;
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError
        || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    throw HttpError(m_socket->errorString());
}

void SocketHttpClient::setRequestLimits(const HttpRequestLimits &limits)
{
    m_limits = limits;
}

void SocketHttpClient::disconnect()
{
    const std::lock_guard lock(m_cancelLock);
    // Cleared under the lock before the socket closes: the system may give the number to another
    // file at once, and cancel must not shut that down.
    m_descriptor = -1;
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
}

// Touches only the flag and the descriptor, never m_socket, since a QTcpSocket may not be used
// from a second thread. The shutdown wakes a wait that is in progress.
void SocketHttpClient::cancel()
{
    const std::lock_guard lock(m_cancelLock);
    m_cancelled = true;
    if (m_descriptor != -1)
        ::shutdown(static_cast<int>(m_descriptor), SHUT_RDWR);
}

void SocketHttpClient::connectTo(const QString &host, quint16 port)
{
    disconnect();
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(host, port);
    if (!m_socket->waitForConnected(connectWaitMs())) {
        const QString error = m_socket->errorString();
        disconnect();
        throw HttpError(error);
    }
    m_host = host;
    m_port = port;
    const std::lock_guard lock(m_cancelLock);
    m_descriptor = m_socket->socketDescriptor();
    // A cancel that came while connecting found no descriptor to shut down, so it is made good
    // here.
    if (m_cancelled)
        ::shutdown(static_cast<int>(m_descriptor), SHUT_RDWR);
}

QByteArray SocketHttpClient::getBytes(const QUrl &url)
{
    return send({"GET", url, true, {}, {}});
}

QByteArray SocketHttpClient::post(const QUrl &url, const QByteArray &body, const QString &contentType)
{
    return send({"POST", url, false, body, contentType.toLatin1()});
}

QByteArray SocketHttpClient::send(const Request &request)
{
    // A cancel counts for this request only, whenever it came.
    struct ClearCancel {
        std::atomic<bool> &flag;
        // Runs after the handler below has looked at the flag, because clear is declared outside
        // the try block.
        ~ClearCancel() { flag = false; }
    } clear{m_cancelled};
    m_requestClock.start();
    m_sinceHook.start();
    try {
        return sendOnce(request);
    } catch (const HttpError &) {
        // The shutdown made by cancel shows up as an ordinary connection error; the flag tells the
        // two apart.
        if (m_cancelled)
            throw HttpCancelled();
        throw;
    }
}

QByteArray SocketHttpClient::sendOnce(const Request &request)
{
    m_location.clear();
    const QUrl &url = request.url;
    if (url.scheme() != QLatin1String("http"))
        throw HttpError(QStringLiteral("Unsupported address: ") + url.toString());
    const QString host = url.host();
    if (host.isEmpty())
        throw HttpError(QStringLiteral("Unsupported address: ") + url.toString());
    const auto port = static_cast<quint16>(url.port(80));
    // The state can still say connected after the server has closed, as the socket learns of it
    // only when it is next used; the retry below covers that.
    const bool reuse = m_socket && m_socket->state() == QAbstractSocket::ConnectedState && m_host == host && m_port == port;
    try {
        if (!reuse)
            connectTo(host, port);
        return exchange(request, reuse);
    } catch (const StaleConnection &) {
        if (!reuse) {
            disconnect();
            throw HttpError(QStringLiteral("Connection closed before the reply was complete"));
        }
    } catch (...) {
        disconnect();
        throw;
    }
    // The kept connection had been closed by the server: once more on a new one.
    if (m_cancelled)
        throw HttpCancelled();
    // The request clock is not restarted, so the deadline spans both attempts.
    try {
        connectTo(host, port);
        return exchange(request, false);
    } catch (const StaleConnection &) {
        disconnect();
        throw HttpError(QStringLiteral("Connection closed before the reply was complete"));
    } catch (...) {
        disconnect();
        throw;
    }
}

QByteArray SocketHttpClient::exchange(const Request &request, bool reused)
{
    const QUrl &url = request.url;
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();

    QByteArray text = request.method + ' ' + target + (request.http11 ? " HTTP/1.1\r\n" : " HTTP/1.0\r\n");
    text += "Host: " + hostHeader(url) + "\r\n";
    if (!request.contentType.isNull()) {
        text += "Content-Type: " + request.contentType + "\r\n";
        text += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    }
    text += "Accept: " + kAccept.toByteArray() + "\r\n";
    text += "User-Agent: " + kUserAgent.toByteArray() + "\r\n";
    const QList<QNetworkCookie> cookies = m_cookies->cookiesForUrl(url);
    if (!cookies.isEmpty()) {
        QByteArrayList pairs;
        for (const QNetworkCookie &cookie : cookies)
            pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
        text += "Cookie: " + pairs.join("; ") + "\r\n";
    }
    text += "\r\n" + request.body;

    m_socket->write(text);
    // write only queues the bytes; they leave during these waits.
    while (m_socket->bytesToWrite() > 0) {
        if (!waitSliced([this](int ms) { return m_socket->waitForBytesWritten(ms); })) {
            if (reused)
                throw StaleConnection{};
            throw HttpError(m_socket->errorString());
        }
    }

    // The request's own limit can lower kMaxBody but not raise it.
    ReplyReader reader(
        *m_socket, [this] { return waitForReadyRead(); }, std::min(m_limits.maxBody, kMaxBody));
    const Reply reply = readHead(reader);
    for (const auto &[name, value] : reply.headers)
        if (name == "set-cookie")
            m_cookies->setCookiesFromUrl(QNetworkCookie::parseCookies(value), url);
    // Stored before the status is judged, so it is set even when a redirect ends in HttpError
    // below.
    m_location = QString::fromLatin1(reply.header("location"));

    QByteArray body;
    bool closeDelimited = false;
    // These replies end with their head whatever length they state; waiting for a body would hang
    // until a limit passes.
    if (reply.status == 204 || reply.status == 304) {
        // no body
    } else if (reply.header("transfer-encoding").toLower().contains("chunked")) {
        // Comes before Content-Length, since a chunked body read by length would include the size
        // lines.
        body = readChunked(reader);
    } else if (const QByteArray length = reply.header("content-length"); !length.isNull()) {
        bool ok = false;
        const qlonglong size = length.toLongLong(&ok);
        if (!ok || size < 0)
            throw HttpError(QStringLiteral("Malformed reply"));
        if (size > reader.maxBody())
            throw HttpTooLarge();
        body = reader.exactly(size);
    } else {
        body = reader.untilClosed();
        closeDelimited = true;
    }

    // Kept only when both sides speak 1.1 and the body had an end of its own. A POST goes out as
    // 1.0, so it closes the connection behind it.
    const bool keep = request.http11 && reply.http11 && !closeDelimited
                      && !reply.header("connection").toLower().contains("close");
    // Destroys the socket that reader refers to: nothing may be read after this.
    if (!keep)
        disconnect();
    // Redirects count as failures too. The throw passes sendOnce, which disconnects, so a
    // connection outlives only a 2xx reply.
    if (reply.status < 200 || reply.status > 299)
        throw HttpError(QString::fromLatin1(reply.statusLine));
    return body;
}

} // namespace mirulan
