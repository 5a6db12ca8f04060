// The dictionary's side of updating: the updater's waiting copy, a cut-short
// installation finished at start-up, the version check against a scripted
// server (off the user-interface thread), the offer and the hand-off.
#include "Gbk.h"
#include "HttpClient.h"
#include "Installation.h"
#include "Platform.h"
#include "Preferences.h"
#include "ProductInfo.h"
#include "SettingsFile.h"
#include "TestSupport.h"
#include "UpdateCheck.h"
#include "UpdateFixture.h"
#include "UpdateHandoff.h"
#include "UpdateSignature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTest>

#include <atomic>
#include <csignal>
#include <future>
#include <memory>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace mirulan;
using namespace mirulan::launcher;
using namespace mirulan::test;

namespace {

// What the probe reports as the state of the connection. It lives at file level because the probe
// is a plain function and can capture nothing.
bool g_online = true;
bool online()
{
    return g_online;
}

// The saved descriptor as an updater run leaves it: file sections with size and hash.
void saveDescriptorFor(UpdateFixture &f, const QString &name, const QByteArray &content)
{
    // One section per file, named after it. Size and hash are taken from the whole content, so a
    // copy cut short on disk matches neither.
    f.writeFile(QStringLiteral("update/update.ini"),
        gbk::encode(
            QStringLiteral("[%1]\r\nml=\r\nsize=%2\r\nsha256=%3\r\n")
                .arg(name)
                .arg(content.size())
                .arg(QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()))));
}

// An update server that, once asked, answers without end: a long body a byte
// at a time (each byte well within the client's per-read limit), or interim
// replies as fast as it can.  It runs on a thread of its own, so it keeps on
// while the test's thread waits; it gives up after a while, so a client that
// never lets go fails the test instead of hanging it.
class EndlessUpdateServer {
public:
    // The two hold a client at different stages: TrickledBody after the headers, inside the body,
    // and EndlessInterimReplies before any final status line has come.
    enum class Answer { TrickledBody, EndlessInterimReplies };

    // Returns only once the thread has its port, so address() is valid from the start. The promise
    // lives in this call: run() must not touch it after set_value.
    explicit EndlessUpdateServer(Answer answer) : m_answer(answer)
    {
        std::promise<quint16> port;
        std::future<quint16> ready = port.get_future();
        m_thread = std::thread([this, &port] { run(port); });
        m_port = ready.get();
    }
    ~EndlessUpdateServer()
    {
        // The flag has to be set before the join, or the join would last until the server gives
        // up. run() looks at it between short waits, so it ends within a fraction of a second. A
        // thread still joinable when destroyed would end the program.
        m_stop = true;
        m_thread.join();
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // Turns true when the request has been read and the endless answer is about to begin. It is
    // set on the server's thread and read on the test's, hence the atomic.
    bool answering() const { return m_answering; }

private:
    void run(std::promise<quint16> &port)
    {
        // Made on the thread that uses it, as Qt sockets belong to one thread. No event loop runs
        // here, so everything below goes through the blocking waitFor calls.
        QTcpServer server;
        // Port 0 lets the system pick a free port; serverPort() knows it only after listen().
        server.listen(QHostAddress::LocalHost, 0);
        port.set_value(server.serverPort());
        // One limit for the whole run, from waiting for the client to the last byte sent.
        const QDeadlineTimer giveUp(std::chrono::seconds(20));
        while (!m_stop && !giveUp.hasExpired() && !server.waitForNewConnection(50)) { }
        // Null when the wait above ended by the stop flag or the limit. The socket is also a child
        // of the server, so it is declared after it and deleted first; the other way round it
        // would be deleted twice.
        std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
        if (!client)
            return;
        QByteArray request;
        // The request may come in pieces, so it is gathered until the blank line that ends its
        // headers.
        while (!m_stop && !giveUp.hasExpired() && !request.contains("\r\n\r\n"))
            if (client->waitForReadyRead(50))
                request += client->readAll();
        m_answering = true;
        const QByteArray interim = QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(64);
        // The announced length is 30 MiB. At one byte every 200 ms, about 100 bytes go out in 20
        // seconds, so the body never gets complete.
        if (m_answer == Answer::TrickledBody)
            client->write("HTTP/1.1 200 OK\r\nContent-Length: 31457280\r\n\r\n");
        // A client that hangs up ends the loop before the limit does.
        while (!m_stop && !giveUp.hasExpired() && client->state() == QAbstractSocket::ConnectedState) {
            client->write(m_answer == Answer::TrickledBody ? QByteArray("x") : interim);
            client->waitForBytesWritten(50);
            if (m_answer == Answer::TrickledBody)
                QThread::msleep(200);
        }
    }

    Answer m_answer;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_answering{false};
    std::thread m_thread;
};

} // namespace

class UpdateHandoffTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void waitingCopyReplacesTheUpdater_data();
    void waitingCopyReplacesTheUpdater();
    void startUpFinishesACutShortInstallation();
    void checkNewVersion_data();
    void checkNewVersion();
    void checkRunsOnlyWhenAskedAndOnline_data();
    void checkRunsOnlyWhenAskedAndOnline();
    void checkDoesNotHoldUpTheLauncher();
    void quittingDoesNotWaitForAnEndlessAnswer_data();
    void quittingDoesNotWaitForAnEndlessAnswer();
    void checkEndsAtItsTimeLimit();
    void outOfMemoryInTheCheckIsNoNewerVersion();
    void offer_data();
    void offer();
    void handOffByHand();
    void installedPackageIsNotUpdatedOnline();
};

void UpdateHandoffTest::init()
{
    // Runs before every test row, so a row that went offline does not leave the next one offline.
    g_online = true;
    setOnlineProbe(&online);
}

void UpdateHandoffTest::waitingCopyReplacesTheUpdater_data()
{
    QTest::addColumn<QString>("copyName");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("verified copy") << "Update" << true << true;
    // File names differ by case on Linux, yet a section and copy called UPDATE must still replace
    // the program called Update.
    QTest::newRow("name in another case") << "UPDATE" << true << true;
    QTest::newRow("partial copy of a cancelled run stays") << "Update" << false << false;
}

void UpdateHandoffTest::waitingCopyReplacesTheUpdater()
{
    QFETCH(QString, copyName);
    QFETCH(bool, complete);
    QFETCH(bool, replaced);
    UpdateFixture f;
    f.writeFile(QStringLiteral("Update"), "old updater");
    // Adds the owner's right to execute to the old updater. The last check wants that right on
    // whatever stands there afterwards, because a replacement without it could not be started.
    QFile::setPermissions(
        f.path(QStringLiteral("Update")), QFile::permissions(f.path(QStringLiteral("Update"))) | QFile::ExeOwner);
    const QByteArray copy = "new updater";
    saveDescriptorFor(f, copyName, copy);
    // The descriptor speaks of all 11 bytes; the partial copy has only the first 4, so neither its
    // size nor its hash fits.
    f.writeFile(QStringLiteral("update/") + copyName, complete ? copy : copy.first(4));
    prepareUpdater(f.programDir());
    QCOMPARE(f.readFile(QStringLiteral("Update")), replaced ? copy : QByteArray("old updater"));
    // A copy that was put in place is gone from the update directory, while a refused one is left
    // where it was.
    QCOMPARE(f.exists(QStringLiteral("update/") + copyName), !replaced);
    QVERIFY(QFile::permissions(f.path(QStringLiteral("Update"))) & QFile::ExeOwner);
}

