/*
 * Builds the updater's window and connects it to the UpdateRun it owns, which does the actual
 * update. Clicks and close requests go from the widgets into m_run, and m_run answers through the
 * UpdateView methods, which change the widgets. Closing is the delicate part: a close during a run
 * is turned into a cancel request and repeated once start() has returned, while a close asked for
 * by the run itself passes at once. runUpdater sets up the application, the message sink and the
 * recovery before the window exists.
 */
#include "UpdaterWindow.h"

#include "ChineseTranslations.h"
#include "CoreLog.h"
#include "Messages.h"
#include "Guard.h"
#include "Installation.h"
#include "ProgramDir.h"
#include "StatePictures.h"
#include "UpdateKey.h"
#include "UpdateLog.h"
#include "UpdateServers.h"
#include "UpdaterMessageBox.h"
#include "UpdaterTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

namespace mirulan::update::ui {

namespace {

// Colours the text through the palette's WindowText role, for all colour groups alike. The label
// belongs to parent, which deletes it.
QLabel *label(QWidget *parent, const QString &text, const QRect &geometry, const QColor &color)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

// The decorative picture on the left: a blue band with an arrow into a box.
QPixmap sidePicture(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(0x3A, 0x6E, 0xA5));
    band.setColorAt(1, QColor(0x9C, 0xC3, 0xE6));
    // The fill covers the whole pixmap, which is needed because a new QPixmap starts with
    // undefined contents.
    p.fillRect(pixmap.rect(), band);
    p.setPen(QPen(Qt::white, 4));
    const int cx = size.width() / 2;
    p.drawLine(cx, 50, cx, 110);
    p.drawLine(cx - 18, 92, cx, 110);
    p.drawLine(cx + 18, 92, cx, 110);
    p.drawRoundedRect(QRect(cx - 32, 120, 64, 40), 6, 6);
    return pixmap;
}

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGrey(0x60, 0x60, 0x60);

} // namespace

// m_run receives this window as its view while the widget pointers are still null, so its create()
// is left to setUpRun, after the widgets are built.
UpdaterWindow::UpdaterWindow(UpdateEnvironment environment, QWidget *parent)
    : QWidget(parent), m_run(*this, std::move(environment))
{
    setWindowTitle(kUpdaterTitle);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(495, 335);

    auto *picture = new QLabel(this);
    picture->setGeometry(8, 8, 120, 260);
    picture->setPixmap(sidePicture(picture->size()));
    label(this, QStringLiteral("Mirulan"), QRect(8, 272, 120, 20), kNavy)->setAlignment(Qt::AlignCenter);

    stepPages = new QStackedWidget(this);
    stepPages->setGeometry(136, 8, 351, 280);

    auto *first = new QWidget;
    first->setObjectName(QStringLiteral("Default"));
    label(first, QStringLiteral("选择升级服务器："), QRect(4, 4, 300, 20), palette().color(QPalette::WindowText));
    serverList = new QListWidget(first);
    serverList->setGeometry(4, 28, 343, 150);
    const QStringList servers = m_run.servers();
    // value(i) gives an empty string beyond the end of the list, so three rows appear in any case.
    // Row 0 is shown as "1.".
    for (int i = 0; i < 3; ++i)
        serverList->addItem(QString::number(i + 1) + QLatin1Char('.') + displayAddress(servers.value(i)));
    label(first, QStringLiteral("服务器地址："), QRect(4, 190, 300, 20), palette().color(QPalette::WindowText));
    addressEdit = new QLineEdit(first);
    addressEdit->setGeometry(4, 214, 343, 24);
    addressEdit->setReadOnly(true);
    QPalette tip = addressEdit->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    addressEdit->setPalette(tip);
    stepPages->addWidget(first);

    auto *second = new QWidget;
    second->setObjectName(QStringLiteral("nextpage"));
    step1Label = label(second, QStringLiteral("1.登录升级网站查找升级版本"), QRect(4, 2, 343, 18), kNavy);
    step2Label = label(second, QStringLiteral("2.开始下载升级文件"), QRect(4, 20, 343, 18), kNavy);
    step3Label = label(second, QStringLiteral("3.替换旧版本，运行新版本"), QRect(4, 38, 343, 18), kNavy);
    step3Label->setWordWrap(true);
    for (QLabel *step : {step1Label, step2Label, step3Label})
        step->setEnabled(false);
    // Of these four rectangles, the y of 60, the height of 18 and the first caption's x of 4 are
    // kept; layOutVersionLabels computes the other positions and the widths.
    currentVersionCaption = label(second, QStringLiteral("当前版本："), QRect(4, 60, 10, 18), kGrey);
    currentVersionLabel = label(second, QString(), QRect(0, 60, 10, 18), kGrey);
    latestVersionCaption = label(second, QStringLiteral("最新版本："), QRect(0, 60, 10, 18), kGrey);
    latestVersionLabel = label(second, QString(), QRect(0, 60, 10, 18), kGrey);
    // Hidden until showVersions has a latest version to put beside the current one.
    for (QLabel *l : {currentVersionCaption, currentVersionLabel, latestVersionCaption, latestVersionLabel})
        l->hide();
    fileList = new QTreeWidget(second);
    fileList->setGeometry(4, 82, 343, 130);
    fileList->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("日期"), QStringLiteral("状态")});
    fileList->setColumnWidth(0, 168);
    fileList->setColumnWidth(1, 100);
    fileList->setColumnWidth(2, 59);
    fileList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    fileList->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    fileList->setRootIsDecorated(false);
    fileList->setSelectionMode(QAbstractItemView::NoSelection);
    fileList->setFocusPolicy(Qt::NoFocus);
    fileList->setStyleSheet(
        QStringLiteral("QTreeWidget { color: #606060; } QTreeWidget::item { border: 1px solid #d0d0d0; }"));
    progressCaption = label(second, QStringLiteral("升级文件下载进度："), QRect(4, 218, 343, 18), kGrey);
    progressBar = new QProgressBar(second);
    progressBar->setGeometry(4, 240, 343, 22);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setStyleSheet(
        QStringLiteral("QProgressBar { background: #FFFBF0; border: 1px solid #a0a0a0; text-align: center; }"
                       " QProgressBar::chunk { background: #3060D0; }"));
    stepPages->addWidget(second);

    startButton = new QPushButton(QStringLiteral("自动升级"), this);
    startButton->setGeometry(300, 298, 90, 28);
    startButton->setFlat(true);
    closeOrCancelButton = new QPushButton(QStringLiteral("关闭"), this);
    closeOrCancelButton->setGeometry(396, 298, 90, 28);
    closeOrCancelButton->setFlat(true);

    // An empty selection is passed on as -1, because currentRow() can still name a row when
    // nothing is selected.
    connect(serverList, &QListWidget::itemSelectionChanged, this, guardedSlot([this] {
        m_run.selectServer(serverList->selectedItems().isEmpty() ? -1 : serverList->currentRow());
    }));
    // The generic lambda accepts and ignores the checked flag that clicked carries.
    connect(startButton, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { onStartClicked(); }));
    connect(closeOrCancelButton, &QPushButton::clicked, this,
        guardedSlot([this](auto &&...) { onCloseOrCancelClicked(); }));

    // Comes last because the view methods the run may call use the widgets created above without
    // checking them for null.
    setUpRun();
}

