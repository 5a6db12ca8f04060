/*
 * Drives the real launcher window and watches what it does to the outside. Launcher sets up a
 * temporary program directory and recorders for messages, help and the shell, and a test writes
 * its settings before calling create(), because the window reads them while it is made or first
 * shown. Clicks, keys and menu actions then go in through widgets found by object name, and the
 * tests compare what the recorders collected. RecordingWindows takes the place of the program's
 * other windows in the global window directory. Several of these replacements are global, so they
 * are undone when their objects end.
 */
#include "ProductInfo.h"
#include "Guard.h"
#include "Help.h"
#include "LauncherLayout.h"
#include "ListFile.h"
#include "MainWindow.h"
#include "Platform.h"
#include "ProgramDir.h"
#include "RecordingHelp.h"
#include "ScrollText.h"
#include "SettingsFile.h"
#include "TestSupport.h"
#include "WindowDirectory.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace mirulan;
using mirulan::launcher::TrayEvent;

namespace {

// Takes the place of the global shell for as long as it lives, so no browser, mail program or
// other program is started. Such objects must end in the reverse order of their making, as each
// puts back the one it found.
class RecordingShell : public Shell {
public:
    RecordingShell() : m_previous(setShell(this)) { }
    ~RecordingShell() override { setShell(m_previous); }
    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return false; // no handler: the launcher does not care
    }
    bool startProgram(const QString &path) override
    {
        programs.append(path);
        return true;
    }
    QList<QUrl> urls;
    QStringList programs;

private:
    // Not owned, only handed back at the end.
    Shell *m_previous;
};

// Directory entries that note which window class was asked for and make no window.
class RecordingWindows {
public:
    RecordingWindows()
    {
        using ui::WindowClass;
        const QList<std::pair<WindowClass, QString>> classes = {
            {WindowClass::Character, "CharacterWindow"},
            {WindowClass::Word, "WordWindow"},
            {WindowClass::Idiom, "IdiomWindow"},
            {WindowClass::Appendix, "AppendixWindow"},
            {WindowClass::FullText, "FullTextWindow"},
            {WindowClass::OtherLookups, "OtherLookupWindow"},
            {WindowClass::Settings, "SettingsDialog"},
        };
        // Each factory needs its own copy of the name, because the list it comes from is gone when
        // a click runs it. The copy is spelled name = name since a structured binding could not be
        // captured directly before C++20.
        for (const auto &[windowClass, name] : classes)
            ui::windows().add(windowClass, [this, name = name]() -> QWidget * {
                // The null result stands for no window, so a click leaves just its name in the
                // list.
                opened << name;
                return nullptr;
            });
    }
    // The factories hold a pointer to this object, so they must not outlive it. clear() empties
    // the whole directory, not just the entries made here.
    ~RecordingWindows() { ui::windows().clear(); }
    QStringList opened;
};

const QString kPinyinTable = QStringLiteral(" 啊a 爱ai 安an\r\n");

