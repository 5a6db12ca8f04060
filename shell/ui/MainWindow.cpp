#include "MainWindow.h"

#include "ContactLinks.h"
#include "Database.h"
#include "FirstSearchPreparation.h"
#include "FrameButton.h"
#include "Guard.h"
#include "Help.h"
#include "HotArea.h"
#include "LauncherArtwork.h"
#include "LauncherIcons.h"
#include "LauncherLayout.h"
#include "LauncherOptions.h"
#include "ListFile.h"
#include "Platform.h"
#include "Product.h"
#include "ProgramDir.h"
#include "ReadmeText.h"
#include "ScrollText.h"
#include "SettingsFile.h"
#include "StartupReport.h"
#include "WindowDirectory.h"
#include "WindowDrag.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QWindow>

using namespace mirulan;
using namespace mirulan::ui;
using mirulan::launcher::LauncherCommand;
using mirulan::launcher::TrayEvent;
namespace layout = mirulan::launcher::layout;

namespace {

struct HotAreaPlace {
    const char *name;
    LauncherCommand command;
};
// In the order of the labels on the picture: 单字 词语 成语 附录 查义 其他.
constexpr HotAreaPlace kHotAreas[layout::kLabelCount] = {
    {"characterArea", LauncherCommand::Character},
    {"wordArea", LauncherCommand::Word},
    {"idiomArea", LauncherCommand::Idiom},
    {"appendixArea", LauncherCommand::Appendix},
    {"fullTextArea", LauncherCommand::FullText},
    {"otherLookupsArea", LauncherCommand::OtherLookups},
};

// Turns Qt's reason into the event type that launcher::trayActionFor takes; Unknown, and a value
// not listed here, become Other.
TrayEvent trayEventOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayEvent::LeftClick;
    case QSystemTrayIcon::Context: return TrayEvent::RightClick;
    case QSystemTrayIcon::DoubleClick: return TrayEvent::DoubleClick;
    case QSystemTrayIcon::MiddleClick: return TrayEvent::MiddleClick;
    case QSystemTrayIcon::Unknown: break;
    }
    return TrayEvent::Other;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(launcher::kMainCaption);
    setWindowIcon(applicationIcon());
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        guardedSlot([this](const QPoint &pos) { m_popup->popup(mapToGlobal(pos)); }));
    connect(qApp, &QGuiApplication::focusWindowChanged, this, guardedSlot([this](QWindow *window) {
        if (window)
            m_lastActive = window;
    }));
    buildControls();
    buildMenu();
    loadAtCreation();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("background"));
    m_background->setPixmap(launcherBackground());
    m_background->setFixedSize(layout::kPicture);
    grid->addWidget(m_background, 0, 0, Qt::AlignCenter);
    WindowDrag::install(m_background);

    for (int i = 0; i < layout::kLabelCount; ++i) {
        auto *area = new HotArea(QString::fromLatin1(kHotAreas[i].name), layout::kLabels[i], m_background);
        const LauncherCommand command = kHotAreas[i].command;
        connect(area, &HotArea::clicked, this, guardedSlot([this, command](auto &&...) { runCommand(command); }));
    }

    auto *help = addToolButton(QStringLiteral("helpButton"), 1, QStringLiteral("帮助"));
    connect(help, &QToolButton::clicked, this,
        guardedSlot([this](auto &&...) { m_actions.value(QStringLiteral("N11"))->trigger(); }));
    auto *update = addToolButton(QStringLiteral("updateButton"), 2, QStringLiteral("智能在线升级"));
    connect(
        update, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { callHook(updateActions.startUpdate); }));
    auto *settings = addToolButton(QStringLiteral("settingsButton"), 3, QStringLiteral("设置"));
    connect(
        settings, &QToolButton::clicked, this, guardedSlot([](auto &&...) { windows().open(WindowClass::Settings); }));
    auto *minimise = addToolButton(QStringLiteral("minimiseButton"), 4, QStringLiteral("最小化"));
    connect(minimise, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { onMinimiseClicked(); }));
    auto *closeButton = addToolButton(QStringLiteral("closeButton"), 5, QStringLiteral("关闭"));
    connect(closeButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { close(); }));

    auto *web = new HotArea(QStringLiteral("websiteArea"), webAddressArea(), m_background);
    web->setToolTip(QStringLiteral("登录Mirulan汉语电子字典服务网站"));
    connect(web, &HotArea::clicked, this, guardedSlot([this](auto &&...) { onWebsiteClicked(); }));

    m_versionLabel = new QLabel(launcher::kVersion, m_background);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->hide();
    m_newVersionLabel = new QLabel(m_background);
    m_newVersionLabel->setObjectName(QStringLiteral("newVersionLabel"));
    m_newVersionLabel->hide();

    m_readme = new ScrollText(m_background);
    m_readme->setObjectName(QStringLiteral("readme"));
    m_readme->setGeometry(layout::kReadme);
    m_readme->setBackground(readmePanelColour());
    m_readme->setText(launcher::dictionaryReadme());
}