void UpdateHandoffTest::startUpFinishesACutShortInstallation()
{
    UpdateFixture f;
    f.writeFile(QStringLiteral("a.txt"), "old a");
    f.writeFile(QStringLiteral("b.txt"), "old b");
    f.writeFile(QStringLiteral("update/a.txt"), "new a");
    f.writeFile(QStringLiteral("update/b.txt"), "new b");
    // The installation runs in a child process, so that it can be killed halfway while the test
    // lives on to look at the files.
    const pid_t child = fork();
    if (child == 0) {
        update::Installation installation(f.programDir());
        // The hook ignores its argument and fires at the first replaced file. SIGKILL cannot be
        // caught, so no destructor gets to tidy up: a.txt is new by then and b.txt still old.
        installation.setAfterReplaceHook([](int) { ::kill(::getpid(), SIGKILL); });
        // Should the hook not fire, the _exit after this ends the child at once, before it can go
        // on to run the remaining tests as a second copy.
        installation.install({{QStringLiteral("a.txt"), QString()}, {QStringLiteral("b.txt"), QString()}});
        ::_exit(0);
    }
    // The parent waits for the child's end, or it would look at the files while they are still
    // being replaced.
    int status = 0;
    ::waitpid(child, &status, 0);
    QCOMPARE(f.readFile(QStringLiteral("a.txt")), QByteArray("new a")); // a mixture until a program starts
    // The half-done installation is taken back, not completed: both files must have their old
    // content again, so that the program does not run on a mixture of versions.
    prepareUpdater(f.programDir());
    QCOMPARE(f.readFile(QStringLiteral("a.txt")), QByteArray("old a"));
    QCOMPARE(f.readFile(QStringLiteral("b.txt")), QByteArray("old b"));
}

void UpdateHandoffTest::checkNewVersion_data()
{
    QTest::addColumn<QString>("offered");
    // Chooses the signature in the test body: the fixture's key, none, or a fresh key. The server
    // column is the updateserver setting, with an empty cell for no setting.
    QTest::addColumn<QString>("signing");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<bool>("asked");
    QTest::newRow("4.4 offered") << "4.4"
                                 << "signed"
                                 << "" << true << true;
    QTest::newRow("4.3 offered") << "4.3"
                                 << "signed"
                                 << "" << false << true;
    // 4.10 does not count as newer than 4.3. That agrees with versions read as decimal numbers,
    // where 4.10 is 4.1, and not with comparing the parts, where 10 would beat 3.
    QTest::newRow("4.10 offered") << "4.10"
                                  << "signed"
                                  << "" << false << true;
    // The descriptor is still asked for here and in the next row; it is turned down only once its
    // signature has been looked at.
    QTest::newRow("unsigned 4.4") << "4.4"
                                  << "unsigned"
                                  << "" << false << true;
    QTest::newRow("4.4 signed by another key") << "4.4"
                                               << "other key"
                                               << "" << false << true;
    // Only three addresses are configured, so number 7 has no host and no request goes out. The
    // two rows below fall back to a default server instead and do find the new version.
    QTest::newRow("server 7: no host") << "4.4"
                                       << "signed"
                                       << "7" << false << false;
    QTest::newRow("server not a number: the default one") << "4.4"
                                                          << "signed"
                                                          << "x" << true << true;
    QTest::newRow("server 0") << "4.4"
                              << "signed"
                              << "0" << true << true;
}

void UpdateHandoffTest::checkNewVersion()
{
    QFETCH(QString, offered);
    QFETCH(QString, signing);
    QFETCH(QString, server);
    UpdateFixture f;
    // The same address three times, so whichever of them the setting picks, the request arrives at
    // the fixture's server.
    qputenv("MIRULAN_UPDATE_SERVERS",
        (f.server.address() + QLatin1Char(' ') + f.server.address() + QLatin1Char(' ') + f.server.address()).toUtf8());
    if (!server.isEmpty())
        f.writeSettings(QStringLiteral("[update]\r\nupdateserver=%1\r\n").arg(server));
    const QString current = product::version();
    const QByteArray text = f.descriptorText(offered, {{QStringLiteral("a.txt"), "a"}});
    // The signature covers the exact bytes that are published. For the other key a new pair is
    // made on the spot, and its public half is not the f.publicKey that the check is given.
    f.publishRaw(current, text,
        signing == QLatin1String("signed")         ? f.sign(text)
            : signing == QLatin1String("unsigned") ? QByteArray()
                                                   : update::signDetached(text, update::makeKeyPair().seed));
    // The request is built from the program directory, so the settings have to be written before
    // this.
    const VersionCheck check = CheckNewVersion(versionCheckRequest(f.programDir(), f.publicKey));
    qunsetenv("MIRULAN_UPDATE_SERVERS");
    QTEST(check.newer, "newer");
    QFETCH(bool, asked);
    // Exactly one request is expected: a second try at another address would fail the row just as
    // no request would.
    QCOMPARE(f.server.requestCount("velqa/update/" + current.toLatin1() + "/update.htm") == 1, asked);
    if (check.newer)
        QCOMPARE(check.latest, offered);
    // Only a believed descriptor is saved for the updater.
    QCOMPARE(f.exists(QStringLiteral("update/update.ini")), asked && signing == QLatin1String("signed"));
}

