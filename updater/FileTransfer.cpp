#include "FileTransfer.h"

#include "Gbk.h"
#include "HttpWire.h"
#include "Sha256.h"
#include "UpdateUrl.h"

#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirulan::update {

namespace {

const QByteArray kUserAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; .NET CLR 1.0.3705)\r\n";

// Opens the staging file itself, never what an entry in its place leads to:
// anyone who may write update/ could otherwise make the user who runs the
// updater append to, or overwrite, a file of theirs through a link.  An
// entry that is not a plain file of its own (a link, a fifo, a second name
// of another file) is removed and the file started afresh.
bool openStagingFile(const QString &path, QFile &file)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) == 0 && !(S_ISREG(entry.st_mode) && entry.st_nlink == 1)) {
        if (S_ISDIR(entry.st_mode) || ::unlink(name.constData()) != 0)
            return false;
    }
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
        ::close(fd);
        return false;
    }
    return file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
}

} // namespace

FileTransfer::FileTransfer(TransferHooks hooks) : m_hooks(std::move(hooks)) {}

QByteArray FileTransfer::headRequest(const QByteArray &path, const QByteArray &host)
{
    return "HEAD /" + path + " HTTP/1.1\r\n" + "Pragma: no-cache\r\n" + "Cache-Control: no-cache\r\n" + kUserAgent
           + "Host: " + host + "\r\n\r\n";
}

QByteArray FileTransfer::rangedGetRequest(const QByteArray &path, const QByteArray &host, qint64 offset)
{
    return "GET /" + path + " HTTP/1.1\r\n" + "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
           + kUserAgent + "RANGE: bytes=" + QByteArray::number(offset) + "-\r\n" + "Host: " + host + "\r\n\r\n";
}

bool FileTransfer::fail(TransferFailure why)
{
    m_failure = why;
    m_socket.abort();
    return false;
}

bool FileTransfer::connectTo(const QString &host, int waitMs)
{
    m_socket.abort();
    const HostPort target = splitHostPort(host);
    if (!target.valid)
        return false;
    m_socket.connectToHost(target.name, target.port);
    // Not waited for in slices: a timed-out wait gives the attempt up.
    return m_socket.waitForConnected(waitMs);
}

bool FileTransfer::waitForData(const QDeadlineTimer &deadline)
{
    QElapsedTimer waited;
    waited.start();
    m_waitStop = TransferFailure::None;
    for (;;) {
        if (cancelled()) {
            m_waitStop = TransferFailure::Cancelled;
            return false;
        }
        if (deadline.hasExpired()) {
            m_waitStop = TransferFailure::TimedOut;
            return false;
        }
        const qint64 left = m_timeLimitMs - waited.elapsed();
        if (left <= 0)
            return false;
        qint64 slice = std::min<qint64>(kWaitSliceMs, left);
        if (!deadline.isForever())
            slice = std::min<qint64>(slice, std::max<qint64>(deadline.remainingTime(), 1));
        const bool ready = m_socket.waitForReadyRead(static_cast<int>(slice));
        if (m_hooks.processEvents && m_sinceEvents.elapsed() >= kEventIntervalMs) {
            m_hooks.processEvents();
            m_sinceEvents.restart();
        }
        if (ready)
            return true;
        if (m_socket.error() != QAbstractSocket::SocketTimeoutError
            || m_socket.state() != QAbstractSocket::ConnectedState)
            return false;
    }
}

std::optional<QList<QByteArray>> FileTransfer::exchangeHeader(const QString &host, const QByteArray &request)
{
    const QDeadlineTimer deadline(m_headerDeadlineMs);
    m_waitStop = TransferFailure::None;
    if (!connectTo(
            host, static_cast<int>(std::min<qint64>(m_timeLimitMs, std::max<qint64>(deadline.remainingTime(), 1))))) {
        fail(TransferFailure::Connect);
        return std::nullopt;
    }
    if (!send(request)) {
        fail(TransferFailure::Interrupted);
        return std::nullopt;
    }
    auto header = readHeader(m_socket, [&] { return waitForData(deadline); });
    if (!header) {
        fail(m_waitStop != TransferFailure::None ? m_waitStop : TransferFailure::BadHeader);
        return std::nullopt;
    }
    return header;
}

bool FileTransfer::send(const QByteArray &request)
{
    if (m_socket.write(request) != request.size())
        return false;
    while (m_socket.bytesToWrite() > 0)
        if (!m_socket.waitForBytesWritten(m_timeLimitMs))
            return false;
    return true;
}

