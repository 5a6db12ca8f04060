// From the launcher to the settings dialog and back: the explanation font
// size chosen in the font chooser and the read-aloud speed set on its slider,
// stored on 关闭 in option.ini beside the program (GBK), and a word window
// opened afterwards showing its explanation at the new size.
#include "DatabaseWriter.h"
#include "Database.h"
#include "E2eDriver.h"
#include "Gbk.h"
#include "ListFile.h"
#include "Preferences.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::e2e;

namespace {

const QString kMain = QStringLiteral("Mirulan汉语电子字典");
const QString kSettings = QStringLiteral("设置");
const QString kFonts = QStringLiteral("字体");
const QString kWord = QStringLiteral("词语查询");

// Places on the settings dialog (440 × 380), relative to its top-left corner.
const QPoint kFontButton(244, 192);  // 设置 of the font group
const QPoint kSpeedSlider(112, 133); // the speed slider's left end
const QPoint kClose(380, 350);

// Places on the word window.
const QPoint kInput(220, 59);
const QPoint kSecondWord(28 + 65, 150 + 30); // 中心
const QRect kPane(448, 58, 205, 392);

const int kNewSize = 26;
const int kNewRate = 7;

// The 词语 label of the launcher picture (800 × 600, centred in the window).
QPoint wordHotArea(const QRect &mainWindow)
{
    return {(mainWindow.width() - 800) / 2 + 48 + 75, (mainWindow.height() - 600) / 2 + 236 + 26};
}

// The settings tool button, the third of the icons at the top right of the picture.
QPoint settingsButton(const QRect &mainWindow)
{
    return {(mainWindow.width() - 800) / 2 + 800 - 14 - 3 * 32 + 6 + 12, (mainWindow.height() - 600) / 2 + 10 + 12};
}

// The value of key in section of an ini text.
QString iniValue(const QString &text, QStringView section, QStringView key)
{
    QString current;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && current.compare(section, Qt::CaseInsensitive) == 0
            && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// The tallest run of rows with ink inside rect: the height of a line of text.
int tallestInkRun(const QImage &image, const QRect &rect)
{
    int best = 0, run = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y) {
        bool ink = false;
        for (int x = rect.left(); x <= rect.right() && x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 110;
        run = ink ? run + 1 : 0;
        best = qMax(best, run);
    }
    return best;
}

// True once none of the program's visible windows has this title (compared
// here: xdotool's own match is loose for Chinese titles).
bool noWindowTitled(qint64 pid, const QString &title, int timeoutMs)
{
    return waitUntil([&] {
        for (const QString &id : visibleWindows(pid))
            if (windowName(id) == title)
                return false;
        return true;
    }, timeoutMs, 100);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private:
    QString m_shots;
    QTemporaryDir m_programDir;

    QImage shot(const QString &window, const QString &name) { return windowShot(m_shots, window, name); }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = QDir::temp().filePath(QStringLiteral("mirulan-e2e-settings"));
        QDir().mkpath(m_shots);
        qInfo("screenshots in %s", qPrintable(m_shots));

        const QString dir = m_programDir.path() + QLatin1Char('/');
        QVERIFY(layOutProgramDir(dir));
        data::DatabaseWriter writer(dir + QStringLiteral("data.db"), databasePassword());
        writer.addCi(QStringLiteral("中国"), QStringLiteral("亚洲东部的国家，首都北京。"));
        writer.addCi(QStringLiteral("中心"), QStringLiteral("跟四周的距离相等的位置；事物的主要部分。"));
        writer.finish();
        for (int n = 1; n <= 8; ++n) {
            const QByteArray plain = n == 7 ? gbk::encode(u" 中zhōng 国guó 心xīn ") : QByteArray();
            data::writeListFile(dir + QStringLiteral("data/data%1.dat").arg(n), plain, n == 7 ? pinyinTableKey() : listKey());
        }
        // Start-up checks for updates only when asked to.
        QFile ini(dir + QStringLiteral("option.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[update]\r\nauto=2\r\n");
    }

    void fontSizeAndSpeed()
    {
        const QString iniPath = m_programDir.filePath(QStringLiteral("option.ini"));
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        QVERIFY(program.start());
        const QString main = waitForTitle(program.pid(), [](const QString &id, const QString &title) {
            return title.startsWith(kMain) && windowGeometry(id).width() >= 800;
        }, 15000);
        if (main.isEmpty())
            shot(QStringLiteral("root"), QStringLiteral("0-no-launcher"));
        QVERIFY2(!main.isEmpty(), "no launcher window");
        QTest::qWait(500);

        // 设置 on the launcher.
        const QPoint gear = settingsButton(windowGeometry(main));
        QVERIFY(clickAt(main, gear.x(), gear.y()));
        const QString dialog =
            waitForTitle(program.pid(), [](const QString &, const QString &title) { return title == kSettings; }, 10000);
        if (dialog.isEmpty())
            shot(QStringLiteral("root"), QStringLiteral("1-no-dialog"));
        QVERIFY2(!dialog.isEmpty(), "the settings button opened no settings dialog");
        QTest::qWait(300);
        shot(dialog, QStringLiteral("1-dialog"));

        // The font chooser: the size typed into its size field, then OK.
        QVERIFY(clickAt(dialog, kFontButton.x(), kFontButton.y()));
        const QString fonts =
            waitForTitle(program.pid(), [](const QString &, const QString &title) { return title == kFonts; }, 10000);
        if (fonts.isEmpty())
            shot(QStringLiteral("root"), QStringLiteral("2-no-font-chooser"));
        QVERIFY2(!fonts.isEmpty(), "设置 opened no font chooser");
        QTest::qWait(300);
        QVERIFY(pressKeys(fonts, {QStringLiteral("alt+s")}));
        QVERIFY(pressKeys(fonts, {QStringLiteral("ctrl+a")}));
        QVERIFY(typeText(fonts, QString::number(kNewSize)));
        QTest::qWait(200);
        shot(fonts, QStringLiteral("2-font-chooser"));
        // OK, the first of the two buttons at the bottom right.
        const QRect chooser = windowGeometry(fonts);
        QVERIFY(clickAt(fonts, chooser.width() - 137, chooser.height() - 24));
        if (!noWindowTitled(program.pid(), kFonts, 5000))
            shot(QStringLiteral("root"), QStringLiteral("3-font-chooser-open"));
        QVERIFY2(noWindowTitled(program.pid(), kFonts, 0), "the font chooser did not close");
        QTest::qWait(300);

        // 文本朗读: the speed slider from its left end, by keyboard.
        QVERIFY(pressKeys(dialog, {QStringLiteral("ctrl+Tab")}));
        QTest::qWait(300);
        QVERIFY(clickAt(dialog, kSpeedSlider.x(), kSpeedSlider.y()));
        QTest::qWait(200);
        QStringList keys{QStringLiteral("Home")};
        for (int i = 0; i < kNewRate; ++i)
            keys << QStringLiteral("Right");
        QVERIFY(pressKeys(dialog, keys));
        QTest::qWait(300);
        shot(dialog, QStringLiteral("4-speed"));

        // 关闭 stores the values beside the program, in GBK.
        QVERIFY(clickAt(dialog, kClose.x(), kClose.y()));
        QVERIFY2(noWindowTitled(program.pid(), kSettings, 5000), "关闭 left the settings dialog open");
        QFile ini(iniPath);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray bytes = ini.readAll();
        const QString text = gbk::decode(bytes);
        QVERIFY2(!text.contains(QChar::ReplacementCharacter), bytes.constData());
        QCOMPARE(gbk::encode(text), bytes);
        QCOMPARE(iniValue(text, preference::fontSize.section, preference::fontSize.key), QString::number(kNewSize));
        QCOMPARE(iniValue(text, preference::ttsRate.section, preference::ttsRate.key), QString::number(kNewRate));
        QVERIFY(!iniValue(text, preference::fontName.section, preference::fontName.key).isEmpty());

        // A word window opened now shows its explanation at the new size.
        const QPoint hot = wordHotArea(windowGeometry(main));
        QVERIFY(clickAt(main, hot.x(), hot.y()));
        const QString word = waitForTitle(program.pid(), [](const QString &, const QString &title) { return title == kWord; }, 10000);
        QVERIFY2(!word.isEmpty(), "the 词语 hot area opened no word window");
        QTest::qWait(300);
        QVERIFY(clickAt(word, kInput.x(), kInput.y()));
        QVERIFY(typeText(word, QStringLiteral("中")));
        QVERIFY(pressKeys(word, {QStringLiteral("Return")}));
        QTest::qWait(500);
        QVERIFY(clickAt(word, kSecondWord.x(), kSecondWord.y()));
        int lineHeight = 0;
        waitUntil([&] {
            lineHeight = tallestInkRun(shot(word, QStringLiteral("5-entry")), kPane);
            return lineHeight >= 24;
        }, 8000, 200);
        // 12 points (16 pixels) leave lines of ink under 20 pixels; 26 points about 30.
        QVERIFY2(lineHeight >= 24, qPrintable(QStringLiteral("explanation lines %1 pixels high").arg(lineHeight)));
        QVERIFY2(lineHeight <= 45, qPrintable(QStringLiteral("explanation lines %1 pixels high").arg(lineHeight)));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
