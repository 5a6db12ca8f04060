// The resumable transfer of one file against a scripted server: requests,
// resume, progress, and every reply it must not believe.
#include "FileTransfer.h"
#include "Gbk.h"
#include "HttpWire.h"
#include "ProgressText.h"
#include "Sha256.h"
#include "UpdateFixture.h"
#include "UpdateUrl.h"

#include <QCryptographicHash>
#include <cstring>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace mirulan;
using namespace mirulan::update;
using namespace mirulan::test;

Q_DECLARE_METATYPE(mirulan::test::Misbehaviour)
Q_DECLARE_METATYPE(mirulan::update::TransferFailure)

namespace {

ExpectedFile expectedOf(const QByteArray &content)
{
    return {content.size(), QCryptographicHash::hash(content, QCryptographicHash::Sha256)};
}

} // namespace

class TransferTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addressParts_data();
    void addressParts();
    void progressText_data();
    void progressText();
    void requestsAreTheFixedOnes();
    void resumesFromTheLocalSize();
    void completeLocalFileNeedsNoRequest();
    void cutMidBodyThenResumedByTheNextRun();
    void refusedReplies_data();
    void refusedReplies();
    void lowerCaseLengthIsAccepted();
    void refusedConnection();
    void partialLongerThanSignedSizeIsDeleted();
    void hashMismatchDeletesTheFile();
    void stagingEntryThatIsNotItsOwnFile_data();
    void stagingEntryThatIsNotItsOwnFile();
    void cancelKeepsThePartialFile();
    void readLineBounds();
    void backgroundHashAcrossChunks_data();
    void backgroundHashAcrossChunks();
};

void TransferTest::addressParts_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("port");
    QTest::newRow("http") << "http://update2.example.org/velqa/update/a.txt" << "update2.example.org"
                          << "velqa/update/a.txt" << "update2.example.org" << 80;
    QTest::newRow("upper scheme, blanks") << "  HTTP://h.org/x  " << "h.org" << "x" << "h.org" << 80;
    QTest::newRow("port") << "http://127.0.0.1:8080/velqa/update/数据.db" << "127.0.0.1:8080" << "velqa/update/数据.db"
                          << "127.0.0.1" << 8080;
    QTest::newRow("no slash") << "http://h.org" << "h.org" << "h.org" << "h.org" << 80;
}

void TransferTest::addressParts()
{
    QFETCH(QString, url);
    QFETCH(QString, host);
    QFETCH(QString, path);
    QCOMPARE(HostOfUrl(url), host);
    QCOMPARE(PathOfUrl(url), path);
    const HostPort hp = splitHostPort(host);
    QVERIFY(hp.valid);
    QTEST(hp.name, "name");
    QTEST(static_cast<int>(hp.port), "port");
    QVERIFY(!splitHostPort(QStringLiteral("h.org:0")).valid);
    QVERIFY(!splitHostPort(QStringLiteral("h.org:99999")).valid);
    QVERIFY(!splitHostPort(QStringLiteral(":80")).valid);
}

void TransferTest::progressText_data()
{
    QTest::addColumn<qint64>("part");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<QString>("text");
    QTest::newRow("1800 of 4096") << qint64(4096) << qint64(1800) << QStringLiteral("总共 4 K,已下载 2 K");
    QTest::newRow("under 512 is empty") << qint64(4096) << qint64(511) << QStringLiteral("总共 4 K,已下载  K");
    QTest::newRow("512 rounds up") << qint64(4096) << qint64(512) << QStringLiteral("总共 4 K,已下载 1 K");
    QTest::newRow("thousands grouped") << qint64(5 * 1024 * 1024) << qint64(1234 * 1024)
                                       << QStringLiteral("总共 5%1120 K,已下载 1%1234 K").replace(QStringLiteral("%1"), QLocale::system().groupSeparator());
}

void TransferTest::progressText()
{
    QFETCH(qint64, part);
    QFETCH(qint64, received);
    QFETCH(QString, text);
    QCOMPARE(update::progressText(part, received), text);
}

