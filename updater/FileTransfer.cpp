#include "FileTransfer.h"

#include "Sha256.h"

#include <QElapsedTimer>
#include <QFile>
#include <limits>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirulan::update {

namespace {

constexpr qint64 kMax32 = std::numeric_limits<qint32>::max();

// Opens the staging file itself, never what an entry in its place leads to:
// anyone who may write update/ could otherwise make the user who runs the
// updater append to, or overwrite, a file of theirs through a link.  An
// entry that is not a plain file of its own (a link, a fifo, a second name
// of another file) is removed and the file started afresh.
bool openStagingFile(const QString &path, QFile &file)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry { };
    if (::lstat(name.constData(), &entry) == 0 && !(S_ISREG(entry.st_mode) && entry.st_nlink == 1)) {
        if (S_ISDIR(entry.st_mode) || ::unlink(name.constData()) != 0)
            return false;
    }
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat opened { };
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
        ::close(fd);
        return false;
    }
    return file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
}

// Decimal digits only, no sign or blanks, at most 32 bits signed: a length
// or a position the transfer believes.
bool parseCount(QByteArrayView digits, qint64 &value)
{
    if (digits.isEmpty() || digits.size() > 10)
        return false;
    qint64 v = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > kMax32)
        return false;
    value = v;
    return true;
}

// Content-Length of a head; several different values are not believed.
bool contentLength(const HttpHead &head, qint64 &length)
{
    return parseCount(head.header("content-length").trimmed(), length);
}

struct ContentRange {
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = -1;
};

// "Content-Range: bytes first-last/total".
bool contentRange(const HttpHead &head, ContentRange &range)
{
    const QByteArray value = head.header("content-range").trimmed();
    if (!value.startsWith("bytes "))
        return false;
    const QByteArrayView span = QByteArrayView(value).sliced(6).trimmed();
    const qsizetype dash = span.indexOf('-');
    const qsizetype slash = span.indexOf('/');
    return dash >= 0 && slash > dash && parseCount(span.first(dash), range.first)
        && parseCount(span.sliced(dash + 1, slash - dash - 1), range.last)
        && parseCount(span.sliced(slash + 1), range.total);
}

// A write that failed for want of room, not for any other cause.
bool noRoomLeft(const QFile &file, int writeErrno)
{
    return file.error() == QFileDevice::ResourceError || writeErrno == ENOSPC || writeErrno == EDQUOT
        || writeErrno == EFBIG;
}

} // namespace

QString transferFailureName(TransferFailure failure)
{
    switch (failure) {
    case TransferFailure::None: return QStringLiteral("none");
    case TransferFailure::Cancelled: return QStringLiteral("cancelled");
    case TransferFailure::LocalFile: return QStringLiteral("local file not written");
    case TransferFailure::DiskFull: return QStringLiteral("disk full");
    case TransferFailure::LocalTooLong: return QStringLiteral("local file longer than signed");
    case TransferFailure::Connect: return QStringLiteral("no connection");
    case TransferFailure::Interrupted: return QStringLiteral("interrupted");
    case TransferFailure::TimedOut: return QStringLiteral("reply header not by its deadline");
    case TransferFailure::BadHeader: return QStringLiteral("reply head not believed");
    case TransferFailure::Redirected: return QStringLiteral("redirected");
    case TransferFailure::NoLength: return QStringLiteral("no usable Content-Length");
    case TransferFailure::LengthMismatch: return QStringLiteral("length not the signed size");
    case TransferFailure::NoRange: return QStringLiteral("no usable Content-Range");
    case TransferFailure::RangeMismatch: return QStringLiteral("range not the one asked for");
    case TransferFailure::HashMismatch: return QStringLiteral("SHA-256 not the signed one");
    }
    return {};
}

FileTransfer::FileTransfer(TransferHooks hooks) : m_hooks(std::move(hooks))
{
}

QUrl FileTransfer::fileUrl(const QString &address)
{
    QString text = address.trimmed();
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        text = text.mid(7);
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? text : text.left(slash);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(authority, QUrl::StrictMode);
    // The name as it stands: a "%", "?" or "#" in it is part of the name.
    url.setPath(slash < 0 ? QStringLiteral("/") : text.mid(slash), QUrl::DecodedMode);
    if (url.host().isEmpty()
        || (authority.contains(QLatin1Char(':')) && !authority.endsWith(QLatin1Char(']'))
            && (url.port() < 1 || url.port() > 65535)))
        return {};
    return url;
}

bool FileTransfer::fail(TransferFailure why, const QString &cause)
{
    m_failure = why;
    m_cause = cause;
    return false;
}

bool FileTransfer::failRequest(const HttpResult &result)
{
    switch (result.failure) {
    case HttpFailure::None:
    case HttpFailure::Refused: break; // the transfer said why itself
    case HttpFailure::Cancelled: return fail(TransferFailure::Cancelled, result.cause);
    case HttpFailure::Unreachable: return fail(TransferFailure::Connect, result.cause);
    case HttpFailure::DeadlinePassed: return fail(TransferFailure::TimedOut, result.cause);
    case HttpFailure::Redirected: return fail(TransferFailure::Redirected, result.cause);
    case HttpFailure::BadReply:
    case HttpFailure::Status:
    case HttpFailure::TooLarge: return fail(TransferFailure::BadHeader, result.cause);
    case HttpFailure::Stalled:
    case HttpFailure::Interrupted:
        // Silence before the head is a server that does not answer as HTTP.
        return fail(result.head.status == 0 ? TransferFailure::BadHeader : TransferFailure::Interrupted, result.cause);
    }
    return false;
}

