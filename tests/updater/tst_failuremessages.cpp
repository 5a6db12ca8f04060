// Each cause of a failed update gets a message that names it: a server that
// redirects, floods its reply head or sends a huge descriptor, a disk that
// fills up during the download or the installation, a link where a file is
// to be replaced.
#include "TestSupport.h"
#include "UpdateFixture.h"
#include "UpdateRun.h"
#include "UpdaterTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

using namespace mirulan;
using namespace mirulan::update;
using namespace mirulan::test;

// Misbehaviour travels in a data column; QTest::addColumn and QFETCH keep such values in a
// QVariant, which has to know the type.
Q_DECLARE_METATYPE(mirulan::test::Misbehaviour)

namespace {

// Each test compares the whole list of recorded messages with one such box, so a wrong title or
// icon, a missing message and a second message all fail.
Message errorBox(const QString &text)
{
    return {text, QStringLiteral("错误"), MessageIcon::Error};
}

// A small tmpfs over a directory: a disk that fills up.  Mounting needs the
// right to (root in the test machines); without it the test is skipped.
class SmallDisk {
public:
    // A mount needs an existing directory, so one is made first. A failed mount is only
    // remembered: the caller has to ask mounted() and skip, or it would test against the real
    // disk.
    SmallDisk(const QString &directory, int kib) : m_path(QFile::encodeName(directory))
    {
        QDir().mkpath(directory);
        const QByteArray options = "size=" + QByteArray::number(kib) + "k";
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    // MNT_DETACH takes the mount out of the tree even while a file on it is open. The disk is
    // declared after the fixture and so destroyed before it, which leaves the fixture a plain
    // directory to remove.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    // A copy would unmount the same path a second time.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

// One update run with a view that records and a closer that reports the dictionary closed. Member
// order matters: run comes last and is destroyed first, while the view and the closer it was
// handed still exist. It is optional because it can be built only after the closer's outcome is
// set.
struct Run {
    explicit Run(UpdateFixture &f)
    {
        closer.outcome = DictionaryCloser::Outcome::Closed;
        run.emplace(view, f.environment(&closer));
        run->create();
    }
    RecordingView view;
    FakeCloser closer;
    std::optional<UpdateRun> run;
};

} // namespace

class FailureMessagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serverFaults_data();
    void serverFaults();
    void diskFullDuringDownload();
    void diskFullDuringInstallation();
    void linkWhereAFileIsReplaced_data();
    void linkWhereAFileIsReplaced();
};

// The same fault needs a different text by stage: Redirect expects kDescriptorRedirected on the
// descriptor but kFileRedirected on the file.
void FailureMessagesTest::serverFaults_data()
{
    QTest::addColumn<bool>("onDescriptor"); // else on the file
    QTest::addColumn<Misbehaviour>("how");
    QTest::addColumn<QString>("message");
    QTest::newRow("descriptor redirected") << true << Misbehaviour::Redirect << kDescriptorRedirected;
    QTest::newRow("descriptor head flooded") << true << Misbehaviour::LongHeaderLine << kDescriptorBadReply;
    QTest::newRow("descriptor of 50 MB") << true << Misbehaviour::HugeWithLength << kDescriptorTooLarge;
    QTest::newRow("file redirected") << false << Misbehaviour::Redirect << kFileRedirected;
    QTest::newRow("file head flooded") << false << Misbehaviour::LongHeaderLine << kFileBadReply;
}

void FailureMessagesTest::serverFaults()
{
    QFETCH(bool, onDescriptor);
    QFETCH(Misbehaviour, how);
    QFETCH(QString, message);
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    f.writeFile(QStringLiteral("a.bin"), "old");
    const QByteArray content = patternBytes(50000, 7);
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"), {{QStringLiteral("a.bin"), content}});
    // The healthy update is already published; putting a resource at the same path again replaces
    // just that one reply. The descriptor's path holds the installed version, 4.3, not the new
    // one.
    if (onDescriptor)
        f.server.put(QByteArray("velqa/update/4.3/update.htm"), Resource{{}, how});
    else
        f.server.put(f.filePath(QStringLiteral("a.bin")), Resource{content, how});
    RecordingMessages messages;
    Run r(f);
    r.run->start();
    QCOMPARE(messages.messages, QList<Message>{errorBox(message)});
    // The user is back at the choice of servers, the dictionary was never asked to close and the
    // old file is untouched.
    QCOMPARE(r.view.page, Page::Servers);
    QCOMPARE(r.closer.calls, 0);
    QCOMPARE(f.readFile(QStringLiteral("a.bin")), QByteArray("old"));
}

void FailureMessagesTest::diskFullDuringDownload()
{
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    // The tmpfs covers update/, where downloads are staged. Its 128 KiB are 131072 bytes, so the
    // 400000 bytes published below run out of room on the way.
    const SmallDisk disk(f.path(QStringLiteral("update")), 128);
    if (!disk.mounted())
        QSKIP("no right to mount a small tmpfs");
    const QByteArray content = patternBytes(400000, 8);
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"), {{QStringLiteral("big.bin"), content}});
    RecordingMessages messages;
    Run r(f);
    r.run->start();
    QCOMPARE(messages.messages, QList<Message>{errorBox(kDownloadDiskFull)});
    QCOMPARE(r.run->transfer().lastFailure(), TransferFailure::DiskFull);
    // The partial file would only keep the disk full.
    QVERIFY(!f.exists(QStringLiteral("update/big.bin")));
    // Of 131072 bytes more than 102400 must be free, so at most some 28 KiB may still be in use; a
    // partial file that had filled the disk would fail this.
    QVERIFY2(
        QStorageInfo(f.path(QStringLiteral("update"))).bytesAvailable() > qint64{100} * 1024, "the disk was left full");
    QCOMPARE(r.closer.calls, 0);
}

void FailureMessagesTest::diskFullDuringInstallation()
{
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    // Here the destination is small, not update/: the 400000 bytes arrive in full and the space
    // runs out only when they go into fulu/. The old page is written after the mount, which would
    // otherwise hide it.
    const SmallDisk disk(f.path(QStringLiteral("fulu")), 128);
    if (!disk.mounted())
        QSKIP("no right to mount a small tmpfs");
    f.writeFile(QStringLiteral("fulu/page.htm"), "old page");
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"),
        {{QStringLiteral("page.htm"), patternBytes(400000, 9), QStringLiteral("fulu")}});
    RecordingMessages messages;
    RecordingShell shell;
    Run r(f);
    r.run->start();
    QCOMPARE(messages.messages, QList<Message>{errorBox(kInstallDiskFull)});
    QCOMPARE(f.readFile(QStringLiteral("fulu/page.htm")), QByteArray("old page"));
}

