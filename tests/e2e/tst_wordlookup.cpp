// From the launcher to the word window: type 中, press Enter, see the list and
// its count, click a word, see its explanation.  The program runs from a
// program directory of its own with a small dictionary, so the test knows
// exactly what must appear.
#include "DatabaseWriter.h"
#include "Database.h"
#include "E2eDriver.h"
#include "Gbk.h"
#include "ListFile.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::e2e;

namespace {

const QString kMain = QStringLiteral("Mirulan汉语电子字典");
const QString kWord = QStringLiteral("词语查询");

// Places on the word window, relative to its top-left corner.
const QPoint kInput(220, 59);
const QRect kList(28, 150, 394, 304);
const QPoint kSecondWord(28 + 65, 150 + 30); // 中心, below 中国 in the first column
const QRect kCount(90, 470, 120, 24);
const QRect kPane(448, 58, 205, 392);

// The 词语 label of the launcher picture (800 × 600, centred in the window).
QPoint wordHotArea(const QRect &mainWindow)
{
    return {(mainWindow.width() - 800) / 2 + 48 + 75, (mainWindow.height() - 600) / 2 + 236 + 26};
}

} // namespace

class TestWordLookup : public QObject {
    Q_OBJECT

private:
    QString m_shots;
    QTemporaryDir m_programDir;

    QImage shot(const QString &window, const QString &name) { return windowShot(m_shots, window, name); }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = QDir::temp().filePath(QStringLiteral("mirulan-e2e-wordlookup"));
        QDir().mkpath(m_shots);
        qInfo("screenshots in %s", qPrintable(m_shots));

        // The program with a dictionary of its own beside it.
        const QString dir = m_programDir.path() + QLatin1Char('/');
        QVERIFY(layOutProgramDir(dir));
        data::DatabaseWriter writer(dir + QStringLiteral("data.db"), databasePassword());
        writer.addCi(QStringLiteral("中国"), QStringLiteral("亚洲东部的国家，首都北京。"));
        writer.addCi(QStringLiteral("中心"), QStringLiteral("跟四周的距离相等的位置；事物的主要部分。"));
        writer.addCi(QStringLiteral("人民"), QStringLiteral("以劳动群众为主体的社会基本成员。"));
        writer.addCi(QStringLiteral("中华"), QStringLiteral("古代称黄河流域一带，后来指全中国。"));
        writer.finish();
        for (int n = 1; n <= 8; ++n) {
            const QByteArray plain = n == 7 ? gbk::encode(u" 中zhōng 国guó 心xīn ") : QByteArray();
            data::writeListFile(dir + QStringLiteral("data/data%1.dat").arg(n), plain, n == 7 ? pinyinTableKey() : listKey());
        }
    }

    void typeEnterClick()
    {
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        QVERIFY(program.start());
        // The splash and error boxes carry the application title too; the
        // launcher is the big window whose title begins with it.
        const QString main = waitForTitle(program.pid(), [](const QString &id, const QString &title) {
            return title.startsWith(kMain) && windowGeometry(id).width() >= 800;
        }, 15000);
        if (main.isEmpty())
            shot(QStringLiteral("root"), QStringLiteral("0-no-launcher"));
        QVERIFY2(!main.isEmpty(), "no launcher window");
        QTest::qWait(500);

        const QPoint hot = wordHotArea(windowGeometry(main));
        QVERIFY(clickAt(main, hot.x(), hot.y()));
        const QString word = waitForTitle(program.pid(), [](const QString &, const QString &title) { return title == kWord; }, 10000);
        QVERIFY2(!word.isEmpty(), "the 词语 hot area opened no word window");
        QCOMPARE(windowGeometry(word).size(), QSize(695, 504));
        QTest::qWait(300);
        const QImage empty = shot(word, QStringLiteral("1-word-window"));
        QCOMPARE(darkPixels(empty, kList), 0);
        QCOMPARE(darkPixels(empty, kCount), 0);
        QCOMPARE(darkPixels(empty, kPane), 0);

        QVERIFY(clickAt(word, kInput.x(), kInput.y()));
        QVERIFY(typeText(word, QStringLiteral("中")));
        QVERIFY(pressKeys(word, {QStringLiteral("Return")}));
        QTest::qWait(500);
        const QImage listed = shot(word, QStringLiteral("2-listed"));
        QVERIFY2(darkPixels(listed, kList) > 100, "no words listed");
        QVERIFY2(darkPixels(listed, kCount) > 5, "no count shown");
        QCOMPARE(darkPixels(listed, kPane), 0);

        QVERIFY(clickAt(word, kSecondWord.x(), kSecondWord.y()));
        QTest::qWait(500);
        const QImage shown = shot(word, QStringLiteral("3-entry"));
        QVERIFY2(darkPixels(shown, kPane) > 200, "no explanation in the pane");
    }
};

QTEST_GUILESS_MAIN(TestWordLookup)
#include "tst_wordlookup.moc"
