// The installation is all or nothing: an updater killed between two
// replacements, or a destination that cannot be written, leaves the old set
// once either program has started again; checks before the first change
// leave everything as it was.
#include "Installation.h"
#include "UpdateFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace mirulan;
using namespace mirulan::update;
using namespace mirulan::test;

namespace {

// The name goes beyond ASCII, so replacing and rolling back also pass through the encoding of file
// names.
const QString kProgram = QStringLiteral("Mirulan汉语电子字典");

// Old files installed, new ones staged in update/.
QList<InstallItem> stageThree(UpdateFixture &f)
{
    // Old and new contents differ for each file, so a mixture of the two sets can be told from
    // either. Staged files lie flat in update/ whatever their destination: update/附录.htm goes to
    // fulu/附录.htm.
    f.writeFile(kProgram, "old program");
    f.writeFile(QStringLiteral("data.db"), "old data");
    f.writeFile(QStringLiteral("fulu/附录.htm"), "old page");
    f.writeFile(QStringLiteral("update/") + kProgram, "new program");
    f.writeFile(QStringLiteral("update/data.db"), "new data");
    f.writeFile(QStringLiteral("update/附录.htm"), "new page");
    // Items are replaced in this order, and the hook's index counts along it: 0 is the program, 1
    // data.db, 2 the page.
    return {{kProgram, QString()}, {QStringLiteral("data.db"), QString()},
        {QStringLiteral("附录.htm"), QStringLiteral("fulu")}};
}

// A failed QCOMPARE returns from this helper only; the test is marked as failed, but the caller
// goes on.
void verifyOldSet(const UpdateFixture &f)
{
    QCOMPARE(f.readFile(kProgram), QByteArray("old program"));
    QCOMPARE(f.readFile(QStringLiteral("data.db")), QByteArray("old data"));
    QCOMPARE(f.readFile(QStringLiteral("fulu/附录.htm")), QByteArray("old page"));
}

} // namespace

class InstallationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedBetweenReplacementsIsRolledBack_data();
    void killedBetweenReplacementsIsRolledBack();
    void updaterStartRecovers();
    void unwritableDestinationMidInstallRollsBack();
    void checksBeforeTheFirstChange_data();
    void checksBeforeTheFirstChange();
    void aFileNewToTheProgramIsRemovedOnRollBack();
};

void InstallationTest::killedBetweenReplacementsIsRolledBack_data()
{
    // 0 leaves one new file beside two old ones; 2 leaves all three new with the journal still
    // there, which must be rolled back just the same.
    QTest::addColumn<int>("killAfter");
    QTest::newRow("after the first of three") << 0;
    QTest::newRow("after the last, before the commit") << 2;
}

