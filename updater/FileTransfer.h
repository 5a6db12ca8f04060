#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTcpSocket>
#include <functional>
#include <optional>

class QFile;

namespace mirulan::update {

// Why a transfer failed, for the tests and the run's own decisions.
enum class TransferFailure {
    None,
    Cancelled,
    LocalFile, // the local file cannot be opened, written or read
    LocalTooLong, // a partial file longer than the signed size (deleted)
    Connect, // refused, unreachable, or a bad host
    Interrupted, // closed or silent beyond the time limit (the partial stays)
    TimedOut, // a reply header not complete by its deadline
    BadHeader, // a header line too long, too many, or a bad status
    NoLength, // no usable "Content-Length: "
    LengthMismatch, // the lengths do not agree with each other or the signed size
    NoRange, // the ranged reply has no (usable) "Content-Range:"
    RangeMismatch, // the range does not start at the local size or end at the file's end
    TooManyBytes, // more body than announced (this transfer's bytes are dropped)
    HashMismatch, // complete but not the signed content (deleted)
};

struct TransferHooks {
    std::function<bool()> cancelRequested;
    // About every 16 ms and at the end: the announced part length and the bytes received so far.
    std::function<void(qint64 partLength, qint64 received)> progress;
    // Lets the window handle pending events (a click on "取消下载").
    std::function<void()> processEvents;
};

// The expected content of one update file, as its signed descriptor gives it.
struct ExpectedFile {
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes
};

// The resumable transfer of one update file over a raw HTTP connection: a
// HEAD request for the length, then a ranged GET from the local size, the body
// appended in blocks of 4096 bytes.  Only replies that agree with each other
// and with the signed size are believed, and the file counts as done only
// when its SHA-256 matches.
class FileTransfer {
public:
    // A body without progress for 30 s, a reply header not complete 15 s
    // after its request set out, is given up.
    static constexpr int kDefaultTimeLimitMs = 30000;
    static constexpr int kDefaultHeaderDeadlineMs = 15000;
    // Longest single wait: between two, the window handles its events and a
    // cancel or a deadline ends the wait.
    static constexpr int kWaitSliceMs = 50;
    static constexpr qint64 kBlockSize = 4096;
    static constexpr int kEventIntervalMs = 16;

    explicit FileTransfer(TransferHooks hooks = {});
    void setHooks(TransferHooks hooks) { m_hooks = std::move(hooks); }

    // How long a header line or the next block may keep us waiting.
    void setTimeLimit(int ms) { m_timeLimitMs = ms; }
    // How long after the connection is asked for a reply header may be complete.
    void setHeaderDeadline(int ms) { m_headerDeadlineMs = ms; }

    bool TransferFile(const QString &url, const QString &localPath, const ExpectedFile &expected);

    TransferFailure lastFailure() const { return m_failure; }
    // Bytes appended by the last call.
    qint64 lastReceived() const { return m_received; }

    // The two requests, exactly as sent.
    static QByteArray headRequest(const QByteArray &path, const QByteArray &host);
    static QByteArray rangedGetRequest(const QByteArray &path, const QByteArray &host, qint64 offset);

private:
    bool fail(TransferFailure why);
    bool cancelled() const { return m_hooks.cancelRequested && m_hooks.cancelRequested(); }
    bool connectTo(const QString &host, int waitMs);
    // The connection, the request and its reply header, within the header deadline.
    std::optional<QList<QByteArray>> exchangeHeader(const QString &host, const QByteArray &request);
    bool waitForData(const QDeadlineTimer &deadline);
    bool send(const QByteArray &request);
    bool receiveBody(QFile &file, class Sha256 &digest, qint64 partLength);

    TransferHooks m_hooks;
    QTcpSocket m_socket;
    int m_timeLimitMs = kDefaultTimeLimitMs;
    int m_headerDeadlineMs = kDefaultHeaderDeadlineMs;
    // Why the last wait gave up, when not for silence or a closed connection.
    TransferFailure m_waitStop = TransferFailure::None;
    QElapsedTimer m_sinceEvents;
    TransferFailure m_failure = TransferFailure::None;
    qint64 m_received = 0;
};

} // namespace mirulan::update
