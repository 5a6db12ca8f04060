// 在线升级 from end to end on the X display: the running dictionary starts the
// updater, which fetches a signed descriptor offering 4.4 from a local
// nginx, transfers and verifies the files, closes the dictionary over its
// channel, installs, and starts the dictionary again.  Runs in a copy of the
// program directory.
#include "CloseChannel.h"
#include "DescriptorPublishing.h"
#include "E2eDriver.h"
#include "Gbk.h"
#include "NginxServer.h"
#include "SettingsFile.h"
#include "UpdateSignature.h"

#include <QDirIterator>
#include <QTest>

using namespace mirulan;
using namespace mirulan::e2e;

namespace {

const QString kCaption = QStringLiteral("Mirulan汉语电子字典Ver4.3");
const QString kProgram = QStringLiteral(MIRULAN_EXECUTABLE_NAME);

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class OnlineUpdateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void updateByHandInstallsAndRestarts();
};

void OnlineUpdateTest::updateByHandInstallsAndRestarts()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (xvfb-run)");
    if (!QFileInfo::exists(QStringLiteral(MIRULAN_DEV_UPDATE_KEY)))
        QSKIP("the build believes a configured publisher's key, whose secret half is not here");
    QTemporaryDir root;
    const QString dir = root.filePath(QStringLiteral("Mirulan"));
    QVERIFY(copyTree(QStringLiteral(MIRULAN_PROGRAM_DIR), dir));
    for (const QString &name : QDir(dir + QStringLiteral("/update")).entryList(QDir::Files))
        QFile::remove(dir + QStringLiteral("/update/") + name);
    SettingsFile settings(dir + QStringLiteral("/option.ini"));
    settings.WriteString(QStringLiteral("update"), QStringLiteral("auto"), QStringLiteral("2")); // no check at start

    // The server's 4.4 on a stock nginx, the files under their real (UTF-8)
    // names: the program, whose name is Chinese, a page of the appendix and
    // a note whose name has a space.
    QTemporaryDir served;
    const QString base = served.filePath(QStringLiteral("velqa/update"));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/4.3")));
    const QByteArray program = readAll(dir + QLatin1Char('/') + kProgram);
    const QByteArray page = "4.4";
    const QByteArray note = "新版说明";
    const QString noteName = QStringLiteral("read me 说明.txt");
    const auto serve = [&](const QString &name, const QByteArray &bytes) {
        QFile f(base + QLatin1Char('/') + name);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QVERIFY(serve(kProgram, program));
    QVERIFY(serve(QStringLiteral("版本.txt"), page));
    QVERIFY(serve(noteName, note));
    const QByteArray descriptor = update::fillDescriptor(
        gbk::encode(QStringLiteral("[Version]\r\nlatest version=4.4\r\n\r\n[%1]\r\ndatetime=2026-12-21\r\nml=\r\n\r\n"
                                   "[版本.txt]\r\ndatetime=2026-12-21\r\nml=fulu\r\n\r\n"
                                   "[%2]\r\ndatetime=2026-12-21\r\nml=fulu\r\n")
                        .arg(kProgram, noteName)),
        QStringLiteral("Mirulan汉语电子字典"), QDate::currentDate().addDays(7), QStringLiteral("4.3"), base);
    QVERIFY(serve(QStringLiteral("4.3/update.htm"), descriptor));
    QVERIFY(serve(QStringLiteral("4.3/update.htm.sig"),
        update::signDetached(descriptor, update::readSecretKeyFile(QStringLiteral(MIRULAN_DEV_UPDATE_KEY)))));
    NginxServer server(served.path());
    QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));

    Session session;
    QProcessEnvironment env = session.environment();
    env.insert(QStringLiteral("MIRULAN_UPDATE_SERVERS"),
        server.address() + QLatin1Char(' ') + server.address() + QLatin1Char(' ') + server.address());
    auto dictionary = std::make_unique<Program>(dir, kProgram, env);
    QVERIFY(dictionary->start());
    const QString launcher = waitForWindow(kCaption, 20000, dictionary->pid());
    QVERIFY2(!launcher.isEmpty(), "no launcher");

    // 智能在线升级: the third of the tool buttons at the top right of the centred picture.
    const QRect g = windowGeometry(launcher);
    const QPoint picture((g.width() - 800) / 2, (g.height() - 600) / 2);
    QVERIFY(clickAt(launcher, picture.x() + 677, picture.y() + 23));
    const QString updater = waitForWindow(QStringLiteral("Mirulan汉语电子字典在线升级"), 20000);
    QVERIFY2(!updater.isEmpty(), "no updater window");
    QCOMPARE(SettingsFile(dir + QStringLiteral("/option.ini"))
                 .ReadString(QStringLiteral("version"), QStringLiteral("ver"), {}),
        QStringLiteral("4.3"));

    QVERIFY(clickAt(updater, 300 + 45, 298 + 14)); // 自动升级
    QVERIFY2(dictionary->waitForExit(30000), "the dictionary was not closed over its channel");
    const QString done = waitForTitled(0, QStringLiteral("升级"), 30000);
    QVERIFY2(!done.isEmpty(), "no 升级 box");
    // Return until the box goes: a key now and then gets lost on a busy machine.
    QVERIFY2(waitUntil(
                 [&] {
                     pressKeys(done, {QStringLiteral("Return")});
                     return waitForNoneTitled(0, QStringLiteral("升级"));
                 },
                 3 * kStepTimeoutMs, 0),
        "the 升级 box stayed");

    // The dictionary again, from the installed files.
    const QString restarted = waitForTitled(0, kCaption, 30000);
    if (restarted.isEmpty())
        screenshot(shotsDir(QStringLiteral("onlineupdate")) + QStringLiteral("/not-restarted.png"));
    QVERIFY2(!restarted.isEmpty(), "the dictionary was not started again");
    QCOMPARE(readAll(dir + QStringLiteral("/fulu/版本.txt")), page);
    QCOMPARE(readAll(dir + QStringLiteral("/fulu/") + noteName), note);
    QCOMPARE(readAll(dir + QLatin1Char('/') + kProgram), program);
    QVERIFY(QFileInfo::exists(dir + QStringLiteral("/backup/") + kProgram + QStringLiteral(".bak")));
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/update/") + kProgram));
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/update/install.journal")));
    QVERIFY(waitForNoWindow(QStringLiteral("Mirulan汉语电子字典在线升级"), 10000));

    // Done: close the restarted copy the way the updater does.
    QVERIFY(launcher::sendCloseRequest(
        QDir(session.runtimeDir()).absoluteFilePath(QStringLiteral("Mirulan汉语电子字典")), 10000));
}

QTEST_GUILESS_MAIN(OnlineUpdateTest)
#include "tst_onlineupdate.moc"
