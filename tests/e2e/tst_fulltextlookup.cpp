// From the launcher's 查义 to the full-text window: a search over the whole
// table, a click on a found word and its red occurrence, and 中止, on the
// real program and its built data.
#include "Database.h"
#include "E2eDriver.h"
#include "ExplanationScan.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace mirulan::e2e;

namespace {

const QString kMain = QStringLiteral("Mirulan汉语电子字典");
const QString kFullText = QStringLiteral("全文检索");

// Places on the window, relative to its top-left corner.
const QPoint kInput(200, 59);
const QPoint kAllData(60, 163); // 全部数据
const QRect kList(342, 100, 328, 384);
const QPoint kFirstWord(360, 108);
const QRect kPane(28, 302, 270, 182);
const QPoint kStop(281, 246);

// The 查义 label of the launcher picture (800 × 600, centred in the window).
QPoint fullTextHotArea(const QRect &mainWindow)
{
    return {(mainWindow.width() - 800) / 2 + 48 + 75, (mainWindow.height() - 600) / 2 + 434 + 26};
}

int redPixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 170 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

} // namespace

class TestFullTextLookup : public QObject {
    Q_OBJECT

    QString m_shots;

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = QDir::temp().filePath(QStringLiteral("mirulan-e2e-fulltext"));
        QDir().mkpath(m_shots);
        qInfo("screenshots in %s", qPrintable(m_shots));
        if (!QFile::exists(QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db")))
            QSKIP("the program directory holds no built data");
    }

    void searchClickAndStop()
    {
        // What the whole table holds, by a plain walk over it.
        const QString db = QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db");
        qsizetype expected = 0;
        {
            mirulan::DictQuery all(mirulan::Table::Ci, db);
            for (all.openAll(); !all.eof(); all.next())
                expected += mirulan::DecodeJieshi(mirulan::Table::Ci, all.view(QStringLiteral("jieshi"))).contains(u"比喻");
        }
        mirulan::ExplanationScan scan(mirulan::Table::Ci, db);
        QCOMPARE(scan.find(QStringLiteral("比喻")).size(), expected);
        qInfo("比喻 in %lld explanations", qlonglong(expected));

        Session session;
        Program program(QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        QVERIFY(program.start());
        const QString main = waitForTitle(program.pid(), [](const QString &id, const QString &title) {
            return title.startsWith(kMain) && windowGeometry(id).width() >= 800;
        }, 15000);
        QVERIFY2(!main.isEmpty(), "no launcher window");
        QTest::qWait(500);

        const QPoint hot = fullTextHotArea(windowGeometry(main));
        QVERIFY(clickAt(main, hot.x(), hot.y()));
        const auto isFullText = [](const QString &, const QString &title) { return title == kFullText; };
        const QString window = waitForTitle(program.pid(), isFullText, 10000);
        QVERIFY2(!window.isEmpty(), "查义 opened no full-text window");
        QCOMPARE(windowGeometry(window).size(), QSize(695, 504));
        QTest::qWait(300);
        QVERIFY(clickAt(window, kAllData.x(), kAllData.y()));
        QVERIFY(clickAt(window, kInput.x(), kInput.y()));
        QVERIFY(typeText(window, QStringLiteral("比喻")));
        QVERIFY(pressKeys(window, {QStringLiteral("Return")}));
        QTest::qWait(1000);
        const QImage found = windowShot(m_shots, window, QStringLiteral("1-found"));
        QVERIFY2(darkPixels(found, kList) > 500, "the list shows no words");

        QVERIFY(clickAt(window, kFirstWord.x(), kFirstWord.y()));
        QTest::qWait(500);
        const QImage shown = windowShot(m_shots, window, QStringLiteral("2-explanation"));
        QVERIFY2(darkPixels(shown, kPane) > 100, "no explanation in the pane");
        QVERIFY2(redPixels(shown, kPane) > 20, "no red occurrence in the pane");

        // A common text and 中止 at once.  The whole table is scanned in a few
        // tens of milliseconds, about as long as the click takes to arrive:
        // the window must end in a consistent state either way.
        QVERIFY(clickAt(window, kInput.x(), kInput.y()));
        QVERIFY(pressKeys(window, {QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
        QVERIFY(typeText(window, QStringLiteral("的")));
        QVERIFY(pressKeys(window, {QStringLiteral("Return")}));
        QVERIFY(clickAt(window, kStop.x(), kStop.y()));
        QTest::qWait(1000);
        const QImage stopped = windowShot(m_shots, window, QStringLiteral("3-stopped"));
        QVERIFY2(darkPixels(stopped, kList) > 500, "the list lost its words");
        QVERIFY(program.isRunning());
        QVERIFY(!waitForTitle(program.pid(), isFullText, 2000).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFullTextLookup)
#include "tst_fulltextlookup.moc"
