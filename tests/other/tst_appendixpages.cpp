// The appendix pages in the real web view: each loads without a script
// error, and the computed pages give the right answers.
#include "AppendixBrowser.h"
#include "AppendixEntries.h"
#include "buildsettings.h"

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using namespace mirulan;

namespace {

// Records the page's script errors (uncaught exceptions arrive as console
// errors too).
class CheckedPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList errors;

protected:
    // Messages below error level are dropped. The rest are stored as source:line: text, so a
    // failing comparison prints where the script went wrong.
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString &message, int line, const QString &source) override
    {
        if (level == ErrorMessageLevel)
            errors << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
    }
    // Refusing an address would not by itself fail a test, so a refused one is also added to
    // errors, which the tests compare with an empty list.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        // Pages are local files; anything else would reach the network.
        if (!url.isLocalFile())
            errors << QStringLiteral("navigation outside fulu/: ") + url.toString();
        return url.isLocalFile();
    }
};

// Gives the program directory with a closing slash, not the fulu folder itself: the page names,
// such as fulu/jsq.htm, already carry the folder.
QString fulu()
{
    return QString::fromUtf8(build::programDir) + QStringLiteral("/");
}

} // namespace

// A test loads a page with load(), asks it questions with evaluate(), and then looks at the errors
// the page gathered on the way.
class TestAppendixPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row, so errors starts empty and no script state
    // is carried over from the page before. The profile is shared by them all.
    void init() { m_page = new CheckedPage(&m_profile, this); }
    void cleanup()
    {
        // m_profile is a member and is destroyed before QObject deletes its children, so a page
        // left to its parent would outlive the profile it uses. The web engine needs the page to
        // go first.
        delete m_page;
        m_page = nullptr;
    }

    void everyPageLoadsWithoutAnError_data()
    {
        QTest::addColumn<QString>("page");
        // An entry may have no page of its own, as its content is then online; it gets no row
        // here.
        for (const AppendixEntry &e : appendixEntries())
            if (!e.page.isEmpty())
                QTest::newRow(qPrintable(e.caption)) << e.page;
    }
    void everyPageLoadsWithoutAnError()
    {
        QFETCH(QString, page);
        load(page);
        // Comparing whole lists, rather than testing for emptiness, makes a failure print the
        // first message.
        QCOMPARE(m_page->errors, QStringList());
        QVERIFY(!evaluate(QStringLiteral("document.title")).toString().isEmpty());
    }

    void computedAnswers_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected"); // each must appear in the result
        QTest::newRow("计算器 0.1 + 0.2") << QStringLiteral("fulu/jsq.htm") << QStringLiteral("calculate('0.1+0.2')")
                                          << QStringList{QStringLiteral("0.3")};
        // Multiplication and division bind tighter: 3.5×3 is 10.5, 10÷4 is 2.5, and the difference
        // is 8. Working from left to right would give 0.125. The expression also uses the
        // typographic signs ×, − and ÷ instead of the ASCII ones.
        QTest::newRow("计算器 precedence")
            << QStringLiteral("fulu/jsq.htm") << QStringLiteral("calculate('(1.5+2)×3−10÷4')")
            << QStringList{QStringLiteral("8")};
        // The page must answer with its own text and not throw, since computedAnswers() also
        // requires an empty error list.
        QTest::newRow("计算器 division by zero") << QStringLiteral("fulu/jsq.htm") << QStringLiteral("calculate('1/0')")
                                                 << QStringList{QStringLiteral("除数不能为零")};
        // The script has two statements; the value that comes back is that of the last one, the
        // text of the detail pane after showDate() has filled it.
        QTest::newRow("万年历 2024-02-10")
            << QStringLiteral("fulu/wnl.htm")
            << QStringLiteral("showDate('2024-02-10'); document.getElementById('detail').textContent")
            << QStringList{QStringLiteral("正月初一"), QStringLiteral("甲辰年"), QStringLiteral("属龙"),
                   QStringLiteral("春节")};
        // The date is read from the node directly after the term's cell, so the page must put no
        // white space between the two cells: a text node there would be read instead.
        QTest::newRow("二十四节气表 2025 立春")
            << QStringLiteral("fulu/jieqi.htm")
            << QStringLiteral(
                   "showYear(2025); document.querySelector('td[data-term=\"立春\"]').nextSibling.textContent")
            << QStringList{QStringLiteral("2025-02-03")};
        QTest::newRow("世界时间 北京") << QStringLiteral("fulu/worldtime.htm") << QStringLiteral("offsetOf('北京')")
                                       << QStringList{QStringLiteral("UTC+8")};
        QTest::newRow("生肖 2024") << QStringLiteral("fulu/sxsh.htm") << QStringLiteral("zodiacOfYear(2024)")
                                   << QStringList{QStringLiteral("龙")};
        // The lunar year 2024 begins on 10 February, so a date in January still belongs to the
        // year of the rabbit, although 2024 as a year gives the dragon in the row above.
        QTest::newRow("生肖 2024-01-20") << QStringLiteral("fulu/sxsh.htm")
                                         << QStringLiteral("zodiacOfDate('2024-01-20')")
                                         << QStringList{QStringLiteral("兔")};
        QTest::newRow("元素 79") << QStringLiteral("fulu/yszqb.htm")
                                 << QStringLiteral("document.querySelector('#list tr[data-z=\"79\"]').textContent")
                                 << QStringList{QStringLiteral("79"), QStringLiteral("Au"), QStringLiteral("金")};
        QTest::newRow("元素 118") << QStringLiteral("fulu/yszqb.htm")
                                  << QStringLiteral("document.querySelector('#list tr[data-z=\"118\"]').textContent")
                                  << QStringList{QStringLiteral("118"), QStringLiteral("Og"), QStringLiteral("鿫")};
        // A pound is 0.45359237 kg and a 市斤 is 0.5 kg, so the answer is 0.45359237 / 0.5 =
        // 0.90718474.
        QTest::newRow("单位换算 市斤") << QStringLiteral("fulu/dwhs.htm")
                                       << QStringLiteral("convertUnit('质量', '磅', '1', '市斤')")
                                       << QStringList{QStringLiteral("0.90718474")};
        // (212 − 32) × 5 / 9 = 100.
        QTest::newRow("单位换算 华氏度") << QStringLiteral("fulu/dwhs.htm")
                                         << QStringLiteral("convertUnit('温度', '华氏度', '212', '摄氏度')")
                                         << QStringList{QStringLiteral("100")};
    }
    void computedAnswers()
    {
        QFETCH(QString, page);
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        load(page);
        const QString result = evaluate(script).toString();
        for (const QString &part : expected)
            QVERIFY2(result.contains(part), qPrintable(result));
        QCOMPARE(m_page->errors, QStringList());
    }

    // The calendar grid works a month out from its lunar months; each day
    // must read as the library's full lunar date of that day says: a
    // festival, else the solar term, else the month's name on its first day,
    // else the lunar day.
    void calendarGridAgreesWithFullLunarDates_data()
    {
        QTest::addColumn<QString>("month");
        QTest::newRow("1901-01, the first month") << QStringLiteral("1901-01");
        // 闰四月 ends on 20 June 2020, so the grid must change from a leap month to the fifth month
        // inside the solar month.
        QTest::newRow("2020-06, the end of 闰四月") << QStringLiteral("2020-06");
        QTest::newRow("2023-03, 闰二月 begins") << QStringLiteral("2023-03");
        QTest::newRow("2024-02, 除夕 on the 29th") << QStringLiteral("2024-02");
        QTest::newRow("2025-01, 除夕 and two terms") << QStringLiteral("2025-01");
        QTest::newRow("2033-12, 闰十一月") << QStringLiteral("2033-12");
        QTest::newRow("2099-12, the last month") << QStringLiteral("2099-12");
    }
    void calendarGridAgreesWithFullLunarDates()
    {
        QFETCH(QString, month);
        load(QStringLiteral("fulu/wnl.htm"));
        // Cells of the neighbouring months have the class other and are left out, so shown[d - 1]
        // belongs to day d. Lunar festivals are put before solar ones, and the first is the one
        // expected. Each day that differs is added to wrong with both texts; a grid without
        // differences returns the count and nothing after it.
        const QString script = QStringLiteral(R"(
            (function (y, m) {
              showDate(y + '-' + m + '-1');
              var shown = Array.prototype.map.call(document.querySelectorAll('#grid td:not(.other) .l'),
                                                   function (e) { return e.textContent; });
              var wrong = [];
              for (var d = 1; d <= SolarUtil.getDaysOfMonth(y, m); d++) {
                var solar = Solar.fromYmd(y, m, d), lunar = solar.getLunar();
                var fest = lunar.getFestivals().concat(solar.getFestivals());
                var want = fest.length ? fest[0] : lunar.getJieQi() ? lunar.getJieQi()
                         : lunar.getDay() === 1 ? lunar.getMonthInChinese() + '月' : lunar.getDayInChinese();
                if (shown[d - 1] !== want) wrong.push(d + ': ' + shown[d - 1] + ' not ' + want);
              }
              return shown.length + ' days; ' + wrong.join(', ');
            })(%1, %2))")
                                   .arg(month.left(4), QString::number(month.mid(5).toInt()));
        const QString result = evaluate(script).toString();
        // The number of days comes from QDate and not from the page's library, so a grid with
        // missing or extra cells is noticed too. For 2024-02 the whole result must be "29 days; ".
        const int days = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate).daysInMonth();
        QCOMPARE(result, QStringLiteral("%1 days; ").arg(days));
        QCOMPARE(m_page->errors, QStringList());
    }

    // The names of the newest elements are in the CJK extensions; the page's
    // fonts must carry them.
    void fontsShowTheNewestElementNames()
    {
        const QFontMetrics metrics(QFont(QStringLiteral("Noto Sans CJK SC")));
        // Several of these characters lie outside the basic plane, so they are walked as char32_t;
        // a single QChar could not hold them. The literal's closing zero is part of the array, and
        // the test for c skips it.
        for (const char32_t c : U"鿔鿭𫓧镆𫟷鿬鿫𬬻𬭊𬭳𬭛𬭶鿏𫟼𬬭")
            if (c)
                QVERIFY2(metrics.inFontUcs4(c), qPrintable(QString::number(c, 16)));
    }

private:
    // The spy is made before the load starts, so the signal cannot be missed. The wait ends after
    // 20 seconds, and a page that finishes with false fails as well.
    void load(const QString &page)
    {
        QSignalSpy finished(m_page, &QWebEnginePage::loadFinished);
        m_page->load(QUrl::fromLocalFile(fulu() + page));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), true);
    }
    // runJavaScript() returns at once and delivers its value later through the callback, so the
    // event loop is run until done is set. After 10 seconds without an answer the result is an
    // invalid QVariant, whose text is empty, and the warning names the script.
    QVariant evaluate(const QString &script)
    {
        QVariant result;
        bool done = false;
        m_page->runJavaScript(script, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            qWarning("script did not finish: %s", qPrintable(script));
        return result;
    }

    QWebEngineProfile m_profile; // off the record: nothing is written to disk
    CheckedPage *m_page = nullptr;
};

int main(int argc, char **argv)
{
    // This attribute has to be set before the application object is constructed; the web engine
    // needs the shared contexts when it is linked into the process.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ui::prepareWebEngineForRoot();
    QApplication app(argc, argv);
    TestAppendixPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appendixpages.moc"