void TransferTest::requestsAreTheFixedOnes()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(10000, 1);
    f.server.put(QStringLiteral("velqa/update/字典 新.db"), content);
    FileTransfer transfer;
    QVERIFY(transfer.TransferFile(f.baseAddress() + QStringLiteral("字典 新.db"), f.path(QStringLiteral("update/字典 新.db")),
                                  expectedOf(content)));
    QCOMPARE(f.readFile(QStringLiteral("update/字典 新.db")), content);
    const QList<QByteArray> requests = f.server.requests();
    QCOMPARE(requests.size(), 2);
    const QByteArray host = "127.0.0.1:" + QByteArray::number(f.server.port());
    // UTF-8, percent-encoded, the space too: what a stock server looks up.
    const QByteArray path = "/velqa/update/%E5%AD%97%E5%85%B8%20%E6%96%B0.db";
    QCOMPARE(requests[0], "HEAD " + path + " HTTP/1.1\r\nPragma: no-cache\r\nCache-Control: no-cache\r\n"
                                            "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; .NET CLR 1.0.3705)\r\n"
                                            "Host: " + host + "\r\n\r\n");
    QCOMPARE(requests[1], "GET " + path + " HTTP/1.1\r\nAccept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
                                           "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; .NET CLR 1.0.3705)\r\n"
                                           "RANGE: bytes=0-\r\nHost: " + host + "\r\n\r\n");
}

void TransferTest::resumesFromTheLocalSize()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(20000, 2);
    f.server.put(QStringLiteral("velqa/update/a.bin"), content);
    f.writeFile(QStringLiteral("update/a.bin"), content.first(1000));
    QList<qint64> reported;
    FileTransfer transfer({{}, [&](qint64 part, qint64 received) { reported.append(received); QCOMPARE(part, 19000); }, {}});
    QVERIFY(transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")),
                                  expectedOf(content)));
    QVERIFY(f.server.requests().last().contains("\r\nRANGE: bytes=1000-\r\n"));
    QCOMPARE(f.readFile(QStringLiteral("update/a.bin")), content);
    QCOMPARE(transfer.lastReceived(), 19000);
    QCOMPARE(reported.last(), 19000);
}

void TransferTest::completeLocalFileNeedsNoRequest()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(5000, 3);
    f.writeFile(QStringLiteral("update/a.bin"), content);
    FileTransfer transfer;
    QVERIFY(transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")),
                                  expectedOf(content)));
    QVERIFY(f.server.requests().isEmpty());
}

void TransferTest::cutMidBodyThenResumedByTheNextRun()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(300000, 4);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content, Misbehaviour::CutAfter, 123457, 1});
    FileTransfer transfer;
    transfer.setTimeLimit(500);
    const QString local = f.path(QStringLiteral("update/a.bin"));
    QVERIFY(!transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), local, expectedOf(content)));
    QCOMPARE(transfer.lastFailure(), TransferFailure::Interrupted);
    QCOMPARE(f.readFile(QStringLiteral("update/a.bin")), content.first(123457)); // a true prefix stays
    QVERIFY(transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), local, expectedOf(content)));
    QVERIFY(f.server.requests().last().contains("RANGE: bytes=123457-"));
    QCOMPARE(QCryptographicHash::hash(f.readFile(QStringLiteral("update/a.bin")), QCryptographicHash::Sha256),
             expectedOf(content).sha256);
}

void TransferTest::refusedReplies_data()
{
    QTest::addColumn<Misbehaviour>("how");
    QTest::addColumn<qint64>("cutAfter");
    QTest::addColumn<int>("localSize");
    QTest::addColumn<TransferFailure>("failure");
    QTest::addColumn<int>("sizeAfter"); // the local file afterwards; -1: none
    QTest::newRow("no length") << Misbehaviour::NoLength << qint64(0) << 0 << TransferFailure::NoLength << 0;
    QTest::newRow("length without the space") << Misbehaviour::LengthWithoutSpace << qint64(0) << 0
                                              << TransferFailure::NoLength << 0;
    QTest::newRow("length not the signed size") << Misbehaviour::WrongTotal << qint64(0) << 0
                                                << TransferFailure::LengthMismatch << 0;
    QTest::newRow("no Content-Range") << Misbehaviour::IgnoreRange << qint64(0) << 1000 << TransferFailure::NoRange << 1000;
    QTest::newRow("range starting elsewhere") << Misbehaviour::RangeElsewhere << qint64(0) << 1000
                                              << TransferFailure::RangeMismatch << 1000;
    QTest::newRow("range ending before the end") << Misbehaviour::RangeEndsEarly << qint64(0) << 1000
                                                 << TransferFailure::RangeMismatch << 1000;
    QTest::newRow("silent after HEAD request") << Misbehaviour::SilentHead << qint64(0) << 0 << TransferFailure::BadHeader
                                               << 0;
    QTest::newRow("silent mid-body") << Misbehaviour::SilentBody << qint64(6000) << 0 << TransferFailure::Interrupted
                                     << 6000;
    QTest::newRow("more bytes than announced") << Misbehaviour::ExtraBytes << qint64(0) << 1000
                                               << TransferFailure::TooManyBytes << 1000;
    QTest::newRow("endless body") << Misbehaviour::EndlessBody << qint64(0) << 0 << TransferFailure::TooManyBytes << 0;
    QTest::newRow("header line of megabytes") << Misbehaviour::HugeHeaderLine << qint64(0) << 0
                                              << TransferFailure::BadHeader << 0;
}

