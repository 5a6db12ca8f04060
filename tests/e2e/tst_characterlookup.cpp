// From the launcher to the character window, and from there through the
// pinyin index and the radical index back to it, on the real program and its
// built data.
#include "E2eDriver.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace mirulan::e2e;

namespace {

// The waits compare window titles with these strings exactly, both to find a window that opens and
// to see that one has closed.
const QString kCharacter = QStringLiteral("单字查询");
const QString kPinyin = QStringLiteral("拼音查字");
const QString kRadical = QStringLiteral("部首查字");

// Places on the windows, relative to their top-left corner.
const QRect kInputBox(62, 50, 110, 28);
// Covers x 188 to 657 and y 114 to 485. With the scroll bar left out, dark pixels in here come
// from the explanation alone.
const QRect kPane(188, 114, 470, 372); // the pane without its scroll bar
// Click points are plain pixel offsets, so they hold only while the windows keep their layout; the
// test checks the character window's size before it uses them.
const QPoint kPinyinButton(91, 132);
const QPoint kRadicalButton(91, 168);
const QPoint kFirstTreeRow(60, 82);
const QPoint kFirstCharacterItem(300, 82);
const QPoint kSecondRadical(40, 132);  // 一, under the heading 一画
const QPoint kFirstGridCell(483, 85);

} // namespace

class TestCharacterLookup : public QObject {
    Q_OBJECT

private:
    // Holds no trailing slash: every user adds its own.
    QString m_shots;

    // The whole screen goes to name-screen.png and the window to name.png; only the window's
    // picture is returned for comparing.
    QImage shot(const QString &window, const QString &name)
    {
        screenshot(m_shots + QLatin1Char('/') + name + QStringLiteral("-screen.png"));
        return windowShot(m_shots, window, name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the data check. A skip in here skips the test slot too.
        m_shots = shotsDir(QStringLiteral("characterlookup"));
        const QString dir = QStringLiteral(MIRULAN_PROGRAM_DIR);
        if (!QFile::exists(dir + QStringLiteral("/data.db")) || !QFile::exists(dir + QStringLiteral("/data/data6.dat")))
            QSKIP("the program directory holds no built data");
    }

    void findByPinyinThenByRadical()
    {
        // Declared before the program, so destroyed after it: the program is killed while its
        // runtime directory still exists.
        Session session;
        Program program(QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        const QString main = startToLauncher(program, m_shots);
        QVERIFY2(!main.isEmpty(), "no launcher window");
        // In an 800 x 600 launcher this label's middle is at (123, 196); a larger window shifts it
        // by half the extra width and height.
        const QString character = openFromLauncher(program, main, LauncherLabel::Character, kCharacter, m_shots,
                                                   QStringLiteral("1-character-window"));
        QVERIFY2(!character.isEmpty(), "the 单字 hot area opened no character window");
        QCOMPARE(windowGeometry(character).size(), QSize(695, 504));
        const QImage empty = shot(character, QStringLiteral("1-character-window"));
        // A blank pane to start with is what lets a later count above 200 stand for an
        // explanation.
        QCOMPARE(darkPixels(empty, kPane), 0);

        // Pinyin: the letter a, its syllable a, the toned ā, then the first
        // character.  Each step opens the next level of the tree and shows
        // its characters: the window changes.
        const QString pinyin = openByClick(program.pid(), character, kPinyinButton, kPinyin, m_shots, QStringLiteral("2-pinyin-window"));
        QVERIFY2(!pinyin.isEmpty(), "拼音查字 did not open the pinyin window");
        QImage tree = shot(pinyin, QStringLiteral("2-pinyin-window"));
        QVERIFY(clickAt(pinyin, kFirstTreeRow.x(), kFirstTreeRow.y()));
        const QImage letter = tree;
        // At the deadline waitForShot returns its last picture, fitting or not, so the result is
        // compared once more to tell success from a timeout.
        QVERIFY2((tree = waitForShot(m_shots, pinyin, QStringLiteral("2-pinyin-window"), [&](const QImage &image) { return image != letter; }))
                     != letter, "the letter showed nothing");
        // Without this, a late repaint from the click could pass for the effect of the first Down
        // key.
        tree = waitForSettled(m_shots, pinyin, QStringLiteral("2-pinyin-window"));
        for (int i = 0; i < 2; ++i) {
            const QImage before = tree;
            tree = pressUntilChanged(m_shots, pinyin, QStringLiteral("2-pinyin-window"), before, {QStringLiteral("Down")});
            QVERIFY2(tree != before, "the pinyin tree did not move on");
        }
        QVERIFY(clickAt(pinyin, kFirstCharacterItem.x(), kFirstCharacterItem.y()));
        QVERIFY2(waitForNoneTitled(program.pid(), kPinyin), "the pinyin window stayed after the choice");
        // The inset of 3 leaves the box's frame out of the count (104 x 22 of 110 x 28 pixels
        // remain). Box and pane must both be filled in the same picture.
        const QImage byPinyin = waitForShot(m_shots, character, QStringLiteral("3-character-from-pinyin"), [](const QImage &image) {
            return darkPixels(image, kInputBox.adjusted(3, 3, -3, -3)) > 10 && darkPixels(image, kPane) > 200;
        });
        QVERIFY2(darkPixels(byPinyin, kInputBox.adjusted(3, 3, -3, -3)) > 10, "no character in the input box");
        // A size of 0 x 0 in the message means that no picture could be loaded, rather than that
        // the pane was blank.
        QVERIFY2(darkPixels(byPinyin, kPane) > 200,
                 qPrintable(QStringLiteral("no explanation in the pane (%1 dark pixels of %2 x %3)")
                                .arg(darkPixels(byPinyin, kPane)).arg(byPinyin.width()).arg(byPinyin.height())));

        // Radical: 一 under the heading 一画, then the first cell of its grid.
        const QString radical = openByClick(program.pid(), character, kRadicalButton, kRadical, m_shots, QStringLiteral("4-radical-window"));
        QVERIFY2(!radical.isEmpty(), "部首查字 did not open a radical window");
        const QImage radicals = shot(radical, QStringLiteral("4-radical-window"));
        QVERIFY(clickAt(radical, kSecondRadical.x(), kSecondRadical.y()));
        QVERIFY2(waitForShot(m_shots, radical, QStringLiteral("4-radical-window"), [&](const QImage &image) { return image != radicals; })
                     != radicals, "the radical showed no characters");
        // The grid must have finished painting before its first cell is clicked.
        waitForSettled(m_shots, radical, QStringLiteral("4-radical-window"));
        QVERIFY(clickAt(radical, kFirstGridCell.x(), kFirstGridCell.y()));
        QVERIFY2(waitForNoneTitled(program.pid(), kRadical), "the radical window stayed after the choice");
        // The pinyin choice's explanation already gives more than 200 dark pixels, so the count
        // alone would pass at once; the pane must also differ from that earlier picture.
        const QImage byRadical = waitForShot(m_shots, character, QStringLiteral("5-character-from-radical"), [&](const QImage &image) {
            return darkPixels(image, kPane) > 200 && image.copy(kPane) != byPinyin.copy(kPane);
        });
        QVERIFY2(darkPixels(byRadical, kPane) > 200, "no explanation in the pane");
        QVERIFY2(byRadical.copy(kPane) != byPinyin.copy(kPane), "the pane still shows the pinyin choice");
    }
};

// No GUI application is needed here: the windows belong to the started program, and QImage works
// without one.
QTEST_GUILESS_MAIN(TestCharacterLookup)
#include "tst_characterlookup.moc"
