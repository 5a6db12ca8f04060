// From the launcher to the word window: type 中, press Enter, see the list and
// its count, click a word, see its explanation.  The program runs from a
// program directory of its own with a small dictionary, so the test knows
// exactly what must appear.
#include "DatabaseWriter.h"
#include "Database.h"
#include "E2eDriver.h"
#include "Gbk.h"
#include "ListFile.h"
#include "WordIndexes.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::e2e;

namespace {

const QString kWord = QStringLiteral("词语查询");

// Places on the word window, relative to its top-left corner.
const QPoint kInput(220, 59);
const QRect kList(28, 150, 394, 304);
const QPoint kFirstWord(28 + 65, 150 + 10);
const QPoint kSecondWord(28 + 65, 150 + 30); // the second in the first column
const QRect kCount(90, 470, 120, 24);
const QRect kPane(448, 58, 205, 392);

} // namespace

class TestWordLookup : public QObject {
    Q_OBJECT

private:
    QString m_shots;
    QTemporaryDir m_programDir;

    QImage shot(const QString &window, const QString &name) { return windowShot(m_shots, window, name); }

    // From the start to the word window opened by its hot area: the window's
    // id, or empty with what went wrong in failure.
    QString openWordWindow(Program &program, const QString &shotName, QString &failure)
    {
        const QString main = startToLauncher(program, m_shots);
        if (main.isEmpty()) {
            failure = QStringLiteral("no launcher window");
            return {};
        }
        const QString word = openFromLauncher(program, main, LauncherLabel::Word, kWord, m_shots, shotName);
        if (word.isEmpty())
            failure = QStringLiteral("the 词语 hot area opened no word window");
        return word;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = shotsDir(QStringLiteral("wordlookup"));

        // The program with a dictionary of its own beside it.
        const QString dir = m_programDir.path() + QLatin1Char('/');
        QVERIFY(layOutProgramDir(dir));
        data::DatabaseWriter writer(dir + QStringLiteral("data.db"), databasePassword());
        writer.addCi(QStringLiteral("中国"), QStringLiteral("亚洲东部的国家，首都北京。"));
        writer.addCi(QStringLiteral("中心"), QStringLiteral("跟四周的距离相等的位置；事物的主要部分。"));
        writer.addCi(QStringLiteral("人民"), QStringLiteral("以劳动群众为主体的社会基本成员。"));
        writer.addCi(QStringLiteral("中华"), QStringLiteral("古代称黄河流域一带，后来指全中国。"));
        // Readings for the pinyin search: only 中国 reads zhongguo.
        const QHash<QString, QString> readings
            = {{"中", "zhōng"}, {"国", "guó"}, {"心", "xīn"}, {"人", "rén"}, {"民", "mín"}, {"华", "huá"}};
        // How often each word occurs: 中华, stored after 中国 and 中心, is the
        // commonest of the three.
        const QHash<QString, qint64> counts{{"中华", 1000}, {"中国", 10}};
        const data::WordIndexes indexes(
            {"中国", "中心", "人民", "中华"}, {}, [&](const QString &ch) { return readings.value(ch); }, {}, counts);
        writer.addWordIndexes(indexes);
        writer.finish();
        writeListFiles(dir, {{7, QStringLiteral(" 中zhōng 国guó 心xīn ")}});
    }

    void typeEnterClick()
    {
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        QString failure;
        const QString word = openWordWindow(program, QStringLiteral("1-word-window"), failure);
        QVERIFY2(!word.isEmpty(), qPrintable(failure));
        QCOMPARE(windowGeometry(word).size(), QSize(695, 504));
        const QImage empty = shot(word, QStringLiteral("1-word-window"));
        QCOMPARE(darkPixels(empty, kList), 0);
        QCOMPARE(darkPixels(empty, kCount), 0);
        QCOMPARE(darkPixels(empty, kPane), 0);

        QVERIFY(typeInto(word, kInput, QStringLiteral("中")));
        QVERIFY(pressKeys(word, {QStringLiteral("Return")}));
        const QImage listed = waitForShot(m_shots, word, QStringLiteral("2-listed"),
            [](const QImage &image) { return darkPixels(image, kList) > 100 && darkPixels(image, kCount) > 5; });
        QVERIFY2(darkPixels(listed, kList) > 100, "no words listed");
        QVERIFY2(darkPixels(listed, kCount) > 5, "no count shown");
        QCOMPARE(darkPixels(listed, kPane), 0);

        QVERIFY(clickAt(word, kSecondWord.x(), kSecondWord.y()));
        const QImage shown = waitForShot(m_shots, word, QStringLiteral("3-entry"),
            [](const QImage &image) { return darkPixels(image, kPane) > 200; });
        QVERIFY2(darkPixels(shown, kPane) > 200, "no explanation in the pane");
    }

    // Pinyin typed without tones finds the word; the one word found is
    // selected and shown at once.
    void pinyinSearch()
    {
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        QString failure;
        const QString word = openWordWindow(program, QStringLiteral("4-word-window"), failure);
        QVERIFY2(!word.isEmpty(), qPrintable(failure));

        QVERIFY(typeInto(word, kInput, QStringLiteral("zhongguo")));
        QVERIFY(pressKeys(word, {QStringLiteral("Return")}));
        const QImage found = waitForShot(m_shots, word, QStringLiteral("5-pinyin-found"), [](const QImage &image) {
            return highlightPixels(image, kList) > 100 && darkPixels(image, kCount) > 2
                && darkPixels(image, kPane) > 200;
        });
        QVERIFY2(highlightPixels(found, kList) > 100, "no word listed and selected");
        QVERIFY2(darkPixels(found, kPane) > 200, "the one word found is not shown");

        QVERIFY(clickAt(word, kFirstWord.x(), kFirstWord.y()));
        QCOMPARE(controlText(word), QStringLiteral("中国"));
    }

    // The list shows the commonest words first; with 词语列表中常用的词排在前面
    // unticked (wordorder=2 in option.ini) it keeps the dictionary's order.
    void commonestWordsFirst_data()
    {
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QString>("first");
        QTest::newRow("commonest first (the default)") << QByteArray() << QStringLiteral("中华");
        QTest::newRow("the dictionary's order") << QByteArray("[option]\r\nwordorder=2\r\n") << QStringLiteral("中国");
    }
    void commonestWordsFirst()
    {
        QFETCH(QByteArray, option);
        QFETCH(QString, first);
        const QString iniPath = m_programDir.filePath(QStringLiteral("option.ini"));
        QFile::remove(iniPath);
        if (!option.isEmpty()) {
            QFile ini(iniPath);
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(option);
        }
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        QString failure;
        const QString word = openWordWindow(program, QStringLiteral("6-word-window"), failure);
        QVERIFY2(!word.isEmpty(), qPrintable(failure));
        QVERIFY(typeInto(word, kInput, QStringLiteral("中")));
        QVERIFY(pressKeys(word, {QStringLiteral("Return")}));
        const QImage listed = waitForShot(m_shots, word, QStringLiteral("7-listed"),
            [](const QImage &image) { return darkPixels(image, kList) > 100 && darkPixels(image, kCount) > 5; });
        QVERIFY2(darkPixels(listed, kList) > 100, "no words listed");
        QVERIFY(clickAt(word, kFirstWord.x(), kFirstWord.y()));
        QCOMPARE(controlText(word), first);
        QFile::remove(iniPath);
    }
};

QTEST_GUILESS_MAIN(TestWordLookup)
#include "tst_wordlookup.moc"
