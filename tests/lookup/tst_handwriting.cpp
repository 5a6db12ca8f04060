// Handwriting input: strokes gathered on the pad, candidates asked for after
// each one, and Debian's zinnia model behind the seam.
#include "AppError.h"
#include "HandwritingInput.h"
#include "HandwritingRecognizer.h"

#include <QFile>
#include <QtTest>

using namespace mirulan;

namespace {

// Answers with as many made-up candidates as strokes were given, and keeps
// what it was asked.
class RecordingRecognizer : public HandwritingRecognizer {
public:
    // One entry for each call of candidates(), in call order: asked.size() counts the calls and
    // asked[0] holds the strokes sent with the first.
    QList<QList<QPolygonF>> asked;
    QStringList candidates(const QList<QPolygonF> &strokes, double, int count) override
    {
        asked.append(strokes);
        QStringList found;
        // The smaller of the two limits wins, so the number of candidates shows how many strokes
        // arrived: two strokes give U+4E00 and U+4E01.
        for (int i = 0; i < strokes.size() && i < count; ++i)
            found.append(QString(QChar(u'一' + i)));
        return found;
    }
};

// Spaces the points evenly with both ends included, the step being 1 / (points - 1): ten points
// from x = 100 to x = 900 lie about 89 apart. points has to be at least 2, or the division has no
// meaning.
QPolygonF line(QPointF from, QPointF to, int points = 10)
{
    QPolygonF l;
    for (int i = 0; i < points; ++i)
        l.append(from + (to - from) * (double(i) / (points - 1)));
    return l;
}

} // namespace

class TestHandwriting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void asksAfterEveryStrokeEndedOrTakenBack()
    {
        // Declared before the input, which is given its address, so that it is destroyed after it.
        RecordingRecognizer recognizer;
        HandwritingInput input(&recognizer, 1000);
        input.beginStroke(QPointF(100, 500));
        for (int x = 101; x <= 900; ++x)
            input.extendStroke(QPointF(x, 500)); // a mouse reports every pixel
        QVERIFY(recognizer.asked.isEmpty()); // nothing while the stroke is drawn
        input.endStroke();
        QCOMPARE(recognizer.asked.size(), 1);
        QCOMPARE(recognizer.asked[0].size(), 1);
        // Points closer than a hundredth of the box are dropped.
        QCOMPARE(recognizer.asked[0][0].size(), 81);
        QCOMPARE(input.candidates(), QStringList{QStringLiteral("一")});

        input.beginStroke(QPointF(500, 100)); // a dot: a press and a release
        input.endStroke();
        QCOMPARE(recognizer.asked.size(), 2);
        QCOMPARE(recognizer.asked[1].size(), 2);
        QCOMPARE(input.candidates().size(), 2);

        // Taking a stroke back asks again with the strokes that remain, here the first one only.
        input.undoStroke();
        QCOMPARE(recognizer.asked.size(), 3);
        QCOMPARE(recognizer.asked[2].size(), 1);
        input.undoStroke();
        QVERIFY(input.candidates().isEmpty()); // nothing left: not asked
        QCOMPARE(recognizer.asked.size(), 3);
        input.undoStroke(); // with no stroke: nothing
        QCOMPARE(recognizer.asked.size(), 3);

        input.beginStroke(QPointF(1, 1));
        input.endStroke();
        input.clear();
        QVERIFY(input.strokes().isEmpty());
        QVERIFY(input.candidates().isEmpty());
        input.endStroke(); // no stroke begun: nothing
        // Three questions from before and one for the stroke at (1, 1); neither clear() nor the
        // stray endStroke() adds another.
        QCOMPARE(recognizer.asked.size(), 4);
    }

    void withoutARecognizerThereAreNoCandidates()
    {
        // A null recognizer is allowed: strokes are gathered as usual, and only the asking falls
        // away.
        HandwritingInput input(nullptr, 1000);
        input.beginStroke(QPointF(100, 500));
        input.extendStroke(QPointF(900, 500));
        input.endStroke();
        QCOMPARE(input.strokes().size(), 1);
        QVERIFY(input.candidates().isEmpty());
    }

    void debiansModelReadsPlainCharacters_data()
    {
        QTest::addColumn<QList<QPolygonF>>("strokes");
        QTest::addColumn<QString>("character");
        QTest::newRow("十") << QList<QPolygonF>{line({100, 480}, {900, 480}), line({500, 100}, {500, 920})}
                            << QStringLiteral("十");
        QTest::newRow("二") << QList<QPolygonF>{line({250, 330}, {750, 330}), line({120, 700}, {880, 700})}
                            << QStringLiteral("二");
        // The second stroke of 口 runs right and then down without a lift, so both lines go into
        // one polygon. The corner (700, 300) is in it twice, as the end of one line and the start
        // of the next.
        QPolygonF turn = line({300, 300}, {700, 300});
        turn.append(line({700, 300}, {700, 750}));
        QTest::newRow("口") << QList<QPolygonF>{line({300, 300}, {300, 750}), turn, line({300, 750}, {700, 750})}
                            << QStringLiteral("口");
    }
    void debiansModelReadsPlainCharacters()
    {
        QFETCH(QList<QPolygonF>, strokes);
        QFETCH(QString, character);
        // Checked before the recognizer is made, so that a machine without the model fails with
        // this advice and not with the AppError a missing file raises.
        QVERIFY2(QFile::exists(defaultHandwritingModel()),
            "the set-up installs tegaki-zinnia-simplified-chinese, whose model this reads");
        const auto recognizer = createZinniaRecognizer();
        const QStringList found = recognizer->candidates(strokes, 1000, HandwritingInput::kCandidates);
        QCOMPARE(found.size(), HandwritingInput::kCandidates);
        // The model may rank a similar character higher; a place among the first three is enough.
        QVERIFY2(found.mid(0, 3).contains(character), qPrintable(found.join(QLatin1Char(' '))));
    }

    void aMissingModelIsReportedByName()
    {
        try {
            createZinniaRecognizer(QStringLiteral("/nonexistent/handwriting.model"));
            // QFAIL returns from the test, so a model that opens against expectation cannot pass
            // unnoticed.
            QFAIL("a missing model opened");
        } catch (const AppError &e) {
            QVERIFY(e.message().contains(QStringLiteral("/nonexistent/handwriting.model")));
            QVERIFY(e.message().contains(QStringLiteral("手写")));
        }
    }
};

QTEST_GUILESS_MAIN(TestHandwriting)
#include "tst_handwriting.moc"