void UpdateHandoffTest::checkRunsOnlyWhenAskedAndOnline_data()
{
    QTest::addColumn<QString>("autoValue");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("checked");
    // The empty cell means that no auto setting is written, and the check must then run.
    QTest::newRow("default, online") << "" << true << true;
    QTest::newRow("auto 2") << "2" << true << false;
    // The setting allows the check here, so the probe alone has to hold it back.
    QTest::newRow("offline") << "1" << false << false;
}

void UpdateHandoffTest::checkRunsOnlyWhenAskedAndOnline()
{
    QFETCH(QString, autoValue);
    QFETCH(bool, online);
    UpdateFixture f;
    qputenv("MIRULAN_UPDATE_SERVERS", (f.server.address() + QLatin1Char(' ') + f.server.address()).toUtf8());
    if (!autoValue.isEmpty())
        f.writeSettings(QStringLiteral("[update]\r\nauto=%1\r\n").arg(autoValue));
    g_online = online;
    // A newer version is published in every row. Where no offer comes, it is because no check ran,
    // not because there was nothing to offer.
    f.publish(product::version(), QStringLiteral("4.4"), {{QStringLiteral("a.txt"), "a"}});
    // Declared outside the block because the callback writes to it through a reference and it must
    // outlive the check.
    QStringList offered;
    {
        // The block ends the check before the server list is taken out of the environment.
        UpdateCheck check;
        check.start(f.programDir(), f.publicKey, [&](const QString &latest) { offered.append(latest); });
        QFETCH(bool, checked);
        if (checked)
            QTRY_COMPARE_WITH_TIMEOUT(offered, QStringList{QStringLiteral("4.4")}, 10000);
        else
            QVERIFY(!check.isRunning());
    }
    qunsetenv("MIRULAN_UPDATE_SERVERS");
    QFETCH(bool, checked);
    // The server's own record decides: it has requests exactly when a check was due.
    QCOMPARE(f.server.requests().isEmpty(), !checked);
}

void UpdateHandoffTest::checkDoesNotHoldUpTheLauncher()
{
    UpdateFixture f;
    qputenv("MIRULAN_UPDATE_SERVERS", (f.server.address() + QLatin1Char(' ') + f.server.address()).toUtf8());
    // A server that announces the descriptor and then says nothing.
    f.server.put("velqa/update/" + product::version().toLatin1() + "/update.htm",
        Resource{QByteArray(100, 'x'), Misbehaviour::SilentBody, 0});
    bool offered = false;
    QElapsedTimer clock;
    clock.start();
    {
        UpdateCheck check;
        check.start(f.programDir(), f.publicKey, [&](const QString &) { offered = true; });
        // Measures start() alone. The check still running right after it shows that the work was
        // handed on and not finished inside the call.
        QVERIFY2(clock.elapsed() < 500, "the check must not block the user-interface thread");
        QVERIFY(check.isRunning());
        // The server stays silent, so the check has to give up by itself, and 15 seconds is the
        // most it may take.
        QTRY_VERIFY_WITH_TIMEOUT(!check.isRunning(), 15000);
    }
    qunsetenv("MIRULAN_UPDATE_SERVERS");
    // Delivers whatever the ended check may still have posted, so that a late offer would be seen
    // by the next line.
    QCoreApplication::processEvents();
    QVERIFY(!offered);
}

void UpdateHandoffTest::quittingDoesNotWaitForAnEndlessAnswer_data()
{
    // Passed as an int and cast back in the test, which spares the enum a meta type declaration.
    QTest::addColumn<int>("answer");
    QTest::newRow("body a byte at a time") << int(EndlessUpdateServer::Answer::TrickledBody);
    QTest::newRow("endless interim replies") << int(EndlessUpdateServer::Answer::EndlessInterimReplies);
}