void TransferTest::refusedReplies()
{
    QFETCH(Misbehaviour, how);
    QFETCH(qint64, cutAfter);
    QFETCH(int, localSize);
    QFETCH(int, sizeAfter);
    UpdateFixture f;
    const QByteArray content = patternBytes(50000, 5);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content, how, cutAfter});
    if (localSize > 0)
        f.writeFile(QStringLiteral("update/a.bin"), content.first(localSize));
    FileTransfer transfer;
    transfer.setTimeLimit(300);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")),
                                   expectedOf(content)));
    QTEST(transfer.lastFailure(), "failure");
    QVERIFY2(clock.elapsed() < 5000, "a misbehaving server must not hold the transfer beyond its limit");
    // What stays is a true prefix of the file, never anything the server was not believed on.
    const QByteArray left = f.readFile(QStringLiteral("update/a.bin"));
    QCOMPARE(left.size(), sizeAfter);
    QCOMPARE(left, content.first(sizeAfter));
}

void TransferTest::lowerCaseLengthIsAccepted()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(5000, 6);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content, Misbehaviour::LowerCaseLength});
    FileTransfer transfer;
    QVERIFY(transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")),
                                  expectedOf(content)));
    qint64 length = 0;
    QCOMPARE(contentLength({"content-length: 5000"}, length), HeaderValue::Valid);
    QCOMPARE(length, 5000);
    QCOMPARE(contentLength({"content-length:5000"}, length), HeaderValue::Missing);
    QCOMPARE(contentLength({"Content-Length: 5x"}, length), HeaderValue::Invalid);
    QCOMPARE(contentLength({"Content-Length: 99999999999"}, length), HeaderValue::Invalid);
    QCOMPARE(contentLength({"Content-Length: 5", "Content-Length: 6"}, length), HeaderValue::Invalid);
}

void TransferTest::refusedConnection()
{
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    UpdateFixture f;
    FileTransfer transfer;
    transfer.setTimeLimit(500);
    QVERIFY(!transfer.TransferFile(QStringLiteral("http://127.0.0.1:%1/velqa/update/a.bin").arg(port),
                                   f.path(QStringLiteral("update/a.bin")), expectedOf("abc")));
    QCOMPARE(transfer.lastFailure(), TransferFailure::Connect);
}

void TransferTest::partialLongerThanSignedSizeIsDeleted()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(5000, 7);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content});
    f.writeFile(QStringLiteral("update/a.bin"), content + "tail");
    FileTransfer transfer;
    QVERIFY(!transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")),
                                   expectedOf(content)));
    QCOMPARE(transfer.lastFailure(), TransferFailure::LocalTooLong);
    QVERIFY(!f.exists(QStringLiteral("update/a.bin")));
    QVERIFY(f.server.requests().isEmpty());
}

void TransferTest::hashMismatchDeletesTheFile()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(9000, 8);
    QByteArray tampered = content;
    tampered[4567] = static_cast<char>(tampered[4567] ^ 1);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{tampered});
    FileTransfer transfer;
    QVERIFY(!transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")),
                                   expectedOf(content)));
    QCOMPARE(transfer.lastFailure(), TransferFailure::HashMismatch);
    QVERIFY(!f.exists(QStringLiteral("update/a.bin")));
    // A complete local copy that is not the signed content is fetched anew.
    f.writeFile(QStringLiteral("update/a.bin"), tampered);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content});
    QVERIFY(transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")),
                                  expectedOf(content)));
    QCOMPARE(f.readFile(QStringLiteral("update/a.bin")), content);
}

// A file of the user's elsewhere, and update/a.bin made to lead to it: the
// transfer writes a file of its own there and leaves the user's as it was.
void TransferTest::stagingEntryThatIsNotItsOwnFile_data()
{
    QTest::addColumn<QString>("entry");    // "link" or "hard link" to the user's file
    QTest::addColumn<int>("userFile");     // the user's file: -1 none, else that many bytes of the content
    QTest::addColumn<bool>("userGarbage"); // the user's bytes are not the content's
    QTest::newRow("link to a prefix, taken for a partial download") << QStringLiteral("link") << 12 << false;
    QTest::newRow("link to a file of the signed size") << QStringLiteral("link") << 7000 << true;
    QTest::newRow("link to the signed content itself") << QStringLiteral("link") << 7000 << false;
    QTest::newRow("link to no file yet") << QStringLiteral("link") << -1 << false;
    QTest::newRow("second name of a prefix") << QStringLiteral("hard link") << 12 << false;
}

