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
const QRect kPane(188, 114, 470, 372); // the pane without its scroll bar
const QRect kRadicalField(68, 346, 82, 18);
const QPoint kPinyinButton(91, 132);
const QPoint kRadicalButton(91, 153);
const QPoint kFirstTreeRow(60, 82);
const int kTreeRowHeight = 21;
const QRect kPinyinCharacters(284, 72, 388, 410); // the characters of the chosen reading
const QRect kPinyinSecondColumn(356, 72, 80, 410);
// The first column's lines from the 12th on: a syllable's characters, all
// its tones, reach them; those of one tone (ā) do not.
const QRect kPinyinLowerLines(284, 300, 70, 180);
const QPoint kFirstCharacterItem(300, 82);
const QPoint kSecondRadical(40, 132); // 一, under the heading 一画
const QPoint kFirstGridCell(483, 85);
const QRect kSecondGridCell(502, 73, 26, 24); // drawn dark; the first one is selected
const QRect kTitleBand(200, 4, 300, 26); // right of the title, left of the buttons
const QPoint kCloseButton(695 - 21, 17);

// The pinyin tree's row (from the top) drawn selected.
QRect treeRow(int row)
{
    return QRect(30, kFirstTreeRow.y() - 9 + kTreeRowHeight * row, 200, 18);
}

// The tree shows row selected among its first rows, opened below it, and
// beside it the characters of that row: none for the letter a, every reading
// of the syllable a (more than a column), those read ā (less than a column).
bool treeChose(const QImage &image, int row)
{
    for (int r = 0; r < 4; ++r)
        if ((highlightPixels(image, treeRow(r)) > 200) != (r == row))
            return false;
    if (row < 2) {
        QRect child = treeRow(row + 1);
        child.setLeft(child.left() + 22 * (row + 1)); // the child's text, indented a level further
        if (darkPixels(image, child) <= 10)
            return false;
    }
    const int characters = darkPixels(image, kPinyinCharacters);
    const int secondColumn = darkPixels(image, kPinyinSecondColumn);
    const int lowerLines = darkPixels(image, kPinyinLowerLines);
    switch (row) {
    case 0: return characters == 0;
    case 1: return lowerLines > 50;
    default: return characters > 50 && lowerLines == 0 && secondColumn == 0;
    }
}