// The user quits while the check is reading: the check goes with the launcher
// (within a second), whatever the server keeps sending.
void UpdateHandoffTest::quittingDoesNotWaitForAnEndlessAnswer()
{
    QFETCH(int, answer);
    UpdateFixture f;
    EndlessUpdateServer server(static_cast<EndlessUpdateServer::Answer>(answer));
    qputenv("MIRULAN_UPDATE_SERVERS", (server.address() + QLatin1Char(' ') + server.address()).toUtf8());
    // A failed QVERIFY returns from the function at once; the guard clears the variable on that
    // way out too. It is declared before the check and so runs after the check is gone.
    const auto restore = qScopeGuard([] { qunsetenv("MIRULAN_UPDATE_SERVERS"); });
    bool offered = false;
    auto check = std::make_unique<UpdateCheck>();
    check->start(f.programDir(), f.publicKey, [&](const QString &) { offered = true; });
    // The clock may start only when the check is in the middle of an answer; stopping it earlier
    // would prove nothing about the endless reply.
    QTRY_VERIFY_WITH_TIMEOUT(server.answering(), 10000);
    QElapsedTimer clock;
    clock.start();
    // Destroying the check is the step being timed: its destructor has to break off the read and
    // must not wait for the server.
    check.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("quitting waited %1 ms").arg(clock.elapsed())));
    // An offer already queued when the check went would arrive here. The flag it would write to is
    // still alive.
    QCoreApplication::processEvents();
    QVERIFY(!offered);
}

