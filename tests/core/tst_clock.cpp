/*
 * Checks that setClock() puts another Clock behind programClock() and returns the previous one,
 * with which the caller can restore it.
 */
#include "Clock.h"

#include <QTest>

using namespace mirulan;

class TestClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replacementIsUsedUntilRestored()
    {
        class Fixed : public Clock {
        public:
            QDateTime now() const override { return QDateTime(QDate(2005, 4, 13), QTime(9, 30)); }
            qint64 monotonicMs() const override { return 42; }
        } fixed;
        const qint64 before = programClock().monotonicMs();
        Clock *previous = setClock(&fixed);
        QCOMPARE(programClock().now(), QDateTime(QDate(2005, 4, 13), QTime(9, 30)));
        QCOMPARE(programClock().monotonicMs(), 42);
        // fixed is a local object, so the previous clock must be back in place before this
        // function ends and fixed is destroyed.
        setClock(previous);
        QVERIFY(programClock().monotonicMs() >= before);
        QVERIFY(qAbs(programClock().now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