// The blue band of the window's picture, without a hole where it was not
// painted.
bool titleBandPainted(const QImage &image)
{
    int blue = 0;
    for (int y = kTitleBand.top(); y <= kTitleBand.bottom(); ++y)
        for (int x = kTitleBand.left(); x <= kTitleBand.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            blue += pixel.blue() > pixel.red() + 60 ? 1 : 0;
        }
    return blue == kTitleBand.width() * kTitleBand.height();
}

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
        m_shots = shotsDir(QStringLiteral("characterlookup"));
        const QString dir = QStringLiteral(MIRULAN_PROGRAM_DIR);
        if (!QFile::exists(dir + QStringLiteral("/data.db")) || !QFile::exists(dir + QStringLiteral("/data/data6.dat")))
            QSKIP("the program directory holds no built data");
        if (QFile::exists(dir + QStringLiteral("/data/reduced-dictionary.txt")))
            QSKIP("the program directory holds the smaller dictionary (精简词库), built without the source data");
    }

    void findByPinyinThenByRadical()
    {
        Session session;
        Program program(
            QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        const QString main = startToLauncher(program, m_shots);
        QVERIFY2(!main.isEmpty(), "no launcher window");
        const QString character = openFromLauncher(
            program, main, LauncherLabel::Character, kCharacter, m_shots, QStringLiteral("1-character-window"));
        QVERIFY2(!character.isEmpty(), "the 单字 hot area opened no character window");
        QCOMPARE(windowGeometry(character).size(), QSize(695, 504));
        const QImage empty = shot(character, QStringLiteral("1-character-window"));
        QCOMPARE(darkPixels(empty, kPane), 0);

        // Pinyin: the letter a, its syllable a, the toned ā, then the first
        // character.  Each step opens the next level of the tree, selects its
        // row and shows its characters.
        const QString pinyin
            = openByClick(program.pid(), character, kPinyinButton, kPinyin, m_shots, QStringLiteral("2-pinyin-window"));
        QVERIFY2(!pinyin.isEmpty(), "拼音查字 did not open the pinyin window");
        QVERIFY(clickAt(pinyin, kFirstTreeRow.x(), kFirstTreeRow.y()));
        QImage tree = waitForStill(m_shots, pinyin, QStringLiteral("2-pinyin-window"),
            [](const QImage &image) { return treeChose(image, 0); });
        QVERIFY2(treeChose(tree, 0), "the letter a is not chosen and opened");
        for (int row = 1; row <= 2; ++row) {
            tree = pressUntil(m_shots, pinyin, QStringLiteral("2-pinyin-window"), {QStringLiteral("Down")},
                [&](const QImage &image) { return treeChose(image, row); });
            QVERIFY2(
                treeChose(tree, row), qPrintable(QStringLiteral("Down did not choose row %1 as expected").arg(row)));
        }
        QVERIFY(clickAt(pinyin, kFirstCharacterItem.x(), kFirstCharacterItem.y()));
        QVERIFY2(waitForNoneTitled(program.pid(), kPinyin), "the pinyin window stayed after the choice");
        const QImage byPinyin
            = waitForShot(m_shots, character, QStringLiteral("3-character-from-pinyin"), [](const QImage &image) {
                  return darkPixels(image, kInputBox.adjusted(3, 3, -3, -3)) > 10 && darkPixels(image, kPane) > 200;
              });
        QVERIFY2(darkPixels(byPinyin, kInputBox.adjusted(3, 3, -3, -3)) > 10, "no character in the input box");
        QVERIFY2(darkPixels(byPinyin, kPane) > 200,
            qPrintable(QStringLiteral("no explanation in the pane (%1 dark pixels of %2 x %3)")
                           .arg(darkPixels(byPinyin, kPane))
                           .arg(byPinyin.width())
                           .arg(byPinyin.height())));

        // Opened again, the kept pinyin window, whose pixels went while it was
        // hidden, is painted whole and still shows the characters chosen before.
        const QString again = openByClick(
            program.pid(), character, kPinyinButton, kPinyin, m_shots, QStringLiteral("3-pinyin-window-again"));
        QVERIFY2(!again.isEmpty(), "拼音查字 did not open the pinyin window a second time");
        const QImage reopened = waitForStill(m_shots, again, QStringLiteral("3-pinyin-window-again"),
            [](const QImage &image) { return titleBandPainted(image) && darkPixels(image, kPinyinCharacters) > 50; });
        QVERIFY2(titleBandPainted(reopened), "the pinyin window's picture is not painted again");
        QVERIFY2(darkPixels(reopened, kPinyinCharacters) > 50, "the pinyin window lost the characters chosen before");
        QVERIFY(clickAt(again, kCloseButton.x(), kCloseButton.y()));
        QVERIFY2(waitForNoneTitled(program.pid(), kPinyin), "the pinyin window stayed after its ×");

        // Radical: 一 under the heading 一画, then the first cell of its grid.
        const QString radical = openByClick(
            program.pid(), character, kRadicalButton, kRadical, m_shots, QStringLiteral("4-radical-window"));
        QVERIFY2(!radical.isEmpty(), "部首查字 did not open a radical window");
        QCOMPARE(darkPixels(shot(radical, QStringLiteral("4-radical-window")), kSecondGridCell), 0);
        QVERIFY(clickAt(radical, kSecondRadical.x(), kSecondRadical.y()));
        const auto listed = [](const QImage &image) { return darkPixels(image, kSecondGridCell) > 20; };
        QVERIFY2(listed(waitForStill(m_shots, radical, QStringLiteral("4-radical-window"), listed)),
            "the radical showed no characters");
        QVERIFY(clickAt(radical, kFirstGridCell.x(), kFirstGridCell.y()));
        QVERIFY2(waitForNoneTitled(program.pid(), kRadical), "the radical window stayed after the choice");
        const QImage byRadical
            = waitForShot(m_shots, character, QStringLiteral("5-character-from-radical"), [&](const QImage &image) {
                  return darkPixels(image, kPane) > 200 && image.copy(kPane) != byPinyin.copy(kPane);
              });
        QVERIFY2(darkPixels(byRadical, kPane) > 200, "no explanation in the pane");
        QVERIFY2(byRadical.copy(kPane) != byPinyin.copy(kPane), "the pane still shows the pinyin choice");
    }

    // A character GBK lacks (㑊, of the 2013 standard list) is looked up as
    // typed, and the pane shows it, not a "?" for it.
    void characterOutsideGbk()
    {
        const QString yi = QStringLiteral("㑊");
        Session session;
        Program program(
            QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        const QString main = startToLauncher(program, m_shots);
        QVERIFY2(!main.isEmpty(), "no launcher window");
        const QString character = openFromLauncher(
            program, main, LauncherLabel::Character, kCharacter, m_shots, QStringLiteral("6-character-window"));
        QVERIFY2(!character.isEmpty(), "the 单字 hot area opened no character window");
        QVERIFY2(typeInto(character, kInputBox.center(), yi), "the input box does not hold 㑊");
        QVERIFY(pressKeys(character, {QStringLiteral("Return")}));
        // Found: the explanation in the pane and the radical in its field,
        // from the codes of the characters GBK lacks.
        const auto shown = [](const QImage &image) {
            return darkPixels(image, kPane) > 50 && darkPixels(image, kRadicalField) > 10;
        };
        const QImage found = waitForShot(m_shots, character, QStringLiteral("7-outside-gbk"), shown);
        QVERIFY2(shown(found), "no explanation and radical for 㑊");
        QVERIFY(clickAt(character, kRadicalField.center().x(), kRadicalField.center().y()));
        QCOMPARE(controlText(character), QStringLiteral("亻部"));
        QVERIFY(clickAt(character, kPane.center().x(), kPane.center().y()));
        const QString pane = controlText(character);
        QVERIFY2(pane.startsWith(yi) && pane.contains(QStringLiteral("yì")) && !pane.contains(QLatin1Char('?')),
            qPrintable(pane));
    }
};

// No GUI application is needed here: the windows belong to the started program, and QImage works
// without one.
QTEST_GUILESS_MAIN(TestCharacterLookup)
#include "tst_characterlookup.moc"