HttpRequest FileTransfer::request(const QByteArray &method, const QUrl &url)
{
    HttpRequest r;
    r.method = method;
    r.url = url;
    r.headers = {{"Pragma", "no-cache"}, {"Cache-Control", "no-cache"}};
    r.headDeadline = std::chrono::milliseconds(m_headerDeadlineMs);
    r.stallLimit = std::chrono::milliseconds(m_timeLimitMs);
    r.maxBody = std::numeric_limits<qint64>::max();
    r.whileWaiting = [this] {
        if (m_hooks.cancelRequested && m_hooks.cancelRequested())
            m_http.cancel();
    };
    return r;
}

bool FileTransfer::TransferFile(const QString &address, const QString &localPath, const ExpectedFile &expected)
{
    m_failure = TransferFailure::None;
    m_cause.clear();
    m_received = 0;
    struct Transferring {
        bool &flag;
        explicit Transferring(bool &f) : flag(f) { flag = true; }
        ~Transferring() { flag = false; }
    } transferring(m_transferring);
    if (m_hooks.cancelRequested && m_hooks.cancelRequested())
        return fail(TransferFailure::Cancelled);

    QFile file;
    if (!openStagingFile(localPath, file))
        return fail(TransferFailure::LocalFile, QStringLiteral("cannot open ") + localPath);
    qint64 offset = file.size();
    if (offset > expected.size) {
        file.close();
        QFile::remove(localPath);
        return fail(TransferFailure::LocalTooLong);
    }

    Sha256 hash;
    if (!hashFile(file, offset, hash))
        return fail(TransferFailure::LocalFile, file.errorString());
    if (offset == expected.size) {
        if (hash.result() == expected.sha256)
            return true; // complete from an earlier run
        // Not the signed content: start again from nothing.
        if (!file.resize(0))
            return fail(TransferFailure::LocalFile, file.errorString());
        offset = 0;
        hash.reset();
    }
    if (!file.seek(offset))
        return fail(TransferFailure::LocalFile, file.errorString());

    const QUrl url = fileUrl(address);
    if (!url.isValid())
        return fail(TransferFailure::Connect, QStringLiteral("not an address: ") + address);

    // The length of the whole file.
    HttpResult head = m_http.send(request("HEAD", url));
    if (!head.ok())
        return failRequest(head);
    qint64 total = -1;
    if (head.head.status != 200)
        return fail(TransferFailure::BadHeader, head.head.statusText());
    if (!contentLength(head.head, total))
        return fail(TransferFailure::NoLength);
    if (total != expected.size)
        return fail(TransferFailure::LengthMismatch);

    // The rest of it, from the local size, each piece written and hashed as
    // it comes.  Written through the file's buffer, flushed whenever the
    // window is told of the progress: a kill loses at most that buffer, and
    // the file on disk stays a true prefix.
    const qint64 partLength = total - offset;
    HttpRequest get = request("GET", url);
    get.headers.append({"Range", "bytes=" + QByteArray::number(offset) + '-'});
    get.onHead = [&](const HttpHead &reply) {
        ContentRange range;
        if (!contentRange(reply, range))
            return fail(TransferFailure::NoRange);
        if (reply.status != 206)
            return fail(TransferFailure::BadHeader, reply.statusText());
        if (range.first != offset || range.total != total || range.last != total - 1)
            return fail(TransferFailure::RangeMismatch);
        qint64 length = -1;
        if (!contentLength(reply, length))
            return fail(TransferFailure::NoLength);
        if (length != partLength)
            return fail(TransferFailure::LengthMismatch);
        return true;
    };
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    const auto tellProgress = [&] {
        if (!file.flush())
            return false;
        if (m_hooks.progress)
            m_hooks.progress(partLength, m_received);
        sinceProgress.restart();
        return true;
    };
    int writeErrno = 0;
    get.onData = [&](QByteArrayView piece) {
        if (piece.size() > partLength - m_received)
            piece = piece.first(partLength - m_received); // never more than the signed size
        errno = 0;
        if (file.write(piece.data(), piece.size()) != piece.size()
            || (sinceProgress.elapsed() >= kEventIntervalMs && !tellProgress())) {
            writeErrno = errno;
            return false;
        }
        hash.addData(piece);
        m_received += piece.size();
        return true;
    };
    const HttpResult body = m_http.send(get);
    // Refused with no failure of its own: the write said no.
    bool written = !(body.failure == HttpFailure::Refused && m_failure == TransferFailure::None);
    if (written && !tellProgress()) {
        writeErrno = errno;
        written = false;
    }
    if (!written) {
        if (noRoomLeft(file, writeErrno)) {
            // What arrived would only keep the disk full; the next run starts afresh.
            const QString cause = writeErrno != 0 ? qt_error_string(writeErrno) : file.errorString();
            file.close();
            QFile::remove(localPath);
            return fail(TransferFailure::DiskFull, cause);
        }
        return fail(TransferFailure::LocalFile, file.errorString());
    }
    if (m_failure != TransferFailure::None)
        return false;
    if (!body.ok())
        return failRequest(body);
    if (m_received != partLength)
        return fail(TransferFailure::Interrupted, QStringLiteral("body shorter than announced"));
    if (hash.result() != expected.sha256) {
        file.close();
        QFile::remove(localPath);
        return fail(TransferFailure::HashMismatch);
    }
    return true;
}

} // namespace mirulan::update
