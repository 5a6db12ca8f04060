// The character window's writing aids on the real program, with a program
// directory of the test's own (a 十 of two plain strokes): 笔顺动画, the
// character drawn stroke by stroke and then traced in practice; 手写查字, a
// character written on the pad and handed to the character window.
#include "DatabaseWriter.h"
#include "E2eDriver.h"
#include "StrokeGraphic.h"

#include <QImage>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::e2e;

namespace {

const QString kCharacter = QStringLiteral("单字查询");
const QString kStrokeOrder = QStringLiteral("笔顺动画");
const QString kHandwriting = QStringLiteral("手写查字");

// Places on the windows, relative to their top-left corner.
const QPoint kInput(117, 64);
const QRect kPane(188, 114, 470, 372);
const QPoint kAnimationButton(44, 465);
const QRect kCanvas(24, 50, 420, 420);
const QPoint kPracticeBox(482, 300);
const QPoint kHandwritingButton(91, 181);
const QRect kPad(24, 50, 420, 420);
const QRect kFirstCandidate(476, 68, 92, 40);
constexpr double kPadScale = 420.0 / 1000; // the pad's units to pixels
constexpr double kScale = 420.0 / kStrokeBoxSize;

// 十 in the stroke data's units (y up): 横, then 竖.
StrokeSource ten()
{
    StrokeSource s;
    s.outlines = {QStringLiteral("M 150 480 L 874 480 L 874 400 L 150 400 Z"),
        QStringLiteral("M 472 800 L 552 800 L 552 -60 L 472 -60 Z")};
    s.medians = {{QPoint(170, 440), QPoint(854, 440)}, {QPoint(512, 780), QPoint(512, -40)}};
    return s;
}

// A point of the stroke box on the window.
QPoint onWindow(QPointF box)
{
    return (kCanvas.topLeft() + box * kScale).toPoint();
}

// Ink: the black of strokes drawn whole (not the red of the one being drawn,
// the grey of those still to come or the pink of a hint).
int inkPixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) < 70 && qGreen(p) < 70 && qBlue(p) < 70;
        }
    return n;
}

int hintPixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) > 230 && qGreen(p) > 160 && qGreen(p) < 200 && qBlue(p) > 160 && qBlue(p) < 200;
        }
    return n;
}

// Draws a line with the left button held, in steps a hand would make.
bool drag(const QString &id, QPoint from, QPoint to)
{
    QStringList args{QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(from.x()),
        QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")};
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        const QPoint at = from + (to - from) * i / kSteps;
        args << QStringLiteral("mousemove") << QStringLiteral("--window") << id << QString::number(at.x())
             << QString::number(at.y()) << QStringLiteral("sleep") << QStringLiteral("0.02");
    }
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    return runTool(QStringLiteral("xdotool"), args).ok();
}

} // namespace

class TestWritingLookups : public QObject {
    Q_OBJECT

private:
    QString m_shots;
    QTemporaryDir m_programDir;

    // The launcher, then its 单字 hot area; the character window, or empty.
    QString openCharacterWindow(Program &program, const QString &shot)
    {
        const QString main = startToLauncher(program, m_shots);
        if (main.isEmpty())
            return {};
        return openFromLauncher(program, main, LauncherLabel::Character, kCharacter, m_shots, shot);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = shotsDir(QStringLiteral("writinglookups"));
        const QString dir = m_programDir.path() + QLatin1Char('/');
        QVERIFY(layOutProgramDir(dir));
        data::DatabaseWriter writer(dir + QStringLiteral("data.db"), databasePassword());
        writer.addZi(QStringLiteral("十"), QStringLiteral("【十】数目，九加一。"));
        writer.addStrokes(U'十', packStrokes(ten()));
        writer.finish();
        writeListFiles(dir, {{2, QStringLiteral("十12 \r\n")}, {8, QStringLiteral("十 2 \r\n")}});
    }

