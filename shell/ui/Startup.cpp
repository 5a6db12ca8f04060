#include "Startup.h"

#include "CharacterWindow.h"
#include "CloseChannel.h"
#include "CurrentWindows.h"
#include "Fonts.h"
#include "Guard.h"
#include "GuardedApplication.h"
#include "HelpViewer.h"
#include "InstanceGuard.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Modal.h"
#include "Messages.h"
#include "Product.h"
#include "Splash.h"
#include "StartupReport.h"
#include "IdiomWindow.h"
#include "WordWindow.h"

#include <QPointer>
#include <memory>

namespace mirulan::ui {

int runDictionary(int &argc, char **argv)
{
    using namespace mirulan::launcher;

    // 1. The single-instance guard, taken without waiting.
    InstanceGuard guard(kApplicationTitle);
    if (!guard.tryAcquire()) {
        // 2. A copy runs already: say so and leave it alone.
        QApplication app(argc, argv);
        installFontSubstitutions();
        WidgetMessageSink sink;
        setMessageSink(&sink);
        showAlreadyRunning();
        setMessageSink(nullptr);
        return 0;
    }

    // 3. The application object.
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    WidgetMessageSink sink;
    setMessageSink(&sink);
    installFontSubstitutions();
    installHelpService();
    QCoreApplication::processEvents();

    // 4. The splash, on screen at once while the windows are built.  Owned
    // here, not by a window, so it never becomes the main window.
    QPointer<Tabout> splash = new Tabout();
    splash->show();
    splash->repaint();
    reportMilestone(Milestone::SplashShown);

    // 5. The application title (error boxes carry it).
    setApplicationTitle(kApplicationTitle);

    // 6. The main window; its creation (pinyin table, read-me option, tray
    // icon) reports its own errors and the window is created all the same.
    auto main = std::make_unique<Tmain>();
    main->setSplash(splash);

    // 词语 and 查词: a fresh word window each time, owned by the application
    // (it hides on closing and stays until the program ends), shown modally.
    main->hooks.openWord = [] {
        if (Tword *word = Tword::create())
            showModal(word);
    };

    // 成语 and 查成语: a fresh idiom window each time, destroyed when it closes.
    main->hooks.openIdiom = [] {
        if (Tchengyu *idiom = Tchengyu::create())
            showModal(idiom);
    };

    // 单字 and 查字: a fresh character window each time, owned by the
    // application (it hides on closing and stays), shown modally.
    main->hooks.openCharacter = [] { showModal(new TSinger); };

    // The updater's close request closes the main window like the user would.
    CloseRequestServer closeServer;
    QObject::connect(&closeServer, &CloseRequestServer::closeRequested, main.get(), [&main] { main->close(); });
    closeServer.listen(closeChannelPath(kApplicationTitle));

    // 7. The pinyin index window, made once and kept hidden until the
    // character window shows it.  (8. The other-lookups window follows here
    // once it exists.)
    createPinyinWindow();

    // 9. The message loop; it first shows the main window.
    main->setWindowState(Qt::WindowMaximized);
    main->show();
    QApplication::exec();

    // 10. The main window has closed.
    main.reset();
    delete splash.data();
    setMessageSink(nullptr);
    return 0;
}

} // namespace mirulan::ui
