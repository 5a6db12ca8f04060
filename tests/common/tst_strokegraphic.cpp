// The stroke data's path syntax and the stored form of a character's strokes.
#include "StrokeGraphic.h"

#include <QtTest>

using namespace mirulan;

class TestStrokeGraphic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesThePathsOfTheStrokeData_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QPointF>("end"); // where the pen stands after it, when it parses
        QTest::newRow("lines, closed") << "M 10 20 L 30 40 L 50 60 Z" << true << QPointF(10, 20);
        QTest::newRow("quadratic") << "M 618 736 Q 625 717 616 700" << true << QPointF(616, 700);
        QTest::newRow("cubic") << "M 0 0 C 1 2 3 4 5 6" << true << QPointF(5, 6);
        QTest::newRow("pairs after a move are lines") << "M 0 0 10 10 20 0" << true << QPointF(20, 0);
        QTest::newRow("repeated quadratic") << "M 0 0 Q 1 1 2 2 3 3 4 4" << true << QPointF(4, 4);
        QTest::newRow("negative and commas") << "M -5,-6 L 7.5,8" << true << QPointF(7.5, 8);
        QTest::newRow("empty") << "" << false << QPointF();
        QTest::newRow("line before any move") << "L 1 2" << false << QPointF();
        QTest::newRow("odd coordinate") << "M 1 2 L 3" << false << QPointF();
        QTest::newRow("unknown command") << "M 1 2 A 3 4 0 0 1 5 6" << false << QPointF();
        QTest::newRow("stray text") << "M 1 2 L x 3" << false << QPointF();
    }
    void parsesThePathsOfTheStrokeData()
    {
        QFETCH(QString, data);
        QFETCH(bool, parses);
        QFETCH(QPointF, end);
        const auto path = parseSvgPath(data);
        QCOMPARE(path.has_value(), parses);
        if (path)
            QCOMPARE(path->currentPosition(), end);
    }

    void packedStrokesComeBackInTheBoxUnits()
    {
        // A 十: the horizontal stroke, then the vertical one (font units, y up).
        StrokeSource ten;
        ten.outlines = {QStringLiteral("M 150 480 L 874 480 L 874 400 L 150 400 Z"),
            QStringLiteral("M 472 800 L 552 800 L 552 -60 L 472 -60 Z")};
        ten.medians = {{QPoint(170, 440), QPoint(854, 440)}, {QPoint(512, 780), QPoint(512, -40)}};
        const auto graphic = unpackStrokes(packStrokes(ten));
        QVERIFY(graphic);
        QCOMPARE(graphic->strokeCount(), 2);
        // y turned downwards about the line 900 units up: the vertical stroke
        // is written from the top (y 120) to the bottom (y 940).
        QCOMPARE(graphic->medians[1].first(), QPointF(512, 120));
        QCOMPARE(graphic->medians[1].last(), QPointF(512, 940));
        QCOMPARE(graphic->outlines[0].boundingRect(), QRectF(150, 420, 724, 80));
        // The same strokes always pack to the same bytes (the data file is reproducible).
        QCOMPARE(packStrokes(ten), packStrokes(ten));
    }

    void damagedBlobsGiveNothing_data()
    {
        QTest::addColumn<QByteArray>("blob");
        QTest::newRow("not compressed") << QByteArray("M 0 0 L 1 1\t0,0;1,1\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no median") << qCompress(QByteArray("M 0 0 L 1 1\n"));
        QTest::newRow("one median point") << qCompress(QByteArray("M 0 0 L 1 1\t0,0\n"));
        QTest::newRow("bad path") << qCompress(QByteArray("M 0 0 L\t0,0;1,1\n"));
        QTest::newRow("bad point") << qCompress(QByteArray("M 0 0 L 1 1\t0,0;1\n"));
    }
    void damagedBlobsGiveNothing()
    {
        QFETCH(QByteArray, blob);
        QVERIFY(!unpackStrokes(blob));
    }
};

QTEST_GUILESS_MAIN(TestStrokeGraphic)
#include "tst_strokegraphic.moc"
