#pragma once

#include "LauncherMenu.h"
#include "TrayRules.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QToolButton;
class QWindow;

namespace mirulan::ui {
class HotArea;
class ScrollText;
} // namespace mirulan::ui

// The launcher: a borderless, maximised window whose surface is one picture
// with six labelled hot areas, tool buttons at the top right, the scrolling
// read-me and a tray icon.  Closing it ends the program.  The windows it opens
// come from the window directory; a class without an entry opens nothing.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The dictionary's side of updating, which start-up supplies; an unset
    // one does nothing.
    struct UpdateActions {
        std::function<void()> startUpdate; // 智能在线升级, 在线升级
        std::function<void()> autoUpdateCheck; // at the first showing, once its first frame is on screen
    };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    UpdateActions updateActions;

    // The splash, closed and destroyed at the first showing if still showing.
    void setSplash(QWidget *splash);

    // Also changed by the settings dialog while the program runs.
    void setReadmeShown(bool shown);
    void setCoversWholeScreen(bool whole);

    QLabel *versionLabel() const { return m_versionLabel; }
    QLabel *newVersionLabel() const { return m_newVersionLabel; }
    mirulan::ui::ScrollText *readme() const { return m_readme; }
    QMenu *popupMenu() const { return m_popup; }
    QAction *menuAction(const QString &name) const { return m_actions.value(name); }
    QSystemTrayIcon *trayIcon() const { return m_tray; }

Q_SIGNALS:
    // The first frame is on screen: what it did not need can be made now.
    void firstPainted();

public Q_SLOTS:
    void runCommand(mirulan::launcher::LauncherCommand command);
    void onHelpClicked(); // 帮助
    void onContactClicked(); // 与我们联系
    void onWebsiteClicked();
    void onMinimiseClicked(); // 最小化
    void trayIconNotify(mirulan::launcher::TrayEvent event);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    QToolButton *addToolButton(const QString &name, int iconIndex, const QString &hint);
    void loadAtCreation();
    void onFirstShown();
    void addTrayIcon();
    void removeTrayIcon();
    void bringApplicationToFront();
    static void callHook(const std::function<void()> &hook);
    // Runs the steps in order, each in a turn of the message loop of its own.
    void runInTurns(QList<std::function<void()>> steps);

    QLabel *m_background = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_newVersionLabel = nullptr;
    mirulan::ui::ScrollText *m_readme = nullptr;
    QMenu *m_popup = nullptr;
    QHash<QString, QAction *> m_actions;
    QSystemTrayIcon *m_tray = nullptr;
    QPointer<QWidget> m_splash;
    QPointer<QWindow> m_lastActive;
    bool m_shown = false;
    bool m_painted = false;
};