QToolButton *MainWindow::addToolButton(const QString &name, int iconIndex, const QString &hint)
{
    // The icon is part of the picture; the button over it draws no panel of
    // its own, which would cover the icon, only a shade when hovered or pressed.
    auto *button = new FrameButton(QString(), hint, m_background);
    button->setObjectName(name);
    button->setGeometry(layout::iconRect(iconIndex));
    return button;
}

void MainWindow::buildMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("popupMenu"));
    QMenu *submenu = nullptr;
    for (const launcher::MenuEntry &entry : launcher::launcherMenuEntries(isInstalledLayout(programDir()))) {
        QMenu *into = entry.inSubmenu && submenu ? submenu : m_popup;
        QAction *action = nullptr;
        if (entry.isSeparator()) {
            action = into->addSeparator();
        } else if (entry.command == LauncherCommand::None) {
            submenu = into->addMenu(menuIcon(entry.command, entry.name), entry.caption);
            submenu->setObjectName(entry.name + QStringLiteral("Menu"));
            action = submenu->menuAction();
        } else {
            action = into->addAction(menuIcon(entry.command, entry.name), entry.caption);
            const LauncherCommand command = entry.command;
            connect(
                action, &QAction::triggered, this, guardedSlot([this, command](auto &&...) { runCommand(command); }));
        }
        action->setObjectName(entry.name);
        if (!entry.shortcut.isEmpty()) {
            action->setShortcut(QKeySequence(entry.shortcut));
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action); // the shortcut works while the menu is closed
        }
        m_actions.insert(entry.name, action);
    }
}

void MainWindow::loadAtCreation()
{
    guarded([this] {
        lists::pinyinTable = loadList(7);
        if (!launcher::readmeShown(SettingsFile::program()))
            setReadmeShown(false);
        addTrayIcon();
    });
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    onFirstShown();
}

void MainWindow::onFirstShown()
{
    guarded([this] {
        setCoversWholeScreen(launcher::coversWholeScreen(SettingsFile::program()));
        if (m_splash && m_splash->isVisible()) {
            m_splash->close();
            // At once: a deferred deletion asked for inside the first show
            // event, which comes before the message loop runs, would wait for
            // that loop to return, and keep the splash's picture and backing
            // store for the whole session.
            delete m_splash.data();
        }
        m_splash = nullptr;
    });
}

void MainWindow::setSplash(QWidget *splash)
{
    m_splash = splash;
}

void MainWindow::setReadmeShown(bool shown)
{
    m_readme->setVisible(shown);
    m_readme->setScrolling(shown);
}

void MainWindow::setCoversWholeScreen(bool whole)
{
    QScreen *s = screen();
    if (!s)
        return;
    setGeometry(launcher::launcherGeometry(whole, s->geometry(), s->availableGeometry()));
    const Qt::WindowStates kept = windowState() & Qt::WindowMinimized;
    setWindowState(kept | (whole ? Qt::WindowFullScreen : Qt::WindowMaximized));
}

