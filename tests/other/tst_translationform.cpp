/*
 * Checks the translation form without a network, from the encoding of the text to the cutting of
 * the reply page. translate() checks its input, posts the form through the ScriptedHttp it was
 * given, follows at most one location after a failed post and returns the text cut from the page.
 * A refused input gives a recorded message and no value, a failed request raises an error, and a
 * cancelled one ends silently without a value. ScriptedHttp plays back the replies and errors that
 * a test sets beforehand and records the calls, so the tests can also prove that no request was
 * made.
 */
#include "AppError.h"
#include "FakeOnline.h"
#include "Gbk.h"
#include "Platform.h"
#include "TestSupport.h"
#include "TranslationForm.h"

#include <QTest>

// checks_data() keeps the expected message in a column, which requires the metatype.
Q_DECLARE_METATYPE(mirulan::Message)

using namespace mirulan;
using test::offline;
using test::online;
using test::OnlineScope;

namespace {

// A page as the service sends it: the translation 125 bytes after the marker.
QByteArray page(const QByteArray &translation)
{
    // The distance counts from the start of the marker, quotes included: 11 bytes of marker and
    // 125 - 11 = 114 spaces put the translation at offset 125.
    const QByteArray marker = "\"wl_result\"";
    return "<html><textarea name=" + marker + QByteArray(125 - marker.size(), ' ') + translation + "</textarea></html>";
}

// Answers from a script and records every call.
class ScriptedHttp : public TranslationHttp {
public:
    // The calls are built by position, so the order of these fields must match the braces in
    // post() and get().
    struct Call {
        QByteArray method;
        QUrl url;
        QByteArray body;
        QByteArray contentType;
    };
    QByteArray post(const QUrl &url, const QByteArray &body, const QByteArray &contentType) override
    {
        // Recorded before anything can throw, so failed requests count in calls too.
        calls.append({"POST", url, body, contentType});
        // Runs before postError is read, so the hook can still make this very call fail;
        // cancelDuringRequest() depends on that order.
        if (onPost)
            onPost();
        if (!postError.isEmpty())
            throw AppError(postError);
        return postReply;
    }
    QByteArray get(const QUrl &url) override
    {
        calls.append({"GET", url, {}, {}});
        if (!getError.isEmpty())
            throw AppError(getError);
        return getReply;
    }
    // Stays as the test set it and is not cleared by a new request.
    QString location() const override { return lastLocation; }
    void cancel() override { ++cancels; }

    QList<Call> calls;
    QByteArray postReply, getReply;
    QString postError, getError, lastLocation;
    std::function<void()> onPost;
    int cancels = 0;
};

struct FormFixture {
    // The member named online hides the function, hence the leading colons. The form is given
    // http, which is declared earlier and so is built before the form and destroyed after it.
    FormFixture() : online(&::online), form(http, "translate.test:8080")
    {
        // Counts how often the form lets the window repaint. The lambda holds this, so a fixture
        // must stay where it was built.
        form.processEvents = [this] { ++repaints; };
    }
    OnlineScope online;
    test::RecordingMessages messages;
    ScriptedHttp http;
    TranslationForm form;
    int repaints = 0;
};

} // namespace

class TestTranslationForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void getHex_data();
    void getHex();
    void sourceText_data();
    void sourceText();
    void cut_data();
    void cut();
    void lists();
    void checks_data();
    void checks();
    void postsTheForm();
    void followsLocationOnce();
    void secondFailureRaises();
    void noLocationShowsThePostError();
    void onlyWebAddressesAreFollowed();
    void cancelDuringRequest();
};

void TestTranslationForm::getHex_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("letters") << QByteArray("abc") << QByteArray("%61%62%63");
    // A form encoder may write a space as a plus, but here each byte becomes a percent sign and
    // two digits, letters included.
    QTest::newRow("space is no plus") << QByteArray("a b") << QByteArray("%61%20%62");
    // The length 5 is given because the data holds a zero byte, at which a plain string literal
    // would end.
    QTest::newRow("upper-case hex, every byte")
        << QByteArray("\xe4\xb8\xad\x00\xff", 5) << QByteArray("%E4%B8%AD%00%FF");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestTranslationForm::getHex()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, hex);
    QCOMPARE(GetHex(bytes), hex);
}

void TestTranslationForm::sourceText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("中") << "中" << QByteArray("\xe4\xb8\xad");
    QTest::newRow("pane line break becomes CR LF") << "a\nb" << QByteArray("a\r\nb");
    // An existing CR LF must not grow into CR CR LF.
    QTest::newRow("CR LF stays") << "a\r\nb" << QByteArray("a\r\nb");
    // The result is UTF-8, yet 한 would fit there: the text is limited to the characters of GBK
    // first.
    QTest::newRow("outside GBK becomes ?") << "a한" << QByteArray("a?");
}

void TestTranslationForm::sourceText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, utf8);
    QCOMPARE(sourceTextBytes(text), utf8);
}