// A server that trickles keeps every read within its limit: the check as a
// whole ends at its own limit, with no offer.
void UpdateHandoffTest::checkEndsAtItsTimeLimit()
{
    UpdateFixture f;
    EndlessUpdateServer server(EndlessUpdateServer::Answer::TrickledBody);
    qputenv("MIRULAN_UPDATE_SERVERS", (server.address() + QLatin1Char(' ') + server.address()).toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("MIRULAN_UPDATE_SERVERS"); });
    bool offered = false;
    // A limit of one second for the whole check. A byte every 200 ms keeps each single read short,
    // so limits on reads alone would not end it.
    UpdateCheck check(nullptr, std::chrono::milliseconds(1000));
    check.start(f.programDir(), f.publicKey, [&](const QString &) { offered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(server.answering(), 10000);
    // Ten seconds is well below the twenty after which the server gives up, so the end has to come
    // from the check.
    QTRY_VERIFY_WITH_TIMEOUT(!check.isRunning(), 10000);
    QCoreApplication::processEvents();
    QVERIFY(!offered);
}

// Memory that runs out in the check's thread is no newer version, as every
// failure of the check, and never ends the program.
void UpdateHandoffTest::outOfMemoryInTheCheckIsNoNewerVersion()
{
    // Throws from both kinds of request, as if memory had run out in the middle of the check. An
    // exception that left the thread's function would end the whole program.
    struct OutOfMemoryClient : HttpClient {
        QByteArray getBytes(const QUrl &) override { throw std::bad_alloc(); }
        QByteArray post(const QUrl &, const QByteArray &, const QString &) override { throw std::bad_alloc(); }
        QString location() const override { return {}; }
        void disconnect() override { }
    };
    UpdateFixture f;
    qputenv("MIRULAN_UPDATE_SERVERS", (f.server.address() + QLatin1Char(' ') + f.server.address()).toUtf8());
    // Installed before start(), as the check gets its client from this factory. The return type is
    // spelled out so that the lambda yields the base class pointer the factory type asks for.
    const HttpClientFactory previous = setHttpClientFactory(
        [](std::chrono::milliseconds) -> std::unique_ptr<HttpClient> { return std::make_unique<OutOfMemoryClient>(); });
    // Declared before the check, so the check is destroyed first and cannot meet the restored
    // factory halfway.
    const auto restore = qScopeGuard([&] {
        setHttpClientFactory(previous);
        qunsetenv("MIRULAN_UPDATE_SERVERS");
    });
    bool offered = false;
    UpdateCheck check;
    // Announced before the check starts, since the warning can come at any time after that. QtTest
    // also fails the test if the warning never comes, which proves that the failure was caught and
    // reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("update check failed: std::bad_alloc")));
    check.start(f.programDir(), f.publicKey, [&](const QString &) { offered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(!check.isRunning(), 10000);
    QCoreApplication::processEvents();
    QVERIFY(!offered);
}

void UpdateHandoffTest::offer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("started");
    QTest::newRow("yes") << int(MessageAnswer::Yes) << true;
    QTest::newRow("no") << int(MessageAnswer::No) << false;
}

void UpdateHandoffTest::offer()
{
    QFETCH(int, answer);
    QFETCH(bool, started);
    UpdateFixture f;
    // Gives the program a settings file with something in it, so that the answer no can be shown
    // to leave it byte for byte as it was.
    f.writeSettings(QStringLiteral("[font]\r\nname=宋体\r\n"));
    const auto before = f.readFile(QStringLiteral("option.ini"));
    // Neither recorder is handed to offerUpdate, so both have to exist before the call to catch
    // its question and the program it starts.
    RecordingMessages messages;
    messages.answer = static_cast<MessageAnswer>(answer);
    RecordingShell shell;
    offerUpdate(f.programDir(), QStringLiteral("4.4"));
    // Compares the whole list, so a second message would fail as well as a different wording.
    QCOMPARE(messages.messages,
        QList<Message>({{QStringLiteral("系统检测到一个新版本:4.4，是否现在就进行升级？"), QStringLiteral("自动升级"),
            MessageIcon::Information, MessageButtons::YesNo}}));
    QCOMPARE(shell.started, started ? QStringList{f.path(QStringLiteral("Update"))} : QStringList());
    const SettingsFile settings(f.path(QStringLiteral("option.ini")));
    // Yes leaves the automatic update preference readable as "true" for the updater; no must not
    // write at all.
    if (started)
        QCOMPARE(readPreference(settings, preference::autoUpdate, PreferenceReader::Updater), QStringLiteral("true"));
    else
        QCOMPARE(f.readFile(QStringLiteral("option.ini")), before);
    // "unset" is the fallback for a missing key: getting it back shows that neither answer wrote a
    // version here.
    QCOMPARE(settings.ReadString(QStringLiteral("version"), QStringLiteral("ver"), QStringLiteral("unset")),
        QStringLiteral("unset"));
}

void UpdateHandoffTest::handOffByHand()
{
    UpdateFixture f;
    RecordingMessages messages;
    RecordingShell shell;
    // No question is asked on this path. The program's version is stored where the updater reads
    // it, and then the updater is started.
    startUpdaterByHand(f.programDir());
    QCOMPARE(readPreference(
                 SettingsFile(f.path(QStringLiteral("option.ini"))), preference::version, PreferenceReader::Updater),
        product::version());
    QCOMPARE(shell.started, QStringList{f.path(QStringLiteral("Update"))});
    QVERIFY(messages.messages.isEmpty());
}

// An installed package (executables in libexec/mirulan, data in
// share/mirulan): the package manager owns its files, so 在线升级 says so and
// starts nothing.
void UpdateHandoffTest::installedPackageIsNotUpdatedOnline()
{
    QTemporaryDir prefix;
    // The slash at the end is needed, as file names are appended to this path directly.
    const QString programDir = prefix.filePath(QStringLiteral("libexec/mirulan/"));
    // Both directories are created because the pair of them is the layout of an installed package.
    QVERIFY(QDir().mkpath(programDir) && QDir().mkpath(prefix.filePath(QStringLiteral("share/mirulan"))));
    RecordingMessages messages;
    RecordingShell shell;
    startUpdaterByHand(programDir);
    QCOMPARE(messages.messages,
        QList<Message>({{QStringLiteral("本程序是用软件包安装的，它的文件由系统的软件包管理器管理，不能在线升级。"
                                        "请用软件包管理器（例如 apt）升级本程序。"),
            QStringLiteral("提示"), MessageIcon::Information}}));
    QVERIFY(shell.started.isEmpty());
    // The refusal also comes before anything is written: no settings file may appear among the
    // package's files.
    QVERIFY(!QFile::exists(programDir + QStringLiteral("option.ini")));
}

// No windows are opened, so a QCoreApplication is enough; its event loop still delivers the
// offers.
QTEST_GUILESS_MAIN(UpdateHandoffTest)
#include "tst_updatehandoff.moc"
