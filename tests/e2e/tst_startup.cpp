#include "ProductInfo.h"
#include "E2eDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLocalSocket>
#include <QTest>

#include <xcb/xcb.h>
#include <algorithm>
#include <cstdlib>
#include <time.h>

using namespace mirulan::e2e;

namespace {

const QString kCaption = QStringLiteral("Mirulan汉语电子字典Ver") + mirulan::product::version();
// Also the Name in the desktop entry and the name of the close request's socket, so a change here
// reaches those checks too.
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
    // One missing file among data1.dat to data8.dat is enough to expect error boxes.
    for (int n = 1; n <= 8; ++n)
        if (!QFileInfo::exists(programDir() + QStringLiteral("/data/data%1.dat").arg(n)))
            return false;
    return true;
}

void dismissCreationErrors(qint64 pid)
{
    // Looked up once per test process, so the polling loops don't test eight files each round;
    // data added during a run goes unnoticed.
    static const bool complete = hasAllData();
    if (complete)
        return;
    // Answers only the boxes up at this moment, so callers repeat it in every round of their wait.
    for (const QString &box : findWindows(kTitle, pid))
        pressKeys(box, {QStringLiteral("Return")});
}

// The screen's top-level windows as they are made and mapped, seen through
// an X connection of its own: the server queues the events for it, so even a
// window that is up for a moment only is not missed, however slow the polling.
class WindowWatch {
public:
    // xcb_connect() returns a connection object even on failure, so the error is asked for
    // separately and the destructor can disconnect in either case.
    WindowWatch() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (!isValid())
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // On the root window this mask reports the root's direct children only, which leaves out
        // windows nested in others.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // This only queues the request. Asking for a reply flushes it, and as the server handles
        // requests in order, the reply shows that the mask is set.
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        // A round trip: the watch is in place before anything starts.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~WindowWatch() { xcb_disconnect(m_connection); }
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    bool isValid() const { return xcb_connection_has_error(m_connection) == 0; }

    // Takes in the events so far.
    void read()
    {
        // Polling returns null instead of blocking once nothing is queued. Each event is allocated
        // by xcb and must be freed here.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The top bit marks events sent by another client; masking it off leaves the plain
            // event type.
            switch (event->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const auto *made = reinterpret_cast<xcb_create_notify_event_t *>(event);
                created.append(made->window);
                // The size at creation; later resizes are not followed.
                sizes.insert(made->window, QSize(made->width, made->height));
                break;
            }
            case XCB_MAP_NOTIFY: mapped.append(reinterpret_cast<xcb_map_notify_event_t *>(event)->window); break;
            default: break;
            }
            std::free(event);
        }
    }

    QList<xcb_window_t> created; // in the order made
    QList<xcb_window_t> mapped; // in the order mapped (without a window manager framing them)
    QHash<xcb_window_t, QSize> sizes;

