// Update runs against servers that trickle or flood: each request gives up by
// its deadline, a cancel from the window ends any step at once, and an
// oversized descriptor is refused while it arrives.
#include "TestSupport.h"
#include "UpdateFixture.h"
#include "UpdateRun.h"
#include "UpdaterTexts.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace mirulan;
using namespace mirulan::update;
using namespace mirulan::test;

Q_DECLARE_METATYPE(mirulan::test::Misbehaviour)

namespace {

enum class Stage { Descriptor, FileHead, FileBody };

Message errorBox(const QString &text)
{
    return {text, QStringLiteral("错误"), MessageIcon::Error};
}

// A descriptor offering one file, with the misbehaviour put on the
// descriptor's request or on the file's.
void publishMisbehaving(UpdateFixture &f, Stage stage, Misbehaviour how, qint64 cutAfter = 0)
{
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    const QByteArray content = patternBytes(50000, 7);
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"), {{QStringLiteral("a.bin"), content}});
    if (stage == Stage::Descriptor)
        f.server.put(QByteArray("velqa/update/4.3/update.htm"), Resource{{}, how});
    else
        f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content, how, cutAfter});
}

// The requests the server has had for the misbehaving resource once the
// client waits on the misbehaviour (the file's HEAD comes before its GET).
int requestsBeforeTheFault(Stage stage, Misbehaviour how)
{
    return stage == Stage::Descriptor || how == Misbehaviour::TrickledHead ? 1 : 2;
}

QByteArray faultPath(UpdateFixture &f, Stage stage)
{
    return stage == Stage::Descriptor ? QByteArray("velqa/update/4.3/update.htm") : f.filePath(QStringLiteral("a.bin"));
}

} // namespace

Q_DECLARE_METATYPE(Stage)

class UpdateServerFaultsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void slowServer_data();
    void cancelEndsAWaitingStepAtOnce_data() { slowServer_data(); }
    void cancelEndsAWaitingStepAtOnce();
    void trickledHeaderEndsByItsDeadline_data();
    void trickledHeaderEndsByItsDeadline();
    void oversizedDescriptorIsRefusedWhileArriving_data();
    void oversizedDescriptorIsRefusedWhileArriving();
};

void UpdateServerFaultsTest::slowServer_data()
{
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<Misbehaviour>("how");
    QTest::addColumn<qint64>("cutAfter");
    QTest::newRow("trickled descriptor") << Stage::Descriptor << Misbehaviour::TrickledHeader << qint64(0);
    QTest::newRow("trickled HEAD reply") << Stage::FileHead << Misbehaviour::TrickledHead << qint64(0);
    QTest::newRow("trickled GET header") << Stage::FileHead << Misbehaviour::TrickledHeader << qint64(0);
    QTest::newRow("silent body") << Stage::FileBody << Misbehaviour::SilentBody << qint64(6000);
}

void UpdateServerFaultsTest::cancelEndsAWaitingStepAtOnce()
{
    QFETCH(Stage, stage);
    QFETCH(Misbehaviour, how);
    QFETCH(qint64, cutAfter);
    UpdateFixture f;
    publishMisbehaving(f, stage, how, cutAfter);
    RecordingMessages messages;
    RecordingView view;
    FakeCloser closer;
    UpdateEnvironment env = f.environment(&closer);
    // No limit that could end the step before the cancel does.
    env.descriptorDeadlineMs = 120000;
    env.fileHeaderDeadlineMs = 120000;
    env.transferTimeLimitMs = 120000;
    UpdateRun run(view, env);
    run.create();

    // Once the server holds the request it misbehaves on, the window must
    // keep getting its events (a timer of the window's stands for them); the
    // fifth brings the click: the closing of the window during the
    // descriptor, "取消下载" after.
    QElapsedTimer sinceCancel, sinceEvents;
    qint64 longestGap = 0;
    int eventsDuringFault = 0;
    const int before = requestsBeforeTheFault(stage, how);
    QTimer windowEvents;
    windowEvents.setInterval(10);
    QObject::connect(&windowEvents, &QTimer::timeout, [&] {
        if (sinceCancel.isValid() || f.server.requestCount(faultPath(f, stage)) < before)
            return;
        if (stage == Stage::FileBody && run.transfer().lastReceived() < cutAfter)
            return;
        if (sinceEvents.isValid())
            longestGap = std::max(longestGap, sinceEvents.elapsed());
        sinceEvents.start();
        if (++eventsDuringFault < 5)
            return;
        sinceCancel.start();
        if (run.cancelCaption() == QStringLiteral("取消下载"))
            QVERIFY(!run.closeOrCancel());
        else
            run.requestCancel();
    });
    windowEvents.start();
    QElapsedTimer whole;
    whole.start();
    run.start();
    QVERIFY2(sinceCancel.isValid(), "the window got no events while the step waited");
    // The fault would hold the step for 40 s or more; the click must come
    // while it does, and end it.
    QVERIFY2(sinceCancel.elapsed() < 2000, QByteArray::number(sinceCancel.elapsed()));
    QVERIFY2(whole.elapsed() < 10000, QByteArray::number(whole.elapsed()));
    // Events come every 10 ms or so; a second allows for a loaded machine.
    QVERIFY2(longestGap < 1000, QByteArray::number(longestGap));
    qInfo("events at most %lld ms apart; cancel to end of step: %lld ms (whole run %lld ms)", longestGap,
        sinceCancel.elapsed(), whole.elapsed());
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(view.page, Page::Servers);
    QCOMPARE(closer.calls, 0);
    if (stage != Stage::Descriptor) {
        QCOMPARE(run.transfer().lastFailure(), TransferFailure::Cancelled);
        QCOMPARE(view.pictures(), QList<int>({kFailed}));
    }
}

