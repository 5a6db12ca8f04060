/*
 * Fetches one small resource over a fresh TCP connection, and gives up with nothing at the first
 * step that fails. The URL yields host and path, the request goes out, and the reply's status and
 * header lines are judged before the body is read. The body then ends at the announced length or,
 * without one, when the server closes.
 */
#include "HttpGet.h"

#include "Gbk.h"
#include "HttpWire.h"
#include "UpdateUrl.h"

#include <QTcpSocket>

namespace mirulan::update {

std::optional<QByteArray> httpGet(const QString &url, int timeLimitMs, qsizetype maxBytes)
{
    const QString host = HostOfUrl(url);
    const HostPort target = splitHostPort(host);
    if (!target.valid)
        return std::nullopt;
    QTcpSocket socket;
    socket.connectToHost(target.name, target.port);
    if (!socket.waitForConnected(timeLimitMs))
        return std::nullopt;
    const QByteArray request = "GET /" + gbk::encode(PathOfUrl(url)) + " HTTP/1.1\r\n" + "Host: " + gbk::encode(host)
                               + "\r\n" + "Accept: text/html, */*\r\n"
                               + "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n" + "Connection: close\r\n\r\n";
    socket.write(request);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeLimitMs))
            return std::nullopt;

    const auto header = readHeader(socket, timeLimitMs);
    if (!header || header->isEmpty() || statusCode(header->first()) != 200)
        return std::nullopt;
    if (!headerValue(*header, "Transfer-Encoding").isEmpty())
        return std::nullopt; // the update layout is static files with a length
    qint64 length = -1;
    const HeaderValue lengthState = contentLength(*header, length);
    if (lengthState == HeaderValue::Invalid || (lengthState == HeaderValue::Valid && length > maxBytes))
        return std::nullopt;

    QByteArray body;
    // Without a length one byte more than the limit is asked for, which tells a body that just
    // fits from one too long: with maxBytes 100 the loop can reach 101 and the size check refuses
    // it.
    const qint64 wanted = lengthState == HeaderValue::Valid ? length : maxBytes + 1;
    while (body.size() < wanted) {
        // A close and a timeout both leave the loop here; the checks below tell them apart.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeLimitMs))
            break;
        body += socket.read(wanted - body.size());
    }
    if (body.size() > maxBytes)
        return std::nullopt;
    if (lengthState == HeaderValue::Valid && body.size() != length)
        return std::nullopt;
    if (lengthState == HeaderValue::Missing && socket.state() == QAbstractSocket::ConnectedState)
        return std::nullopt; // without a length only the close ends the body, and it timed out
    return body;
}

} // namespace mirulan::update
