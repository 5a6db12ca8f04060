#include "InstanceGuard.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using mirulan::launcher::InstanceGuard;

namespace {

const QString kName = QStringLiteral("Mirulan汉语电子字典");
constexpr char kHolderVariable[] = "TST_GUARD_HOLDER_DIR";

// The child's part: take the guard in the given directory, say so, and hold
// it until killed.
int holdGuard(const QString &dir)
{
    InstanceGuard guard(kName, dir);
    if (!guard.tryAcquire())
        return 3;
    std::puts("held");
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHolderVariable), dir);
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath(), {});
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
        holder.kill();
        holder.waitForFinished();
    }

    // However the first copy ended, the guard is free again: a lock left
    // behind by a killed process must never lock the user out.
    void guardIsFreeAfterTheHolderEnds_data()
    {
        QTest::addColumn<int>("signal");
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
        QVERIFY(!second.tryAcquire());
        first.release();
        QVERIFY(!QFileInfo::exists(first.path()));
        QVERIFY(second.tryAcquire());
    }

    void guardIsNamedAfterTheApplication()
    {
        QTemporaryDir dir;
        InstanceGuard guard(kName, dir.path());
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
        QVERIFY(guard.tryAcquire());
        QVERIFY(!guard.isHeld());
    }

    void runtimeDirectoryIsPrivate()
    {
        const QString dir = mirulan::launcher::userRuntimeDir();
        QVERIFY(!dir.isEmpty());
        const QFileInfo info(dir);
        QVERIFY(info.isDir());
        QCOMPARE(info.ownerId(), uint(getuid()));
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }
};

int main(int argc, char **argv)
{
    const QString holderDir = qEnvironmentVariable(kHolderVariable);
    if (!holderDir.isEmpty())
        return holdGuard(holderDir);
    QCoreApplication app(argc, argv);
    TestInstanceGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instanceguard.moc"