void TransferTest::stagingEntryThatIsNotItsOwnFile()
{
    QFETCH(QString, entry);
    QFETCH(int, userFile);
    QFETCH(bool, userGarbage);
    UpdateFixture f;
    const QByteArray content = patternBytes(7000, 12);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content});
    QTemporaryDir elsewhere;
    const QString userPath = elsewhere.filePath(QStringLiteral("notes.txt"));
    const QByteArray userBytes = userGarbage ? QByteArray(userFile, 'u') : content.first(std::max(userFile, 0));
    if (userFile >= 0) {
        QFile user(userPath);
        QVERIFY(user.open(QIODevice::WriteOnly));
        user.write(userBytes);
    }
    const QString staging = f.path(QStringLiteral("update/a.bin"));
    QFile::remove(staging);
    if (entry == QStringLiteral("link"))
        QVERIFY(QFile::link(userPath, staging));
    else
        QCOMPARE(::link(QFile::encodeName(userPath).constData(), QFile::encodeName(staging).constData()), 0);

    FileTransfer transfer;
    QVERIFY(transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), staging, expectedOf(content)));
    QVERIFY(!QFileInfo(staging).isSymLink());
    QCOMPARE(f.readFile(QStringLiteral("update/a.bin")), content);
    QVERIFY2(!f.server.requests().last().contains("RANGE: bytes=12-"), "the user's file was taken for a partial download");
    if (userFile < 0) {
        QVERIFY2(!QFile::exists(userPath), "a file was made where the link pointed");
    } else {
        QFile user(userPath);
        QVERIFY(user.open(QIODevice::ReadOnly));
        QCOMPARE(user.readAll(), userBytes);
    }
}

void TransferTest::cancelKeepsThePartialFile()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(200000, 9);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content});
    int checks = 0;
    // The click on "取消下载" is noticed at a later check, amid the body.
    FileTransfer transfer({[&] { return ++checks > 30; }, {}, {}});
    QVERIFY(!transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")),
                                   expectedOf(content)));
    QCOMPARE(transfer.lastFailure(), TransferFailure::Cancelled);
    // What arrived stays, flushed, whole blocks of it.
    const QByteArray left = f.readFile(QStringLiteral("update/a.bin"));
    QVERIFY(left.size() > 0 && left.size() < content.size() && left.size() % 4096 == 0);
    QCOMPARE(left, content.first(left.size()));
}

void TransferTest::readLineBounds()
{
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    QVERIFY(client.waitForConnected(1000));
    QVERIFY(listener.waitForNewConnection(1000));
    QTcpSocket *peer = listener.nextPendingConnection();
    peer->write("HTTP/1.1 200 OK\r\nX: " + QByteArray(kMaxHeaderLine, 'a'));
    peer->flush();
    QCOMPARE(ReadLine(client, 500), QByteArray("HTTP/1.1 200 OK\r\n"));
    QCOMPARE(ReadLine(client, 500), QByteArray()); // no CR LF within the bound
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ReadLine(client, 200), QByteArray()); // nothing more: the time limit
    QVERIFY(clock.elapsed() >= 150);
}

void TransferTest::backgroundHashAcrossChunks_data()
{
    // Blocks as a socket hands them out: whole, short, one that ends exactly
    // at a chunk's end, and sizes that straddle chunk boundaries.
    QTest::addColumn<QList<qint64>>("blocks");
    QTest::addColumn<qint64>("total");
    QTest::newRow("whole blocks") << QList<qint64>{4096} << qint64(3 << 20);
    QTest::newRow("short reads") << QList<qint64>{4096, 1000, 4095, 1, 3000} << qint64((3 << 20) + 777);
    QTest::newRow("less than a chunk") << QList<qint64>{4096, 17} << qint64(5000);
    QTest::newRow("nothing") << QList<qint64>{4096} << qint64(0);
}

void TransferTest::backgroundHashAcrossChunks()
{
    QFETCH(QList<qint64>, blocks);
    QFETCH(qint64, total);
    const QByteArray content = patternBytes(total, 12);
    Sha256 digest;
    {
        BackgroundSha256 hash(digest);
        qint64 at = 0;
        for (int i = 0; at < total; ++i) {
            const qint64 n = std::min(blocks[i % blocks.size()], total - at);
            char *room = hash.room(4096);
            std::memcpy(room, content.constData() + at, static_cast<size_t>(n));
            hash.commit(n);
            at += n;
        }
        hash.finish();
    }
    QCOMPARE(digest.result(), QCryptographicHash::hash(content, QCryptographicHash::Sha256));
}

QTEST_GUILESS_MAIN(TransferTest)
#include "tst_transfer.moc"
