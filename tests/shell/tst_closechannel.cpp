#include "CloseChannel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <QElapsedTimer>

#include <future>
#include <memory>
#include <vector>
#include <time.h>
#include <unistd.h>

using mirulan::launcher::CloseRequestServer;
using mirulan::launcher::sendCloseRequest;

namespace {

// The client blocks until answered, as the updater does; it runs beside the
// event loop that serves the request.
std::future<bool> requestCloseInBackground(const QString &path, int timeoutMs = 5000)
{
    // launch::async is needed: a deferred call would run only inside get(), on this thread, and
    // block the loop that has to answer it. The path is captured by value because the thread may
    // outlast the caller's string. The future's destructor waits for the thread, at most about the
    // client's timeout.
    return std::async(std::launch::async, [path, timeoutMs] { return sendCloseRequest(path, timeoutMs); });
}

// True means only that the call has ended; whether it was answered is in get(). The 8 seconds
// exceed the client's 5, so an unanswered client gives up first and its result can still be read.
bool waitFor(std::future<bool> &result, int timeoutMs = 8000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The request's clock, as the wire format names it.
qint64 monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int openDescriptors()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

} // namespace

class TestCloseChannel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closeRequestClosesTheMainWindowAndIsAnswered()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Mirulan汉语电子字典"));
        CloseRequestServer server;
        QVERIFY(server.listen(path));
        QWidget mainWindow;
        mainWindow.show();
        // The server only emits the signal; closing the window is up to whoever is connected, here
        // the window's own slot.
        QObject::connect(&server, &CloseRequestServer::closeRequested, &mainWindow, &QWidget::close);
        QSignalSpy requested(&server, &CloseRequestServer::closeRequested);

        auto answered = requestCloseInBackground(path);
        QVERIFY(waitFor(answered));
        QVERIFY(answered.get());
        QCOMPARE(requested.count(), 1);
        QVERIFY(!mainWindow.isVisible());
    }

    void socketIsForTheUserOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("channel"));
        CloseRequestServer server;
        QVERIFY(server.listen(path));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());
    }

    void socketLeftByADeadCopyIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("channel"));
        {
            // A plain file stands in for the leftover socket: what matters is that the path is
            // taken when listen() is called. The inner scope closes it first.
            QFile stale(path);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        CloseRequestServer server;
        QVERIFY(server.listen(path));
        QSignalSpy requested(&server, &CloseRequestServer::closeRequested);
        auto answered = requestCloseInBackground(path);
        QVERIFY(waitFor(answered));
        QVERIFY(answered.get());
        QCOMPARE(requested.count(), 1);
    }

    void noRunningCopyMeansNoAnswer()
    {
        QTemporaryDir dir;
        // No event loop has to run here, as there is no server to answer. Both a path without a
        // listener and an empty path must give false.
        QVERIFY(!sendCloseRequest(dir.filePath(QStringLiteral("nobody")), 2000));
        QVERIFY(!sendCloseRequest(QString(), 2000));
    }

    // Only the same user may close the dictionary: a peer whose user id is not
    // the allowed one is cut off unheard.
    void peerOfAnotherUserIsNotHeard()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("channel"));
        // Allowing the next user id turns this process's own user into the stranger, so no second
        // account is needed.
        CloseRequestServer server(static_cast<uint>(getuid()) + 1, nullptr);
        QVERIFY(server.listen(path));
        QSignalSpy requested(&server, &CloseRequestServer::closeRequested);
        auto answered = requestCloseInBackground(path, 3000);
        QVERIFY(waitFor(answered));
        QVERIFY(!answered.get());
        QCOMPARE(requested.count(), 0);
    }

    void idlePeersAreBoundedAndDropped();
    void requestGivenUpBeforeItIsReadIsIgnored_data();
    void requestGivenUpBeforeItIsReadIsIgnored();
    void silentPeerIsDroppedInTime();

    void otherMessagesAreNotCloseRequests_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("other word") << QByteArray("quit\n");
        QTest::newRow("request with more") << QByteArray("close now\n");
        QTest::newRow("request without its deadline") << QByteArray("close\n");
        QTest::newRow("request past its deadline") << "close " + QByteArray::number(monotonicMs() - 1) + "\n";
        QTest::newRow("endless line") << QByteArray(200, 'c');
    }
    void otherMessagesAreNotCloseRequests()
    {
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("channel"));
        CloseRequestServer server;
        QVERIFY(server.listen(path));
        QSignalSpy requested(&server, &CloseRequestServer::closeRequested);
        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(2000));
        client.write(message);
        QVERIFY(client.waitForBytesWritten(2000));
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(requested.count(), 0);
    }
};

