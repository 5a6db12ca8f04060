/*
 * Checks SocketHttpClient against a scripted LocalHttpServer on the loopback address, down to the
 * exact bytes of its requests. A test typically queues replies, lets the client make its calls and
 * then compares the result or the thrown text, and often what the server recorded. Replies go out
 * in the order requests arrive, so the order of the addReply() calls has to match the calls on the
 * clients. Malformed and oversized replies must each give a definite error text, and the tests of
 * limits bound the elapsed time well below the server's delay.
 */
#include "Gbk.h"
#include "LocalHttpServer.h"
#include "SocketHttpClient.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

using namespace mirulan;
using namespace std::chrono_literals;
using test::LocalHttpServer;

namespace {

// Supplies the one header line that changes between runs, as the server's port is not fixed. It
// ends with its line break because the requests are compared whole.
QByteArray commonHeaders(const LocalHttpServer &server)
{
    return "Host: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n";
}

// The order and line ends matter: this block is pasted into the expected requests, which are
// compared byte for byte.
constexpr QByteArrayView kClientHeaders = "Accept: text/html, */*\r\n"
                                          "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n";

// The Cookie header line of a request, or empty.
QByteArray cookieLine(const QByteArray &request)
{
    // Lines still end in a carriage return after the split, so the match is trimmed before it is
    // returned.
    for (const QByteArray &line : request.split('\n'))
        if (line.startsWith("Cookie:"))
            return line.trimmed();
    return {};
}

} // namespace

