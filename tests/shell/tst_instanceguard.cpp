/*
 * Checks the lock that keeps a second copy of the program out, the choice of the directory it lies
 * in, and the close request that shares this directory. The executable plays two parts: main()
 * either runs the tests or, when startHolder() has started it with a directory in its environment,
 * takes the guard there and keeps it until a signal ends it. Cases that need a foreign holder use
 * that child, while the others set several guards against each other in one process. Environment
 * variables are state shared by the whole process, so a test that changes them puts them back.
 */
#include "CloseChannel.h"
#include "InstanceGuard.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>
#include <QFile>
#include <csignal>
#include <future>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using mirulan::launcher::InstanceGuard;

namespace {

// Parent and child build their guards from this one name, so both arrive at the same lock file.
// The tests also spell the text out in their expected values, which have to change with it.
const QString kName = QStringLiteral("Mirulan汉语电子字典");
// Hands the child its directory. A value that is not empty is also what makes main() take the
// child's part.
constexpr char kHolderVariable[] = "TST_GUARD_HOLDER_DIR";

// The child's part: take the guard in the given directory, say so, and hold
// it until killed.
int holdGuard(const QString &dir)
{
    InstanceGuard guard(kName, dir);
    // A refused child exits without its word, so startHolder() returns false and the test does not
    // go on against a process that holds nothing.
    if (!guard.tryAcquire())
        return 3;
    std::puts("held");
    // Standard output is a pipe here and therefore fully buffered. Without the flush the word
    // would stay in the child, which pauses next, and the parent would wait in vain.
    std::fflush(stdout);
    for (;;)
        pause();
}

} // namespace

class TestInstanceGuard : public QObject {
    Q_OBJECT

    // Starts a child process of this test that holds the guard in dir.
    bool startHolder(QProcess &holder, const QString &dir)
    {
        // setProcessEnvironment() replaces what the child would inherit, so the list starts as a
        // copy of this process's own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHolderVariable), dir);
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath(), {});
        // The three steps must come in this order, and the word arrives only after tryAcquire()
        // succeeded in the child. Once this is true the guard is taken and the caller needs no
        // further waiting. puts() adds a newline, hence startsWith().
        return holder.waitForStarted() && holder.waitForReadyRead(5000) && holder.readAll().startsWith("held");
    }