void MainWindow::runCommand(LauncherCommand command)
{
    switch (command) {
    case LauncherCommand::None: break;
    case LauncherCommand::Character: windows().open(WindowClass::Character); break;
    case LauncherCommand::Word: windows().open(WindowClass::Word); break;
    case LauncherCommand::Idiom: windows().open(WindowClass::Idiom); break;
    case LauncherCommand::FullText: windows().open(WindowClass::FullText); break;
    case LauncherCommand::OtherLookups: windows().open(WindowClass::OtherLookups); break;
    case LauncherCommand::Appendix: windows().open(WindowClass::Appendix); break;
    case LauncherCommand::Contact: onContactClicked(); break;
    case LauncherCommand::Update: callHook(updateActions.startUpdate); break;
    case LauncherCommand::Settings: windows().open(WindowClass::Settings); break;
    case LauncherCommand::Help: onHelpClicked(); break;
    case LauncherCommand::Quit: close(); break;
    }
}

void MainWindow::runInTurns(QList<std::function<void()>> steps)
{
    if (steps.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, steps = std::move(steps)]() mutable {
            const std::function<void()> step = steps.takeFirst();
            runInTurns(std::move(steps)); // the next turn comes even if this step fails
            guarded(step);
        },
        Qt::QueuedConnection);
}

void MainWindow::callHook(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

void MainWindow::onHelpClicked()
{
    ShowHelpTopic(this, launcher::kMainHelpTopic);
}

void MainWindow::onContactClicked()
{
    shell().openUrl(launcher::feedbackMailUrl());
}

void MainWindow::onWebsiteClicked()
{
    shell().openUrl(launcher::websiteUrl());
}

void MainWindow::onMinimiseClicked()
{
    showMinimized();
}

void MainWindow::addTrayIcon()
{
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setToolTip(launcher::kProductWithVersion);
    connect(m_tray, &QSystemTrayIcon::activated, this,
        guardedSlot([this](QSystemTrayIcon::ActivationReason reason) { trayIconNotify(trayEventOf(reason)); }));
    // Without a notification area the icon simply does not appear.  Shown
    // once the first frame is on screen: asking the desktop for its
    // notification area takes round trips the frame need not wait for.
    connect(this, &MainWindow::firstPainted, m_tray, &QSystemTrayIcon::show);
}

void MainWindow::removeTrayIcon()
{
    if (!m_tray)
        return;
    m_tray->hide();
    delete m_tray;
    m_tray = nullptr;
}

void MainWindow::trayIconNotify(TrayEvent event)
{
    switch (launcher::trayActionFor(event)) {
    case launcher::TrayAction::BringToFront: bringApplicationToFront(); break;
    case launcher::TrayAction::PopUpMenu: m_popup->popup(QCursor::pos()); break;
    case launcher::TrayAction::Ignore: break;
    }
}

void MainWindow::bringApplicationToFront()
{
    QWidget *target = this;
    if (m_lastActive) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->windowHandle() == m_lastActive)
                target = w;
    }
    if (!launcher::shouldRaise(target->isVisible(), target->isEnabled(), isMinimized() || target->isMinimized()))
        return;
    target->raise();
    target->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    guarded([this] { removeTrayIcon(); });
    event->accept();
    // Closing the launcher ends the program, also while a lookup window is
    // shown modally (by the tray menu's 退出 or the updater's close request):
    // every event loop ends, not only the outermost.
    QCoreApplication::quit();
}

void MainWindow::paintEvent(QPaintEvent *)
{
    guarded([this] {
        QPainter p(this);
        p.fillRect(rect(), launcherBackdrop());
        if (!m_painted) {
            m_painted = true;
            // Noted once the whole first frame, the children's paint included,
            // is done; then the database is opened once off this thread (key
            // derivation included) while this one makes what the frame did
            // not need (the kept windows, the update check's request) and
            // lays out a first explanation, so that neither the start nor the
            // first search waits for them.  One piece per turn of the message
            // loop: a click meanwhile waits for one piece at most.
            runInTurns({
                [] {
                    launcher::reportMilestone(launcher::Milestone::FirstPaint);
                    prepareDatabaseAhead(defaultDatabasePath());
                },
                [this] { Q_EMIT firstPainted(); },
                [this] { callHook(updateActions.autoUpdateCheck); },
                [] { prepareFirstSearch(); },
            });
        }
    });
}