void TestTranslationForm::cut_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("cut");
    const QByteArray marker = "\"wl_result\"";
    QTest::newRow("125 bytes after the marker") << page("Hello") << QByteArray("Hello");
    // The first end tag of the page decides. The one after the x would fit, but it is not looked
    // for.
    QTest::newRow("end tag before the marker")
        << QByteArray("<textarea></textarea>" + marker + QByteArray(200, ' ') + "x</textarea>") << QByteArray();
    // 11 bytes of marker and 100 spaces make 111, so the end tag comes before the place where a
    // translation starts.
    QTest::newRow("fewer than 125 bytes") << QByteArray(marker + QByteArray(100, ' ') + "</textarea>") << QByteArray();
    // 11 + 114 = 125: the end tag stands just where the translation would start, which leaves
    // nothing to cut.
    QTest::newRow("exactly 125 bytes, nothing after")
        << QByteArray(marker + QByteArray(114, ' ') + "</textarea>") << QByteArray();
    QTest::newRow("no marker") << QByteArray(QByteArray(200, ' ') + "</textarea>") << QByteArray();
    QTest::newRow("no end tag") << QByteArray(marker + QByteArray(200, ' ')) << QByteArray();
    // The cut text is passed on as it stands, so HTML references are not decoded.
    QTest::newRow("references stay") << page("a &amp; b") << QByteArray("a &amp; b");
}

void TestTranslationForm::cut()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, cut);
    QCOMPARE(cutTranslation(page), cut);
}

void TestTranslationForm::lists()
{
    const QList<CodedChoice> &glossaries = translationGlossaries();
    QCOMPARE(glossaries.size(), 21);
    // The code number is one more than the index: index 0 is gl1 and index 20 is gl21.
    for (int i = 0; i < glossaries.size(); ++i)
        QCOMPARE(glossaries[i].code, QStringLiteral("gl%1").arg(i + 1));
    QCOMPARE(glossaries[kDefaultGlossary].caption, QString("一般"));
    const QList<CodedChoice> source = translationLanguages(true);
    const QList<CodedChoice> target = translationLanguages(false);
    QCOMPARE(source.size(), 14);
    QCOMPARE(target.size(), 14);
    QCOMPARE(source[0].caption, QString("请选择原文语言"));
    QCOMPARE(target[0].caption, QString("请选择译文语言"));
    // Entry 0 is a prompt and no language. Its code is empty, and translate() refuses it as a
    // choice.
    QVERIFY(source[0].code.isEmpty() && target[0].code.isEmpty());
    QCOMPARE(source[kDefaultSource].caption, QString("简体中文"));
    QCOMPARE(target[kDefaultTarget].caption, QString("英语"));
}

void TestTranslationForm::checks_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("isOnline");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<Message>("message");
    const auto hint = [](const char *text) { return Message{text, "提示", MessageIcon::Information}; };
    // Everything is wrong in this row, and the missing host is what gets reported. Each later row
    // clears one more obstacle, so together they fix the order: host, connection, source, target,
    // equal languages.
    QTest::newRow("no host set") << "" << false << 0 << 0
                                 << hint("没有设置在线翻译服务的地址，无法使用在线多语言翻译功能。");
    QTest::newRow("not connected first") << "h" << false << 0 << 0
                                         << hint("使用在线多语言翻译功能需要先连接上网，请检查网络是否畅通!");
    QTest::newRow("source before target") << "h" << true << 0 << 0 << hint("请选择原文语言！");
    QTest::newRow("target") << "h" << true << 2 << 0 << hint("请选择译文语言！");
    QTest::newRow("the same language twice")
        << "h" << true << 2 << 2 << Message{"原文语言和译文语言不能相同！", "错误", MessageIcon::Error};
}

void TestTranslationForm::checks()
{
    QFETCH(QString, host);
    QFETCH(bool, isOnline);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(Message, message);
    OnlineScope scope(isOnline ? &online : &offline);
    test::RecordingMessages messages;
    ScriptedHttp http;
    TranslationForm form(http, host);
    // The choices are indexes in the order glossary, source, target.
    QVERIFY(!form.translate("abc", {0, source, target}).has_value());
    QCOMPARE(messages.messages, QList<Message>{message});
    // A refused input must not reach the service.
    QVERIFY(http.calls.isEmpty());
}