// Each private slot is run as a test of its own, with the _data slots filling the tables. There
// are no fields, so cookies, limits and connections live and end with the clients made inside a
// test.
class TestHttpClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void getSendsExactlyTheClientsHeaders()
    {
        LocalHttpServer server;
        // Served in GBK and expected back as text, so the decoding in get() is tested along with
        // the request.
        server.addReply({LocalHttpServer::ok(gbk::encode(u"版本=4"))});
        SocketHttpClient client(kHttpFilesReadTimeLimit);
        QCOMPARE(client.get(server.url("/velqa/update/x/update.htm?a=1")), QStringLiteral("版本=4"));
        // Equality, not a search: an additional header or another order fails the test. Host comes
        // first, then the client's own lines and the blank line.
        QCOMPARE(server.requests().value(0),
                 "GET /velqa/update/x/update.htm?a=1 HTTP/1.1\r\n" + commonHeaders(server) + kClientHeaders.toByteArray()
                     + "\r\n");
    }

    // A post goes out as HTTP/1.0 while the gets in this class use 1.1. The headers of the body
    // stand between Host and the client's own lines.
    void postGoesOutAsHttp10WithItsContentType()
    {
        LocalHttpServer server;
        // An HTTP/1.0 server ends its reply by closing.
        server.addReply({"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>译文</p>", 0ms, true});
        SocketHttpClient client;
        const QByteArray body = "wl_url=&wl_text=%61%62%63&wl_ucp=1";
        QCOMPARE(client.post(server.url("/wl/translate"), body, "application/x-www-form-urlencoded"),
                 QByteArray("<p>译文</p>"));
        // The length is counted in bytes of the body as passed, here 34, with each percent escape
        // counting as three. The body must arrive unaltered.
        QCOMPARE(server.requests().value(0), "POST /wl/translate HTTP/1.0\r\n" + commonHeaders(server)
                                                 + "Content-Type: application/x-www-form-urlencoded\r\n"
                                                   "Content-Length: "
                                                 + QByteArray::number(body.size()) + "\r\n" + kClientHeaders.toByteArray()
                                                 + "\r\n" + body);
    }

    // The translation's path: the post is redirected, which fails; the
    // caller then gets the Location address itself.
    void redirectIsAFailureWhoseLocationStaysReadable()
    {
        LocalHttpServer server;
        const QByteArray target = server.url("/result?id=7").toEncoded();
        server.addReply({"HTTP/1.1 302 Found\r\nLocation: " + target + "\r\nContent-Length: 5\r\n\r\nmoved"});
        server.addReply({LocalHttpServer::ok("result")});
        SocketHttpClient client;
        // The error text is the whole status line with the HTTP version in front.
        QCOMPARE(test::errorOf([&] { client.post(server.url("/wl/translate"), "x=1", "application/x-www-form-urlencoded"); }),
                 QStringLiteral("HTTP/1.1 302 Found"));
        // Location is still there after the exception and is used for the second request. It
        // describes the latest reply only, so it must be read before that request goes out.
        QCOMPARE(client.location(), QString::fromLatin1(target));
        QCOMPARE(client.getBytes(QUrl(client.location())), QByteArray("result"));
        QVERIFY(server.requests().value(1).startsWith("GET /result?id=7 HTTP/1.1\r\n"));
        QCOMPARE(client.location(), QString()); // the last reply had none
    }

    void cookiesAreKeptPerClient()
    {
        LocalHttpServer server;
        server.addReply({LocalHttpServer::ok("one", "Set-Cookie: session=abc123; Path=/\r\n")});
        server.addReply({LocalHttpServer::ok("two")});
        server.addReply({LocalHttpServer::ok("other")});
        // Two clients against one server: the first two replies go to the first client and the
        // third to the other, which must not have learned the cookie.
        SocketHttpClient client;
        SocketHttpClient another;
        client.getBytes(server.url("/wl/"));
        client.getBytes(server.url("/wl/translate"));
        another.getBytes(server.url("/wl/translate"));
        const QList<QByteArray> requests = server.requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(cookieLine(requests[0]), QByteArray());
        // Just the name and value go back; Path is an instruction to the client and not part of
        // the cookie sent.
        QCOMPARE(cookieLine(requests[1]), QByteArray("Cookie: session=abc123"));
        QCOMPARE(cookieLine(requests[2]), QByteArray());
    }

    void cookieOfAFailedReplyIsKept()
    {
        LocalHttpServer server;
        // The reply counts as a failure and getBytes() throws, so the cookie has to be stored
        // before the status is turned into an error.
        server.addReply({"HTTP/1.1 302 Found\r\nSet-Cookie: s=1\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n"});
        server.addReply({LocalHttpServer::ok("x")});
        SocketHttpClient client;
        QVERIFY(!test::errorOf([&] { client.getBytes(server.url("/")); }).isEmpty());
        client.getBytes(server.url("/x"));
        QCOMPARE(cookieLine(server.requests().value(1)), QByteArray("Cookie: s=1"));
    }

    void readTimeLimitEndsAWaitingRequest()
    {
        LocalHttpServer server;
        server.addReply({LocalHttpServer::ok("late"), 3000ms});
        // With 200 ms allowed and the reply due after 3000 ms, the request has to end through the
        // limit; the bound of 2000 ms leaves room for a slow machine.
        SocketHttpClient client(200ms);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(test::errorOf([&] { client.getBytes(server.url("/")); }), QStringLiteral("Read timed out."));
        QVERIFY2(clock.elapsed() < 2000, QByteArray::number(clock.elapsed()));
    }

    void withoutTimeLimitTheClientWaits()
    {
        LocalHttpServer server;
        // A delay of 600 ms is well beyond the 200 ms limit used above, so the constant must
        // really switch the limit off.
        server.addReply({LocalHttpServer::ok("late"), 600ms});
        SocketHttpClient client(kHttpNoTimeLimit);
        QCOMPARE(client.getBytes(server.url("/")), QByteArray("late"));
    }

    // All rows must give the same 11 bytes. Where the flag is false the server keeps the
    // connection open, so the client has to find the end of the body from the head or the chunks.
    void bodyFraming_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("closeAfter");
        QTest::newRow("content length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world") << false;
        // 5 and 6 bytes add up to the 11. The chunk extension and the trailer line must be
        // consumed without reaching the body.
        QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                               "5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\nTrailer: x\r\n\r\n")
                                 << false;
        QTest::newRow("until closed") << QByteArray("HTTP/1.1 200 OK\r\n\r\nhello world") << true;
        QTest::newRow("after 100 continue")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world") << false;
    }
    void bodyFraming()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, closeAfter);
        LocalHttpServer server;
        server.addReply({reply, 0ms, closeAfter});
        SocketHttpClient client(kHttpFilesReadTimeLimit);
        QCOMPARE(client.getBytes(server.url("/")), QByteArray("hello world"));
    }

    // Every row must fail with the exact text given. The server closes after each reply, so a
    // fault the client overlooked would show up as some other result.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("not found") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
                                   << "HTTP/1.1 404 Not Found";
        QTest::newRow("server error") << QByteArray("HTTP/1.0 500 Internal Server Error\r\n\r\n")
                                      << "HTTP/1.0 500 Internal Server Error";
        QTest::newRow("not http") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << "Malformed reply";
        // This client is strict: a header line without a colon spoils the whole reply, though the
        // status is 200.
        QTest::newRow("header without colon") << QByteArray("HTTP/1.1 200 OK\r\nbroken\r\n\r\n") << "Malformed reply";
        // The line never ends, so the client has to give up by length and before the close, which
        // would give another error.
        QTest::newRow("endless header line") << "HTTP/1.1 200 OK\r\nX: " + QByteArray(20000, 'a') << "Reply line too long";
        // Each line is short and valid; the number of them, 200, is what is refused.
        QTest::newRow("too many headers") << "HTTP/1.1 200 OK\r\n" + QByteArray("X: 1\r\n").repeated(200) + "\r\n"
                                          << "Too many reply headers";
        // The announced length is enough for the refusal. No body follows, so trying to read it
        // would end in the error for a closed connection.
        QTest::newRow("huge length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n\r\n")
                                     << "Reply too large";
        QTest::newRow("bad length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\n") << "Malformed reply";
        // Nine hexadecimal digits f are 68719476735 bytes. The size line alone must be refused,
        // before any chunk data is awaited.
        QTest::newRow("huge chunk") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffff\r\n")
                                    << "Reply too large";
        // A valid reply waits at the end of the thousand interim ones, but the client must stop
        // before reaching it, as the number it skips is bounded.
        QTest::newRow("endless interim replies")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(1000) + LocalHttpServer::ok("hello world")
            << "Too many interim replies";
        // Only 3 of the 10 bytes arrive. A reply cut in its body and one that never began give the
        // same text.
        QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc")
                                   << "Connection closed before the reply was complete";
        QTest::newRow("no reply") << QByteArray() << "Connection closed before the reply was complete";
    }
    void failures()
    {
        QFETCH(QByteArray, reply);
        LocalHttpServer server;
        server.addReply({reply, 0ms, true});
        SocketHttpClient client(kHttpFilesReadTimeLimit);
        QTEST(test::errorOf([&] { client.getBytes(server.url("/")); }), "error");
    }

    // The caller's limits: a body refused once it passes its bound, however
    // it is framed, and a request ended by its deadline though each read is quick enough.
    void requestLimits_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("maxBody");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<QString>("error");
        const QByteArray body(100, 'b');
        // Without a length the size is known only while reading, so the body must be refused as
        // its 100 bytes pass the limit of 16.
        QTest::newRow("until closed past the limit")
            << "HTTP/1.1 200 OK\r\n\r\n" + body << 0 << 16 << 0 << "Reply too large";
        // 10 bytes fit within 16 and the second chunk makes 20, so the limit applies to the sum of
        // the chunks.
        QTest::newRow("chunked past the limit")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n0123456789\r\n"
                          "a\r\n0123456789\r\n0\r\n\r\n")
            << 0 << 16 << 0 << "Reply too large";
        QTest::newRow("length past the limit") << LocalHttpServer::ok(body) << 0 << 16 << 0 << "Reply too large";
        // The body of 4 bytes is far below 1000, which leaves the deadline of 300 ms as the only
        // limit that can be hit.
        QTest::newRow("deadline before the reply")
            << LocalHttpServer::ok("late") << 3000 << 1000 << 300 << "Request deadline passed";
    }
    void requestLimits()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, delayMs);
        QFETCH(int, maxBody);
        QFETCH(int, deadlineMs);
        LocalHttpServer server;
        server.addReply({reply, std::chrono::milliseconds(delayMs), true});
        SocketHttpClient client(kHttpFilesReadTimeLimit);
        HttpRequestLimits limits;
        limits.maxBody = maxBody;
        limits.deadline = std::chrono::milliseconds(deadlineMs);
        // Has to come before getBytes(), which takes its limits from the client. A deadline of 0,
        // as in the size rows, sets none.
        client.setRequestLimits(limits);
        QElapsedTimer clock;
        clock.start();
        QTEST(test::errorOf([&] { client.getBytes(server.url("/")); }), "error");
        QVERIFY2(clock.elapsed() < 2000, QByteArray::number(clock.elapsed()));
    }

    // The hook runs while the client waits, and a cancel from it ends the request at once.
    void cancelFromTheWaitingHook()
    {
        LocalHttpServer server;
        server.addReply({LocalHttpServer::ok("late"), 3000ms});
        SocketHttpClient client(kHttpFilesReadTimeLimit);
        int calls = 0;
        HttpRequestLimits limits;
        // Called on the waiting thread itself, so the plain counter needs no lock. The client and
        // the counter are held by reference and both outlive the request.
        limits.whileWaiting = [&] {
            if (++calls == 3)
                client.cancel();
        };
        client.setRequestLimits(limits);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(test::errorOf([&] { client.getBytes(server.url("/")); }), QStringLiteral("Request cancelled"));
        // Exactly three: once cancelled, the client must not call the hook again.
        QCOMPARE(calls, 3);
        QVERIFY2(clock.elapsed() < 2000, QByteArray::number(clock.elapsed()));
    }

    void unreachableServerAndOtherAddressesFail()
    {
        quint16 unused = 0;
        {
            // The system picks a free port for the probe, and the end of the block releases it.
            // Connecting to that port afterwards finds no listener.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            unused = probe.serverPort();
        }
        SocketHttpClient client(kHttpFilesReadTimeLimit);
        QVERIFY(!test::errorOf([&] { client.getBytes(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(unused))); }).isEmpty());
        // An address that is not plain http fails with its own text, and so does an empty one;
        // neither is passed off as a failed connection.
        QVERIFY(test::errorOf([&] { client.getBytes(QUrl("https://127.0.0.1/")); }).startsWith("Unsupported address"));
        QVERIFY(test::errorOf([&] { client.getBytes(QUrl()); }).startsWith("Unsupported address"));
    }

    void connectionIsKeptUntilDisconnect()
    {
        LocalHttpServer server;
        for (int i = 0; i < 3; ++i)
            server.addReply({LocalHttpServer::ok("x")});
        SocketHttpClient client;
        client.getBytes(server.url("/1"));
        client.getBytes(server.url("/2"));
        QCOMPARE(server.connections(), 1);
        // Dropping the connection does not make the client unusable: the third request opens a new
        // one, which raises the count to 2.
        client.disconnect();
        client.getBytes(server.url("/3"));
        QCOMPARE(server.connections(), 2);
    }

    // A server may close a kept connection at any time; the next request goes
    // out once more on a new one.
    void keptConnectionClosedByTheServerIsRenewed()
    {
        LocalHttpServer server;
        // The close comes after a complete reply, so the first call succeeds and the client finds
        // out only when it uses the connection again. That second call must succeed without the
        // caller noticing.
        server.addReply({LocalHttpServer::ok("first"), 0ms, true});
        server.addReply({LocalHttpServer::ok("second")});
        SocketHttpClient client;
        QCOMPARE(client.getBytes(server.url("/1")), QByteArray("first"));
        QCOMPARE(client.getBytes(server.url("/2")), QByteArray("second"));
        QCOMPARE(server.connections(), 2);
    }

    void factoryIsASeam()
    {
        // Implements four calls and leaves get() to the base class, so the expected text also
        // shows that get() works through them.
        class Fake : public HttpClient {
        public:
            QByteArray getBytes(const QUrl &) override { return "fake"; }
            QByteArray post(const QUrl &, const QByteArray &, const QString &) override { return {}; }
            QString location() const override { return {}; }
            void disconnect() override {}
        };
        // No caller passes -1 here, so the later comparison tells a factory that ran from one that
        // did not.
        std::chrono::milliseconds asked{-1};
        const HttpClientFactory previous = setHttpClientFactory([&](std::chrono::milliseconds limit) {
            asked = limit;
            return std::make_unique<Fake>();
        });
        QCOMPARE(makeHttpClient(kHttpFilesReadTimeLimit)->get(QUrl("http://example.invalid/")), QStringLiteral("fake"));
        QCOMPARE(asked, kHttpFilesReadTimeLimit);
        // Must happen before the function returns, as the replaced factory refers to a local
        // variable. The cast below then shows that the restored factory makes a SocketHttpClient.
        setHttpClientFactory(previous);
        QVERIFY(dynamic_cast<SocketHttpClient *>(makeHttpClient(kHttpNoTimeLimit).get()));
    }
};

// Provides a QCoreApplication without a user interface. The generated moc code follows as an
// include, since the class with Q_OBJECT has no header.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
