/*
 * Runs the translation form over real HTTP against a server on the local machine. The fixture
 * starts the server, points the form at its port and replaces the online probe, so that no outside
 * connection is needed. A test queues raw replies, calls translate() and then examines the
 * requests that arrived. This covers what a scripted client cannot show: request headers, cookies,
 * status errors and a cancel while a reply is pending.
 */
#include "TranslationHttpClient.h"
#include "LocalHttpServer.h"
#include "Platform.h"
#include "TestSupport.h"
#include "TranslationForm.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace mirulan;
using test::LocalHttpServer;

namespace {

// Lets translate() pass its connection check whatever the state of the machine's network.
bool online()
{
    return true;
}

QByteArray page(const QByteArray &translation)
{
    const QByteArray marker = "\"wl_result\"";
    // 11 bytes of marker and 114 spaces put the translation 125 bytes after the start of the
    // marker, where the form looks for it.
    return "<textarea name=" + marker + QByteArray(125 - marker.size(), ' ') + translation + "</textarea>";
}

// Each extra header must bring its own CR LF, since the last one added here is the blank line that
// ends the head.
QByteArray redirect(const QByteArray &location, const QByteArray &extraHeaders = {})
{
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n" + extraHeaders + "\r\n";
}

// The form talking to a local service through the program's client.
struct ServiceFixture {
    ServiceFixture()
        : previousProbe(setOnlineProbe(&online)), form(http, QStringLiteral("127.0.0.1:%1").arg(server.port()))
    {
    }
    // The probe is global, so the previous one is put back for whatever runs next.
    ~ServiceFixture() { setOnlineProbe(previousProbe); }

    // Skips the four bytes of the blank line. For a request that never came, value() gives an
    // empty array and the result is empty too.
    QByteArray body(int request) const
    {
        const QByteArray raw = server.requests().value(request);
        return raw.mid(raw.indexOf("\r\n\r\n") + 4);
    }
    // Keeps the CR LF of the last header, so a test can match any header line together with its
    // end.
    QByteArray head(int request) const
    {
        const QByteArray raw = server.requests().value(request);
        return raw.left(raw.indexOf("\r\n\r\n") + 2);
    }

    // The order of the members matters: the probe is swapped first, and the server must have its
    // port before the form's address is built from it.
    OnlineProbe previousProbe;
    test::RecordingMessages messages;
    LocalHttpServer server;
    TranslationHttpClient http;
    TranslationForm form;
};

} // namespace

class TestTranslationService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void postsTheForm_data();
    void postsTheForm();
    void sameLanguageSendsNothing();
    void redirectIsFollowedOnce();
    void pageWithoutTranslation_data();
    void pageWithoutTranslation();
    void cookieComesBack();
    void secondFailureShowsClientText();
    void closingCancelsTheRequest();
};

void TestTranslationService::postsTheForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("abc") << "abc" << QByteArray("%61%62%63");
    QTest::newRow("two lines") << "a\nb" << QByteArray("%61%0D%0A%62");
    QTest::newRow("中") << "中" << QByteArray("%E4%B8%AD");
    QTest::newRow("empty") << "" << QByteArray();
}

void TestTranslationService::postsTheForm()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    ServiceFixture f;
    f.server.addReply({LocalHttpServer::ok(page("\xe4\xbd\xa0\xe5\xa5\xbd"))});
    QCOMPARE(f.form.translate(text, {}), std::optional<QString>(QString("你好")));
    QVERIFY(f.messages.messages.isEmpty());
    QCOMPARE(f.server.requests().size(), 1);
    // Only the text varies between the rows. The rest is 72 bytes, so "abc", encoded as 9 bytes,
    // makes a body of 81.
    const QByteArray body = "wl_url=&wl_text=" + encoded + "&wl_glossary=gl1&wl_srclang=ZH_CN&wl_trglang=EN&wl_ucp=1";
    QCOMPARE(f.body(0), body);
    const QByteArray head = f.head(0);
    QVERIFY2(head.startsWith("POST /wl/translate HTTP/1.1\r\n"), head.constData());
    // The line ends are part of the search, so a header with a longer value does not match.
    for (const QByteArray &line :
        {QByteArray("Content-Type: application/x-www-form-urlencoded\r\n"), QByteArray("Accept: text/html, */*\r\n"),
            QByteArray("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"),
            "Content-Length: " + QByteArray::number(body.size()) + "\r\n"})
        QVERIFY2(head.contains(line), head.constData());
}

