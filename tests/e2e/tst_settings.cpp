// From the launcher to the settings dialog and back: the explanation font
// size chosen in the font chooser and the read-aloud speed set on its slider,
// stored on 关闭 in option.ini beside the program (GBK), nothing else stored,
// and a word window opened afterwards showing its explanation at the new size.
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

const QString kSettings = QStringLiteral("设置");
const QString kFonts = QStringLiteral("字体");
const QString kWord = QStringLiteral("词语查询");

// Places on the settings dialog (440 × 380), relative to its top-left corner.
const QPoint kFontButton(244, 192); // 设置 of the font group
const QPoint kSpeedSlider(112, 133); // the speed slider's left end
const QRect kSpeedGroove(100, 138, 320, 1); // a line along the slider: filled up to the handle
const int kLeftEndFill = 8; // at most this much filled with the handle at the left end
const QPoint kClose(380, 350);

// Places on the word window.
const QPoint kInput(220, 59);
const QPoint kSecondWord(28 + 65, 150 + 30); // 中心
const QRect kList(28, 150, 394, 304);
const QRect kPane(448, 58, 205, 392);

const int kNewSize = 26;
const int kNewRate = 7;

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

// How far the slider's groove is filled, in pixels: where its handle stands.
int grooveFill(const QImage &image)
{
    int n = 0;
    for (int x = kSpeedGroove.left(); x <= kSpeedGroove.right() && x < image.width(); ++x) {
        const QRgb p = image.pixel(x, kSpeedGroove.top());
        n += qBlue(p) - qRed(p) > 100;
    }
    return n;
}

