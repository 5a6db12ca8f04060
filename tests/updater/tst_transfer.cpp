// The resumable transfer of one file against a scripted server: requests,
// resume, progress, and every reply it must not believe.
#include "FileTransfer.h"
#include "Gbk.h"
#include "ProgressText.h"
#include "Sha256.h"
#include "UpdateFixture.h"

#include <QCryptographicHash>
#include <cstring>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>
#include <QTcpServer>
#include <QTest>

using namespace mirulan;
using namespace mirulan::update;
using namespace mirulan::test;

// Both enums are columns in the data tables below, kept as QVariant values between the _data
// function and its test.
Q_DECLARE_METATYPE(mirulan::test::Misbehaviour)
Q_DECLARE_METATYPE(mirulan::update::TransferFailure)

namespace {

// A request's header value (name in any case), or empty.
QByteArray headerLine(const QByteArray &request, QByteArrayView name)
{
    // Splitting at the line feed leaves a carriage return at each line's end; trimmed() removes it
    // together with the blank after the colon.
    for (const QByteArray &line : request.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && QByteArrayView(line).first(colon).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    // A header that is missing and one that is empty look the same to the caller; the check that
    // HEAD carries no Range relies on this.
    return {};
}

// What a transfer is held to: the size, which can be compared before any body arrives, and the
// SHA-256, which needs the whole file.
ExpectedFile expectedOf(const QByteArray &content)
{
    return {content.size(), QCryptographicHash::hash(content, QCryptographicHash::Sha256)};
}

} // namespace

// Most tests have one shape: put a resource on the server, perhaps leave something in update/,
// call TransferFile, then look at its result, lastFailure(), the file on disk and the requests the
// server saw. TransferFile returns only when the transfer is over, so these can be read straight
// after it.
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
    void lengthInAnyCaseIsAccepted_data();
    void lengthInAnyCaseIsAccepted();
    void bytesPastTheAnnouncedLengthAreLeftOut_data();
    void bytesPastTheAnnouncedLengthAreLeftOut();
    void refusedConnection();
    void partialLongerThanSignedSizeIsDeleted();
    void hashMismatchDeletesTheFile();
    void stagingEntryThatIsNotItsOwnFile_data();
    void stagingEntryThatIsNotItsOwnFile();
    void cancelKeepsThePartialFile();
    void cancelBetweenTransfersCancelsNothing();
};

// An address is a plain name, not an encoded URL: what looks like an escape or a fragment belongs
// to the file's name. So "a b%41#1.txt" is requested as "a%20b%2541%231.txt", with the percent
// sign itself encoded and %41 not read as a letter.
void TransferTest::addressParts_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("requested"); // empty: not an address
    QTest::newRow("http") << "http://update2.example.org/velqa/update/a.txt"
                          << QByteArray("http://update2.example.org/velqa/update/a.txt");
    QTest::newRow("upper scheme, blanks") << "  HTTP://h.org/x  " << QByteArray("http://h.org/x");
    QTest::newRow("port, Chinese name") << "http://127.0.0.1:8080/velqa/update/数据.db"
                                        << QByteArray("http://127.0.0.1:8080/velqa/update/%E6%95%B0%E6%8D%AE.db");
    QTest::newRow("space, percent and hash are part of the name")
        << "http://h.org/velqa/update/a b%41#1.txt" << QByteArray("http://h.org/velqa/update/a%20b%2541%231.txt");
    QTest::newRow("IPv6 host") << "http://[::1]:8080/x" << QByteArray("http://[::1]:8080/x");
    QTest::newRow("no slash") << "http://h.org" << QByteArray("http://h.org/");
    // Ports outside 1 to 65535 and an empty host give an invalid URL, not a guess such as the
    // default port.
    QTest::newRow("port 0") << "http://h.org:0/x" << QByteArray();
    QTest::newRow("port too large") << "http://h.org:99999/x" << QByteArray();
    QTest::newRow("no host") << "http://:80/x" << QByteArray();
}

void TransferTest::addressParts()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, requested);
    const QUrl url = FileTransfer::fileUrl(address);
    QCOMPARE(url.isValid(), !requested.isEmpty());
    if (!requested.isEmpty())
        QCOMPARE(url.toEncoded(), requested);
}