private Q_SLOTS:
    void secondCopyIsRefusedWhileTheFirstRuns()
    {
        QTemporaryDir dir;
        QProcess holder;
        QVERIFY(startHolder(holder, dir.path()));
        InstanceGuard second(kName, dir.path());
        QVERIFY(!second.tryAcquire());
        QVERIFY(!second.isHeld());
        // The child pauses for ever and has to be ended from here. If a check above returns early,
        // the QProcess destructor kills it instead.
        holder.kill();
        holder.waitForFinished();
    }

    // However the first copy ended, the guard is free again: a lock left
    // behind by a killed process must never lock the user out.
    void guardIsFreeAfterTheHolderEnds_data()
    {
        QTest::addColumn<int>("signal");
        // Neither signal lets the child tidy up: SIGKILL cannot be caught, and SIGTERM has no
        // handler there, so the guard's destructor does not run in either row.
        QTest::newRow("killed with SIGKILL") << int(SIGKILL);
        QTest::newRow("terminated with SIGTERM") << int(SIGTERM);
    }
    void guardIsFreeAfterTheHolderEnds()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        QProcess holder;
        QVERIFY(startHolder(holder, dir.path()));
        ::kill(static_cast<pid_t>(holder.processId()), signal);
        // Waiting also reaps the child. Until then its process id still exists, and a check by id
        // could take the dead holder for a live one.
        QVERIFY(holder.waitForFinished(5000));
        InstanceGuard next(kName, dir.path());
        QVERIFY(QFileInfo::exists(next.path())); // the dead holder's lock file is still there
        QVERIFY(next.tryAcquire());
        QVERIFY(next.isHeld());
    }

    void secondStartSaysTheProgramRuns()
    {
        mirulan::test::RecordingMessages messages;
        mirulan::launcher::showAlreadyRunning();
        // The count comes first because the lines below index the list, which must not be empty
        // then.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, QStringLiteral("Mirulan汉语电子字典已经运行！"));
        QCOMPARE(messages.messages[0].title, QStringLiteral("提示"));
        QCOMPARE(messages.messages[0].icon, mirulan::MessageIcon::Warning);
        QCOMPARE(messages.messages[0].buttons, mirulan::MessageButtons::Ok);
    }

    void guardInOneProcessIsExclusiveAndReleased()
    {
        QTemporaryDir dir;
        InstanceGuard first(kName, dir.path());
        QVERIFY(first.tryAcquire());
        QVERIFY(first.tryAcquire()); // taking it again keeps it
        InstanceGuard second(kName, dir.path());
        // Both guards belong to the same process, so the refusal cannot come from comparing
        // process ids alone.
        QVERIFY(!second.tryAcquire());
        first.release();
        // An orderly release() removes the file, unlike a killed holder, whose file stays behind.
        QVERIFY(!QFileInfo::exists(first.path()));
        QVERIFY(second.tryAcquire());
    }

    // A lock file that names no live holder or cannot be read never keeps the
    // user out; one a running copy holds always does.
    void staleLockFileIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("permissions");
        const int readWrite = int(QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("empty") << QByteArray() << readWrite;
        QTest::newRow("garbage") << QByteArray("\x01\xff not a lock\n\n\n") << readWrite;
        // Linux gives out process ids up to 4194304 at most, so this number names no running
        // process.
        QTest::newRow("a dead process") << QByteArray("999999999\nMirulan\nsomehost\n") << readWrite;
        // Process 1 exists on every Unix system, so the id alone would look alive. Only the host
        // name shows that the holder is not one of this machine.
        QTest::newRow("another host's holder") << QByteArray("1\nMirulan\nno-such-host.invalid\n") << readWrite;
        // Mode 0 keeps an ordinary user from reading the file. Root is not bound by it and would
        // read the content.
        QTest::newRow("unreadable") << QByteArray("1\nMirulan\nx\n") << 0;
    }
    void staleLockFileIsTakenOver()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, permissions);
        QTemporaryDir dir;
        // Constructing the guard does not take it yet. It is made first because its path() tells
        // where the stale file must lie.
        InstanceGuard guard(kName, dir.path());
        {
            // The inner block ends the QFile's life, so the content is written out and the file
            // closed before the guard meets it.
            QFile stale(guard.path());
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write(content);
        }
        // Done after writing, since a file of mode 0 could not be opened for it.
        QFile::setPermissions(guard.path(), QFile::Permissions(permissions));
        QVERIFY(guard.tryAcquire());
        QVERIFY(guard.isHeld());
        // ... and then it is a live lock for the next one.
        InstanceGuard next(kName, dir.path());
        QVERIFY(!next.tryAcquire());
    }

    void guardIsNamedAfterTheApplication()
    {
        QTemporaryDir dir;
        InstanceGuard guard(kName, dir.path());
        // The Chinese characters go into the file name as they are, without any escaping.
        QCOMPARE(guard.path(), dir.path() + QStringLiteral("/Mirulan汉语电子字典.lock"));
    }

    void withoutAUsableDirectoryTheProgramRunsUnguarded_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::newRow("no runtime directory") << QString();
        QTest::newRow("directory missing") << QStringLiteral("/nonexistent-mirulan-dir/run");
    }
    void withoutAUsableDirectoryTheProgramRunsUnguarded()
    {
        QFETCH(QString, dir);
        InstanceGuard guard(kName, dir);
        // The two results differ here: tryAcquire() says that the program may start, isHeld()
        // whether a lock was really taken. A test that needs the lock therefore asks for both.
        QVERIFY(guard.tryAcquire());
        QVERIFY(!guard.isHeld());
    }

    // Where the guard and the close channel live: only a directory of the
    // user's own that nobody else can write.
    void runtimeDirectoryMustBeTheUsers_data()
    {
        QTest::addColumn<QString>("xdg"); // what XDG_RUNTIME_DIR names (under the test's directory)
        QTest::addColumn<int>(
            "xdgMode"); // its mode when the test makes it; 0: a link to a private directory; -1: not made
        QTest::addColumn<bool>("xdgForeign"); // it belongs to another user
        QTest::addColumn<bool>("tmpForeign"); // another user made tmp/runtime-<user> first
        QTest::addColumn<QString>("expected"); // which one is used
        QTest::newRow("private XDG_RUNTIME_DIR") << "xdg" << 0700 << false << false << "xdg";
        QTest::newRow("XDG_RUNTIME_DIR writable by all") << "xdg" << 0777 << false << false << "tmp";
        // Mode 0770 carries the group's write bit 020, which is enough for a refusal, while 0700
        // in the first row has neither 020 nor 002.
        QTest::newRow("XDG_RUNTIME_DIR writable by the group") << "xdg" << 0770 << false << false << "tmp";
        QTest::newRow("XDG_RUNTIME_DIR of another user") << "xdg" << 0700 << true << false << "tmp";
        QTest::newRow("XDG_RUNTIME_DIR a link") << "xdg" << 0 << false << false << "tmp";
        // Nobody makes the directory in this row, yet it is expected to be chosen and to exist
        // afterwards, so userRuntimeDir() has to make it.
        QTest::newRow("XDG_RUNTIME_DIR not made yet") << "xdg" << -1 << false << false << "xdg";
        QTest::newRow("unset") << "" << 0 << false << false << "tmp";
        QTest::newRow("unset, temp one made by another user") << "" << 0 << false << true << "cache";
        QTest::newRow("both another user's") << "xdg" << 0700 << true << true << "cache";
    }
    void runtimeDirectoryMustBeTheUsers()
    {
        QFETCH(QString, xdg);
        QFETCH(int, xdgMode);
        QFETCH(bool, xdgForeign);
        QFETCH(bool, tmpForeign);
        QFETCH(QString, expected);
        using namespace mirulan::launcher;
        QTemporaryDir root;
        const QString tmp = root.filePath(QStringLiteral("tmp"));
        const QString cache = root.filePath(QStringLiteral("cache"));
        // Only tmp is made. The cache directory stays missing, so the rows that end there also
        // need its parents to be created.
        QVERIFY(QDir().mkpath(tmp));
        const QString xdgPath = xdg.isEmpty() ? QString() : root.filePath(xdg);
        if (!xdg.isEmpty() && xdgMode >= 0) {
            if (xdgMode == 0) {
                QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("real"))));
                QFile::setPermissions(
                    root.filePath(QStringLiteral("real")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                // The link's target is private and the user's own, so a refusal can only be due to
                // the link itself.
                QVERIFY(QFile::link(root.filePath(QStringLiteral("real")), xdgPath));
            } else {
                QVERIFY(QDir().mkpath(xdgPath));
                // mkpath() is subject to the umask: with 022, a wanted 0777 would become 0755 and
                // the row would no longer offer a directory writable by all. chmod() sets the
                // exact mode.
                QVERIFY(::chmod(QFile::encodeName(xdgPath).constData(), mode_t(xdgMode)) == 0);
            }
        }
        // Another user's directories, as the owner check sees them.
        QStringList foreign;
        if (xdgForeign)
            foreign << xdgPath;
        // Making directories of another user would need root, so this probe reports a false owner
        // instead, for instance 1001 when the user is 1000. It uses lstat() so that a link shows
        // as a link and not as its target. The tmp/runtime- directory is not made by the test, so
        // the probe can call it foreign only once it exists.
        setDirectoryProbe([&](const QString &path) -> std::optional<DirectoryFacts> {
            struct stat st { };
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
                return std::nullopt;
            const bool theirs
                = foreign.contains(path) || (tmpForeign && path.startsWith(tmp + QStringLiteral("/runtime-")));
            return DirectoryFacts{S_ISDIR(st.st_mode), theirs ? unsigned(getuid()) + 1 : unsigned(st.st_uid),
                unsigned(st.st_mode & 07777)};
        });
        const QByteArray oldXdg = qgetenv("XDG_RUNTIME_DIR"), oldTmp = qgetenv("TMPDIR"),
                         oldCache = qgetenv("XDG_CACHE_HOME");
        if (xdgPath.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(xdgPath));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        // No check may stand between the changes above and their undoing below: a failing QVERIFY
        // returns at once, which would leave the changed environment and a probe whose captured
        // references are dead.
        const QString chosen = userRuntimeDir();
        setDirectoryProbe({});
        // A null value means that the variable was not set, so it is removed again rather than
        // left behind empty.
        oldXdg.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", oldXdg);
        oldTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTmp);
        oldCache.isNull() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", oldCache);

        QVERIFY(!chosen.isEmpty());
        if (expected == QLatin1String("xdg"))
            QCOMPARE(chosen, xdgPath);
        else if (expected == QLatin1String("tmp"))
            QVERIFY2(chosen.startsWith(tmp + QStringLiteral("/runtime-")), qPrintable(chosen));
        else
            QCOMPARE(chosen, cache + QStringLiteral("/mirulan-runtime"));
        // isDir() follows links, so a link to a directory has to be ruled out separately.
        const QFileInfo info(chosen);
        QVERIFY(info.isDir() && !info.isSymLink());
        QCOMPARE(info.permissions() & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
        // The guard lives there.
        InstanceGuard guard(kName, chosen);
        QVERIFY(guard.tryAcquire() && guard.isHeld());
    }

    // XDG_RUNTIME_DIR names a directory nobody has made yet: the first copy
    // takes its guard before its application object makes that directory (Qt
    // does, for its runtime location) and listens for the close request after.
    // A second copy in the same environment must find the guard, and the
    // updater's close request must reach the first copy.
    void guardAndCloseChannelMeetWhenTheRuntimeDirectoryIsMissing()
    {
        using namespace mirulan::launcher;
        QTemporaryDir root;
        const QString tmp = root.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tmp));
        const QByteArray oldXdg = qgetenv("XDG_RUNTIME_DIR"), oldTmp = qgetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath(QStringLiteral("xdg"))));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        // Restores on every way out, including a failed check. The guards and the server are
        // declared later and thus go first, while the test's environment still holds.
        const auto restore = qScopeGuard([&] {
            oldXdg.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", oldXdg);
            oldTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTmp);
        });

        const QString firstDir = userRuntimeDir();
        InstanceGuard first(kName, firstDir);
        QVERIFY(first.tryAcquire() && first.isHeld());
        // Called for its side effect alone: the missing directory appears now, between taking the
        // guard and listening.
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        CloseRequestServer server;
        QVERIFY(server.listen(closeChannelPath(kName, firstDir)));
        QSignalSpy requested(&server, &CloseRequestServer::closeRequested);

        // No directory is given, so this guard works it out afresh from the environment. Had the
        // choice changed now that the directory exists, it would lock another file and succeed.
        InstanceGuard second(kName);
        QVERIFY2(!second.tryAcquire(), qPrintable(second.path() + QStringLiteral(" beside ") + first.path()));

        // The request runs in a second thread because this one must go on processing events for
        // the server. The loop below does that and merely polls the future, with 8000 ms to
        // outlast the 5000 given to the request.
        auto answered = std::async(std::launch::async, [] { return sendCloseRequest(closeChannelPath(kName), 5000); });
        QTRY_VERIFY_WITH_TIMEOUT(answered.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 8000);
        QVERIFY(answered.get());
        QCOMPARE(requested.count(), 1);
    }

    void runtimeDirectoryIsPrivate()
    {
        const QString dir = mirulan::launcher::userRuntimeDir();
        QVERIFY(!dir.isEmpty());
        const QFileInfo info(dir);
        QVERIFY(info.isDir());
        QCOMPARE(info.ownerId(), uint(getuid()));
        // Stricter than the table test above, which looks at write bits alone: here a mode of 0750
        // would fail through the group's read bit.
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
    }
};

int main(int argc, char **argv)
{
    // Decided before any application object exists, so a holder neither runs tests nor starts
    // children of its own.
    const QString holderDir = qEnvironmentVariable(kHolderVariable);
    if (!holderDir.isEmpty())
        return holdGuard(holderDir);
    QCoreApplication app(argc, argv);
    TestInstanceGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instanceguard.moc"