void UpdateServerFaultsTest::trickledHeaderEndsByItsDeadline_data()
{
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<Misbehaviour>("how");
    QTest::addColumn<QString>("message");
    QTest::newRow("trickled descriptor") << Stage::Descriptor << Misbehaviour::TrickledHeader << kDescriptorTimedOut;
    QTest::newRow("trickled HEAD reply") << Stage::FileHead << Misbehaviour::TrickledHead << kServerTooSlow;
    QTest::newRow("trickled GET header") << Stage::FileHead << Misbehaviour::TrickledHeader << kServerTooSlow;
}

void UpdateServerFaultsTest::trickledHeaderEndsByItsDeadline()
{
    QFETCH(Stage, stage);
    QFETCH(Misbehaviour, how);
    QFETCH(QString, message);
    UpdateFixture f;
    publishMisbehaving(f, stage, how);
    RecordingMessages messages;
    RecordingView view;
    FakeCloser closer;
    UpdateEnvironment env = f.environment(&closer);
    // Each byte comes well within the read time limit: only the deadline ends it.
    env.descriptorDeadlineMs = 1000;
    env.fileHeaderDeadlineMs = 1000;
    env.transferTimeLimitMs = 5000;
    UpdateRun run(view, env);
    run.create();
    QElapsedTimer clock;
    clock.start();
    run.start();
    // The trickle lasts 40 s; the deadline is 1 s.
    qInfo("run ended after %lld ms", clock.elapsed());
    QVERIFY2(clock.elapsed() < 10000, QByteArray::number(clock.elapsed()));
    QCOMPARE(messages.messages, QList<Message>{errorBox(message)});
    QCOMPARE(view.page, Page::Servers);
    QCOMPARE(closer.calls, 0);
    if (stage != Stage::Descriptor)
        QCOMPARE(run.transfer().lastFailure(), TransferFailure::TimedOut);
}

void UpdateServerFaultsTest::oversizedDescriptorIsRefusedWhileArriving_data()
{
    QTest::addColumn<Misbehaviour>("how");
    QTest::newRow("ended by closing") << Misbehaviour::HugeUntilClosed;
    QTest::newRow("chunked") << Misbehaviour::HugeChunked;
}

void UpdateServerFaultsTest::oversizedDescriptorIsRefusedWhileArriving()
{
    QFETCH(Misbehaviour, how);
    UpdateFixture f;
    publishMisbehaving(f, Stage::Descriptor, how);
    RecordingMessages messages;
    RecordingView view;
    FakeCloser closer;
    UpdateRun run(view, f.environment(&closer));
    run.create();
    run.start();
    // The server offers 50 MB; what it could hand over before the client
    // left is the 64 KiB read and what the two ends' buffers hold.
    const qint64 sent = f.server.hugeBytesSent();
    qInfo("descriptor bytes the server sent: %lld", sent);
    QVERIFY2(sent < qint64{24} * 1024 * 1024, QByteArray::number(sent));
    QCOMPARE(messages.messages, QList<Message>{errorBox(kDescriptorTooLarge)});
    QCOMPARE(view.page, Page::Servers);
}

QTEST_GUILESS_MAIN(UpdateServerFaultsTest)
#include "tst_updateserverfaults.moc"