// Both figures are rounded to the nearest K of 1024 bytes: 1800 / 1024 is 1.76 and shows as 2,
// while 511 falls just short of a half. A count of 0 K is left empty, so two blanks stand before
// its K.
void TransferTest::progressText_data()
{
    QTest::addColumn<qint64>("part");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<QString>("text");
    QTest::newRow("1800 of 4096") << qint64(4096) << qint64(1800) << QStringLiteral("总共 4 K,已下载 2 K");
    QTest::newRow("under 512 is empty") << qint64(4096) << qint64(511) << QStringLiteral("总共 4 K,已下载  K");
    QTest::newRow("512 rounds up") << qint64(4096) << qint64(512) << QStringLiteral("总共 4 K,已下载 1 K");
    // 5 * 1024 * 1024 bytes are 5120 K, written as 5,120 where the system's separator is a comma.
    // replace() is used because arg() reads two digits after the percent sign and would take
    // "%1120" for place 11.
    QTest::newRow("thousands grouped") << qint64(5 * 1024 * 1024) << qint64(1234 * 1024)
                                       << QStringLiteral("总共 5%1120 K,已下载 1%1234 K")
                                              .replace(QStringLiteral("%1"), QLocale::system().groupSeparator());
}

void TransferTest::progressText()
{
    QFETCH(qint64, part);
    QFETCH(qint64, received);
    QFETCH(QString, text);
    // The qualification is needed: inside the class the plain name means this test slot, which
    // hides the function under test.
    QCOMPARE(update::progressText(part, received), text);
}

// One transfer makes exactly two requests, HEAD for the length and then GET for the body, and both
// must carry the same fixed headers.
void TransferTest::requestsAreTheFixedOnes()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(10000, 1);
    f.server.put(QStringLiteral("velqa/update/字典 新.db"), content);
    FileTransfer transfer;
    QVERIFY(transfer.TransferFile(f.baseAddress() + QStringLiteral("字典 新.db"),
        f.path(QStringLiteral("update/字典 新.db")), expectedOf(content)));
    QCOMPARE(f.readFile(QStringLiteral("update/字典 新.db")), content);
    const QList<QByteArray> requests = f.server.requests();
    QCOMPARE(requests.size(), 2);
    // UTF-8, percent-encoded, the space too: what a stock server looks up.
    const QByteArray path = "/velqa/update/%E5%AD%97%E5%85%B8%20%E6%96%B0.db";
    QVERIFY2(requests[0].startsWith("HEAD " + path + " HTTP/1.1\r\n"), requests[0].constData());
    QVERIFY2(requests[1].startsWith("GET " + path + " HTTP/1.1\r\n"), requests[1].constData());
    // The test server's port is not the default one, so the Host header has to name it.
    const QByteArray host = "127.0.0.1:" + QByteArray::number(f.server.port());
    for (const QByteArray &request : requests) {
        QCOMPARE(headerLine(request, "Host"), host);
        QCOMPARE(headerLine(request, "User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        // Lengths and ranges are the file's own, never of a compressed form.
        QCOMPARE(headerLine(request, "Accept-Encoding"), QByteArray("identity"));
        QCOMPARE(headerLine(request, "Cache-Control"), QByteArray("no-cache"));
    }
    // HEAD asks about the whole file. GET names a range even when it starts at zero, so a fresh
    // download and a resumed one take the same form.
    QCOMPARE(headerLine(requests[0], "Range"), QByteArray());
    QCOMPARE(headerLine(requests[1], "Range"), QByteArray("bytes=0-"));
}

// With 1000 of 20000 bytes on disk, the GET starts at byte 1000 and 19000 bytes remain. Progress
// counts this transfer alone: both the part and the last value received are 19000, not 20000.
void TransferTest::resumesFromTheLocalSize()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(20000, 2);
    f.server.put(QStringLiteral("velqa/update/a.bin"), content);
    f.writeFile(QStringLiteral("update/a.bin"), content.first(1000));
    QList<qint64> reported;
    // The first callback, which asks whether to cancel, is left empty; the second is told the
    // progress.
    FileTransfer transfer({{}, [&](qint64 part, qint64 received) {
                               reported.append(received);
                               QCOMPARE(part, 19000);
                           }});
    QVERIFY(transfer.TransferFile(
        f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")), expectedOf(content)));
    QCOMPARE(headerLine(f.server.requests().last(), "Range"), QByteArray("bytes=1000-"));
    QCOMPARE(f.readFile(QStringLiteral("update/a.bin")), content);
    QCOMPARE(transfer.lastReceived(), 19000);
    QCOMPARE(reported.last(), 19000);
}

// A local file of the right size and hash counts as transferred. Nothing was put on the server, so
// any request would have failed as well.
void TransferTest::completeLocalFileNeedsNoRequest()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(5000, 3);
    f.writeFile(QStringLiteral("update/a.bin"), content);
    FileTransfer transfer;
    QVERIFY(transfer.TransferFile(
        f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")), expectedOf(content)));
    QVERIFY(f.server.requests().isEmpty());
}

void TransferTest::cutMidBodyThenResumedByTheNextRun()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(300000, 4);
    // The body breaks off after 123457 bytes, an odd number that falls on no block boundary. The
    // misbehaviour is not repeated, so the second call gets the rest from the same resource.
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content, Misbehaviour::CutAfter, 123457, 1});
    FileTransfer transfer;
    transfer.setTimeLimit(500);
    const QString local = f.path(QStringLiteral("update/a.bin"));
    QVERIFY(!transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), local, expectedOf(content)));
    QCOMPARE(transfer.lastFailure(), TransferFailure::Interrupted);
    QCOMPARE(f.readFile(QStringLiteral("update/a.bin")), content.first(123457)); // a true prefix stays
    // The same object is used again after a failure, so neither the failure nor the old byte count
    // may carry over into the new transfer.
    QVERIFY(transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), local, expectedOf(content)));
    QCOMPARE(headerLine(f.server.requests().last(), "Range"), QByteArray("bytes=123457-"));
    // The hash covers the seam between the two parts; a byte lost or doubled there would change
    // it.
    QCOMPARE(QCryptographicHash::hash(f.readFile(QStringLiteral("update/a.bin")), QCryptographicHash::Sha256),
        expectedOf(content).sha256);
}