// A program directory with the pinyin table and the launcher on it.
struct Launcher {
    // Leaving the table out gives the program directory that lacks data/data7.dat. The window is
    // not made yet, which lets a test write settings first.
    explicit Launcher(bool withPinyinTable = true)
    {
        if (withPinyinTable)
            dir.writeList(7, kPinyinTable);
    }
    void create() { window = std::make_unique<MainWindow>(); }
    void createAndShow()
    {
        create();
        window->show();
        // A failure here marks the test as failed but leaves only this helper, as QVERIFY is a
        // plain return.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Makes a new settings object on each call, bound to the program directory that the fixture
    // has set up.
    SettingsFile settings() const { return SettingsFile::program(); }

    // The order matters: members are destroyed from last to first, so the window goes while the
    // recorders and the directory it may still use are there.
    test::ProgramDirFixture dir;
    test::RecordingMessages messages;
    test::RecordingHelp help;
    RecordingShell shell;
    std::unique_ptr<MainWindow> window;
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and every row of its table. The pinyin table is
    // a global, and without the clearing one test's table would still be there in the next.
    void init() { lists::pinyinTable.clear(); }

    void creationLoadsThePinyinTableAndAddsTheTrayIcon()
    {
        Launcher l;
        l.create();
        QVERIFY(l.messages.messages.isEmpty());
        // The table stays in its GBK bytes: 啊 is B0 A1, 爱 is B0 AE and 安 is B0 B2. The literal is
        // broken after these because a hex escape swallows all hex digits that follow, so \xa1 and
        // the letter a would be read as one number.
        QCOMPARE(lists::pinyinTable,
            QByteArray(" \xb0\xa1"
                       "a \xb0\xae"
                       "ai \xb0\xb2"
                       "an\r\n"));
        QVERIFY(l.window->trayIcon());
        QCOMPARE(
            l.window->trayIcon()->toolTip(), (QStringLiteral("Mirulan汉语电子字典V") + mirulan::product::version()));
        // The window has not been shown at this point, so the scrolling starts with creation.
        QVERIFY(l.window->readme()->isScrolling());
    }

    // What the first frame does not need comes once it is painted, once:
    // the tray icon's showing and the update check.
    void trayIconAndUpdateCheckComeAfterTheFirstPaint()
    {
        Launcher l;
        l.create();
        int checks = 0;
        // Set between creation and showing, since the check is due soon after the first paint and
        // would otherwise miss the hook.
        l.window->updateActions.autoUpdateCheck = [&checks] { ++checks; };
        QSignalSpy painted(l.window.get(), &MainWindow::firstPainted);
        QVERIFY(!l.window->trayIcon()->isVisible());
        l.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(l.window.get()));
        // Retried rather than compared once, because the check follows the painting and may still
        // be waiting in the event queue.
        QTRY_COMPARE(checks, 1);
        QCOMPARE(painted.size(), 1);
        QVERIFY(l.window->trayIcon()->isVisible());
        // A second paint, followed by a round of events, gives a repeated check the chance to show
        // up in the counters.
        l.window->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(painted.size(), 1);
        QCOMPARE(checks, 1);
    }

    // Without data/data7.dat creation stops after its error box: the read-me
    // option is not read and there is no tray icon, but the window is there.
    void missingPinyinTableShowsTheErrorAndSkipsTheRest()
    {
        Launcher l(false);
        // The value 2 would hide the read-me. That it is visible and scrolling further down is the
        // proof that the option was not read.
        l.settings().WriteString(QStringLiteral("option"), QStringLiteral("readme"), QStringLiteral("2"));
        setApplicationTitle(QStringLiteral("Mirulan汉语电子字典"));
        l.createAndShow();
        QCOMPARE(l.messages.messages.size(), 1);
        const Message &m = l.messages.messages.first();
        // The message names the full path. dir.path() already ends with a slash, so the file is
        // appended without one.
        QCOMPARE(m.text,
            QStringLiteral("找不到字典的数据文件“%1”，查询不到任何内容。请重新安装本程序，或把完整的程序目录复制回来。")
                .arg(l.dir.path() + QStringLiteral("data/data7.dat")));
        QCOMPARE(m.title, QStringLiteral("Mirulan汉语电子字典"));
        QCOMPARE(m.icon, MessageIcon::Error);
        QVERIFY(!l.window->trayIcon());
        QVERIFY(l.window->readme()->isVisible());
        QVERIFY(l.window->readme()->isScrolling());
        QVERIFY(lists::pinyinTable.isEmpty());
        setApplicationTitle(QString());
    }

