// What the guard does with an error that leaves a handler: memory run out is
// said in the program's words, the report itself never aborts the program,
// and a report from another thread is shown on the user-interface thread.
#include "Guard.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <new>
#include <thread>

using namespace mirulan;

namespace {

const QString kOutOfMemory = QStringLiteral("内存不足，无法完成这项操作。请关闭一些窗口或其他程序后再试。");

// A message box that cannot be shown: building it runs out of memory too.
class FailingMessages : public MessageSink {
public:
    FailingMessages() : m_previous(setMessageSink(this)) { }
    ~FailingMessages() override { setMessageSink(m_previous); }
    MessageAnswer show(const Message &) override { throw std::bad_alloc(); }

private:
    MessageSink *m_previous;
};

// Records on which thread each message was shown.
class ThreadRecordingMessages : public test::RecordingMessages {
public:
    MessageAnswer show(const Message &message) override
    {
        threads.append(QThread::currentThread());
        return RecordingMessages::show(message);
    }
    QList<QThread *> threads;
};

} // namespace

class TestGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outOfMemoryIsSaidAndItsCauseLogged()
    {
        test::RecordingMessages messages;
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^error shown: 内存不足.* cause: std::bad_alloc$")));
        QVERIFY(!guarded([] { throw std::bad_alloc(); }));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, kOutOfMemory);
        QCOMPARE(messages.messages[0].icon, MessageIcon::Error);
    }

    void reportThatFailsItselfDoesNotAbort_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("out of memory") << 0;
        QTest::newRow("an error of the program") << 1;
        QTest::newRow("another exception") << 2;
    }
    void reportThatFailsItselfDoesNotAbort()
    {
        QFETCH(int, kind);
        FailingMessages messages;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^error shown: ")));
        QVERIFY(!guarded([kind] {
            if (kind == 0)
                throw std::bad_alloc();
            if (kind == 1)
                throw AppError(QStringLiteral("出错了"));
            throw std::runtime_error("runtime");
        }));
    }

    void reportFromAnotherThreadIsShownOnTheUserInterfaceThread()
    {
        ThreadRecordingMessages messages;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^error shown: ")));
        std::thread worker([] { guarded([] { throw std::bad_alloc(); }); });
        worker.join();
        QTRY_COMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, kOutOfMemory);
        QCOMPARE(messages.threads[0], QCoreApplication::instance()->thread());
    }
};

QTEST_GUILESS_MAIN(TestGuard)
#include "tst_guard.moc"
