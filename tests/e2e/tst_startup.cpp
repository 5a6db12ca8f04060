#include "E2eDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLocalSocket>
#include <QTest>

using namespace mirulan::e2e;

namespace {

const QString kCaption = QStringLiteral("Mirulan汉语电子字典Ver4.3");
const QString kTitle = QStringLiteral("Mirulan汉语电子字典");
const QString kSplash = QStringLiteral("关于");
const QString kHint = QStringLiteral("提示");

QString programDir()
{
    return QString::fromUtf8(MIRULAN_PROGRAM_DIR);
}

// A program directory built without its data makes the windows' creation
// show error boxes (titled with the application title) before the launcher
// comes up; they are answered like a person would.
bool hasAllData()
{
    for (int n = 1; n <= 8; ++n)
        if (!QFileInfo::exists(programDir() + QStringLiteral("/data/data%1.dat").arg(n)))
            return false;
    return true;
}

void dismissCreationErrors(qint64 pid)
{
    static const bool complete = hasAllData();
    if (complete)
        return;
    for (const QString &box : findWindows(kTitle, pid))
        pressKeys(box, {QStringLiteral("Return")});
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program(const Session &session)
    {
        auto p = std::make_unique<Program>(programDir(), QString::fromUtf8(MIRULAN_EXECUTABLE_NAME), session.environment());
        p->setEnvironmentValue(QStringLiteral("MIRULAN_REPORT_FIRST_PAINT"), QStringLiteral("1"));
        return p;
    }

    // Starts the dictionary and waits for its launcher.
    QString startLauncher(Program &p)
    {
        if (!p.start())
            return {};
        QString launcher;
        waitUntil([&] {
            dismissCreationErrors(p.pid());
            const QStringList mains = findWindows(kCaption, p.pid());
            if (!mains.isEmpty())
                launcher = mains.first();
            return !launcher.isEmpty();
        }, 20000);
        return launcher;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X display (xvfb-run)");
        QVERIFY(QFileInfo(programDir() + QLatin1Char('/') + QString::fromUtf8(MIRULAN_EXECUTABLE_NAME)).isExecutable());
    }

    // The desktop entry beside the program starts it from its own directory.
    void desktopEntryStartsTheProgramFromItsDirectory()
    {
        const QString exe = QString::fromUtf8(MIRULAN_EXECUTABLE_NAME);
        QFile entry(programDir() + QLatin1Char('/') + exe + QStringLiteral(".desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QHash<QString, QString> keys;
        for (const QByteArray &line : entry.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                keys.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
        QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(keys.value(QStringLiteral("Name")), kTitle);
        QCOMPARE(keys.value(QStringLiteral("Exec")), QLatin1Char('"') + programDir() + QLatin1Char('/') + exe + QLatin1Char('"'));
        QCOMPARE(keys.value(QStringLiteral("Path")), programDir());
        const QString icon = keys.value(QStringLiteral("Icon"));
        QVERIFY(QImage(icon).size() == QSize(256, 256));
    }

    void splashComesFirstThenTheLauncher()
    {
        Session session;
        auto p = program(session);
        QVERIFY(p->start());
        // Watch both windows from the first moment on.
        bool splashSeen = false;
        bool splashBeforeLauncher = false;
        QString launcher;
        QVERIFY(waitUntil([&] {
            // The launcher is looked for first: a splash still up after it
            // means it came before the launcher, however short it stays.
            const QStringList mains = findWindows(kCaption, p->pid());
            const bool splash = !findWindows(kSplash, p->pid()).isEmpty();
            if (splash && !splashSeen) {
                splashSeen = true;
                splashBeforeLauncher = mains.isEmpty();
            }
            dismissCreationErrors(p->pid());
            if (!mains.isEmpty())
                launcher = mains.first();
            return !launcher.isEmpty();
        }, 20000, 5));
        QVERIFY(p->waitForStderr("mirulan: first paint", 10000));
        const QByteArray err = p->standardError();
        QVERIFY(err.indexOf("mirulan: splash shown") >= 0);
        QVERIFY(err.indexOf("mirulan: splash shown") < err.indexOf("mirulan: first paint"));
        QVERIFY(splashSeen);
        QVERIFY(splashBeforeLauncher);
        QCOMPARE(windowName(launcher), kCaption);
        // The first showing closes the splash; the launcher fills the screen.
        QVERIFY(waitForNoWindow(kSplash, 5000, p->pid()));
        const QRect geometry = windowGeometry(launcher);
        QVERIFY2(geometry.width() >= 800 && geometry.height() >= 600, qPrintable(QStringLiteral("%1x%2").arg(geometry.width()).arg(geometry.height())));

        QTest::qWait(500); // let the read-me scroll in
        const QString shot = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("launcher.png"));
        QVERIFY(screenshot(shot, launcher));
        QVERIFY(QFileInfo(shot).size() > 0);
    }

    void secondStartSaysSoAndLeavesTheFirstAlone()
    {
        Session session;
        auto first = program(session);
        const QString launcher = startLauncher(*first);
        QVERIFY(!launcher.isEmpty());

        auto second = program(session);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(second->start());
        const QString box = waitForWindow(kHint, 10000, second->pid());
        QVERIFY2(!box.isEmpty(), "the second start shows no 提示 box");
        QVERIFY(findWindows(kCaption, second->pid()).isEmpty());
        QVERIFY(findWindows(kSplash, second->pid(), false).isEmpty());
        pressKeys(box, {QStringLiteral("Return")});
        QVERIFY(second->waitForExit(5000));
        QVERIFY(second->exitedNormally());
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(clock.elapsed() < 15000, "the second start took too long to end");

        QVERIFY(first->isRunning());
        QCOMPARE(findWindows(kCaption, first->pid()), QStringList{launcher});
    }

    void afterKillNineANewStartWorks()
    {
        Session session;
        auto first = program(session);
        QVERIFY(!startLauncher(*first).isEmpty());
        first->killHard();
        QVERIFY(!first->isRunning());

        auto next = program(session);
        const QString launcher = startLauncher(*next);
        QVERIFY2(!launcher.isEmpty(), "no launcher after the first copy was killed");
        QVERIFY(findWindows(kHint, next->pid()).isEmpty());
    }

    // The updater's request over the per-user channel ends the program as if
    // the user had closed the launcher, and is answered once handled; also
    // while a lookup window is open modally.
    void closeRequestEndsTheProgram_data()
    {
        QTest::addColumn<bool>("lookupWindowOpen");
        QTest::newRow("launcher only") << false;
        QTest::newRow("word window open") << true;
    }
    void closeRequestEndsTheProgram()
    {
        QFETCH(bool, lookupWindowOpen);
        Session session;
        auto p = program(session);
        const QString launcher = startLauncher(*p);
        QVERIFY(!launcher.isEmpty());
        if (lookupWindowOpen) {
            // The label 词语 is the second of the six; the picture is centred.
            const QRect g = windowGeometry(launcher);
            const QPoint picture((g.width() - 800) / 2, (g.height() - 600) / 2);
            QVERIFY(clickAt(launcher, picture.x() + 123, picture.y() + 262));
            QString word;
            QVERIFY(waitUntil([&] {
                dismissCreationErrors(p->pid());
                const QStringList ids = findWindows(QStringLiteral("词语查询"), p->pid());
                if (!ids.isEmpty())
                    word = ids.first();
                return !word.isEmpty();
            }, 10000));
        }
        QLocalSocket socket;
        socket.connectToServer(QDir(session.runtimeDir()).absoluteFilePath(kTitle));
        QVERIFY(socket.waitForConnected(3000));
        socket.write("close\n");
        QVERIFY(socket.waitForBytesWritten(3000));
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(5000))
            answer += socket.readAll();
        QCOMPARE(answer, QByteArray("closed\n"));
        QVERIFY(p->waitForExit(5000));
        QVERIFY(p->exitedNormally());
        QCOMPARE(p->exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