UpdaterWindow::~UpdaterWindow() = default;

void UpdaterWindow::setUpRun()
{
    guarded([this] {
        currentVersionLabel->setText(m_run.currentVersion()); // the default until create() has read it
        // The result decides whether the first showEvent starts the update without a click.
        m_automatic = m_run.create();
        currentVersionLabel->setText(m_run.currentVersion());
        layOutVersionLabels();
    });
    // Centres the window on the area free of panels. rect() starts at 0,0, so its centre is the
    // offset from the window's corner to its middle.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Lines the four labels up from left to right, so the order of the moves matters: each reads the
// position its predecessor has just been given. QRect::right() is x + width - 1, hence the "+ 1"
// before the gap. A first caption at x 4 with width 60 has right() 63, and the version after it
// starts at 63 + 1 + 5 = 69.
void UpdaterWindow::layOutVersionLabels()
{
    for (QLabel *l : {currentVersionCaption, currentVersionLabel, latestVersionCaption, latestVersionLabel})
        l->resize(l->sizeHint().width(), l->height());
    currentVersionLabel->move(currentVersionCaption->geometry().right() + 1 + 5, currentVersionLabel->y());
    latestVersionCaption->move(currentVersionLabel->geometry().right() + 1 + 25, latestVersionCaption->y());
    latestVersionLabel->move(latestVersionCaption->geometry().right() + 1 + 5, latestVersionLabel->y());
}

void UpdaterWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    raise();
    // The zero timer lets showEvent return before the run starts from the event loop. m_shownOnce
    // keeps a later hide and show from starting another run.
    if (!m_shownOnce && m_automatic)
        QTimer::singleShot(0, this, guardedSlot([this] { onStartClicked(); }));
    m_shownOnce = true;
}

void UpdaterWindow::onStartClicked()
{
    m_run.start();
    // Carries out a close that closeEvent refused while start() was at work.
    if (m_closeAfterRun)
        close();
}

void UpdaterWindow::onCloseOrCancelClicked()
{
    if (m_run.closeOrCancel())
        close();
}

void UpdaterWindow::closeEvent(QCloseEvent *event)
{
    // A transfer still running stops first; the window closes when it has.
    if (m_run.running() && !m_closingFromRun) {
        // Remembered for onStartClicked, which closes the window after m_run.start() returns.
        // Without the flag the user's close would merely cancel the run.
        m_closeAfterRun = true;
        m_run.requestCancel();
        event->ignore();
        return;
    }
    // Reached when nothing is running or when closeWindow() asked, so the run hears of closes that
    // go through and not of refused ones.
    guarded([this] { m_run.closeRequested(); });
    event->accept();
}

void UpdaterWindow::showPage(Page page)
{
    // The indices follow the order of the addWidget calls in the constructor: 0 is the server
    // page, 1 the progress page.
    stepPages->setCurrentIndex(page == Page::Servers ? 0 : 1);
}

