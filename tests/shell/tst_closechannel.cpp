#include "CloseChannel.h"

#include <QApplication>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <future>
#include <unistd.h>

using mirulan::launcher::CloseRequestServer;
using mirulan::launcher::sendCloseRequest;

namespace {

// The client blocks until answered, as the updater does; it runs beside the
// event loop that serves the request.
std::future<bool> requestCloseInBackground(const QString &path, int timeoutMs = 5000)
{
    return std::async(std::launch::async, [path, timeoutMs] { return sendCloseRequest(path, timeoutMs); });
}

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
        QVERIFY(!sendCloseRequest(dir.filePath(QStringLiteral("nobody")), 2000));
        QVERIFY(!sendCloseRequest(QString(), 2000));
    }

    // Only the same user may close the dictionary: a peer whose user id is not
    // the allowed one is cut off unheard.
    void peerOfAnotherUserIsNotHeard()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("channel"));
        CloseRequestServer server(static_cast<uint>(getuid()) + 1, nullptr);
        QVERIFY(server.listen(path));
        QSignalSpy requested(&server, &CloseRequestServer::closeRequested);
        auto answered = requestCloseInBackground(path, 3000);
        QVERIFY(waitFor(answered));
        QVERIFY(!answered.get());
        QCOMPARE(requested.count(), 0);
    }

    void otherMessagesAreNotCloseRequests_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("other word") << QByteArray("quit\n");
        QTest::newRow("request with more") << QByteArray("close now\n");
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

QTEST_MAIN(TestCloseChannel)
#include "tst_closechannel.moc"