void InstallationTest::killedBetweenReplacementsIsRolledBack()
{
    QFETCH(int, killAfter);
    UpdateFixture f;
    const QList<InstallItem> items = stageThree(f);
    // The installation runs in a child, so that SIGKILL can end it while the parent keeps the
    // fixture and looks at what is left on disk.
    const pid_t child = fork();
    if (child == 0) {
        Installation installation(f.programDir());
        installation.setAfterReplaceHook([killAfter](int i) {
            if (i == killAfter)
                ::kill(::getpid(), SIGKILL); // as a kill or a power cut would: no clean-up at all
        });
        // The hook kills the child at index 0 or 2, both within the three items, so this call does
        // not return. If it did, _exit would end the child without running the fixture's
        // destructor under the parent.
        installation.install(items);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // A child that got through the installation would have exited normally, so this proves that
    // the hook struck.
    QVERIFY(WIFSIGNALED(status));
    // Cut short: a mixture on disk, and the journal that says so.
    QCOMPARE(f.readFile(kProgram), QByteArray("new program"));
    QVERIFY(f.exists(QStringLiteral("update/install.journal")));

    // True means that an interrupted installation was found and undone. The second call below must
    // give false, since the journal is gone by then.
    QVERIFY(recoverInterruptedInstallation(f.programDir()));
    verifyOldSet(f);
    QVERIFY(!f.exists(QStringLiteral("update/install.journal")));
    QVERIFY(!recoverInterruptedInstallation(f.programDir())); // nothing left to do
    // The staged copies stay verified in update/, so the next run installs them without a transfer.
    QCOMPARE(f.readFile(QStringLiteral("update/data.db")), QByteArray("new data"));
    // Neither the recovery nor the cut-off installation may leave temporary files anywhere in the
    // fixture's directory.
    for (const QString &name : f.snapshot().keys())
        QVERIFY2(
            !name.contains(QStringLiteral(".mirulan-new")) && !name.endsWith(QStringLiteral(".tmp")), qPrintable(name));
    QVERIFY(f.nothingOutside());
}

// The same cut, but undone by the real updater program at its start instead of by a direct call.
void InstallationTest::updaterStartRecovers()
{
    UpdateFixture f;
    const QList<InstallItem> items = stageThree(f);
    const pid_t child = fork();
    if (child == 0) {
        Installation installation(f.programDir());
        installation.setAfterReplaceHook([](int i) {
            if (i == 1)
                ::kill(::getpid(), SIGKILL);
        });
        installation.install(items);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Stands in for a check of the child's status: data.db is item 1, so its new content shows
    // that the second replacement took place before the kill.
    QCOMPARE(f.readFile(QStringLiteral("data.db")), QByteArray("new data"));

    // The updater itself, started from the program directory, puts the old set back first.
    QVERIFY(QFile::copy(QStringLiteral(MIRULAN_UPDATER), f.path(QStringLiteral("Update"))));
    QProcess updater;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The updater is a GUI program; the offscreen platform lets it start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    updater.setProcessEnvironment(env);
    updater.start(f.path(QStringLiteral("Update")), {});
    QVERIFY(updater.waitForStarted(5000));
    // The updater is another process, so its progress can only be watched on disk. The journal's
    // going is the sign awaited, and the files are compared after the updater has been killed.
    QTRY_VERIFY_WITH_TIMEOUT(!f.exists(QStringLiteral("update/install.journal")), 10000);
    updater.kill();
    updater.waitForFinished(3000);
    verifyOldSet(f);
}

void InstallationTest::unwritableDestinationMidInstallRollsBack()
{
    UpdateFixture f;
    QList<InstallItem> items = stageThree(f);
    // The third destination cannot take a file: a directory stands in its place.
    items.append({QStringLiteral("blocked"), QString()});
    // The items of stageThree come before "blocked" in the list, so they are already replaced when
    // it fails; hence RolledBack and not NotStarted.
    QVERIFY(QDir(f.programDir()).mkdir(QStringLiteral("blocked")));
    f.writeFile(QStringLiteral("blocked/inside"), "kept");
    f.writeFile(QStringLiteral("update/blocked"), "new blocked");
    QCOMPARE(Installation(f.programDir()).install(items), InstallResult::RolledBack);
    verifyOldSet(f);
    QCOMPARE(f.readFile(QStringLiteral("blocked/inside")), QByteArray("kept"));
    QVERIFY(!f.exists(QStringLiteral("update/install.journal")));
    QCOMPARE(f.readFile(QStringLiteral("update/data.db")), QByteArray("new data"));
    QVERIFY(f.nothingOutside());
}

// Each row is a fault that can be found without touching a file, so the expected result is
// NotStarted rather than a roll back.
void InstallationTest::checksBeforeTheFirstChange_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("ml directory missing") << "missing ml";
    QTest::newRow("ml directory a link out of the program directory") << "linked ml";
    QTest::newRow("destination a link") << "linked file";
    QTest::newRow("backup directory missing") << "no backup";
    QTest::newRow("a staged file missing") << "not staged";
}

void InstallationTest::checksBeforeTheFirstChange()
{
    QFETCH(QString, fault);
    UpdateFixture f;
    QList<InstallItem> items = stageThree(f);
    QTemporaryDir outside;
    if (fault == QLatin1String("missing ml"))
        items.append({QStringLiteral("x.htm"), QStringLiteral("nowhere")});
    // The link leads to a real, empty directory, so a check that only asks whether the ml
    // directory exists would pass it.
    if (fault == QLatin1String("linked ml")) {
        QVERIFY(QFile::link(outside.path(), f.path(QStringLiteral("linked"))));
        items.append({QStringLiteral("x.htm"), QStringLiteral("linked")});
    }
    if (fault == QLatin1String("linked file")) {
        // The link's target does not exist. A check that follows links would see nothing there and
        // take the destination for free.
        QVERIFY(QFile::link(outside.path() + QStringLiteral("/target"), f.path(QStringLiteral("x.htm"))));
        items.append({QStringLiteral("x.htm"), QString()});
    }
    if (fault != QLatin1String("not staged"))
        f.writeFile(QStringLiteral("update/x.htm"), "x");
    else
        items.append({QStringLiteral("x.htm"), QString()});
    if (fault == QLatin1String("no backup"))
        QVERIFY(QDir(f.path(QStringLiteral("backup"))).removeRecursively());
    // Taken after the fault is prepared, so that the comparison covers only what install() does.
    const auto before = f.snapshot();
    QCOMPARE(Installation(f.programDir()).install(items), InstallResult::NotStarted);
    QCOMPARE(f.snapshot(), before);
    QVERIFY(QDir(outside.path()).isEmpty());
}

// new.txt has no installed version, yet a backup of that name lies in backup/ from before. A roll
// back that restored whatever backup it found would bring a file into the program directory that
// was not there.
void InstallationTest::aFileNewToTheProgramIsRemovedOnRollBack()
{
    UpdateFixture f;
    f.writeFile(QStringLiteral("backup/new.txt.bak"), "a backup of an earlier update");
    f.writeFile(QStringLiteral("update/new.txt"), "new");
    f.writeFile(QStringLiteral("update/blocked"), "b");
    QVERIFY(QDir(f.programDir()).mkdir(QStringLiteral("blocked")));
    QCOMPARE(Installation(f.programDir())
                 .install({{QStringLiteral("new.txt"), QString()}, {QStringLiteral("blocked"), QString()}}),
        InstallResult::RolledBack);
    QVERIFY(!f.exists(QStringLiteral("new.txt"))); // not there before, not there after
}

QTEST_GUILESS_MAIN(InstallationTest)
#include "tst_installation.moc"
