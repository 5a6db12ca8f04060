#include "Startup.h"

#include "AppendixBrowser.h"
#include "ChineseTranslations.h"
#include "CloseChannel.h"
#include "CommandLine.h"
#include "Fonts.h"
#include "FreedMemory.h"
#include "Guard.h"
#include "GuardedApplication.h"
#include "HelpViewer.h"
#include "InstanceGuard.h"
#include "LookupWindows.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Messages.h"
#include "OtherWindows.h"
#include "Product.h"
#include "SettingsDialog.h"
#include "Splash.h"
#include "ProgramDir.h"
#include "StartupReport.h"
#include "UpdateCheck.h"
#include "UpdateKey.h"
#include "WindowDirectory.h"

#include <QLabel>
#include <QPointer>
#include <cstdio>
#include <QScopeGuard>
#include <memory>

namespace mirulan::ui {

namespace {
// The windows and the message loop, once the application object stands.
void runLauncher(const QString &runtimeDir);
} // namespace

int runDictionary(int &argc, char **argv)
{
    using namespace mirulan::launcher;

    // --help and --version answer on the terminal, without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<QString> answer = commandLineAnswer(arguments)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return 0;
    }

    // The single-instance guard, taken without waiting.  The close channel
    // lives beside it, in the directory chosen once here.
    const QString runtimeDir = userRuntimeDir();
    InstanceGuard guard(kApplicationTitle, runtimeDir);
    if (!guard.tryAcquire()) {
        // A copy runs already: say so and leave it alone.
        QApplication app(argc, argv);
        installChineseTranslations();
        installFontSubstitutions();
        WidgetMessageSink sink;
        setMessageSink(&sink);
        showAlreadyRunning();
        setMessageSink(nullptr);
        return 0;
    }

    // The application object.  The appendix's web view comes from a module
    // loaded when it is first needed; as root its sandbox has to be off.
    prepareWebEngineForRoot();
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    installChineseTranslations();
    WidgetMessageSink sink;
    setMessageSink(&sink);
    const auto noSink = qScopeGuard([] { setMessageSink(nullptr); });
    // What fails outside every handler's own guard (memory run out while the
    // windows are built, or inside the message loop itself) is said, and
    // ends the program: never an abort.
    const bool ran = guarded([&] { runLauncher(runtimeDir); });
    return ran ? 0 : 1;
}

namespace {

void runLauncher(const QString &runtimeDir)
{
    using namespace mirulan::launcher;

    installFontSubstitutions();
    installHelpService();
    QCoreApplication::processEvents();

    // The splash, on screen at once while the windows are built.  Owned
    // here, not by a window, so it never becomes the main window.
    QPointer<Splash> splash = new Splash();
    splash->show();
    splash->repaint();
    reportMilestone(Milestone::SplashShown);

    // The application title (error boxes carry it).
    setApplicationTitle(kApplicationTitle);

    // The main window; its creation (pinyin table, read-me option, tray
    // icon) reports its own errors and the window is created all the same.
    prepareUpdater(programDir()); // the updater's waiting copy, before anything could start it
    auto main = std::make_unique<MainWindow>();
    main->setSplash(splash);

    // Every window the launcher, the menu, the tray and the lookup windows
    // open, one entry per class, each folder adding its own.
    addLookupWindows(windows());
    addOtherWindows(windows());
    MainWindow *launcher = main.get();
    addSettingsWindows(windows(),
        {[launcher](bool whole) { launcher->setCoversWholeScreen(whole); },
            [launcher](bool shown) { launcher->setReadmeShown(shown); }});

    // The dictionary's side of updating: the hand-off by hand, and the check at
    // the first showing, which answers later without holding up the launcher.
    UpdateCheck updateCheck;
    main->updateActions.startUpdate = [] { startUpdaterByHand(programDir()); };
    main->updateActions.autoUpdateCheck = [&updateCheck, &main] {
        updateCheck.start(programDir(), update::buildUpdatePublicKey(), guardedSlot([&main](const QString &latest) {
            main->newVersionLabel()->setText(latest);
            offerUpdate(programDir(), latest);
        }));
    };

    // The updater's close request closes the main window like the user would.
    CloseRequestServer closeServer;
    QObject::connect(&closeServer, &CloseRequestServer::closeRequested, main.get(), [&main] { main->close(); });
    closeServer.listen(closeChannelPath(kApplicationTitle, runtimeDir));

    // The pinyin index and the other-lookups windows, made once and kept
    // hidden until they are asked for: after the first frame, which does
    // not show them (one asked for sooner is made by its request).
    QObject::connect(main.get(), &MainWindow::firstPainted, main.get(), guardedSlot([] {
        windows().createStartupWindows();
        // Start-up's reading of the list files and pictures is over:
        // what it freed need not stay with the idle launcher.
        returnFreedMemory();
    }));

    // The message loop; it first shows the main window.
    main->setWindowState(Qt::WindowMaximized);
    main->show();
    QApplication::exec();

    // The main window has closed.
    windows().clear();
    main.reset();
    delete splash.data();
}

} // namespace

} // namespace mirulan::ui
