// The updater in a program directory that cannot be written, for real.  As
// root, who ignores permission bits, the directory becomes a read-only bind
// mount in a mount namespace of this test's own, which nothing outside it
// sees; where no namespace may be made (a container without CAP_SYS_ADMIN)
// each case runs again in a child of this test as the user nobody, for whom
// taking away the write bits is enough.  Without either the test skips.
#include "TestSupport.h"
#include "UpdateFixture.h"
#include "UpdateRun.h"
#include "UpdaterTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace mirulan;
using namespace mirulan::update;
using namespace mirulan::test;

namespace {

const QString kProgram = QStringLiteral("Mirulan汉语电子字典");

// Why no read-only mount can be made here; empty when it can.
QString g_noMounts;

QString failure(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ")
        + QString::fromStdString(std::generic_category().message(errno));
}

// Called first in main, while the process has a single thread, so that every
// thread the test starts shares the namespace; the mounts then stay private.
QString enterPrivateMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return failure("unshare(CLONE_NEWNS)");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failure("mount --make-rprivate /");
    return {};
}

// The mounts of one case, undone in reverse order before the fixture's
// directory is removed.
class Mounts {
public:
    Mounts() = default;
    Mounts(const Mounts &) = delete;
    Mounts &operator=(const Mounts &) = delete;
    ~Mounts()
    {
        for (auto it = m_points.crbegin(); it != m_points.crend(); ++it)
            ::umount2(it->constData(), MNT_DETACH);
    }

    // A directory that is to stay writable below one made read-only later:
    // a mount of its own, which the read-only one carries along.
    QString keepWritable(const QString &dir) { return bind(dir, MS_BIND); }

    QString makeReadOnly(const QString &dir)
    {
        const QString error = bind(dir, MS_BIND | MS_REC);
        if (!error.isEmpty())
            return error;
        if (::mount(nullptr, m_points.last().constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return failure("mount -o remount,bind,ro");
        return {};
    }

private:
    QString bind(const QString &dir, unsigned long flags)
    {
        const QByteArray path = QFile::encodeName(dir);
        if (::mount(path.constData(), path.constData(), nullptr, flags, nullptr) != 0)
            return failure("mount --bind");
        m_points.append(path);
        return {};
    }

    QList<QByteArray> m_points;
};

// The same for a user who is not root: the write bits of the directory and
// of every directory below it, but those that stay writable, taken away and
// given back at the end.
class WriteBits {
public:
    WriteBits() = default;
    WriteBits(const WriteBits &) = delete;
    WriteBits &operator=(const WriteBits &) = delete;
    ~WriteBits()
    {
        for (const QString &dir : std::as_const(m_taken))
            QFile::setPermissions(dir, QFile::permissions(dir) | QFile::WriteOwner);
    }

    QString makeReadOnly(const QString &dir, const QStringList &writable)
    {
        QStringList dirs{QDir::cleanPath(dir)};
        QDirIterator it(dir, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            dirs.append(QDir::cleanPath(it.next()));
        for (const QString &d : std::as_const(dirs)) {
            const bool kept = std::any_of(writable.cbegin(), writable.cend(),
                [&](const QString &w) { return d == w || d.startsWith(w + QLatin1Char('/')); });
            if (kept)
                continue;
            if (!QFile::setPermissions(d,
                    QFile::permissions(d)
                        & ~(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther | QFile::WriteUser)))
                return QStringLiteral("chmod a-w ") + d;
            m_taken.append(d);
        }
        return {};
    }

private:
    QStringList m_taken;
};

QMap<QString, QByteArray> outsideUpdateDirectory(QMap<QString, QByteArray> files)
{
    files.removeIf([](const auto &file) { return file.key().startsWith(QStringLiteral("update/")); });
    return files;
}

} // namespace

class ReadOnlyProgramDirectoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedBeforeAnythingIsClosedOrReplaced_data();
    void refusedBeforeAnythingIsClosedOrReplaced();

private:
    void runAsNobody();
};

// The current case again, in a child as the user nobody.
void ReadOnlyProgramDirectoryTest::runAsNobody()
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP(qPrintable(QStringLiteral("a read-only program directory needs a private mount namespace (") + g_noMounts
            + QStringLiteral(") or setpriv to run as another user; neither is here")));
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(setpriv,
        {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
            QCoreApplication::applicationFilePath(),
            QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':')
                + QString::fromLatin1(QTest::currentDataTag())});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    if (child.exitCode() != 0 && output.startsWith("setpriv:")) // not allowed to change user
        QSKIP(qPrintable(QStringLiteral("neither a private mount namespace (") + g_noMounts
            + QStringLiteral(") nor another user may be had here")));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    QVERIFY2(!output.contains("SKIP"), output.constData());
}

