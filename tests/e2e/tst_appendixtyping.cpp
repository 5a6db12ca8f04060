// From the launcher to 附录's calculator: the page lives in the appendix view
// program's own window over the appendix window, and typing into it must
// work as in any window.  The result of a typed expression must be the same
// picture as the result of the same sum pressed on the page's buttons.
#include "E2eDriver.h"

#include <QFile>
#include <QImage>
#include <QtTest>

using namespace mirulan::e2e;

namespace {

const QString kAppendix = QStringLiteral("附录");
const QString kView = QStringLiteral("附录网页"); // the appendix view program's window
const QPoint kCalculatorEntry(16 + 75, 56 + 2 + 18 * 20 + 10);
// Places on the calculator page, relative to the view's top-left corner.
const QPoint kExpression(161, 71);
const QRect kResult(15, 92, 290, 40);
const QRect kKeys(15, 140, 290, 270);
const QPoint kClear(47, 158);
const QPoint kOne(47, 300);
const QPoint kTwo(124, 300);
const QPoint kThree(200, 300);
const QPoint kTimes(276, 253);
const QPoint kEquals(161, 397);

} // namespace

class TestAppendixTyping : public QObject {
    Q_OBJECT

private:
    QString m_shots;

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = shotsDir(QStringLiteral("appendixtyping"));
        if (!QFile::exists(QStringLiteral(MIRULAN_PROGRAM_DIR "/fulu/jsq.htm")))
            QSKIP("the program directory holds no appendix pages");
    }

    void anExpressionTypedIntoTheCalculatorIsWorkedOut()
    {
        Session session;
        Program program(
            QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        const QString main = startToLauncher(program, m_shots);
        QVERIFY2(!main.isEmpty(), "no launcher window");
        const QString appendix = openFromLauncher(
            program, main, LauncherLabel::Appendix, kAppendix, m_shots, QStringLiteral("1-appendix"));
        QVERIFY2(!appendix.isEmpty(), "the 附录 hot area opened no appendix window");
        QVERIFY(clickAt(appendix, kCalculatorEntry.x(), kCalculatorEntry.y()));
        const QString view = waitForTitled(0, kView);
        QVERIFY2(!view.isEmpty(), "choosing 计算器 showed no page");
        // The view lies over the appendix window's browser area.
        QCOMPARE(windowGeometry(view).topLeft(), windowGeometry(appendix).topLeft() + QPoint(180, 56));
        const QImage page = waitForStill(m_shots, view, QStringLiteral("2-calculator"),
            [](const QImage &image) { return darkPixels(image, kKeys) > 200; });
        QVERIFY2(darkPixels(page, kKeys) > 200, "the calculator's keys never showed");
        QCOMPARE(darkPixels(page, kResult), 0);

        QVERIFY(clickAt(view, kExpression.x(), kExpression.y()));
        QVERIFY(runTool(QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("12*3")})
                    .ok());
        QVERIFY(runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}).ok());
        const QImage typed = waitForStill(m_shots, view, QStringLiteral("3-typed"),
            [](const QImage &image) { return darkPixels(image, kResult) > 30; });
        QVERIFY2(darkPixels(typed, kResult) > 30, "the typed expression was not worked out");

        QVERIFY(clickAt(view, kClear.x(), kClear.y()));
        QVERIFY(
            waitUntil([&] { return darkPixels(windowShot(m_shots, view, QStringLiteral("4-cleared")), kResult) == 0; },
                kStepTimeoutMs, 100));
        for (const QPoint &key : {kOne, kTwo, kTimes, kThree, kEquals})
            QVERIFY(clickAt(view, key.x(), key.y()));
        const QImage pressed = waitForStill(m_shots, view, QStringLiteral("5-pressed"),
            [&](const QImage &image) { return image.copy(kResult) == typed.copy(kResult); });
        QCOMPARE(pressed.copy(kResult), typed.copy(kResult));
    }
};

QTEST_MAIN(TestAppendixTyping)
#include "tst_appendixtyping.moc"
