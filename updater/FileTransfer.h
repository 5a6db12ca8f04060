#pragma once

#include "Http.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace mirulan::update {

// Why a transfer failed, for the tests and the run's own decisions.
enum class TransferFailure {
    None,
    Cancelled,
    LocalFile, // the local file cannot be opened, written or read
    DiskFull, // no room left for the file (the partial file is removed)
    LocalTooLong, // a partial file longer than the signed size (deleted)
    Connect, // refused, unreachable, or a bad host
    Interrupted, // closed or silent beyond the time limit (the partial stays)
    TimedOut, // a reply header not complete by its deadline
    BadHeader, // a reply head the client does not take (too long, too many lines), or a bad status
    Redirected, // the server sent the file elsewhere; redirections are not followed
    NoLength, // no usable Content-Length
    LengthMismatch, // the lengths do not agree with each other or the signed size
    NoRange, // the ranged reply has no (usable) Content-Range
    RangeMismatch, // the range does not start at the local size or end at the file's end
    HashMismatch, // complete but not the signed content (deleted)
};

// The failure's name, for the log.
QString transferFailureName(TransferFailure failure);

struct TransferHooks {
    // Asked every 20 ms or so; true ends the transfer (cancel() does so at once).
    std::function<bool()> cancelRequested;
    // About every 16 ms and at the end: the announced part length and the bytes received so far.
    std::function<void(qint64 partLength, qint64 received)> progress;
};

// The expected content of one update file, as its signed descriptor gives it.
struct ExpectedFile {
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes
};

// The resumable transfer of one update file: a HEAD request for the length,
// then a GET with a Range from the local size, each piece written and hashed
// as it arrives.  Only replies that agree with each other and with the
// signed size are believed, and the file counts as done only when its
// SHA-256 matches.  The caller's thread handles its events meanwhile.
class FileTransfer {
public:
    // A body without progress for 30 s, a reply header not complete 15 s
    // after its request set out, is given up.
    static constexpr int kDefaultTimeLimitMs = 30000;
    static constexpr int kDefaultHeaderDeadlineMs = 15000;
    static constexpr int kEventIntervalMs = 16;

    explicit FileTransfer(TransferHooks hooks = {});
    void setHooks(TransferHooks hooks) { m_hooks = std::move(hooks); }

    // How long the body may go without a byte.
    void setTimeLimit(int ms) { m_timeLimitMs = ms; }
    // How long after its request sets out a reply header may be complete.
    void setHeaderDeadline(int ms) { m_headerDeadlineMs = ms; }

    bool TransferFile(const QString &url, const QString &localPath, const ExpectedFile &expected);
    // Ends the transfer under way soon, as a Cancelled failure; nothing
    // when none is (a later transfer is not to be cancelled by it).
    void cancel()
    {
        if (m_transferring)
            m_http.cancel();
    }

    TransferFailure lastFailure() const { return m_failure; }
    // What went wrong, in words for the log.
    const QString &lastCause() const { return m_cause; }
    // Bytes appended by the last call.
    qint64 lastReceived() const { return m_received; }

    // An update address "http://host[:port]/path" (scheme in any case,
    // blanks around it) as the address requested: the path as UTF-8,
    // percent-encoded, so that a stock server finds the file under its real
    // name.  Invalid when there is no host or the port is not 1..65535.
    static QUrl fileUrl(const QString &address);

private:
    bool fail(TransferFailure why, const QString &cause = {});
    bool failRequest(const HttpResult &result);
    HttpRequest request(const QByteArray &method, const QUrl &url);

    TransferHooks m_hooks;
    Http m_http;
    int m_timeLimitMs = kDefaultTimeLimitMs;
    int m_headerDeadlineMs = kDefaultHeaderDeadlineMs;
    TransferFailure m_failure = TransferFailure::None;
    QString m_cause;
    qint64 m_received = 0;
    bool m_transferring = false;
};

} // namespace mirulan::update