void TestTranslationService::sameLanguageSendsNothing()
{
    ServiceFixture f;
    QVERIFY(!f.form.translate("abc", {0, 2, 2}).has_value());
    QCOMPARE(f.messages.messages.size(), 1);
    // Counts connections and not requests, so even one that was opened and left unused would fail.
    QCOMPARE(f.server.connections(), 0);
}

void TestTranslationService::redirectIsFollowedOnce()
{
    ServiceFixture f;
    f.server.addReply({redirect("/wl/result?id=42")});
    f.server.addReply({LocalHttpServer::ok(page("Hello"))});
    // Queued so that a further request would be answered and show up in the count below.
    f.server.addReply({LocalHttpServer::ok(page("never asked for"))});
    QCOMPARE(f.form.translate("你好", {}), std::optional<QString>(QString("Hello")));
    QCOMPARE(f.server.requests().size(), 2);
    QVERIFY2(f.head(1).startsWith("GET /wl/result?id=42 HTTP/1.1\r\n"), f.head(1).constData());
}

void TestTranslationService::pageWithoutTranslation_data()
{
    QTest::addColumn<QByteArray>("reply");
    const QByteArray marker = "\"wl_result\"";
    QTest::newRow("end tag before the marker")
        << QByteArray("</textarea>" + marker + QByteArray(200, 'x') + "</textarea>");
    // 11 + 60 = 71 bytes, short of the 125 at which a translation starts.
    QTest::newRow("fewer than 125 bytes after the marker") << QByteArray(marker + QByteArray(60, 'x') + "</textarea>");
}

void TestTranslationService::pageWithoutTranslation()
{
    QFETCH(QByteArray, reply);
    ServiceFixture f;
    f.server.addReply({LocalHttpServer::ok(reply)});
    // The request itself succeeded, so the answer is an empty string and not a missing value.
    QCOMPARE(f.form.translate("abc", {}), std::optional<QString>(QString()));
}

void TestTranslationService::cookieComesBack()
{
    ServiceFixture f;
    // The cookie comes with the redirect itself, and Path=/ makes it valid for both addresses used
    // here.
    f.server.addReply({redirect("/wl/result", "Set-Cookie: wl_session=s1; Path=/\r\n")});
    f.server.addReply({LocalHttpServer::ok(page("one"))});
    f.server.addReply({LocalHttpServer::ok(page("two"))});
    QCOMPARE(f.form.translate("a", {}), std::optional<QString>(QString("one")));
    QCOMPARE(f.form.translate("b", {}), std::optional<QString>(QString("two")));
    QCOMPARE(f.server.requests().size(), 3);
    QVERIFY(!f.head(0).contains("Cookie:"));
    QVERIFY2(f.head(1).contains("Cookie: wl_session=s1\r\n"), f.head(1).constData());
    // Request 2 is the post of the second translate(), so the client keeps its cookies from one
    // translation to the next.
    QVERIFY2(f.head(2).contains("Cookie: wl_session=s1\r\n"), f.head(2).constData());
}

void TestTranslationService::secondFailureShowsClientText()
{
    ServiceFixture f;
    f.server.addReply({redirect("/wl/result")});
    f.server.addReply({"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"});
    // The raised text is the status code and the reason phrase of the second reply.
    QCOMPARE(test::errorOf([&] { f.form.translate("abc", {}); }), QString("500 Internal Server Error"));
    QCOMPARE(f.server.requests().size(), 2);
}

void TestTranslationService::closingCancelsTheRequest()
{
    // Started outside the block, so the time also covers the destruction of the fixture with its
    // client and server.
    QElapsedTimer clock;
    clock.start();
    {
        ServiceFixture f;
        // The reply is held back for 30 seconds, far beyond the limit of 10 checked at the end, so
        // waiting for it would fail the test.
        f.server.addReply({LocalHttpServer::ok(page("late")), std::chrono::seconds(30)});
        // The timer belongs to this thread, so it can fire only because translate() lets events
        // run while it waits.
        QTimer::singleShot(200, [&] { f.form.cancel(); });
        QVERIFY(!f.form.translate("abc", {}).has_value());
        QVERIFY(f.messages.messages.isEmpty());
        // The request had reached the server before the cancel, so a reply was truly pending.
        QCOMPARE(f.server.requests().size(), 1); // no follow-up after a cancel
        QVERIFY(!f.form.busy());
    }
    // The client's thread has let go too: nothing waited for the service.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

// No window is needed, but the timer and the sockets need the event loop of the core application
// that this sets up.
QTEST_GUILESS_MAIN(TestTranslationService)
#include "tst_translationservice.moc"