// A reply refused at its header leaves the local file as it was, 0 or 1000 bytes. Only a body that
// was already believed adds to it: the 6000 bytes that came before the silence stay. The three
// range faults start from a partial file, so that the range asked for begins at 1000 and not at 0.
void TransferTest::refusedReplies_data()
{
    QTest::addColumn<Misbehaviour>("how");
    QTest::addColumn<qint64>("cutAfter");
    QTest::addColumn<int>("localSize");
    QTest::addColumn<TransferFailure>("failure");
    QTest::addColumn<int>("sizeAfter"); // the local file afterwards; -1: none
    QTest::newRow("no length") << Misbehaviour::NoLength << qint64(0) << 0 << TransferFailure::NoLength << 0;
    QTest::newRow("length not the signed size")
        << Misbehaviour::WrongTotal << qint64(0) << 0 << TransferFailure::LengthMismatch << 0;
    QTest::newRow("no Content-Range") << Misbehaviour::IgnoreRange << qint64(0) << 1000 << TransferFailure::NoRange
                                      << 1000;
    QTest::newRow("range starting elsewhere")
        << Misbehaviour::RangeElsewhere << qint64(0) << 1000 << TransferFailure::RangeMismatch << 1000;
    QTest::newRow("range ending before the end")
        << Misbehaviour::RangeEndsEarly << qint64(0) << 1000 << TransferFailure::RangeMismatch << 1000;
    // Silence is judged by stage: before the HEAD reply it is BadHeader, as an overlong header
    // line is, and within the body it is Interrupted.
    QTest::newRow("silent after HEAD request")
        << Misbehaviour::SilentHead << qint64(0) << 0 << TransferFailure::BadHeader << 0;
    QTest::newRow("silent mid-body") << Misbehaviour::SilentBody << qint64(6000) << 0 << TransferFailure::Interrupted
                                     << 6000;
    QTest::newRow("header line of megabytes")
        << Misbehaviour::HugeHeaderLine << qint64(0) << 0 << TransferFailure::BadHeader << 0;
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
    // A short limit keeps the silent cases quick. The bound of 5000 ms further down is much wider,
    // so that a slow machine does not fail the test.
    transfer.setTimeLimit(300);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!transfer.TransferFile(
        f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")), expectedOf(content)));
    // QTEST fetches the expected value from the column "failure" itself, which is why there is no
    // QFETCH for it above.
    QTEST(transfer.lastFailure(), "failure");
    QVERIFY2(clock.elapsed() < 5000, "a misbehaving server must not hold the transfer beyond its limit");
    // What stays is a true prefix of the file, never anything the server was not believed on.
    const QByteArray left = f.readFile(QStringLiteral("update/a.bin"));
    // The size is compared first: it gives a clearer message than two long byte arrays would.
    QCOMPARE(left.size(), sizeAfter);
    QCOMPARE(left, content.first(sizeAfter));
}

// HTTP header names have no fixed case, and the blank after the colon is optional, so both forms
// are valid replies.
void TransferTest::lengthInAnyCaseIsAccepted_data()
{
    QTest::addColumn<Misbehaviour>("how");
    QTest::newRow("lower case") << Misbehaviour::LowerCaseLength;
    QTest::newRow("without the space") << Misbehaviour::LengthWithoutSpace;
}

void TransferTest::lengthInAnyCaseIsAccepted()
{
    QFETCH(Misbehaviour, how);
    UpdateFixture f;
    const QByteArray content = patternBytes(5000, 6);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content, how});
    FileTransfer transfer;
    // The result alone is enough here, because TransferFile returns true only for a file whose
    // size and hash are the expected ones.
    QVERIFY(transfer.TransferFile(
        f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")), expectedOf(content)));
}

// The announced length ends the body: what a server sends past it is not
// the file's, and never reaches the disk.
void TransferTest::bytesPastTheAnnouncedLengthAreLeftOut_data()
{
    // One row resumes behind 1000 local bytes and the other starts from nothing, so the end is
    // found both from the length of a part and from that of the whole file.
    QTest::addColumn<Misbehaviour>("how");
    QTest::addColumn<int>("localSize");
    QTest::newRow("more bytes than announced") << Misbehaviour::ExtraBytes << 1000;
    QTest::newRow("endless body") << Misbehaviour::EndlessBody << 0;
}

void TransferTest::bytesPastTheAnnouncedLengthAreLeftOut()
{
    QFETCH(Misbehaviour, how);
    QFETCH(int, localSize);
    UpdateFixture f;
    const QByteArray content = patternBytes(50000, 5);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content, how});
    if (localSize > 0)
        f.writeFile(QStringLiteral("update/a.bin"), content.first(localSize));
    FileTransfer transfer;
    transfer.setTimeLimit(300);
    // Surplus bytes are no failure: the transfer stops reading at the announced length and
    // succeeds. Reading until the server closes would never end with the endless body.
    QVERIFY(transfer.TransferFile(
        f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")), expectedOf(content)));
    QCOMPARE(f.readFile(QStringLiteral("update/a.bin")), content);
}

void TransferTest::refusedConnection()
{
    quint16 port = 0;
    {
        // Listening on port 0 lets the system pick a free port. The probe closes at the end of the
        // block, after which nobody listens there and a connection is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    UpdateFixture f;
    FileTransfer transfer;
    transfer.setTimeLimit(500);
    // The expected content is of no account, as no reply ever comes; only the kind of failure,
    // Connect, is tested.
    QVERIFY(!transfer.TransferFile(QStringLiteral("http://127.0.0.1:%1/velqa/update/a.bin").arg(port),
        f.path(QStringLiteral("update/a.bin")), expectedOf("abc")));
    QCOMPARE(transfer.lastFailure(), TransferFailure::Connect);
}

// A local file of 5004 bytes cannot be the start of one of 5000. It is deleted and the call fails
// before any request, although the server has the right file; the next transfer would then start
// from zero.
void TransferTest::partialLongerThanSignedSizeIsDeleted()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(5000, 7);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content});
    f.writeFile(QStringLiteral("update/a.bin"), content + "tail");
    FileTransfer transfer;
    QVERIFY(!transfer.TransferFile(
        f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")), expectedOf(content)));
    QCOMPARE(transfer.lastFailure(), TransferFailure::LocalTooLong);
    QVERIFY(!f.exists(QStringLiteral("update/a.bin")));
    QVERIFY(f.server.requests().isEmpty());
}

void TransferTest::hashMismatchDeletesTheFile()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(9000, 8);
    QByteArray tampered = content;
    // One flipped bit leaves the length at 9000, so neither the announced length nor the size on
    // disk gives it away; only the hash does.
    tampered[4567] = static_cast<char>(tampered[4567] ^ 1);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{tampered});
    FileTransfer transfer;
    QVERIFY(!transfer.TransferFile(
        f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")), expectedOf(content)));
    QCOMPARE(transfer.lastFailure(), TransferFailure::HashMismatch);
    // The file must not stay: it already has its full size, so there is nothing to resume that
    // could mend the wrong byte.
    QVERIFY(!f.exists(QStringLiteral("update/a.bin")));
    // A complete local copy that is not the signed content is fetched anew.
    f.writeFile(QStringLiteral("update/a.bin"), tampered);
    // Unlike a file that is too long, a local one of the right size but the wrong hash does not
    // end the transfer; it is discarded and the whole file fetched in the same call.
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content});
    QVERIFY(transfer.TransferFile(
        f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")), expectedOf(content)));
    QCOMPARE(f.readFile(QStringLiteral("update/a.bin")), content);
}

// A file of the user's elsewhere, and update/a.bin made to lead to it: the
// transfer writes a file of its own there and leaves the user's as it was.
void TransferTest::stagingEntryThatIsNotItsOwnFile_data()
{
    // The sizes choose what the entry could be mistaken for: 12 bytes for a partial download, 7000
    // for a complete one, -1 for nothing there yet. A hard link is no symbolic link, so a check
    // for those alone would not notice the last row.
    QTest::addColumn<QString>("entry"); // "link" or "hard link" to the user's file
    QTest::addColumn<int>("userFile"); // the user's file: -1 none, else that many bytes of the content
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
    // max() turns the -1 of the row without a file into 0, since first() must not be given a
    // negative length.
    const QByteArray userBytes = userGarbage ? QByteArray(userFile, 'u') : content.first(std::max(userFile, 0));
    // The file has to exist before it gets a second name below: link() needs a real file, while a
    // symbolic link may point at nothing.
    if (userFile >= 0) {
        QFile user(userPath);
        QVERIFY(user.open(QIODevice::WriteOnly));
        user.write(userBytes);
    }
    const QString staging = f.path(QStringLiteral("update/a.bin"));
    // Neither kind of link can be made over an existing entry. The hard link also needs both
    // temporary directories on one file system.
    QFile::remove(staging);
    if (entry == QStringLiteral("link"))
        QVERIFY(QFile::link(userPath, staging));
    else
        QCOMPARE(::link(QFile::encodeName(userPath).constData(), QFile::encodeName(staging).constData()), 0);

    FileTransfer transfer;
    QVERIFY(transfer.TransferFile(f.baseAddress() + QStringLiteral("a.bin"), staging, expectedOf(content)));
    // The link itself must have been replaced by a regular file. With the signed content behind
    // it, comparing bytes alone would not show the difference.
    QVERIFY(!QFileInfo(staging).isSymLink());
    QCOMPARE(f.readFile(QStringLiteral("update/a.bin")), content);
    // A last request from byte 12 would mean that the user's 12 bytes had been counted as already
    // downloaded.
    QVERIFY2(headerLine(f.server.requests().last(), "Range") != "bytes=12-",
        "the user's file was taken for a partial download");
    // Opening the dangling link for writing would have created notes.txt in the user's directory.
    if (userFile < 0) {
        QVERIFY2(!QFile::exists(userPath), "a file was made where the link pointed");
    } else {
        QFile user(userPath);
        QVERIFY(user.open(QIODevice::ReadOnly));
        // Whatever was written into update/ must not have passed through either kind of link.
        QCOMPARE(user.readAll(), userBytes);
    }
}

void TransferTest::cancelKeepsThePartialFile()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(200000, 9);
    // A piece every 5 ms: the click on "取消下载" comes amid the body.
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content, Misbehaviour::Trickle, 1000});
    bool cancel = false;
    // The progress callback plays the click: once more than 20000 bytes are reported it sets the
    // flag, which the first callback hands to the transfer when asked. The flag is never reset, so
    // it does not matter how much later that is.
    FileTransfer transfer(
        {[&] { return cancel; }, [&](qint64, qint64 received) { cancel = cancel || received > 20000; }});
    QVERIFY(!transfer.TransferFile(
        f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")), expectedOf(content)));
    QCOMPARE(transfer.lastFailure(), TransferFailure::Cancelled);
    // What arrived stays, flushed.
    const QByteArray left = f.readFile(QStringLiteral("update/a.bin"));
    // Both bounds count: more than 20000 bytes shows that the cancel came within the body and what
    // arrived was kept, less than the whole that it came in time.
    QVERIFY2(left.size() > 20000 && left.size() < content.size(), QByteArray::number(left.size()));
    QCOMPARE(left, content.first(left.size()));
}

// A click that comes when no transfer is under way is not kept for the next one.
void TransferTest::cancelBetweenTransfersCancelsNothing()
{
    UpdateFixture f;
    const QByteArray content = patternBytes(5000, 10);
    f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content});
    FileTransfer transfer;
    // This is the method, not the callback that is polled. TransferFile must start with a clean
    // state, or this earlier call would end it with Cancelled.
    transfer.cancel();
    QVERIFY(transfer.TransferFile(
        f.baseAddress() + QStringLiteral("a.bin"), f.path(QStringLiteral("update/a.bin")), expectedOf(content)));
}

QTEST_GUILESS_MAIN(TransferTest)
#include "tst_transfer.moc"
