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

const QString kOther = QStringLiteral("近义词、反义词、歇后语查询");

// Places on the other-lookups window, relative to its top-left corner.
const QPoint kWordInput(105, 68);
const QPoint kSynonymMode(130, 97);
// The strip that must hold no dark pixels on a fresh window and more than 30 once the answer is
// drawn.
const QRect kAnswer(34, 117, 290, 18);
const QPoint kSayingInput(476, 68);
const QPoint kSayingSearch(635, 68);
const QRect kSayings(362, 136, 300, 128);
// Inside kSayings, 58 pixels from its left edge and 6 below its top, so the click lands on the
// first row.
const QPoint kFirstSaying(420, 142);
const QPoint kSource(348, 400);
const QPoint kTranslate(77, 449);
const QRect kTarget(480, 320, 176, 160);

bool doubleClickAt(const QString &id, const QPoint &at)
{
    return runTool(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")})
        .ok();
}

QByteArray translationPage(const QByteArray &translation)
{
    const QByteArray marker = "\"wl_result\"";
    const QByteArray body
        = "<textarea name=" + marker + QByteArray(125 - marker.size(), ' ') + translation + "</textarea>";
    return test::LocalHttpServer::ok(body);
}

} // namespace

class TestOtherLookups : public QObject {
    Q_OBJECT

private:
    QString m_shots;
    QTemporaryDir m_programDir;

    QImage shot(const QString &window, const QString &name) { return windowShot(m_shots, window, name); }

    // Shots of the window until the rectangle shows something.
    bool showsSomething(const QString &window, const QRect &rect, const QString &name)
    {
        return darkPixels(waitForShot(
                              m_shots, window, name, [&](const QImage &image) { return darkPixels(image, rect) > 30; }),
                   rect)
            > 30;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = shotsDir(QStringLiteral("otherlookups"));

        const QString dir = m_programDir.path() + QLatin1Char('/');
        QVERIFY(layOutProgramDir(dir));
        data::DatabaseWriter writer(dir + QStringLiteral("data.db"), databasePassword());
        // Both sayings contain 老鼠 but only this one contains 猫, so a search for 猫 has one right
        // result.
        writer.addXhy(QStringLiteral("猫哭老鼠——假慈悲"));
        writer.addXhy(QStringLiteral("老鼠过街——人人喊打"));
        writer.finish();
        // 美丽 stands in list 4 alone, and 大~小 in list 3 is no answer to it.
        writeListFiles(dir, {{3, QStringLiteral("大~小\r\n")}, {4, QStringLiteral("美丽~漂亮 好看\r\n")}});
    }

    void synonymXiehouyuTranslation()
    {
        test::LocalHttpServer service;
        service.addReply({translationPage("Hello")});
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        program.setEnvironmentValue(
            QStringLiteral("MIRULAN_TRANSLATION_HOST"), QStringLiteral("127.0.0.1:%1").arg(service.port()));
        const QString main = startToLauncher(program, m_shots);
        QVERIFY2(!main.isEmpty(), "no launcher window");
        const QString other
            = openFromLauncher(program, main, LauncherLabel::Other, kOther, m_shots, QStringLiteral("1-window"));
        QVERIFY2(!other.isEmpty(), "the 其他 hot area opened no other-lookups window");
        QCOMPARE(windowGeometry(other).size(), QSize(695, 504));
        const QImage fresh = shot(other, QStringLiteral("1-fresh"));
        QCOMPARE(darkPixels(fresh, kAnswer), 0);
        QCOMPARE(darkPixels(fresh, kSayings), 0);

        // 近义词, then 美丽 + Enter.
        QVERIFY(clickAt(other, kSynonymMode.x(), kSynonymMode.y()));
        QVERIFY(typeInto(other, kWordInput, QStringLiteral("美丽")));
        QVERIFY(pressKeys(other, {QStringLiteral("Return")}));
        QVERIFY2(showsSomething(other, kAnswer, QStringLiteral("2-answer")), "no answer shown");

        // A saying, found and copied.
        QVERIFY(typeInto(other, kSayingInput, QStringLiteral("猫")));
        QVERIFY(clickAt(other, kSayingSearch.x(), kSayingSearch.y()));
        QVERIFY2(showsSomething(other, kSayings, QStringLiteral("3-sayings")), "no sayings listed");
        QVERIFY(doubleClickAt(other, kFirstSaying));
        QVERIFY2(waitUntil(
                     [] {
                         QCoreApplication::processEvents(); // the clipboard learns of its new owner
                         return QGuiApplication::clipboard()->text() == QStringLiteral("猫哭老鼠——假慈悲");
                     },
                     kStepTimeoutMs, 100),
            qPrintable(QStringLiteral("clipboard: [%1]").arg(QGuiApplication::clipboard()->text())));

        // The translation, where the system says it is connected.
        if (!IsOnline())
            QSKIP("the system reports no network connection: the form would refuse to post");
        QVERIFY(typeInto(other, kSource, QStringLiteral("abc")));
        QVERIFY(clickAt(other, kTranslate.x(), kTranslate.y()));
        QVERIFY2(waitUntil([&] { return service.requests().size() == 1; }, 10000), "nothing posted");
        QVERIFY(service.requests().first().endsWith(
            "wl_url=&wl_text=%61%62%63&wl_glossary=gl1&wl_srclang=ZH_CN&wl_trglang=EN&wl_ucp=1"));
        QVERIFY2(showsSomething(other, kTarget, QStringLiteral("4-translated")), "no translation shown");
    }
};

// The clipboard needs a QGuiApplication, which the guiless main would not create.
QTEST_MAIN(TestOtherLookups)
#include "tst_otherlookups.moc"