void TestTranslationForm::postsTheForm()
{
    FormFixture f;
    f.http.postReply = page("\xe4\xbd\xa0\xe5\xa5\xbd Hello");
    // Empty braces stand for the default choices, which the body below shows as gl1, ZH_CN and EN.
    const std::optional<QString> answer = f.form.translate("ab\nc", {});
    QVERIFY(f.messages.messages.isEmpty());
    QCOMPARE(answer, std::optional<QString>(QString("你好 Hello")));
    QCOMPARE(f.http.calls.size(), 1);
    QCOMPARE(f.http.calls[0].method, QByteArray("POST"));
    QCOMPARE(f.http.calls[0].url, QUrl("http://translate.test:8080/wl/translate"));
    QCOMPARE(f.http.calls[0].contentType, QByteArray("application/x-www-form-urlencoded"));
    // The line break in "ab\nc" is sent as CR LF, so four characters become the five bytes 61 62
    // 0D 0A 63.
    QCOMPARE(f.http.calls[0].body,
        QByteArray("wl_url=&wl_text=%61%62%0D%0A%63&wl_glossary=gl1&wl_srclang=ZH_CN"
                   "&wl_trglang=EN&wl_ucp=1"));
    QCOMPARE(f.repaints, 1);

    // Other choices, an empty text, and a page without a translation.
    f.http.postReply = "<html></html>";
    // An empty text is posted all the same. A page without a translation gives an empty string,
    // which callers must tell from the missing value of a refused or cancelled request.
    QCOMPARE(f.form.translate("", {20, 13, 9}), std::optional<QString>(QString()));
    // The fixture is used again, so this is its second call. Index 20 gives gl21, 13 gives ES and
    // 9 gives JA.
    QCOMPARE(
        f.http.calls[1].body, QByteArray("wl_url=&wl_text=&wl_glossary=gl21&wl_srclang=ES&wl_trglang=JA&wl_ucp=1"));
}

void TestTranslationForm::followsLocationOnce()
{
    FormFixture f;
    // The post fails, but a location is known, so the failure leads to a GET and is not shown.
    f.http.postError = "302 Found";
    f.http.lastLocation = "/wl/result?id=7";
    f.http.getReply = page("Hello");
    QCOMPARE(f.form.translate("你好", {}), std::optional<QString>(QString("Hello")));
    QCOMPARE(f.http.calls.size(), 2);
    QCOMPARE(f.http.calls[1].method, QByteArray("GET"));
    // The relative location is resolved against the address of the service, keeping its port.
    QCOMPARE(f.http.calls[1].url, QUrl("http://translate.test:8080/wl/result?id=7"));
    // One repaint for each of the two requests.
    QCOMPARE(f.repaints, 2);
    QVERIFY(f.messages.messages.isEmpty());
}

void TestTranslationForm::secondFailureRaises()
{
    FormFixture f;
    f.http.postError = "302 Found";
    f.http.lastLocation = "http://elsewhere.test/page";
    f.http.getError = "Connection refused";
    // The error of the GET is the one raised; that of the post is dropped.
    QCOMPARE(test::errorOf([&] { f.form.translate("abc", {}); }), QString("Connection refused"));
    QCOMPARE(f.http.calls.size(), 2);
    // The busy state must end after an error too, or the form would refuse later translations.
    QVERIFY(!f.form.busy());
}

void TestTranslationForm::noLocationShowsThePostError()
{
    // lastLocation stays empty here, so there is nothing to follow and the post's own error is
    // raised.
    FormFixture f;
    f.http.postError = "Host not found";
    QCOMPARE(test::errorOf([&] { f.form.translate("abc", {}); }), QString("Host not found"));
    QCOMPARE(f.http.calls.size(), 1);
}

void TestTranslationForm::onlyWebAddressesAreFollowed()
{
    FormFixture f;
    f.http.postError = "302 Found";
    f.http.lastLocation = "file:///etc/passwd";
    // The scheme is checked before the request: the refusal replaces the post error, and no GET is
    // recorded.
    QCOMPARE(test::errorOf([&] { f.form.translate("abc", {}); }),
        QString("Cannot follow \"file:///etc/passwd\": not a web address."));
    QCOMPARE(f.http.calls.size(), 1);
}

void TestTranslationForm::cancelDuringRequest()
{
    FormFixture f;
    f.http.postReply = page("late");
    f.http.onPost = [&] {
        // The window closes while the post waits; a click meanwhile starts nothing.
        QVERIFY(f.form.busy());
        // Called from inside the first translate(), so this is a nested call. It returns without a
        // value, and the single recorded call shows that it posted nothing.
        QVERIFY(!f.form.translate("again", {}).has_value());
        f.form.cancel();
        // post() reads this once the hook returns, so the cancelled request itself fails, as a
        // real client's would.
        f.http.postError = "Operation canceled";
        // Without the cancel this location would be followed after the failure.
        f.http.lastLocation = "/elsewhere";
    };
    // The error caused by the cancel is swallowed: nothing is raised and no message is shown.
    QVERIFY(!f.form.translate("abc", {}).has_value());
    QCOMPARE(f.http.cancels, 1);
    QCOMPARE(f.http.calls.size(), 1); // no follow-up after a cancel
    QVERIFY(f.messages.messages.isEmpty());
    QVERIFY(!f.form.busy());
}

QTEST_GUILESS_MAIN(TestTranslationForm)
#include "tst_translationform.moc"