void ReadOnlyProgramDirectoryTest::refusedBeforeAnythingIsClosedOrReplaced_data()
{
    QTest::addColumn<QString>("readOnly"); // below the program directory; "" for itself
    QTest::addColumn<QStringList>("writable"); // directories below it that stay writable
    QTest::addColumn<bool>("duringTransfers"); // made read-only after the first file arrived
    QTest::addColumn<QString>("reported"); // the directory the message names
    QTest::addColumn<bool>("transferred");

    QTest::newRow("all of it, update/ too") << QString() << QStringList() << false << QStringLiteral("update") << false;
    QTest::newRow("all but update/") << QString() << QStringList{QStringLiteral("update")} << false
                                     << QStringLiteral("backup") << false;
    QTest::newRow("its own files only") << QString() << QStringList{QStringLiteral("update"), QStringLiteral("backup")}
                                        << false << QString() << false;
    QTest::newRow("an ml directory") << QStringLiteral("fulu") << QStringList() << false << QStringLiteral("fulu")
                                     << false;
    QTest::newRow("all but update/, from the middle of the transfers")
        << QString() << QStringList{QStringLiteral("update")} << true << QStringLiteral("backup") << true;
}

void ReadOnlyProgramDirectoryTest::refusedBeforeAnythingIsClosedOrReplaced()
{
    const bool root = ::geteuid() == 0;
    if (root && !g_noMounts.isEmpty()) {
        runAsNobody();
        return;
    }
    QFETCH(QString, readOnly);
    QFETCH(QStringList, writable);
    QFETCH(bool, duringTransfers);
    QFETCH(QString, reported);
    QFETCH(bool, transferred);

    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    f.writeFile(kProgram, "old program");
    f.writeFile(QStringLiteral("fulu/附录.htm"), "old page");
    const QByteArray program = patternBytes(70000, 3);
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"),
        {{kProgram, program}, {QStringLiteral("附录.htm"), "new page", QStringLiteral("fulu")}});
    const QMap<QString, QByteArray> before = f.snapshot();

    // Undone before the fixture's directory goes.
    Mounts mounts;
    WriteBits bits;
    const auto mount = [&] {
        const QString dir = readOnly.isEmpty() ? f.programDir() : f.path(readOnly);
        if (!root) {
            QStringList kept;
            for (const QString &w : std::as_const(writable))
                kept.append(QDir::cleanPath(f.path(w)));
            const QString error = bits.makeReadOnly(dir, kept);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            return;
        }
        for (const QString &w : std::as_const(writable)) {
            const QString error = mounts.keepWritable(f.path(w));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const QString error = mounts.makeReadOnly(dir);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    };

    RecordingMessages messages;
    RecordingShell shell;
    RecordingView view;
    FakeCloser closer;
    closer.outcome = DictionaryCloser::Outcome::Closed;
    UpdateRun run(view, f.environment(&closer));
    run.create();
    bool mounted = false;
    if (duringTransfers)
        view.onProgress = [&] { // the first progress of a file, not the cleared gauge
            if (!view.progressText.isEmpty() && !std::exchange(mounted, true))
                mount();
        };
    else
        mount();
    if (QTest::currentTestFailed())
        return;

    run.start();

    const QString directory = QDir::toNativeSeparators(QDir::cleanPath(f.programDir() + reported));
    QCOMPARE(messages.messages,
        QList<Message>{(Message{kDirectoryReadOnly.arg(directory), QStringLiteral("错误"), MessageIcon::Error})});
    QCOMPARE(closer.calls, 0); // the dictionary was not closed for nothing
    QVERIFY(shell.started.isEmpty());
    QCOMPARE(view.page, Page::Servers);
    QVERIFY(!view.ended);
    // Nothing replaced, nothing partial beside the old files.
    QCOMPARE(outsideUpdateDirectory(f.snapshot()), outsideUpdateDirectory(before));
    QCOMPARE(f.server.requestCount(f.filePath(kProgram)) > 0, transferred);
    if (transferred) // verified, kept for a run that can install them
        QCOMPARE(f.readFile(QStringLiteral("update/") + kProgram), program);
    else
        QVERIFY(!f.exists(QStringLiteral("update/") + kProgram));
    QVERIFY(f.nothingOutside());
}

int main(int argc, char **argv)
{
    if (::geteuid() == 0)
        g_noMounts = enterPrivateMountNamespace();
    QCoreApplication app(argc, argv);
    ReadOnlyProgramDirectoryTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readonlyprogramdir.moc"
