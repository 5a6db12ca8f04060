#pragma once

#include <QByteArray>
#include <QList>
#include <functional>
#include <optional>

class QTcpSocket;

// The few pieces of HTTP/1.1 that the updater speaks over a raw connection:
// header lines read one at a time with a time limit and a length bound, and
// the two numbers it believes (lengths and ranges) parsed strictly.
namespace mirulan::update {

// Longest header line and most header lines of one reply; a server that sends
// more is not believed.
inline constexpr qsizetype kMaxHeaderLine = 8192;
inline constexpr int kMaxHeaderLines = 100;

// One header line with its CR LF, read byte by byte; empty when the
// connection closes, nothing arrives within timeLimitMs, or no CR LF comes
// within maxLength bytes.
QByteArray ReadLine(QTcpSocket &socket, int timeLimitMs, qsizetype maxLength = kMaxHeaderLine);
// The same, with waitForData() to wait for the next bytes (false: give up).
QByteArray ReadLine(QTcpSocket &socket, const std::function<bool()> &waitForData, qsizetype maxLength = kMaxHeaderLine);

// The lines of one reply header up to the empty line, without their CR LF;
// nothing when a line fails as above or there are too many.
std::optional<QList<QByteArray>> readHeader(QTcpSocket &socket, const std::function<bool()> &waitForData);

// The status code of a status line "HTTP/1.x 206 ...", or -1.
int statusCode(const QByteArray &statusLine);

enum class HeaderValue { Missing, Valid, Invalid };

// "Content-Length: " (name in any case, one space after the colon, as the
// servers of the update layout send it) followed by decimal digits that fit
// 32 bits signed.  Two different values count as invalid.
HeaderValue contentLength(const QList<QByteArray> &header, qint64 &length);

struct ContentRange {
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = -1;
};

// "Content-Range:" (any case) "bytes first-last/total"; present but not of
// that form counts as invalid.
HeaderValue contentRange(const QList<QByteArray> &header, ContentRange &range);

// A value of "Name: value" lines, name in any case; empty when missing.
QByteArray headerValue(const QList<QByteArray> &header, QByteArrayView name);

} // namespace mirulan::update