void FailureMessagesTest::linkWhereAFileIsReplaced_data()
{
    QTest::addColumn<bool>("directory"); // the destination's directory is the link, else the file
    QTest::newRow("file") << false;
    QTest::newRow("directory") << true;
}

// Either page.htm or its directory fulu/ is a link to the user's file outside. An installation
// that followed it would write "new page" over "the user's own".
void FailureMessagesTest::linkWhereAFileIsReplaced()
{
    QFETCH(bool, directory);
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    QTemporaryDir elsewhere;
    const QString userFile = elsewhere.filePath(QStringLiteral("page.htm"));
    {
        QFile user(userFile);
        QVERIFY(user.open(QIODevice::WriteOnly));
        user.write("the user's own");
    }
    if (directory) {
        // QFile::link does not replace an existing entry, so a real fulu/ has to go first.
        QVERIFY(QDir(f.path(QStringLiteral("fulu"))).removeRecursively());
        QVERIFY(QFile::link(elsewhere.path(), f.path(QStringLiteral("fulu"))));
    } else
        QVERIFY(QFile::link(userFile, f.path(QStringLiteral("page.htm"))));
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"),
        {{QStringLiteral("page.htm"), "new page", directory ? QStringLiteral("fulu") : QString()}});
    RecordingMessages messages;
    RecordingShell shell;
    Run r(f);
    r.run->start();
    QCOMPARE(messages.messages, QList<Message>{errorBox(kInstallRefusedLink)});
    QFile user(userFile);
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(user.readAll(), QByteArray("the user's own"));
}

QTEST_GUILESS_MAIN(FailureMessagesTest)
#include "tst_failuremessages.moc"