void UpdaterWindow::setStepReached(int step, bool reached)
{
    QLabel *steps[] = {step1Label, step2Label, step3Label};
    // Steps count from 1 and the array from 0; a step outside 1 to 3 is ignored.
    if (step >= 1 && step <= 3)
        steps[step - 1]->setEnabled(reached);
}

void UpdaterWindow::selectServerRow(int row)
{
    // Without the blocker, setCurrentRow would emit itemSelectionChanged, and the connected slot
    // would call m_run.selectServer again from inside the run's own call.
    const QSignalBlocker block(serverList);
    serverList->setCurrentRow(row);
}

void UpdaterWindow::setBaseAddress(const QString &address)
{
    addressEdit->setText(address);
}

void UpdaterWindow::showVersions(const QString &latest)
{
    latestVersionLabel->setText(latest);
    // The new text changes the label's width, so the row is measured again before it is shown.
    layOutVersionLabels();
    for (QLabel *l : {currentVersionCaption, currentVersionLabel, latestVersionCaption, latestVersionLabel})
        l->show();
}

void UpdaterWindow::clearFiles()
{
    fileList->clear();
}

void UpdaterWindow::addFileRow(const QString &name, int picture)
{
    auto *item = new QTreeWidgetItem(fileList, {name});
    item->setIcon(0, statePicture(picture));
    // Keeps the picture's number in the row, since it cannot be read back from the icon.
    // setFilePicture must update both together.
    item->setData(0, Qt::UserRole, picture);
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
}

void UpdaterWindow::setFileDetails(int row, const QString &date, const QString &state)
{
    // topLevelItem returns null for a row outside the list, so such a row is ignored.
    if (QTreeWidgetItem *item = fileList->topLevelItem(row)) {
        item->setText(1, date);
        item->setText(2, state);
    }
}

void UpdaterWindow::setFilePicture(int row, int picture)
{
    if (QTreeWidgetItem *item = fileList->topLevelItem(row)) {
        item->setIcon(0, statePicture(picture));
        item->setData(0, Qt::UserRole, picture);
    }
}

void UpdaterWindow::setProgress(const QString &text, int percent)
{
    // An empty text restores the caption the constructor set.
    progressCaption->setText(text.isEmpty() ? QStringLiteral("升级文件下载进度：") : text);
    progressBar->setValue(percent);
}

void UpdaterWindow::setCancelCaption(const QString &caption)
{
    closeOrCancelButton->setText(caption);
}

void UpdaterWindow::setStartEnabled(bool enabled)
{
    startButton->setEnabled(enabled);
}

void UpdaterWindow::processEvents()
{
    // Delivers waiting events, such as a click on cancel, while the run is at work. The
    // qualification is needed: a plain processEvents() would call this method again without end.
    QCoreApplication::processEvents();
}

void UpdaterWindow::closeWindow()
{
    // Lets closeEvent accept the close even if the run still counts as running. close() delivers
    // its event before it returns, so the flag can be cleared directly afterwards.
    m_closingFromRun = true;
    close();
    m_closingFromRun = false;
}

void UpdaterWindow::showInstalled()
{
    // The list grows from 130 to 145 pixels and now ends at 82 + 145 = 227, below the top of the
    // progress caption at 218, which is therefore hidden with the bar.
    fileList->resize(fileList->width(), 145);
    progressCaption->hide();
    progressBar->hide();
    step3Label->setEnabled(true);
}

// Makes exec() in runUpdater return 0. No close event is sent, so m_run.closeRequested() is not
// called on this path.
void UpdaterWindow::endProgram()
{
    // Without the close handling: the automatic flag stays for the next start.
    QCoreApplication::exit(0);
}

int runUpdater(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kUpdaterTitle);
    installChineseTranslations();
    setApplicationTitle(kUpdaterTitle);
    if (isInstalledLayout(programDir())) {
        // The package manager owns these files: nothing is fetched or replaced.
        qCInfo(lcCore) << "online update not offered: the package manager owns" << programDir();
        UpdaterMessageSink notice(nullptr);
        // notice lives on this block's stack, so the former sink has to be back in place before
        // the block ends.
        MessageSink *before = setMessageSink(&notice);
        showMessage({kInstalledByPackageManager, QStringLiteral("提示"), MessageIcon::Information});
        setMessageSink(before);
        return 0;
    }
    const UpdateLogFile log(programDir());
    // Runs before the window and its UpdateRun are created, so that they start from a recovered
    // program directory.
    recoverInterruptedInstallation(programDir());
    UpdaterMessageSink messages(nullptr);
    MessageSink *previous = setMessageSink(&messages);
    UpdaterWindow window(UpdateEnvironment::standard(programDir(), buildUpdatePublicKey()));
    // Messages shown while the window is being constructed have no owner; from here on they belong
    // to the window.
    messages.setOwner(&window);
    window.show();
    const int code = QApplication::exec();
    // The sink is taken out before messages and the window it points to are destroyed at the end
    // of the function.
    setMessageSink(previous);
    return code;
}

} // namespace mirulan::update::ui