private:
    xcb_connection_t *m_connection;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program(const Session &session)
    {
        auto p = std::make_unique<Program>(
            programDir(), QString::fromUtf8(MIRULAN_EXECUTABLE_NAME), session.environment());
        p->setEnvironmentValue(QStringLiteral("MIRULAN_REPORT_FIRST_PAINT"), QStringLiteral("1"));
        return p;
    }

    // Starts the dictionary and waits for its launcher.
    QString startLauncher(Program &p)
    {
        if (!p.start())
            return {};
        QString launcher;
        waitUntil(
            [&] {
                dismissCreationErrors(p.pid());
                const QStringList mains = findWindows(kCaption, p.pid());
                if (!mains.isEmpty())
                    launcher = mains.first();
                return !launcher.isEmpty();
            },
            20000);
        if (launcher.isEmpty()) {
            screenshot(shotsDir(QStringLiteral("startup")) + QStringLiteral("/no-launcher.png"));
            for (const QString &id : visibleWindows(p.pid()))
                qInfo("a window of the copy: %s", qPrintable(windowName(id)));
            const bool ended = p.waitForExit(2000);
            qInfo("the copy %s (%s, code %d); its errors: %s", ended ? "has ended" : "runs",
                p.exitedNormally() ? "normally" : "crashed", p.exitCode(), p.standardError().constData());
        }
        return launcher;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // When a check here fails, Qt Test runs none of the cases.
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
        QCOMPARE(keys.value(QStringLiteral("Exec")),
            QLatin1Char('"') + programDir() + QLatin1Char('/') + exe + QLatin1Char('"'));
        QCOMPARE(keys.value(QStringLiteral("Path")), programDir());
        const QString icon = keys.value(QStringLiteral("Icon"));
        QVERIFY(QImage(icon).size() == QSize(256, 256));
        // Debian 12's checker (0.26) accepts it: a version it knows, one main category.
        const ToolResult check = runTool(QStringLiteral("desktop-file-validate"), {entry.fileName()});
        QVERIFY2(check.ok() && check.out.isEmpty(), check.out.constData());
    }

    void splashComesFirstThenTheLauncher()
    {
        Session session;
        auto p = program(session);
        WindowWatch watch;
        QVERIFY(watch.isValid());
        QVERIFY(p->start());
        QString launcher;
        QVERIFY(waitUntil(
            [&] {
                dismissCreationErrors(p->pid());
                const QStringList mains = findWindows(kCaption, p->pid());
                if (!mains.isEmpty())
                    launcher = mains.first();
                return !launcher.isEmpty();
            },
            20000, 5));
        QVERIFY(p->waitForStderr("mirulan: first paint", 10000));
        const QByteArray err = p->standardError();
        QVERIFY(err.indexOf("mirulan: splash shown") >= 0);
        QVERIFY(err.indexOf("mirulan: splash shown") < err.indexOf("mirulan: first paint"));
        // The splash, 500 × 375, was made, and shown, before the launcher.
        watch.read();
        const xcb_window_t launcherId = launcher.toUInt();
        const auto isSplash = [&watch](xcb_window_t w) { return watch.sizes.value(w) == QSize(500, 375); };
        const qsizetype launcherMade = watch.created.indexOf(launcherId);
        QVERIFY(launcherMade >= 0);
        QVERIFY(std::any_of(watch.created.begin(), watch.created.begin() + launcherMade, isSplash));
        if (const qsizetype launcherMapped = watch.mapped.indexOf(launcherId); launcherMapped >= 0)
            QVERIFY(std::any_of(watch.mapped.begin(), watch.mapped.begin() + launcherMapped, isSplash));
        QCOMPARE(windowName(launcher), kCaption);
        // The first showing closes the splash; the launcher fills the screen.
        QVERIFY(waitForNoWindow(kSplash, 5000, p->pid()));
        const QRect geometry = windowGeometry(launcher);
        QVERIFY2(geometry.width() >= 800 && geometry.height() >= 600,
            qPrintable(QStringLiteral("%1x%2").arg(geometry.width()).arg(geometry.height())));

        QTest::qWait(500); // let the read-me scroll in
        const QString shot
            = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("launcher.png"));
        QVERIFY(screenshot(shot, launcher));
        QVERIFY(QFileInfo(shot).size() > 0);
    }

    void secondStartSaysSoAndLeavesTheFirstAlone()
    {
        Session session;
        auto first = program(session);
        const QString launcher = startLauncher(*first);
        QVERIFY(!launcher.isEmpty());

        // Uses the first copy's session, as a second start by the same user would.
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
        // The clock started before the launch, so the limit covers start, box and exit together.
        QVERIFY2(clock.elapsed() < 15000, "the second start took too long to end");

        QVERIFY(first->isRunning());
        // Comparing the whole list shows that the first copy still has one launcher, and the same
        // window as before.
        QCOMPARE(findWindows(kCaption, first->pid()), QStringList{launcher});
    }

    // A killed process can't tidy up, so whatever it left in the session meets the next start,
    // which must not take it for a running copy and show the 提示 box.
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
            QVERIFY(waitUntil(
                [&] {
                    dismissCreationErrors(p->pid());
                    const QStringList ids = findWindows(QStringLiteral("词语查询"), p->pid());
                    if (!ids.isEmpty())
                        word = ids.first();
                    return !word.isEmpty();
                },
                10000));
        }
        QLocalSocket socket;
        socket.connectToServer(QDir(session.runtimeDir()).absoluteFilePath(kTitle));
        QVERIFY(socket.waitForConnected(3000));
        // The request holds for 10 s of the monotonic clock.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        socket.write("close " + QByteArray::number(qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 + 10000) + "\n");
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

// The test itself needs only a QCoreApplication; the windows it looks at belong to other
// processes.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