    void animationThenPractice()
    {
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        const QString character = openCharacterWindow(program, QStringLiteral("1-character-window"));
        QVERIFY2(!character.isEmpty(), "no character window");
        QVERIFY(typeInto(character, kInput, QStringLiteral("十")));
        QVERIFY(pressKeys(character, {QStringLiteral("Return")}));
        const QImage found = waitForShot(m_shots, character, QStringLiteral("2-found"),
            [](const QImage &image) { return darkPixels(image, kPane) > 100; });
        QVERIFY2(darkPixels(found, kPane) > 100, "十 was not found");

        const QString strokes = openByClick(
            program.pid(), character, kAnimationButton, kStrokeOrder, m_shots, QStringLiteral("3-strokes"));
        QVERIFY2(!strokes.isEmpty(), "动画 opened no stroke-order window");
        // The animation plays by itself and ends with both strokes in ink:
        // 横 is 297 × 33 pixels, 竖 33 × 353, less where they cross.
        const auto whole = [](const QImage &image) { return inkPixels(image, kCanvas) > 15000; };
        QVERIFY2(whole(waitForStill(m_shots, strokes, QStringLiteral("4-played"), whole)),
            "the animation did not end with the whole character drawn");

        // Practice: the character in grey, nothing in ink.
        QVERIFY(clickAt(strokes, kPracticeBox.x(), kPracticeBox.y()));
        const auto blank = [](const QImage &image) { return inkPixels(image, kCanvas) < 50; };
        QVERIFY2(blank(waitForStill(m_shots, strokes, QStringLiteral("5-practice"), blank)),
            "practice did not start from a blank character");

        // 横 written from right to left is refused, and the stroke due is
        // shown as a hint.
        const QPoint left = onWindow(QPointF(170, 460)), right = onWindow(QPointF(854, 460));
        QVERIFY(drag(strokes, right, left));
        const auto hinted
            = [](const QImage &image) { return hintPixels(image, kCanvas) > 5000 && inkPixels(image, kCanvas) < 50; };
        QVERIFY2(hinted(waitForStill(m_shots, strokes, QStringLiteral("6-backwards"), hinted)),
            "a backwards 横 was not refused with a hint");

        // Written the right way it is taken: 横 in ink, the hint gone.
        QVERIFY(drag(strokes, left, right));
        const auto firstTaken = [](const QImage &image) {
            const int ink = inkPixels(image, kCanvas);
            return ink > 7000 && ink < 12000 && hintPixels(image, kCanvas) < 50;
        };
        QVERIFY2(firstTaken(waitForStill(m_shots, strokes, QStringLiteral("7-first-stroke"), firstTaken)),
            "the traced 横 was not taken");
    }

    void handwritingFindsTheCharacter()
    {
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        const QString character = openCharacterWindow(program, QStringLiteral("h1-character-window"));
        QVERIFY2(!character.isEmpty(), "no character window");
        const QString pad = openByClick(
            program.pid(), character, kHandwritingButton, kHandwriting, m_shots, QStringLiteral("h2-pad"));
        QVERIFY2(!pad.isEmpty(), "手写查字 opened no handwriting window");
        QCOMPARE(darkPixels(windowShot(m_shots, pad, QStringLiteral("h2-pad")), kFirstCandidate), 0);

        // 十: 横, then 竖; the candidates come after each stroke.
        const auto onPad = [](QPointF units) { return (kPad.topLeft() + units * kPadScale).toPoint(); };
        QVERIFY(drag(pad, onPad({100, 480}), onPad({900, 480})));
        QVERIFY(drag(pad, onPad({500, 100}), onPad({500, 920})));
        const auto offered = [](const QImage &image) { return darkPixels(image, kFirstCandidate) > 30; };
        QVERIFY2(offered(waitForStill(m_shots, pad, QStringLiteral("h3-written"), offered)), "no candidate offered");

        // The first candidate is 十, the only character of this dictionary:
        // the character window shows its entry.
        QVERIFY(clickAt(pad, kFirstCandidate.center().x(), kFirstCandidate.center().y()));
        QVERIFY2(waitForNoneTitled(program.pid(), kHandwriting), "the handwriting window stayed after the choice");
        const QImage found = waitForShot(m_shots, character, QStringLiteral("h4-found"),
            [](const QImage &image) { return darkPixels(image, kPane) > 100; });
        QVERIFY2(darkPixels(found, kPane) > 100, "the chosen candidate was not looked up");
    }
};

QTEST_GUILESS_MAIN(TestWritingLookups)
#include "tst_writinglookups.moc"
