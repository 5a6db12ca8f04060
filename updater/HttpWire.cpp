/*
 * Reads the head of an HTTP reply from a socket and extracts the numbers a download depends on.
 * readHeader() gathers lines through ReadLine() until the empty one. In the list it returns the
 * status line comes first, which is the line statusCode() expects, while contentLength(),
 * contentRange() and headerValue() search the whole list. The functions share no state, so a
 * caller can query the same list in whatever order it likes.
 */
#include "HttpWire.h"

#include <QTcpSocket>
#include <limits>

namespace mirulan::update {

namespace {

constexpr qint64 kMax32 = std::numeric_limits<qint32>::max();

// Decimal digits only, no sign or blanks, at most 32 bits signed.
bool parseCount(QByteArrayView digits, qint64 &value)
{
    // Ten digits are the longest count that can still fit (2147483647), and stopping there keeps v
    // far from overflowing. The caller's value is written only on success.
    if (digits.isEmpty() || digits.size() > 10)
        return false;
    qint64 v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > kMax32)
        return false;
    value = v;
    return true;
}

bool startsWithNoCase(QByteArrayView line, QByteArrayView prefix)
{
    return line.size() >= prefix.size() && line.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray ReadLine(QTcpSocket &socket, int timeLimitMs, qsizetype maxLength)
{
    return ReadLine(
        socket, [&] { return socket.waitForReadyRead(timeLimitMs); }, maxLength);
}

QByteArray ReadLine(QTcpSocket &socket, const std::function<bool()> &waitForData, qsizetype maxLength)
{
    QByteArray line;
    // maxLength counts the CR LF too. Taking single bytes leaves whatever follows the line, the
    // body included, in the socket.
    while (line.size() < maxLength) {
        if (socket.bytesAvailable() == 0 && !waitForData())
            return {};
        char c = 0;
        if (!socket.getChar(&c))
            return {};
        line.append(c);
        if (line.endsWith("\r\n"))
            return line;
    }
    return {};
}

std::optional<QList<QByteArray>> readHeader(QTcpSocket &socket, const std::function<bool()> &waitForData)
{
    QList<QByteArray> lines;
    // With 100 lines held there is still one read left for the empty line; a 101st line ends the
    // loop and fails the header.
    while (lines.size() <= kMaxHeaderLines) {
        const QByteArray line = ReadLine(socket, waitForData);
        if (line.isEmpty())
            return std::nullopt;
        if (line == "\r\n")
            return lines;
        lines.append(line.chopped(2));
    }
    return std::nullopt;
}

int statusCode(const QByteArray &statusLine)
{
    if (!statusLine.startsWith("HTTP/1."))
        return -1;
    const QList<QByteArray> parts = statusLine.split(' ');
    if (parts.size() < 2 || parts[1].size() != 3)
        return -1;
    bool ok = false;
    const int code = parts[1].toInt(&ok);
    return ok ? code : -1;
}

HeaderValue contentLength(const QList<QByteArray> &header, qint64 &length)
{
    HeaderValue state = HeaderValue::Missing;
    for (const QByteArray &line : header) {
        if (!startsWithNoCase(line, "content-length:"))
            continue;
        // Only "Content-Length: " with its space is the header the transfer reads.
        if (!startsWithNoCase(line, "content-length: "))
            continue;
        qint64 value = 0;
        if (!parseCount(QByteArrayView(line).sliced(16).trimmed(), value))
            return HeaderValue::Invalid;
        // A repeated header with the same number passes; 4096 followed by 5000 does not.
        if (state == HeaderValue::Valid && value != length)
            return HeaderValue::Invalid;
        length = value;
        state = HeaderValue::Valid;
    }
    return state;
}

HeaderValue contentRange(const QList<QByteArray> &header, ContentRange &range)
{
    HeaderValue state = HeaderValue::Missing;
    for (const QByteArray &line : header) {
        if (!startsWithNoCase(line, "content-range:"))
            continue;
        // A second Content-Range is refused even when it repeats the first.
        if (state != HeaderValue::Missing)
            return HeaderValue::Invalid;
        const QByteArrayView value = QByteArrayView(line).sliced(14).trimmed();
        if (!startsWithNoCase(value, "bytes "))
            return HeaderValue::Invalid;
        const QByteArrayView span = value.sliced(6).trimmed();
        const qsizetype dash = span.indexOf('-');
        const qsizetype slash = span.indexOf('/');
        ContentRange r;
        if (dash < 0 || slash < dash || !parseCount(span.first(dash), r.first)
            || !parseCount(span.sliced(dash + 1, slash - dash - 1), r.last) || !parseCount(span.sliced(slash + 1), r.total))
            return HeaderValue::Invalid;
        range = r;
        state = HeaderValue::Valid;
    }
    return state;
}

QByteArray headerValue(const QList<QByteArray> &header, QByteArrayView name)
{
    for (const QByteArray &line : header) {
        // The colon right after the name keeps "Content" from matching "Content-Length"; the first
        // matching line wins.
        if (line.size() > name.size() && line[name.size()] == ':' && startsWithNoCase(line, name))
            return line.sliced(name.size() + 1).trimmed();
    }
    return {};
}

} // namespace mirulan::update
