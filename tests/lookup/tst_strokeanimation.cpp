// The stroke-order animation's state, driven by elapsed time from outside,
// and the judging of a traced stroke in practice.
#include "StrokeAnimation.h"
#include "StrokeTracing.h"

#include <QtTest>

using namespace mirulan;

namespace {
// The time from the start of a stroke to the start of the next one. The last stroke has no pause
// after it and ends sooner.
constexpr int kWholeStroke = StrokeAnimation::kStrokeMs + StrokeAnimation::kPauseMs;
}

// Time passes only through advance(), so the tests need no timer and no waiting. They hand over
// milliseconds, read back the finished strokes and the part drawn of the current one, and compare
// traced lines with a known stroke.
class TestStrokeAnimation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playsStrokeByStrokeAndStopsAtTheEnd()
    {
        StrokeAnimation a;
        a.setStrokeCount(3);
        QCOMPARE(a.statusText(), QStringLiteral("共 3 笔"));
        QVERIFY(!a.advance(100)); // not playing: nothing moves
        a.play();
        QVERIFY(a.advance(StrokeAnimation::kStrokeMs / 2));
        QCOMPARE(a.completedStrokes(), 0);
        QCOMPARE(a.currentProgress(), 0.5);
        QCOMPARE(a.statusText(), QStringLiteral("第 1 笔，共 3 笔"));
        // Completes the first stroke and its pause exactly. The status still names stroke 1,
        // because the second has not begun: the number moves on with the drawing, not with the
        // pause.
        a.advance(kWholeStroke - StrokeAnimation::kStrokeMs / 2);
        QCOMPARE(a.completedStrokes(), 1);
        QCOMPARE(a.currentProgress(), 0.0);
        QCOMPARE(a.statusText(), QStringLiteral("第 1 笔，共 3 笔"));
        // A long gap (a busy machine) finishes every stroke it covers, and no more.
        a.advance(10 * kWholeStroke);
        QCOMPARE(a.completedStrokes(), 3);
        QVERIFY(a.isFinished());
        QVERIFY(!a.isPlaying());
        QCOMPARE(a.statusText(), QStringLiteral("第 3 笔，共 3 笔"));
        // Play again: from the start.
        a.play();
        QCOMPARE(a.completedStrokes(), 0);
        QVERIFY(a.isPlaying());
    }

    void aStrokeTurnsWholeAsSoonAsItIsDrawn()
    {
        StrokeAnimation a;
        a.setStrokeCount(2);
        a.play();
        a.advance(StrokeAnimation::kStrokeMs);
        QCOMPARE(a.completedStrokes(), 1); // in the pause before the next one
        QCOMPARE(a.currentProgress(), 0.0);
        a.step(); // from the pause: the next stroke
        QVERIFY(a.isFinished());
        a.play();
        // Stroke, pause, stroke: exactly the time two strokes need. With a pause counted after the
        // last one the animation would still be playing here.
        a.advance(kWholeStroke + StrokeAnimation::kStrokeMs); // no pause after the last stroke
        QVERIFY(a.isFinished());
        QVERIFY(!a.isPlaying());
    }

    // Covers the controls in one run, where each block goes on from the state that the one before
    // it left behind.
    void pauseStepSpeedAndReset()
    {
        StrokeAnimation a;
        a.setStrokeCount(2);
        a.play();
        a.advance(100);
        a.pause();
        QVERIFY(!a.advance(kWholeStroke));
        QCOMPARE(a.completedStrokes(), 0);
        // A step draws the stroke under way whole, then waits.
        a.step();
        QCOMPARE(a.completedStrokes(), 1);
        QCOMPARE(a.currentProgress(), 0.0);
        QVERIFY(!a.isPlaying());
        a.step();
        QVERIFY(a.isFinished());
        a.step(); // past the end: the first stroke again
        QCOMPARE(a.completedStrokes(), 1);
        // Twice the speed: one stroke in half the time.
        a.reset();
        a.setSpeed(2);
        a.play();
        a.advance(kWholeStroke / 2);
        QCOMPARE(a.completedStrokes(), 1);
        // Speeds outside 0.25 to 4 are brought to the nearer limit, so a speed of 0 can't bring
        // the animation to a standstill.
        a.setSpeed(100);
        QCOMPARE(a.speed(), 4.0);
        a.setSpeed(0);
        QCOMPARE(a.speed(), 0.25);
        // The animation is playing with one stroke done, and a new stroke count takes it back to
        // the start and stops it.
        a.setStrokeCount(5);
        QCOMPARE(a.completedStrokes(), 0);
        QVERIFY(!a.isPlaying());
    }

    // With no strokes play() must not start, and step() must not wrap round to a first stroke that
    // does not exist.
    void nothingToPlayWithoutStrokes()
    {
        StrokeAnimation a;
        a.play();
        QVERIFY(!a.isPlaying());
        a.step();
        QCOMPARE(a.completedStrokes(), 0);
        QCOMPARE(a.statusText(), QStringLiteral("共 0 笔"));
    }

    void judgesATracedStroke_data()
    {
        QTest::addColumn<QList<QPointF>>("traced");
        QTest::addColumn<int>("kind");
        // The stroke due: a horizontal one across the middle of the box.
        const auto line = [](QPointF from, QPointF to, int points) {
            QList<QPointF> l;
            for (int i = 0; i < points; ++i)
                l.append(from + (to - from) * (double(i) / (points - 1)));
            return l;
        };
        // Shifts the points by 40 up and down in turn, starting at (190, 430). They stay within 50
        // of the height 460 of the stroke due, which still counts as right.
        QList<QPointF> wobbly = line(QPointF(190, 470), QPointF(840, 450), 30);
        for (int i = 0; i < wobbly.size(); ++i)
            wobbly[i].ry() += (i % 2 ? 40 : -40);
        QTest::newRow("along it") << line(QPointF(170, 460), QPointF(854, 460), 5) << int(TraceVerdict::Kind::Right);
        QTest::newRow("a shaky hand near it") << wobbly << int(TraceVerdict::Kind::Right);
        QTest::newRow("two points only") << QList<QPointF>{QPointF(180, 460), QPointF(850, 460)}
                                         << int(TraceVerdict::Kind::Right);
        QTest::newRow("written backwards")
            << line(QPointF(854, 460), QPointF(170, 460), 8) << int(TraceVerdict::Kind::Reversed);
        QTest::newRow("a vertical stroke instead")
            << line(QPointF(512, 120), QPointF(512, 940), 8) << int(TraceVerdict::Kind::Elsewhere);
        // Starts correctly but stops at 512, after 342 of the 684 units, so lying on the stroke is
        // not enough: it has to be covered too.
        QTest::newRow("half of it") << line(QPointF(170, 460), QPointF(512, 460), 8)
                                    << int(TraceVerdict::Kind::Elsewhere);
        QTest::newRow("far below it") << line(QPointF(170, 800), QPointF(854, 800), 8)
                                      << int(TraceVerdict::Kind::Elsewhere);
        QTest::newRow("a click") << QList<QPointF>{QPointF(500, 460), QPointF(502, 461)}
                                 << int(TraceVerdict::Kind::TooShort);
        QTest::newRow("one point") << QList<QPointF>{QPointF(500, 460)} << int(TraceVerdict::Kind::TooShort);
    }
    void judgesATracedStroke()
    {
        QFETCH(QList<QPointF>, traced);
        QFETCH(int, kind);
        // The stroke due runs from left to right at height 460. The order of its points gives the
        // direction, which is how the same line drawn from 854 to 170 is found to be reversed.
        const QPolygonF median{QPointF(170, 460), QPointF(500, 460), QPointF(854, 460)};
        const TraceVerdict verdict = judgeTrace(QPolygonF(traced), median, 1024);
        QCOMPARE(int(verdict.kind), kind);
        // Holds for each kind of verdict, the right one included.
        QVERIFY(!verdict.message.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStrokeAnimation)
#include "tst_strokeanimation.moc"
