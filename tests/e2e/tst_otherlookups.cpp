// From the launcher to the other-lookups window: a synonym looked up, a
// xiehouyu found and copied by a double-click, a text translated by a local
// service.  The program runs from a program directory of its own with small
// lists and a small database, so the test knows what must appear.
#include "Database.h"
#include "DatabaseWriter.h"
#include "E2eDriver.h"
#include "Gbk.h"
#include "ListFile.h"
#include "LocalHttpServer.h"
#include "Platform.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::e2e;

namespace {

const QString kMain = QStringLiteral("Mirulan汉语电子字典");
const QString kOther = QStringLiteral("近义词、反义词、歇后语查询");

// Places on the other-lookups window, relative to its top-left corner.
const QPoint kWordInput(105, 68);
const QPoint kSynonymMode(130, 97);
const QRect kAnswer(34, 117, 290, 18);
const QPoint kSayingInput(476, 68);
const QPoint kSayingSearch(635, 68);
const QRect kSayings(362, 136, 300, 128);
const QPoint kFirstSaying(420, 142);
const QPoint kSource(348, 400);
const QPoint kTranslate(77, 449);
const QRect kTarget(480, 320, 176, 160);

// The 其他 label of the launcher picture (800 × 600, centred in the window).
QPoint otherHotArea(const QRect &mainWindow)
{
    return {(mainWindow.width() - 800) / 2 + 48 + 75, (mainWindow.height() - 600) / 2 + 500 + 26};
}

bool doubleClickAt(const QString &id, const QPoint &at)
{
    return runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(at.x()),
                    QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                    QStringLiteral("1")})
        .ok();
}

QByteArray translationPage(const QByteArray &translation)
{
    const QByteArray marker = "\"wl_result\"";
    const QByteArray body = "<textarea name=" + marker + QByteArray(125 - marker.size(), ' ') + translation + "</textarea>";
    return test::LocalHttpServer::ok(body);
}

} // namespace

class TestOtherLookups : public QObject {
    Q_OBJECT

private:
    QString m_shots;
    QTemporaryDir m_programDir;

    QImage shot(const QString &window, const QString &name) { return windowShot(m_shots, window, name); }

    // Shots of the window until the rectangle shows something (a loaded
    // machine may paint or capture late).
    bool showsSomething(const QString &window, const QRect &rect, const QString &name)
    {
        return waitUntil([&] { return darkPixels(shot(window, name), rect) > 30; }, 8000, 200);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = QDir::temp().filePath(QStringLiteral("mirulan-e2e-otherlookups"));
        QDir().mkpath(m_shots);
        qInfo("screenshots in %s", qPrintable(m_shots));

        const QString dir = m_programDir.path() + QLatin1Char('/');
        QVERIFY(layOutProgramDir(dir));
        data::DatabaseWriter writer(dir + QStringLiteral("data.db"), databasePassword());
        writer.addXhy(QStringLiteral("猫哭老鼠——假慈悲"));
        writer.addXhy(QStringLiteral("老鼠过街——人人喊打"));
        writer.finish();
        for (int n = 1; n <= 8; ++n) {
            QByteArray plain;
            if (n == 3)
                plain = gbk::encode(u"大~小\r\n");
            else if (n == 4)
                plain = gbk::encode(u"美丽~漂亮 好看\r\n");
            data::writeListFile(dir + QStringLiteral("data/data%1.dat").arg(n), plain, n == 7 ? pinyinTableKey() : listKey());
        }
    }

    void synonymXiehouyuTranslation()
    {
        test::LocalHttpServer service;
        service.addReply({translationPage("Hello")});
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        program.setEnvironmentValue(QStringLiteral("MIRULAN_TRANSLATION_HOST"),
                                    QStringLiteral("127.0.0.1:%1").arg(service.port()));
        QVERIFY(program.start());
        const QString main = waitForTitle(program.pid(), [](const QString &id, const QString &title) {
            return title.startsWith(kMain) && windowGeometry(id).width() >= 800;
        }, 15000);
        if (main.isEmpty())
            shot(QStringLiteral("root"), QStringLiteral("0-no-launcher"));
        QVERIFY2(!main.isEmpty(), "no launcher window");
        QTest::qWait(500);

        const QPoint hot = otherHotArea(windowGeometry(main));
        QVERIFY(clickAt(main, hot.x(), hot.y()));
        const QString other =
            waitForTitle(program.pid(), [](const QString &, const QString &title) { return title == kOther; }, 10000);
        if (other.isEmpty())
            shot(QStringLiteral("root"), QStringLiteral("1-no-window"));
        QVERIFY2(!other.isEmpty(), "the 其他 hot area opened no other-lookups window");
        QCOMPARE(windowGeometry(other).size(), QSize(695, 504));
        QTest::qWait(300);
        const QImage fresh = shot(other, QStringLiteral("1-fresh"));
        QCOMPARE(darkPixels(fresh, kAnswer), 0);
        QCOMPARE(darkPixels(fresh, kSayings), 0);

        // 近义词, then 美丽 + Enter.
        QVERIFY(clickAt(other, kSynonymMode.x(), kSynonymMode.y()));
        QVERIFY(clickAt(other, kWordInput.x(), kWordInput.y()));
        QTest::qWait(300);
        // One character at a time: xdotool remaps a key for each, and a
        // character typed before the new mapping has spread gets lost.
        for (const QString &c : {QStringLiteral("美"), QStringLiteral("丽")}) {
            QVERIFY(typeText(other, c));
            QTest::qWait(200);
        }
        QVERIFY(pressKeys(other, {QStringLiteral("Return")}));
        QVERIFY2(showsSomething(other, kAnswer, QStringLiteral("2-answer")), "no answer shown");

        // A saying, found and copied.
        QVERIFY(clickAt(other, kSayingInput.x(), kSayingInput.y()));
        QTest::qWait(300);
        QVERIFY(typeText(other, QStringLiteral("猫")));
        QVERIFY(clickAt(other, kSayingSearch.x(), kSayingSearch.y()));
        QVERIFY2(showsSomething(other, kSayings, QStringLiteral("3-sayings")), "no sayings listed");
        QVERIFY(doubleClickAt(other, kFirstSaying));
        QTest::qWait(300);
        shot(other, QStringLiteral("3-copied"));
        QVERIFY2(waitUntil([] {
                               QCoreApplication::processEvents(); // the clipboard learns of its new owner
                               return QGuiApplication::clipboard()->text() == QStringLiteral("猫哭老鼠——假慈悲");
                           },
                           5000, 100),
                 qPrintable(QStringLiteral("clipboard: [%1]").arg(QGuiApplication::clipboard()->text())));

        // The translation, where the system says it is connected.
        if (!IsOnline())
            QSKIP("the system reports no network connection: the form would refuse to post");
        QVERIFY(clickAt(other, kSource.x(), kSource.y()));
        QTest::qWait(300);
        QVERIFY(typeText(other, QStringLiteral("abc")));
        QVERIFY(clickAt(other, kTranslate.x(), kTranslate.y()));
        QVERIFY2(waitUntil([&] { return service.requests().size() == 1; }, 10000), "nothing posted");
        QVERIFY(service.requests().first().endsWith(
            "wl_url=&wl_text=%61%62%63&wl_glossary=gl1&wl_srclang=ZH_CN&wl_trglang=EN&wl_ucp=1"));
        QVERIFY2(showsSomething(other, kTarget, QStringLiteral("4-translated")), "no translation shown");
    }
};

QTEST_MAIN(TestOtherLookups)
#include "tst_otherlookups.moc"