bool FileTransfer::receiveBody(QFile &file, Sha256 &digest, qint64 partLength)
{
    BackgroundSha256 hash(digest);
    // The window hears of the progress, and handles its events (a click on
    // "取消下载"), about every 16 ms rather than after each of the blocks.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const auto tellWindow = [&] {
        if (!file.flush())
            return false;
        if (m_hooks.progress)
            m_hooks.progress(partLength, m_received);
        if (m_hooks.processEvents)
            m_hooks.processEvents();
        sinceEvents.restart();
        return true;
    };
    while (m_received < partLength) {
        if (cancelled())
            return fail(TransferFailure::Cancelled);
        if (m_socket.bytesAvailable() == 0 && !waitForData(QDeadlineTimer(QDeadlineTimer::Forever)))
            return fail(m_waitStop != TransferFailure::None ? m_waitStop : TransferFailure::Interrupted);
        const qint64 wanted = std::min(kBlockSize, partLength - m_received);
        char *block = hash.room(wanted);
        const qint64 n = m_socket.read(block, wanted);
        if (n < 0)
            return fail(TransferFailure::Interrupted);
        if (file.write(block, n) != n)
            return fail(TransferFailure::LocalFile);
        hash.commit(n);
        m_received += n;
        if (sinceEvents.elapsed() >= kEventIntervalMs && !tellWindow())
            return fail(TransferFailure::LocalFile);
    }
    hash.finish();
    if (!tellWindow())
        return fail(TransferFailure::LocalFile);
    // A body longer than announced is a server we do not believe; whatever
    // has already arrived, or arrives at once, shows it.
    if (m_socket.bytesAvailable() > 0 || m_socket.waitForReadyRead(20))
        return fail(TransferFailure::TooManyBytes);
    return true;
}

bool FileTransfer::TransferFile(const QString &url, const QString &localPath, const ExpectedFile &expected)
{
    m_failure = TransferFailure::None;
    m_received = 0;
    if (cancelled())
        return fail(TransferFailure::Cancelled);

    QFile file;
    // Blocks go through the file's buffer, which is flushed whenever the window
    // is told of the progress: what a kill loses is at most that buffer, and
    // the file on disk is still a true prefix.
    if (!openStagingFile(localPath, file))
        return fail(TransferFailure::LocalFile);
    qint64 offset = file.size();
    if (offset > expected.size) {
        file.close();
        QFile::remove(localPath);
        return fail(TransferFailure::LocalTooLong);
    }

    Sha256 hash;
    if (!hashFile(file, offset, hash))
        return fail(TransferFailure::LocalFile);
    if (offset == expected.size) {
        if (hash.result() == expected.sha256)
            return true; // complete from an earlier run
        // Not the signed content: start again from nothing.
        if (!file.resize(0))
            return fail(TransferFailure::LocalFile);
        offset = 0;
        hash.reset();
    }
    if (!file.seek(offset))
        return fail(TransferFailure::LocalFile);

    const QString host = HostOfUrl(url);
    const QByteArray hostBytes = gbk::encode(host);
    // As RFC 3986 has it: UTF-8, percent-encoded, so that a stock server
    // finds the file under its real name (Chinese, or with a space).
    const QByteArray path = QUrl::toPercentEncoding(PathOfUrl(url), "/");
    m_sinceEvents.start();

    // The length of the whole file.
    const auto head = exchangeHeader(host, headRequest(path, hostBytes));
    if (!head)
        return false;
    if (head->isEmpty() || statusCode(head->first()) != 200)
        return fail(TransferFailure::BadHeader);
    qint64 total = -1;
    if (contentLength(*head, total) != HeaderValue::Valid)
        return fail(TransferFailure::NoLength);
    if (total != expected.size)
        return fail(TransferFailure::LengthMismatch);

    // The rest of it, from the local size.
    const auto reply = exchangeHeader(host, rangedGetRequest(path, hostBytes, offset));
    if (!reply)
        return false;
    ContentRange range;
    if (reply->isEmpty() || contentRange(*reply, range) != HeaderValue::Valid)
        return fail(TransferFailure::NoRange);
    if (statusCode(reply->first()) != 206)
        return fail(TransferFailure::BadHeader);
    if (range.first != offset || range.total != total || range.last != total - 1)
        return fail(TransferFailure::RangeMismatch);
    qint64 partLength = -1;
    if (contentLength(*reply, partLength) != HeaderValue::Valid)
        return fail(TransferFailure::NoLength);
    if (partLength != total - offset)
        return fail(TransferFailure::LengthMismatch);

    if (!receiveBody(file, hash, partLength)) {
        if (m_failure == TransferFailure::TooManyBytes)
            file.resize(offset);
        return false;
    }
    m_socket.abort();
    if (hash.result() != expected.sha256) {
        file.close();
        QFile::remove(localPath);
        return fail(TransferFailure::HashMismatch);
    }
    return true;
}

} // namespace mirulan::update
