/*
 * Checks the Http client over loopback connections to a scripted LocalHttpServer. A test typically
 * queues replies, which the server hands out in the order requests arrive, then runs the client
 * and compares the returned bytes, the error text and the requests the server recorded. The client
 * is driven in two ways: getBytes(), get() and post() throw on failure, while send() returns an
 * HttpResult with a failure kind and a cause. Timing tests pair a long server delay with a much
 * shorter bound on elapsed time, so a pass shows that the limit or the cancel ended the request
 * and not the reply.
 */
#include "Gbk.h"
#include "LocalHttpServer.h"
#include "Http.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <thread>

using namespace mirulan;
using namespace std::chrono_literals;
using test::LocalHttpServer;

// Lets the enum travel in a QVariant, which the failure column of failures_data() needs. The macro
// has to stand at global scope, hence the qualified name.
Q_DECLARE_METATYPE(mirulan::HttpFailure)

namespace {

// The server's port differs from run to run, so the expected Host line is built from the running
// server. The port belongs in it because it is not the HTTP default.
QByteArray commonHeaders(const LocalHttpServer &server)
{
    return "Host: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n";
}

// Two complete header lines, each with its line end, so that a test can split them or append them
// to a request as they are.
constexpr QByteArrayView kClientHeaders = "Accept: text/html, */*\r\n"
                                          "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n";

// The Cookie header line of a request, or empty.
QByteArray cookieLine(const QByteArray &request)
{
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes
    // before the caller compares.
    for (const QByteArray &line : request.split('\n'))
        if (line.startsWith("Cookie:"))
            return line.trimmed();
    return {};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data fills the table for the
// slot of the same name without it. The class has no fields, so a test builds its own server and
// client and no cookie or connection passes from one test to the next.
class TestHttp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void getSendsTheClientsHeaders()
    {
        LocalHttpServer server;
        // The body is sent as GBK and compared below as text, so the test also covers the decoding
        // that get() adds to getBytes().
        server.addReply({LocalHttpServer::ok(gbk::encode(u"版本=4"))});
        Http client(kHttpFilesReadTimeLimit);
        QCOMPARE(client.get(server.url("/velqa/update/x/update.htm?a=1")), QStringLiteral("版本=4"));
        // value(0) gives an empty array when no request arrived, so the test then fails at the
        // next check instead of reading past the end of the list.
        const QByteArray request = server.requests().value(0);
        QVERIFY2(request.startsWith("GET /velqa/update/x/update.htm?a=1 HTTP/1.1\r\n"), request.constData());
        // Looks for each header line by itself, which leaves their order and any further headers
        // open. The empty piece after the last line feed is contained in any request and checks
        // nothing.
        for (const QByteArray &line :
            {commonHeaders(server), kClientHeaders.toByteArray(), QByteArray("Accept-Encoding: identity\r\n")})
            for (const QByteArray &one : line.split('\n'))
                QVERIFY2(request.contains(one.trimmed()), request.constData());
    }

    // HTTP/1.1 now: any standard server takes it.
    void postGoesOutWithItsContentType()
    {
        // The braces given to addReply() hold the reply bytes, the delay before it and whether the
        // server closes afterwards. This reply has no length, so without the close the client
        // could not tell where the body ends.
        LocalHttpServer server;
        // An HTTP/1.0 server ends its reply by closing.
        server.addReply({"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>译文</p>", 0ms, true});
        Http client;
        const QByteArray body = "wl_url=&wl_text=%61%62%63&wl_ucp=1";
        QCOMPARE(client.post(server.url("/wl/translate"), body, "application/x-www-form-urlencoded"),
            QByteArray("<p>译文</p>"));
        const QByteArray request = server.requests().value(0);
        QVERIFY2(request.startsWith("POST /wl/translate HTTP/1.1\r\n"), request.constData());
        for (const QByteArray &line : {QByteArray("Content-Type: application/x-www-form-urlencoded"),
                 "Content-Length: " + QByteArray::number(body.size()),
                 QByteArray("User-Agent: Mozilla/3.0 (compatible; Indy Library)")})
            QVERIFY2(request.contains(line), request.constData());
        // The body must follow the blank line unchanged and be the last thing sent: the percent
        // escapes are not encoded a second time.
        QVERIFY(request.endsWith("\r\n\r\n" + body));
    }

    // The translation's path: the post is redirected, which fails; the
    // caller then gets the Location address itself.
    void redirectIsAFailureWhoseLocationStaysReadable()
    {
        LocalHttpServer server;
        // An absolute address with the server's port, so that location() can be passed straight
        // back to getBytes() below.
        const QByteArray target = server.url("/result?id=7").toEncoded();
        server.addReply({"HTTP/1.1 302 Found\r\nLocation: " + target + "\r\nContent-Length: 5\r\n\r\nmoved"});
        server.addReply({LocalHttpServer::ok("result")});
        Http client;
        // The error is the status code and reason without the HTTP version.
        QCOMPARE(test::errorOf(
                     [&] { client.post(server.url("/wl/translate"), "x=1", "application/x-www-form-urlencoded"); }),
            QStringLiteral("302 Found"));
        // The address outlives the exception. It has to be read before the next request, since
        // that reply replaces it, with nothing if it has no Location.
        QCOMPARE(client.location(), QString::fromLatin1(target));
        QCOMPARE(client.getBytes(QUrl(client.location())), QByteArray("result"));
        QVERIFY(server.requests().value(1).startsWith("GET /result?id=7 HTTP/1.1\r\n"));
        QCOMPARE(client.location(), QString()); // the last reply had none
    }

    void cookiesAreKeptPerClient()
    {
        // The three replies go out in request order whichever client asks, so the third belongs to
        // the second client.
        LocalHttpServer server;
        server.addReply({LocalHttpServer::ok("one", "Set-Cookie: session=abc123; Path=/\r\n")});
        server.addReply({LocalHttpServer::ok("two")});
        server.addReply({LocalHttpServer::ok("other")});
        Http client;
        Http another;
        client.getBytes(server.url("/wl/"));
        client.getBytes(server.url("/wl/translate"));
        another.getBytes(server.url("/wl/translate"));
        const QList<QByteArray> requests = server.requests();
        QCOMPARE(requests.size(), 3);
        // The first request has no cookie yet. The second returns the name and value but not the
        // Path attribute, and the other client sends none although it asks for the same path.
        QCOMPARE(cookieLine(requests[0]), QByteArray());
        QCOMPARE(cookieLine(requests[1]), QByteArray("Cookie: session=abc123"));
        QCOMPARE(cookieLine(requests[2]), QByteArray());
    }

    // The 302 makes getBytes() throw, but its Set-Cookie must already be stored by then: a login
    // that answers with a redirect would otherwise lose its session.
    void cookieOfAFailedReplyIsKept()
    {
        LocalHttpServer server;
        server.addReply({"HTTP/1.1 302 Found\r\nSet-Cookie: s=1\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n"});
        server.addReply({LocalHttpServer::ok("x")});
        Http client;
        QVERIFY(!test::errorOf([&] { client.getBytes(server.url("/")); }).isEmpty());
        client.getBytes(server.url("/x"));
        QCOMPARE(cookieLine(server.requests().value(1)), QByteArray("Cookie: s=1"));
    }

    void readTimeLimitEndsAWaitingRequest()
    {
        LocalHttpServer server;
        // The reply comes after 3000 ms, the limit is 200 ms and the bound below 2000 ms, so a
        // client that waited for the reply would fail both checks.
        server.addReply({LocalHttpServer::ok("late"), 3000ms});
        Http client(200ms);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(test::errorOf([&] { client.getBytes(server.url("/")); }), QStringLiteral("Read timed out."));
        QVERIFY2(clock.elapsed() < 2000, QByteArray::number(clock.elapsed()));
    }

    // The reply takes 600 ms, three times the limit that ends the request in the test above. The
    // constant must therefore not act as a limit that has already run out.
    void withoutTimeLimitTheClientWaits()
    {
        LocalHttpServer server;
        server.addReply({LocalHttpServer::ok("late"), 600ms});
        Http client(kHttpNoTimeLimit);
        QCOMPARE(client.getBytes(server.url("/")), QByteArray("late"));
    }

    // Every row carries the same 11 bytes of body, so one comparison serves them all and only the
    // way the end of the body is marked differs.
    void bodyFraming_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("closeAfter");
        QTest::newRow("content length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world")
                                        << false;
        // The chunks of 5 and 6 bytes make up the 11. The extension after the first size and the
        // trailer after the last chunk must be read over and not end up in the body.
        QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                               "5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\nTrailer: x\r\n\r\n")
                                 << false;
        // The one row that needs the close. In the others the connection stays open, so a client
        // that ignored the framing would wait until its time limit.
        QTest::newRow("until closed") << QByteArray("HTTP/1.1 200 OK\r\n\r\nhello world") << true;
        // The interim reply has a head of its own, which must be skipped so that the body is taken
        // from the 200 that follows.
        QTest::newRow("after 100 continue")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world")
            << false;
    }
    void bodyFraming()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, closeAfter);
        LocalHttpServer server;
        server.addReply({reply, 0ms, closeAfter});
        Http client(kHttpFilesReadTimeLimit);
        QCOMPARE(client.getBytes(server.url("/")), QByteArray("hello world"));
    }

    // A head that never ends is bounded by the time it may take.  The server
    // keeps the connection open: were it to close, the client would rightly
    // report a connection closed early instead, whichever came first.
    void anEndlessHeadIsBoundedByTime()
    {
        LocalHttpServer server;
        // 20 << 20 is 20 MiB of one header value without a line end. The request must come back as
        // Stalled, not hang.
        server.addReply({"HTTP/1.1 200 OK\r\nX: " + QByteArray(20 << 20, 'a'), 0ms, false});
        Http client;
        HttpRequest request;
        request.url = server.url("/");
        request.stallLimit = kHttpFilesReadTimeLimit;
        const HttpResult result = client.send(request);
        QCOMPARE(result.failure, HttpFailure::Stalled);
        QVERIFY(!result.cause.isEmpty());
    }

    // Each row gives the raw reply, the failure send() must report and the text getBytes() must
    // throw. Rows with HttpFailure::None are odd replies that this client accepts.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<HttpFailure>("failure");
        QTest::addColumn<QString>("error"); // through HttpClient; empty: any
        QTest::newRow("not found") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
                                   << HttpFailure::Status << "404 Not Found";
        QTest::newRow("server error") << QByteArray("HTTP/1.0 500 Internal Server Error\r\n\r\n") << HttpFailure::Status
                                      << "500 Internal Server Error";
        QTest::newRow("redirection") << QByteArray(
            "HTTP/1.1 301 Moved\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n")
                                     << HttpFailure::Redirected << "301 Moved";
        // Qt takes a reply that is not HTTP for a connection closed early.
        QTest::newRow("not http") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << HttpFailure::Interrupted << QString();
        // Accepted: the line without a colon is no failure, and with no length given the body runs
        // to the close, which here leaves it empty.
        QTest::newRow("header without colon")
            << QByteArray("HTTP/1.1 200 OK\r\nbroken\r\n\r\n") << HttpFailure::None << QString();
        // A negative length is no failure either; the request still ends because the server
        // closes.
        QTest::newRow("bad length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\n") << HttpFailure::None
                                    << QString();
        // Unlike the endless head above, this one is complete, and the 20000 bytes in one line are
        // what gets it refused.
        QTest::newRow("header line too long") << "HTTP/1.1 200 OK\r\nX: " + QByteArray(20000, 'a') + "\r\n\r\n"
                                              << HttpFailure::BadReply << "Reply head too large";
        // Lines of one name are one header to Qt: a flood of them is one long line.
        QTest::newRow("one header repeated")
            << "HTTP/1.1 200 OK\r\n" + ("X: " + QByteArray(100, 'x') + "\r\n").repeated(90) + "\r\n"
            << HttpFailure::BadReply << "Reply head too large";
        // A thousand interim replies before the real one are all skipped and the request still
        // succeeds.
        QTest::newRow("endless interim replies")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(1000) + LocalHttpServer::ok("hello world")
            << HttpFailure::None << QString();
        // Refused on the announced length alone. The server sends no body and closes, so a client
        // that first tried to read would report Interrupted instead.
        QTest::newRow("huge length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n\r\n")
                                     << HttpFailure::TooLarge << "Reply too large";
        // Refused once its bytes pass the limit; this one is cut before.
        QTest::newRow("huge chunk") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffff\r\n")
                                    << HttpFailure::Interrupted << QString();
        // Three of ten announced bytes arrive before the close. The short body must be reported
        // and not returned as if it were whole.
        QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc")
                                   << HttpFailure::Interrupted << QString();
        QTest::newRow("no reply") << QByteArray() << HttpFailure::Interrupted
                                  << "Connection closed before the reply was complete";
    }
    // Plays each reply twice, once through send() for the failure kind and once through getBytes()
    // for the thrown text. The inner block gives the first pass its own server and client, so the
    // second starts with a new connection.
    void failures()
    {
        QFETCH(QByteArray, reply);
        QFETCH(HttpFailure, failure);
        QFETCH(QString, error);
        {
            LocalHttpServer server;
            // Closing after every reply makes the broken ones end by themselves, so the expected
            // failure is not masked by a stall.
            server.addReply({reply, 0ms, true});
            Http client;
            HttpRequest request;
            request.url = server.url("/");
            request.stallLimit = kHttpFilesReadTimeLimit;
            QElapsedTimer clock;
            clock.start();
            const HttpResult result = client.send(request);
            QCOMPARE(result.failure, failure);
            QCOMPARE(result.cause.isEmpty(), failure == HttpFailure::None); // a failure says why
            QVERIFY2(clock.elapsed() < 8000, QByteArray::number(clock.elapsed()));
        }
        LocalHttpServer server;
        server.addReply({reply, 0ms, true});
        Http client(kHttpFilesReadTimeLimit);
        const QString thrown = test::errorOf([&] { client.getBytes(server.url("/")); });
        // errorOf() gives an empty string when nothing was thrown, so the throwing calls must fail
        // in exactly the rows where send() does.
        QCOMPARE(thrown.isEmpty(), failure == HttpFailure::None);
        if (!error.isEmpty())
            QCOMPARE(thrown, error);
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
        // The numbers are delay, body limit and deadline. A deadline of 0 must mean none, since
        // these rows expect the size error.
        QTest::newRow("until closed past the limit")
            << "HTTP/1.1 200 OK\r\n\r\n" + body << 0 << 16 << 0 << "Reply too large";
        // Each chunk has hexadecimal a, that is 10, bytes. The first stays within the limit of 16
        // and the second brings the total to 20, so the sum counts and not the single chunk.
        QTest::newRow("chunked past the limit")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n0123456789\r\n"
                          "a\r\n0123456789\r\n0\r\n\r\n")
            << 0 << 16 << 0 << "Reply too large";
        QTest::newRow("length past the limit") << LocalHttpServer::ok(body) << 0 << 16 << 0 << "Reply too large";
        // The limit of 1000 is far above the 4 bytes of the body, so only the deadline of 300 ms,
        // against a delay of 3000 ms, can end this request.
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
        Http client(kHttpFilesReadTimeLimit);
        HttpRequestLimits limits;
        limits.maxBody = maxBody;
        limits.deadline = std::chrono::milliseconds(deadlineMs);
        // The limits are set on the client before the request and not passed with it, as
        // getBytes() takes nothing but the address.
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
        Http client(kHttpFilesReadTimeLimit);
        int calls = 0;
        HttpRequestLimits limits;
        limits.whileWaiting = [&] {
            // Comparing with == makes the hook cancel once only, even if it is called again
            // afterwards. Cancelling at the third call also shows that the hook runs repeatedly.
            if (++calls == 3)
                client.cancel();
        };
        client.setRequestLimits(limits);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(test::errorOf([&] { client.getBytes(server.url("/")); }), QStringLiteral("Request cancelled"));
        // One call more after the cancel is tolerated; further ones would mean that the request
        // went on waiting.
        QVERIFY2(calls >= 3 && calls <= 4, QByteArray::number(calls));
        QVERIFY2(clock.elapsed() < 2000, QByteArray::number(clock.elapsed()));
    }

    void unreachableServerAndOtherAddressesFail()
    {
        quint16 unused = 0;
        {
            // Listening on port 0 lets the system choose a free port. The probe closes at the end
            // of the block, so nothing listens there when the client connects.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            unused = probe.serverPort();
        }
        Http client(kHttpFilesReadTimeLimit);
        QVERIFY(!test::errorOf([&] {
            client.getBytes(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(unused)));
        }).isEmpty());
        // Both an https address and an empty one are turned down. Just the start of the text is
        // compared, which leaves the rest of the message free.
        QVERIFY(test::errorOf([&] { client.getBytes(QUrl("https://127.0.0.1/")); }).startsWith("Unsupported address"));
        QVERIFY(test::errorOf([&] { client.getBytes(QUrl()); }).startsWith("Unsupported address"));
    }

    void connectionIsKeptUntilDisconnect()
    {
        LocalHttpServer server;
        for (int i = 0; i < 3; ++i)
            server.addReply({LocalHttpServer::ok("x")});
        Http client;
        client.getBytes(server.url("/1"));
        client.getBytes(server.url("/2"));
        // Two requests over one connection: the client must read each reply to its exact end, or
        // the next one would start in leftover bytes.
        QCOMPARE(server.connections(), 1);
        client.disconnect();
        client.getBytes(server.url("/3"));
        QCOMPARE(server.connections(), 2);
    }

    // A server may close a kept connection at any time; the next request goes
    // out once more on a new one.
    void keptConnectionClosedByTheServerIsRenewed()
    {
        LocalHttpServer server;
        // The server closes after the first reply. The caller must see no error from the second
        // getBytes(), and the count of 2 shows that a new connection was opened.
        server.addReply({LocalHttpServer::ok("first"), 0ms, true});
        server.addReply({LocalHttpServer::ok("second")});
        Http client;
        QCOMPARE(client.getBytes(server.url("/1")), QByteArray("first"));
        QCOMPARE(client.getBytes(server.url("/2")), QByteArray("second"));
        QCOMPARE(server.connections(), 2);
    }

    void factoryIsASeam()
    {
        // Does not override get(), so the text that comes back below also shows that the base
        // class builds get() on the overridden calls.
        class Fake : public HttpClient {
        public:
            QByteArray getBytes(const QUrl &) override { return "fake"; }
            QByteArray post(const QUrl &, const QByteArray &, const QString &) override { return {}; }
            QString location() const override { return {}; }
            void disconnect() override { }
        };
        // Starts at -1 so that the comparison below proves the factory was called and was given
        // the caller's limit.
        std::chrono::milliseconds asked{-1};
        const HttpClientFactory previous = setHttpClientFactory([&](std::chrono::milliseconds limit) {
            asked = limit;
            return std::make_unique<Fake>();
        });
        QCOMPARE(makeHttpClient(kHttpFilesReadTimeLimit)->get(QUrl("http://example.invalid/")), QStringLiteral("fake"));
        QCOMPARE(asked, kHttpFilesReadTimeLimit);
        // The lambda holds a reference to a local variable, so the earlier factory has to be back
        // in place before this function returns. The check after it confirms that this one makes
        // an Http.
        setHttpClientFactory(previous);
        QVERIFY(dynamic_cast<Http *>(makeHttpClient(kHttpNoTimeLimit).get()));
    }

    // Qt drops every line of a head of more than 100: none of them is
    // believed, a Content-Length among them neither.
    void headerFloodIsNotBelieved()
    {
        // The length stands first among 201 lines, so it would be found by a reader that kept the
        // first 100. The connection closes after the body, since without a length nothing else
        // marks its end.
        QByteArray manyLines = "Content-Length: 5\r\n";
        for (int i = 0; i < 200; ++i)
            manyLines += "X-" + QByteArray::number(i) + ": 1\r\n";
        LocalHttpServer server;
        server.addReply({"HTTP/1.1 200 OK\r\n" + manyLines + "\r\nhello", 0ms, true});
        Http client;
        HttpRequest request;
        request.url = server.url("/");
        const HttpResult result = client.send(request);
        QVERIFY(result.head.headers.isEmpty());
        QVERIFY(result.head.header("content-length").isNull());
    }

    // Streaming: the head is seen before the body, the body comes in pieces
    // to the caller, and either may end the request.
    void headAndBodyGoToTheCaller()
    {
        LocalHttpServer server;
        const QByteArray body(300000, 'q');
        server.addReply({LocalHttpServer::ok(body, "Content-Range: bytes 0-299999/300000\r\n")});
        server.addReply({LocalHttpServer::ok(body)});
        Http client;
        HttpRequest request;
        request.url = server.url("/f");
        request.headers = {{"Range", "bytes=0-"}};
        QByteArray received;
        bool headFirst = false;
        // Returning false here ends the request, so the comparison is itself a check: a wrong
        // value would make ok() fail below. The odd capitals test that header names are looked up
        // without regard to case.
        request.onHead = [&](const HttpHead &head) {
            headFirst = received.isEmpty();
            return head.header("CONTENT-range") == "bytes 0-299999/300000";
        };
        // The piece is a view that does not own its bytes, so they are copied into the buffer at
        // once.
        request.onData = [&](QByteArrayView piece) {
            received += piece;
            return true;
        };
        const HttpResult result = client.send(request);
        QVERIFY(result.ok());
        QVERIFY(headFirst);
        QCOMPARE(received, body);
        // With onData set the body goes to the caller alone and is not kept a second time in the
        // result.
        QVERIFY(result.body.isEmpty());
        QVERIFY(server.requests().value(0).contains("Range: bytes=0-\r\n"));

        // The same request is sent again with only onHead exchanged, and the refusal has its own
        // failure kind, apart from a broken connection.
        request.onHead = [](const HttpHead &) { return false; };
        QCOMPARE(client.send(request).failure, HttpFailure::Refused);
    }

    // A cancel from another thread ends the request there.
    void cancelFromAnotherThread()
    {
        LocalHttpServer server;
        server.addReply({LocalHttpServer::ok("late"), 5000ms});
        Http client;
        QElapsedTimer clock;
        clock.start();
        std::thread canceller([&] {
            // The pause gives send() in the main thread time to start and wait, so that the cancel
            // meets a running request.
            std::this_thread::sleep_for(200ms);
            client.cancel();
        });
        HttpRequest request;
        request.url = server.url("/");
        const HttpFailure failure = client.send(request).failure;
        // Join before any check: a failing QCOMPARE returns from the function, and destroying a
        // thread that is still joinable terminates the program.
        canceller.join();
        QCOMPARE(failure, HttpFailure::Cancelled);
        QVERIFY2(clock.elapsed() < 2000, QByteArray::number(clock.elapsed()));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