// The speed slider's groove, filled or not, runs along the line.
bool grooveShown(const QImage &image)
{
    int n = 0;
    for (int x = kSpeedGroove.left(); x <= kSpeedGroove.right() && x < image.width(); ++x) {
        const QRgb p = image.pixel(x, kSpeedGroove.top());
        n += qBlue(p) - qRed(p) > 100 || (qAbs(qRed(p) - 217) <= 8 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
    }
    return n > 200;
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
        m_shots = shotsDir(QStringLiteral("settings"));

        const QString dir = m_programDir.path() + QLatin1Char('/');
        QVERIFY(layOutProgramDir(dir));
        data::DatabaseWriter writer(dir + QStringLiteral("data.db"), databasePassword());
        writer.addCi(QStringLiteral("中国"), QStringLiteral("亚洲东部的国家，首都北京。"));
        writer.addCi(QStringLiteral("中心"), QStringLiteral("跟四周的距离相等的位置；事物的主要部分。"));
        writer.finish();
        writeListFiles(dir, {{7, QStringLiteral(" 中zhōng 国guó 心xīn ")}});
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
        const QString main = startToLauncher(program, m_shots);
        QVERIFY2(!main.isEmpty(), "no launcher window");

        // 设置 on the launcher.
        const QString dialog = openByClick(
            program.pid(), main, settingsButton(windowGeometry(main)), kSettings, m_shots, QStringLiteral("1-dialog"));
        QVERIFY2(!dialog.isEmpty(), "the settings button opened no settings dialog");

        // The font chooser: the size typed into its size field, then OK.
        const QString fonts
            = openByClick(program.pid(), dialog, kFontButton, kFonts, m_shots, QStringLiteral("2-font-chooser"));
        QVERIFY2(!fonts.isEmpty(), "设置 opened no font chooser");
        QVERIFY(
            replaceText(fonts, QString::number(kNewSize), [&] { return pressKeys(fonts, {QStringLiteral("alt+s")}); }));
        shot(fonts, QStringLiteral("2-font-chooser"));
        // OK, the first of the two buttons at the bottom right.
        const QRect chooser = windowGeometry(fonts);
        QVERIFY(clickAt(fonts, chooser.width() - 137, chooser.height() - 24));
        if (!waitForNoneTitled(program.pid(), kFonts))
            shot(QStringLiteral("root"), QStringLiteral("3-font-chooser-open"));
        QVERIFY2(waitForNoneTitled(program.pid(), kFonts, 0), "the font chooser did not close");
        const QImage lookPage = waitForSettled(m_shots, dialog, QStringLiteral("3-dialog"));

        // 文本朗读: the speed slider from its left end, by keyboard, a key at
        // a time: each moves the handle a step.
        QVERIFY(grooveFill(lookPage) == 0);
        QVERIFY(pressKeys(dialog, {QStringLiteral("ctrl+Tab")}));
        QVERIFY2(grooveShown(waitForStill(m_shots, dialog, QStringLiteral("4-speech"), grooveShown)),
            "ctrl+Tab did not show the speech page");
        // Home: the handle at the left end, next to nothing of the groove
        // filled.  Each Right then moves it on by one step.
        QVERIFY(clickAt(dialog, kSpeedSlider.x(), kSpeedSlider.y()));
        QImage speed = pressUntil(m_shots, dialog, QStringLiteral("4-speed"), {QStringLiteral("Home")},
            [](const QImage &image) { return grooveFill(image) <= kLeftEndFill; });
        QVERIFY2(grooveFill(speed) <= kLeftEndFill,
            qPrintable(QStringLiteral("Home left %1 pixels of the groove filled").arg(grooveFill(speed))));
        int reached = grooveFill(speed);
        int step = 0;
        for (int i = 1; i <= kNewRate; ++i) {
            const int from = reached;
            // Handle positions are rounded to whole pixels: a step may be one off the first.
            const auto oneStepOn = [&](int fill) { return step == 0 ? fill > from : qAbs(fill - from - step) <= 1; };
            speed = pressUntil(m_shots, dialog, QStringLiteral("4-speed"), {QStringLiteral("Right")},
                [&](const QImage &image) { return oneStepOn(grooveFill(image)); });
            reached = grooveFill(speed);
            QVERIFY2(oneStepOn(reached),
                qPrintable(QStringLiteral("Right %1 moved the handle from %2 to %3 pixels (a step is %4)")
                               .arg(i)
                               .arg(from)
                               .arg(reached)
                               .arg(step)));
            if (step == 0)
                step = reached - from;
        }

        // 关闭 stores the values beside the program, in GBK.
        QVERIFY(clickAt(dialog, kClose.x(), kClose.y()));
        QVERIFY2(waitForNoneTitled(program.pid(), kSettings), "关闭 left the settings dialog open");
        QFile ini(iniPath);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray bytes = ini.readAll();
        const QString text = gbk::decode(bytes);
        QVERIFY2(!text.contains(QChar::ReplacementCharacter), bytes.constData());
        QCOMPARE(gbk::encode(text), bytes);
        QCOMPARE(iniValue(text, preference::fontSize.section, preference::fontSize.key), QString::number(kNewSize));
        QCOMPARE(iniValue(text, preference::ttsRate.section, preference::ttsRate.key), QString::number(kNewRate));
        // Only what was changed is stored: the chooser opened on the face that
        // draws 宋体, so the name stays unstored (宋体), and the launcher's
        // options were not touched.
        QCOMPARE(iniValue(text, preference::fontName.section, preference::fontName.key), QString());
        QCOMPARE(iniValue(text, preference::optionHide.section, preference::optionHide.key), QString());
        QCOMPARE(iniValue(text, preference::updateAuto.section, preference::updateAuto.key), QString("2"));

        // A word window opened now shows its explanation at the new size.
        const QString word
            = openFromLauncher(program, main, LauncherLabel::Word, kWord, m_shots, QStringLiteral("5-word"));
        QVERIFY2(!word.isEmpty(), "the 词语 hot area opened no word window");
        QVERIFY(typeInto(word, kInput, QStringLiteral("中")));
        QVERIFY(pressKeys(word, {QStringLiteral("Return")}));
        QVERIFY2(darkPixels(waitForShot(m_shots, word, QStringLiteral("5-listed"),
                                [](const QImage &image) { return darkPixels(image, kList) > 100; }),
                     kList)
                > 100,
            "no words listed");
        QVERIFY(clickAt(word, kSecondWord.x(), kSecondWord.y()));
        int lineHeight = 0;
        waitForShot(m_shots, word, QStringLiteral("5-entry"), [&](const QImage &image) {
            lineHeight = tallestInkRun(image, kPane);
            return lineHeight >= 24;
        });
        // 12 points (16 pixels) leave lines of ink under 20 pixels; 26 points about 30.
        QVERIFY2(lineHeight >= 24, qPrintable(QStringLiteral("explanation lines %1 pixels high").arg(lineHeight)));
        QVERIFY2(lineHeight <= 45, qPrintable(QStringLiteral("explanation lines %1 pixels high").arg(lineHeight)));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