// The dictionary was stopped (or busy) while the updater waited: when it
// reads the request at last, the updater has given up, and the dictionary
// must not close behind its back.
void TestCloseChannel::requestGivenUpBeforeItIsReadIsIgnored_data()
{
    QTest::addColumn<bool>("senderTimesOut"); // else it leaves before the deadline
    QTest::newRow("sender timed out") << true;
    QTest::newRow("sender left early") << false;
}

void TestCloseChannel::requestGivenUpBeforeItIsReadIsIgnored()
{
    QFETCH(bool, senderTimesOut);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("channel"));
    CloseRequestServer server;
    QVERIFY(server.listen(path));
    QWidget mainWindow;
    mainWindow.show();
    QObject::connect(&server, &CloseRequestServer::closeRequested, &mainWindow, &QWidget::close);
    QSignalSpy requested(&server, &CloseRequestServer::closeRequested);
    // No event is handled here until the sender is done: the listener reads late.
    if (senderTimesOut) {
        auto answered = requestCloseInBackground(path, 300);
        QVERIFY(answered.wait_for(std::chrono::seconds(10)) == std::future_status::ready);
        QVERIFY(!answered.get());
    } else {
        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(2000));
        client.write("close " + QByteArray::number(monotonicMs() + 60000) + "\n");
        QVERIFY(client.waitForBytesWritten(2000));
        client.abort();
    }
    // The listener wakes up: the peer is taken, read and dropped unheard.
    QTest::qWait(300);
    QTRY_COMPARE(server.peerCount(), 0);
    QCOMPARE(requested.count(), 0);
    QVERIFY(mainWindow.isVisible());
}

// Idle peers can neither use up the open files nor keep a real request out:
// the server keeps a few at a time, drops those that say nothing, and the
// next close request is served.
void TestCloseChannel::idlePeersAreBoundedAndDropped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("channel"));
    CloseRequestServer server;
    QVERIFY(server.listen(path));
    QSignalSpy requested(&server, &CloseRequestServer::closeRequested);

    constexpr int kIdle = 300;
    // Counted once the server is listening, so its own listening socket is part of the base and
    // not of the difference.
    const int before = openDescriptors();
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(path);
        QVERIFY(idle.back()->waitForConnected(2000));
        // Taking in each peer at once keeps the queue of waiting connections short, so that the
        // next connect doesn't fail for lack of room.
        QCoreApplication::processEvents(); // the server takes it in
    }
    // Gives the server time to let go of the surplus. With 300 client ends and at most 8 peers
    // served, about 308 descriptors are expected; the limit of 316 leaves some slack.
    QTest::qWait(100);
    // Our own ends of the idle peers, plus the few the server still serves.
    QVERIFY2(openDescriptors() - before <= kIdle + 16, qPrintable(QString::number(openDescriptors() - before)));
    QVERIFY(server.peerCount() <= 8);

    // Sent while the idle clients are still held open on this side, so the request has to get
    // through in spite of them.
    auto answered = requestCloseInBackground(path);
    QVERIFY(waitFor(answered));
    QVERIFY(answered.get());
    QCOMPARE(requested.count(), 1);

    // The ones still kept are dropped for saying nothing.
    QTRY_COMPARE_WITH_TIMEOUT(server.peerCount(), 0, 5000);
    // Closes the client ends, after which the count must return to the base, give or take two. A
    // descriptor kept for each dropped peer would show up here.
    idle.clear();
    QTRY_VERIFY_WITH_TIMEOUT(openDescriptors() <= before + 2, 5000);
}

void TestCloseChannel::silentPeerIsDroppedInTime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("channel"));
    CloseRequestServer server;
    // Shortens the wait to 200 ms for this test and is set before listen(), so that it holds from
    // the first peer on.
    server.setPeerLimits(8, 200);
    QVERIFY(server.listen(path));
    QLocalSocket silent;
    silent.connectToServer(path);
    QVERIFY(silent.waitForConnected(2000));
    QLocalSocket halfLine;
    halfLine.connectToServer(path);
    QVERIFY(halfLine.waitForConnected(2000));
    // Part of a request without its line end: having sent something must not save a peer from
    // being dropped.
    halfLine.write("clo");
    QVERIFY(halfLine.waitForBytesWritten(2000));
    QElapsedTimer took;
    took.start();
    QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(halfLine.state(), QLocalSocket::UnconnectedState, 3000);
    // Both must be dropped, but not at once. The bound lies below the 200 ms to allow for timers
    // that fire a little early.
    QVERIFY(took.elapsed() >= 150);
}

QTEST_MAIN(TestCloseChannel)
#include "tst_closechannel.moc"