    void readmeOption_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shown");
        // A null value tells the test to write no key at all, which is not the same as writing an
        // empty one.
        QTest::newRow("no key") << QString() << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("other") << "yes" << false;
    }
    void readmeOption()
    {
        QFETCH(QString, value);
        QFETCH(bool, shown);
        Launcher l;
        if (!value.isNull())
            l.settings().WriteString(QStringLiteral("option"), QStringLiteral("readme"), value);
        l.createAndShow();
        QCOMPARE(l.window->readme()->isVisible(), shown);
        // A hidden read-me must not go on scrolling unseen, so both states follow the same column.
        QCOMPARE(l.window->readme()->isScrolling(), shown);
    }

    void hideOptionAtFirstShowing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("wholeScreen");
        QTest::newRow("no key: whole screen") << QString() << true;
        QTest::newRow("2: whole screen") << "2" << true;
        QTest::newRow("1: work area") << "1" << false;
        QTest::newRow("3: work area") << "3" << false;
    }
    void hideOptionAtFirstShowing()
    {
        QFETCH(QString, value);
        QFETCH(bool, wholeScreen);
        Launcher l;
        if (!value.isNull())
            l.settings().WriteString(QStringLiteral("option"), QStringLiteral("hide"), value);
        l.createAndShow();
        // The two ways exclude each other: the whole screen is a full-screen window, the work area
        // a maximised one that leaves the taskbar free.
        QCOMPARE(l.window->isFullScreen(), wholeScreen);
        QCOMPARE(l.window->isMaximized(), !wholeScreen);
        QCOMPARE(l.window->windowTitle(), (QStringLiteral("Mirulan汉语电子字典Ver") + mirulan::product::version()));
        QVERIFY(l.window->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void firstShowingDestroysAShowingSplash()
    {
        Launcher l;
        l.create();
        // Left without an owner here, as the launcher is to delete it. The QPointer turns null
        // when that happens.
        QPointer<QWidget> splash = new QWidget;
        splash->show();
        l.window->setSplash(splash);
        // Shown before the message loop runs, as the program does; then the
        // loop runs without the test's own flush of deferred deletions.
        l.window->show();
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY(splash.isNull());
    }

    void splashHiddenEarlierStaysUntilTheEnd()
    {
        Launcher l;
        l.create();
        // This splash is not shown, so the launcher must leave it alone, and the test has to own
        // it. The 20 ms below would let a wrongly posted deletion happen.
        auto splash = std::make_unique<QWidget>();
        QPointer<QWidget> watch = splash.get();
        l.window->setSplash(splash.get());
        l.window->show();
        QTest::qWait(20);
        QVERIFY(!watch.isNull());
    }

    void popupMenuHasEveryItemWithIcons()
    {
        Launcher l;
        l.create();
        QMenu *menu = l.window->popupMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("popupMenu"));
        QStringList top;
        for (QAction *a : menu->actions())
            top << a->objectName() + QLatin1Char('=') + a->text();
        // Names and texts are compared together and in order. N1 has no text because it is the
        // separator, and N3 carries the submenu checked next.
        QCOMPARE(
            top, (QStringList{"N3=查询", "N12=与我们联系", "N14=在线升级", "N13=设置", "N11=帮助", "N1=", "N2=退出"}));
        QStringList sub;
        QMenu *query = l.window->menuAction(QStringLiteral("N3"))->menu();
        QVERIFY(query);
        for (QAction *a : query->actions())
            sub << a->objectName() + QLatin1Char('=') + a->text();
        QCOMPARE(sub, (QStringList{"N4=查字", "N5=查词", "N6=查成语", "N7=全文检索", "N8=其他查询", "N9=附录"}));
        // One comparison covers both directions: an item must have an icon and a separator must
        // have none.
        for (QAction *a : menu->actions() + query->actions())
            QCOMPARE(a->icon().isNull(), a->isSeparator());
        QVERIFY(l.window->menuAction(QStringLiteral("N1"))->isSeparator());
        QCOMPARE(l.window->menuAction(QStringLiteral("N11"))->shortcut(), QKeySequence(Qt::Key_F1));
    }

    // A right click anywhere on the launcher, also over a hot area or the
    // read-me, opens popupMenu.
    void rightClickAnywhereOpensTheMenu_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("background") << "background";
        QTest::newRow("hot area") << "idiomArea";
        QTest::newRow("read-me") << "readme";
    }
    void rightClickAnywhereOpensTheMenu()
    {
        QFETCH(QString, where);
        Launcher l;
        l.createAndShow();
        auto *target = l.window->findChild<QWidget *>(where);
        QVERIFY(target);
        // Sent to the child itself, not to the window. A child that does not accept a context menu
        // event has it passed on to its parent, so the menu opens wherever the click lands.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        QTRY_VERIFY(l.window->popupMenu()->isVisible());
        l.window->popupMenu()->hide();
    }

    void f1OpensTheNewFeaturesTopic()
    {
        Launcher l;
        l.createAndShow();
        // F1 is a shortcut of a menu action, and shortcuts work only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(l.window.get()));
        QTest::keyClick(l.window.get(), Qt::Key_F1);
        QCOMPARE(l.help.addresses, QStringList{l.dir.path() + QStringLiteral("help.chm::/新增功能.htm")});
        // value(0) gives a null pointer on an empty list where an index would assert, so a missing
        // call shows up as a failed comparison.
        QCOMPARE(l.help.owners.value(0), l.window.get());
    }

    void helpButtonAndMenuItemOpenTheSameTopic()
    {
        Launcher l;
        l.createAndShow();
        l.window->findChild<QToolButton *>(QStringLiteral("helpButton"))->click();
        l.window->menuAction(QStringLiteral("N11"))->trigger();
        const QString topic = l.dir.path() + QStringLiteral("help.chm::/新增功能.htm");
        QCOMPARE(l.help.addresses, (QStringList{topic, topic}));
    }

    void toolButtonHints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("icon");
        // The number is the position that iconRect() turns into the place of the painted icon.
        QTest::newRow("help") << "helpButton"
                              << "帮助" << 1;
        QTest::newRow("update") << "updateButton"
                                << "智能在线升级" << 2;
        QTest::newRow("settings") << "settingsButton"
                                  << "设置" << 3;
        QTest::newRow("minimise") << "minimiseButton"
                                  << "最小化" << 4;
        QTest::newRow("close") << "closeButton"
                               << "关闭" << 5;
    }
    void toolButtonHints()
    {
        QFETCH(QString, name);
        QFETCH(int, icon);
        Launcher l;
        l.create();
        auto *button = l.window->findChild<QToolButton *>(name);
        QVERIFY(button);
        QTEST(button->toolTip(), "hint");
        // The icons belong to the picture and the button lies over one, so its geometry has to
        // match the drawing.
        QCOMPARE(button->geometry(), launcher::layout::iconRect(icon));
    }

    // Hovered, a tool button lets its icon on the picture show through: the
    // icon's white drawing stays lighter than its coloured disc, instead of
    // both going under an opaque panel of the style.
    void hoveredToolButtonKeepsItsIcon_data() { toolButtonHints_data(); }
    void hoveredToolButtonKeepsItsIcon()
    {
        QFETCH(QString, name);
        Launcher l;
        l.createAndShow();
        auto *button = l.window->findChild<QToolButton *>(name);
        QVERIFY(button);
        // The parent is grabbed, cut to the button's place, so that the image holds the painted
        // icon together with whatever the button draws on top. The button alone would lack the
        // icon.
        QWidget *picture = button->parentWidget();
        const QImage plain = picture->grab(button->geometry()).toImage();
        button->setAttribute(Qt::WA_UnderMouse, true); // as the pointer's entering sets it
        const QImage hovered = picture->grab(button->geometry()).toImage();
        button->setAttribute(Qt::WA_UnderMouse, false);
        // Without this check a button that does not react to hovering would pass the contrast test
        // as well.
        QVERIFY2(hovered != plain, "hovering shows nothing");

        // The icon's white drawing and its darker disc, as the picture has them.
        double drawing = 0, disc = 0;
        int drawingPixels = 0, discPixels = 0;
        const QPointF centre = QRectF(plain.rect()).center();
        // Only the inner part counts, which keeps the corners outside the disc out of the
        // averages. A button of 40 by 40 pixels would give a radius of 16.
        const double radius = 0.4 * std::min(plain.width(), plain.height());
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                if (QLineF(centre, QPointF(x + 0.5, y + 0.5)).length() > radius)
                    continue;
                const int plainLightness = plain.pixelColor(x, y).lightness();
                const double lightness = hovered.pixelColor(x, y).lightnessF();
                // The plain image decides what a pixel belongs to, and the hovered one supplies
                // the lightness that is summed. Values from 200 to 240 are skipped, as they belong
                // clearly to neither the drawing nor the disc.
                if (plainLightness > 240) {
                    drawing += lightness;
                    ++drawingPixels;
                } else if (plainLightness < 200) {
                    disc += lightness;
                    ++discPixels;
                }
            }
        // Guards the divisions below against zero and makes sure that the sorting found both parts
        // of the icon.
        QVERIFY(drawingPixels > 10 && discPixels > 10);
        // The difference of two averages between 0 and 1. An opaque panel gives both the same
        // lightness and thus 0; averages of 0.9 and 0.6 give 0.3 and pass, while 0.7 and 0.6 give
        // 0.1 and fail.
        const double contrast = drawing / drawingPixels - disc / discPixels;
        QVERIFY2(contrast > 0.15,
            qPrintable(QStringLiteral("hovered, the icon's drawing is only %1 lighter than its disc").arg(contrast)));
    }

    // Each hot area lies over its label and runs the window's hook; the menu
    // item of the same window runs the same hook.
    void hotAreasAndMenuItemsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("windowClass");
        // The label number is the index into kLabels, and the last column is the name that
        // RecordingWindows notes for the class.
        QTest::newRow("单字") << "characterArea" << 0 << "N4"
                              << "CharacterWindow";
        QTest::newRow("词语") << "wordArea" << 1 << "N5"
                              << "WordWindow";
        QTest::newRow("成语") << "idiomArea" << 2 << "N6"
                              << "IdiomWindow";
        QTest::newRow("附录") << "appendixArea" << 3 << "N9"
                              << "AppendixWindow";
        QTest::newRow("查义") << "fullTextArea" << 4 << "N7"
                              << "FullTextWindow";
        QTest::newRow("其他") << "otherLookupsArea" << 5 << "N8"
                              << "OtherLookupWindow";
    }
    void hotAreasAndMenuItemsOpenTheirWindows()
    {
        QFETCH(QString, area);
        QFETCH(int, label);
        QFETCH(QString, item);
        QFETCH(QString, windowClass);
        Launcher l;
        l.createAndShow();
        // Made after the window, which works because the directory is asked at the moment of the
        // click.
        RecordingWindows recording;

        auto *hot = l.window->findChild<QWidget *>(area);
        QVERIFY(hot);
        QCOMPARE(hot->geometry(), launcher::layout::kLabels[label]);
        QCOMPARE(hot->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(hot, Qt::LeftButton);
        QTest::mouseClick(hot, Qt::RightButton); // not a click
        l.window->menuAction(item)->trigger();
        // Two entries, one from the left click and one from the menu item. A third would mean that
        // the right click had counted too.
        QCOMPARE(recording.opened, (QStringList{windowClass, windowClass}));
    }

    void settingsAndUpdateRunTheirActions()
    {
        Launcher l;
        l.create();
        RecordingWindows recording;
        QStringList called;
        // The update goes through a hook of the window itself, whereas the settings dialog comes
        // from the window directory. Button and menu item must reach the same target in both
        // cases.
        l.window->updateActions.startUpdate = [&] { called << "update"; };
        l.window->findChild<QToolButton *>(QStringLiteral("settingsButton"))->click();
        l.window->menuAction(QStringLiteral("N13"))->trigger();
        l.window->findChild<QToolButton *>(QStringLiteral("updateButton"))->click();
        l.window->menuAction(QStringLiteral("N14"))->trigger();
        QCOMPARE(recording.opened, (QStringList{"SettingsDialog", "SettingsDialog"}));
        QCOMPARE(called, (QStringList{"update", "update"}));
    }

    void unwiredWindowsDoNothing()
    {
        Launcher l;
        l.createAndShow();
        // No factory is registered in this test, so the lookup finds nothing, and that must
        // neither show an error nor harm the launcher.
        QTest::mouseClick(l.window->findChild<QWidget *>(QStringLiteral("characterArea")), Qt::LeftButton);
        l.window->menuAction(QStringLiteral("N7"))->trigger();
        QVERIFY(l.messages.messages.isEmpty());
        QVERIFY(l.window->isVisible());
    }

    void errorOpeningAWindowIsShownAndTheLauncherGoesOn()
    {
        Launcher l;
        l.createAndShow();
        setApplicationTitle(QStringLiteral("Mirulan汉语电子字典"));
        // The factory throws from within the handling of a mouse click. The launcher has to catch
        // it there and turn it into a message box, as Qt does not carry exceptions through its
        // event loop.
        ui::windows().add(ui::WindowClass::Word,
            []() -> QWidget * { throw AppError(QStringLiteral("Cannot open file \"data.db\".")); });
        // Removes the throwing factory even if a comparison below returns early, so that later
        // tests do not meet it.
        const auto forget = qScopeGuard([] { ui::windows().clear(); });
        QTest::mouseClick(l.window->findChild<QWidget *>(QStringLiteral("wordArea")), Qt::LeftButton);
        QCOMPARE(l.messages.messages.size(), 1);
        QCOMPARE(l.messages.messages[0].text, QStringLiteral("Cannot open file \"data.db\"."));
        QCOMPARE(l.messages.messages[0].icon, MessageIcon::Error);
        QVERIFY(l.window->isVisible());
        setApplicationTitle(QString());
    }

    void contactOpensTheMailAddressUnencoded()
    {
        Launcher l;
        l.create();
        l.window->menuAction(QStringLiteral("N12"))->trigger();
        QCOMPARE(l.shell.urls.size(), 1);
        const QUrl url = l.shell.urls.first();
        // The address is written out here and not taken from the build settings, so this test
        // passes only in a build set up with it.
        QCOMPARE(url.toString(),
            (QStringLiteral("mailto:feedback@example.org?subject=Mirulan汉语电子字典V") + mirulan::product::version()
                + QStringLiteral("用户反馈")));
        QVERIFY(!url.toString().contains(QLatin1Char('%')));
        QVERIFY(l.messages.messages.isEmpty()); // the shell's result is not reported
    }

    void webAddressOpensTheWebsite()
    {
        Launcher l;
        l.createAndShow();
        auto *label = l.window->findChild<QWidget *>(QStringLiteral("websiteArea"));
        QVERIFY(label);
        QCOMPARE(label->toolTip(), QStringLiteral("登录Mirulan汉语电子字典服务网站"));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        // Over the painted address, not beyond it.
        QVERIFY(launcher::layout::kWebAddress.contains(label->geometry()));
        QVERIFY(label->width() < launcher::layout::kWebAddress.width());
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(l.shell.urls, QList<QUrl>{QUrl(QStringLiteral("http://www.example.org/mirulan/"))});
    }

    void versionLabelsAreHidden()
    {
        Launcher l;
        l.createAndShow();
        QCOMPARE(l.window->versionLabel()->objectName(), QStringLiteral("versionLabel"));
        QCOMPARE(l.window->versionLabel()->text(), mirulan::product::version());
        // The labels exist and carry their object names and texts, yet stay hidden even after the
        // window is shown.
        QVERIFY(!l.window->versionLabel()->isVisible());
        QCOMPARE(l.window->newVersionLabel()->objectName(), QStringLiteral("newVersionLabel"));
        QVERIFY(l.window->newVersionLabel()->text().isEmpty());
        QVERIFY(!l.window->newVersionLabel()->isVisible());
    }

    void clickOnTheReadmePausesAndResumes()
    {
        Launcher l;
        l.createAndShow();
        auto *readme = l.window->readme();
        QCOMPARE(readme->objectName(), QStringLiteral("readme"));
        QCOMPARE(readme->geometry(), launcher::layout::kReadme);
        QVERIFY(readme->isScrolling());
        // The same click pauses and resumes, so the second one has to bring back the first state.
        QTest::mouseClick(readme, Qt::LeftButton);
        QVERIFY(!readme->isScrolling());
        QTest::mouseClick(readme, Qt::LeftButton);
        QVERIFY(readme->isScrolling());
    }

    void minimiseAndTrayLeftClickKeepsItMinimised()
    {
        Launcher l;
        l.createAndShow();
        l.window->findChild<QToolButton *>(QStringLiteral("minimiseButton"))->click();
        // Retried because the window system may confirm the new state only later.
        QTRY_VERIFY(l.window->isMinimized());
        l.window->trayIconNotify(TrayEvent::LeftClick);
        // The window is minimised already, so a retried check would pass at once. The fixed wait
        // gives a wrong restoring time to happen.
        QTest::qWait(20);
        QVERIFY(l.window->isMinimized());
    }

    void trayRightClickPopsTheMenu()
    {
        Launcher l;
        l.createAndShow();
        l.window->trayIconNotify(TrayEvent::RightClick);
        QTRY_VERIFY(l.window->popupMenu()->isVisible());
        l.window->popupMenu()->hide();
        // Hidden first, so that a menu seen after the double click could only have been opened by
        // it.
        l.window->trayIconNotify(TrayEvent::DoubleClick);
        QTest::qWait(20);
        QVERIFY(!l.window->popupMenu()->isVisible());
    }

    void closingRemovesTheTrayIcon_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("关闭 button") << "closeButton";
        QTest::newRow("退出 item") << "N2";
    }
    void closingRemovesTheTrayIcon()
    {
        QFETCH(QString, how);
        Launcher l;
        l.createAndShow();
        // Watches the object itself: the checks below need the icon deleted, not just hidden, as
        // soon as the click returns and without a round of events.
        QPointer<QSystemTrayIcon> tray = l.window->trayIcon();
        QVERIFY(tray);
        // Menu items are named N with a number, and the button's name starts with a small letter,
        // so the first character tells how to close.
        if (how.startsWith(QLatin1Char('N')))
            l.window->menuAction(how)->trigger();
        else
            l.window->findChild<QToolButton *>(how)->click();
        QVERIFY(!l.window->isVisible());
        QVERIFY(tray.isNull());
        QVERIFY(!l.window->trayIcon());
    }
};

// Needs the full application object, as these tests show real widgets.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
