// From the launcher to the character window, and from there through the
// pinyin index and the radical index back to it, on the real program and its
// built data.
#include "E2eDriver.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace mirulan::e2e;

namespace {

const QString kMain = QStringLiteral("Mirulan汉语电子字典");
const QString kCharacter = QStringLiteral("单字查询");
const QString kPinyin = QStringLiteral("拼音查字");
const QString kRadical = QStringLiteral("部首查字");

// Places on the windows, relative to their top-left corner.
const QRect kInputBox(62, 50, 110, 28);
const QRect kPane(188, 114, 470, 372); // the pane without its scroll bar
const QPoint kPinyinButton(91, 132);
const QPoint kRadicalButton(91, 168);
const QPoint kFirstTreeRow(60, 82);
const QPoint kFirstCharacterItem(300, 82);
const QPoint kSecondRadical(40, 132);  // 一, under the heading 一画
const QPoint kFirstGridCell(483, 85);

// The 单字 label of the launcher picture (800 × 600, centred in the window).
QPoint characterHotArea(const QRect &mainWindow)
{
    return {(mainWindow.width() - 800) / 2 + 48 + 75, (mainWindow.height() - 600) / 2 + 170 + 26};
}

} // namespace

class TestCharacterLookup : public QObject {
    Q_OBJECT

private:
    QString m_shots;

    QImage shot(const QString &window, const QString &name)
    {
        screenshot(m_shots + QLatin1Char('/') + name + QStringLiteral("-screen.png"));
        return windowShot(m_shots, window, name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = QDir::temp().filePath(QStringLiteral("mirulan-e2e-characterlookup"));
        QDir().mkpath(m_shots);
        qInfo("screenshots in %s", qPrintable(m_shots));
        const QString dir = QStringLiteral(MIRULAN_PROGRAM_DIR);
        if (!QFile::exists(dir + QStringLiteral("/data.db")) || !QFile::exists(dir + QStringLiteral("/data/data6.dat")))
            QSKIP("the program directory holds no built data");
    }

    void findByPinyinThenByRadical()
    {
        Session session;
        Program program(QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        QVERIFY(program.start());
        // The splash and error boxes carry the application title too; the
        // launcher is the big window whose title begins with it.
        QString main;
        waitUntil([&] {
            const ToolResult r = runTool(QStringLiteral("xdotool"),
                                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                          QString::number(program.pid()), QStringLiteral("--name"), QLatin1Char('^') + kMain});
            for (const QByteArray &id : r.out.split('\n'))
                if (!id.trimmed().isEmpty() && windowGeometry(QString::fromLatin1(id.trimmed())).width() >= 800)
                    main = QString::fromLatin1(id.trimmed());
            return !main.isEmpty();
        }, 15000, 100);
        if (main.isEmpty())
            shot(QStringLiteral("root"), QStringLiteral("0-no-launcher"));
        QVERIFY2(!main.isEmpty(), "no launcher window");
        QTest::qWait(500);

        const QPoint hot = characterHotArea(windowGeometry(main));
        QVERIFY(clickAt(main, hot.x(), hot.y()));
        const QString character = waitForWindow(kCharacter, 10000, program.pid());
        QVERIFY2(!character.isEmpty(), "the 单字 hot area opened no character window");
        QCOMPARE(windowGeometry(character).size(), QSize(695, 504));
        QTest::qWait(300);
        const QImage empty = shot(character, QStringLiteral("1-character-window"));
        QCOMPARE(darkPixels(empty, kPane), 0);

        // Pinyin: the letter a, its syllable a, the toned ā, then the first character.
        QVERIFY(clickAt(character, kPinyinButton.x(), kPinyinButton.y()));
        const QString pinyin = waitForWindow(kPinyin, 5000, program.pid());
        QVERIFY2(!pinyin.isEmpty(), "拼音查字 did not open the pinyin window");
        QVERIFY(clickAt(pinyin, kFirstTreeRow.x(), kFirstTreeRow.y()));
        QTest::qWait(200);
        QVERIFY(pressKeys(pinyin, {QStringLiteral("Down")}));
        QTest::qWait(200);
        QVERIFY(pressKeys(pinyin, {QStringLiteral("Down")}));
        QTest::qWait(300);
        shot(pinyin, QStringLiteral("2-pinyin-window"));
        QVERIFY(clickAt(pinyin, kFirstCharacterItem.x(), kFirstCharacterItem.y()));
        QVERIFY2(waitForNoWindow(kPinyin, 5000, program.pid()), "the pinyin window stayed after the choice");
        QTest::qWait(500);
        const QImage byPinyin = shot(character, QStringLiteral("3-character-from-pinyin"));
        QVERIFY2(darkPixels(byPinyin, kInputBox.adjusted(3, 3, -3, -3)) > 10, "no character in the input box");
        QVERIFY2(darkPixels(byPinyin, kPane) > 200,
                 qPrintable(QStringLiteral("no explanation in the pane (%1 dark pixels of %2 x %3)")
                                .arg(darkPixels(byPinyin, kPane)).arg(byPinyin.width()).arg(byPinyin.height())));

        // Radical: 一 under the heading 一画, then the first cell of its grid.
        QVERIFY(clickAt(character, kRadicalButton.x(), kRadicalButton.y()));
        const QString radical = waitForWindow(kRadical, 5000, program.pid());
        QVERIFY2(!radical.isEmpty(), "部首查字 did not open a radical window");
        QTest::qWait(300);
        QVERIFY(clickAt(radical, kSecondRadical.x(), kSecondRadical.y()));
        QTest::qWait(300);
        shot(radical, QStringLiteral("4-radical-window"));
        QVERIFY(clickAt(radical, kFirstGridCell.x(), kFirstGridCell.y()));
        QVERIFY2(waitForNoWindow(kRadical, 5000, program.pid()), "the radical window stayed after the choice");
        QTest::qWait(500);
        const QImage byRadical = shot(character, QStringLiteral("5-character-from-radical"));
        QVERIFY2(darkPixels(byRadical, kPane) > 200, "no explanation in the pane");
        QVERIFY2(byRadical.copy(kPane) != byPinyin.copy(kPane), "the pane still shows the pinyin choice");
    }
};

QTEST_GUILESS_MAIN(TestCharacterLookup)
#include "tst_characterlookup.moc"
