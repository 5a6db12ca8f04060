#include "UpdaterWindow.h"

#include "ChineseTranslations.h"
#include "Guard.h"
#include "Installation.h"
#include "ProgramDir.h"
#include "StatePictures.h"
#include "UpdateKey.h"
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

    Notebook_step = new QStackedWidget(this);
    Notebook_step->setGeometry(136, 8, 351, 280);

    auto *first = new QWidget;
    first->setObjectName(QStringLiteral("Default"));
    label(first, QStringLiteral("选择升级服务器："), QRect(4, 4, 300, 20), palette().color(QPalette::WindowText));
    ListBox_servers = new QListWidget(first);
    ListBox_servers->setGeometry(4, 28, 343, 150);
    const QStringList servers = m_run.servers();
    for (int i = 0; i < 3; ++i)
        ListBox_servers->addItem(QString::number(i + 1) + QLatin1Char('.') + displayAddress(servers.value(i)));
    label(first, QStringLiteral("服务器地址："), QRect(4, 190, 300, 20), palette().color(QPalette::WindowText));
    Edt_url = new QLineEdit(first);
    Edt_url->setGeometry(4, 214, 343, 24);
    Edt_url->setReadOnly(true);
    QPalette tip = Edt_url->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    Edt_url->setPalette(tip);
    Notebook_step->addWidget(first);

    auto *second = new QWidget;
    second->setObjectName(QStringLiteral("nextpage"));
    lbl_bz1 = label(second, QStringLiteral("1.登录升级网站查找升级版本"), QRect(4, 2, 343, 18), kNavy);
    lbl_bz2 = label(second, QStringLiteral("2.开始下载升级文件"), QRect(4, 20, 343, 18), kNavy);
    lbl_bz3 = label(second, QStringLiteral("3.替换旧版本，运行新版本"), QRect(4, 38, 343, 18), kNavy);
    lbl_bz3->setWordWrap(true);
    for (QLabel *step : {lbl_bz1, lbl_bz2, lbl_bz3})
        step->setEnabled(false);
    lbl_ver1 = label(second, QStringLiteral("当前版本："), QRect(4, 60, 10, 18), kGrey);
    oldver = label(second, QString(), QRect(0, 60, 10, 18), kGrey);
    lbl_ver2 = label(second, QStringLiteral("最新版本："), QRect(0, 60, 10, 18), kGrey);
    newver = label(second, QString(), QRect(0, 60, 10, 18), kGrey);
    for (QLabel *l : {lbl_ver1, oldver, lbl_ver2, newver})
        l->hide();
    ListView_files = new QTreeWidget(second);
    ListView_files->setGeometry(4, 82, 343, 130);
    ListView_files->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("日期"), QStringLiteral("状态")});
    ListView_files->setColumnWidth(0, 168);
    ListView_files->setColumnWidth(1, 100);
    ListView_files->setColumnWidth(2, 59);
    ListView_files->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    ListView_files->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    ListView_files->setRootIsDecorated(false);
    ListView_files->setSelectionMode(QAbstractItemView::NoSelection);
    ListView_files->setFocusPolicy(Qt::NoFocus);
    ListView_files->setStyleSheet(QStringLiteral("QTreeWidget { color: #606060; } QTreeWidget::item { border: 1px solid #d0d0d0; }"));
    lbl_update4 = label(second, QStringLiteral("升级文件下载进度："), QRect(4, 218, 343, 18), kGrey);
    Gauge_process = new QProgressBar(second);
    Gauge_process->setGeometry(4, 240, 343, 22);
    Gauge_process->setRange(0, 100);
    Gauge_process->setValue(0);
    Gauge_process->setStyleSheet(QStringLiteral("QProgressBar { background: #FFFBF0; border: 1px solid #a0a0a0; text-align: center; }"
                                                " QProgressBar::chunk { background: #3060D0; }"));
    Notebook_step->addWidget(second);

    btn_next = new QPushButton(QStringLiteral("自动升级"), this);
    btn_next->setGeometry(300, 298, 90, 28);
    btn_next->setFlat(true);
    btn_update3 = new QPushButton(QStringLiteral("关闭"), this);
    btn_update3->setGeometry(396, 298, 90, 28);
    btn_update3->setFlat(true);

    connect(ListBox_servers, &QListWidget::itemSelectionChanged, this, guardedSlot([this] {
                m_run.selectServer(ListBox_servers->selectedItems().isEmpty() ? -1 : ListBox_servers->currentRow());
            }));
    connect(btn_next, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { btn_nextClick(); }));
    connect(btn_update3, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { btn_update3Click(); }));

    TntFormCreate();
}

UpdaterWindow::~UpdaterWindow() = default;

void UpdaterWindow::TntFormCreate()
{
    guarded([this] {
        oldver->setText(m_run.currentVersion()); // the default until create() has read it
        m_automatic = m_run.create();
        oldver->setText(m_run.currentVersion());
        layOutVersionLabels();
    });
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void UpdaterWindow::layOutVersionLabels()
{
    for (QLabel *l : {lbl_ver1, oldver, lbl_ver2, newver})
        l->resize(l->sizeHint().width(), l->height());
    oldver->move(lbl_ver1->geometry().right() + 1 + 5, oldver->y());
    lbl_ver2->move(oldver->geometry().right() + 1 + 25, lbl_ver2->y());
    newver->move(lbl_ver2->geometry().right() + 1 + 5, newver->y());
}

void UpdaterWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    raise();
    if (!m_shownOnce && m_automatic)
        QTimer::singleShot(0, this, guardedSlot([this] { btn_nextClick(); }));
    m_shownOnce = true;
}

void UpdaterWindow::btn_nextClick()
{
    m_run.start();
    if (m_closeAfterRun)
        close();
}

void UpdaterWindow::btn_update3Click()
{
    if (m_run.closeOrCancel())
        close();
}

void UpdaterWindow::closeEvent(QCloseEvent *event)
{
    // A transfer still running stops first; the window closes when it has.
    if (m_run.running() && !m_closingFromRun) {
        m_closeAfterRun = true;
        m_run.requestCancel();
        event->ignore();
        return;
    }
    guarded([this] { m_run.closeRequested(); });
    event->accept();
}

void UpdaterWindow::showPage(Page page)
{
    Notebook_step->setCurrentIndex(page == Page::Servers ? 0 : 1);
}

void UpdaterWindow::setStepReached(int step, bool reached)
{
    QLabel *steps[] = {lbl_bz1, lbl_bz2, lbl_bz3};
    if (step >= 1 && step <= 3)
        steps[step - 1]->setEnabled(reached);
}

void UpdaterWindow::selectServerRow(int row)
{
    const QSignalBlocker block(ListBox_servers);
    ListBox_servers->setCurrentRow(row);
}

void UpdaterWindow::setBaseAddress(const QString &address)
{
    Edt_url->setText(address);
}

void UpdaterWindow::showVersions(const QString &latest)
{
    newver->setText(latest);
    layOutVersionLabels();
    for (QLabel *l : {lbl_ver1, oldver, lbl_ver2, newver})
        l->show();
}

void UpdaterWindow::clearFiles()
{
    ListView_files->clear();
}

void UpdaterWindow::addFileRow(const QString &name, int picture)
{
    auto *item = new QTreeWidgetItem(ListView_files, {name});
    item->setIcon(0, statePicture(picture));
    item->setData(0, Qt::UserRole, picture);
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
}

void UpdaterWindow::setFileDetails(int row, const QString &date, const QString &state)
{
    if (QTreeWidgetItem *item = ListView_files->topLevelItem(row)) {
        item->setText(1, date);
        item->setText(2, state);
    }
}

void UpdaterWindow::setFilePicture(int row, int picture)
{
    if (QTreeWidgetItem *item = ListView_files->topLevelItem(row)) {
        item->setIcon(0, statePicture(picture));
        item->setData(0, Qt::UserRole, picture);
    }
}

void UpdaterWindow::setProgress(const QString &text, int percent)
{
    lbl_update4->setText(text.isEmpty() ? QStringLiteral("升级文件下载进度：") : text);
    Gauge_process->setValue(percent);
}

void UpdaterWindow::setCancelCaption(const QString &caption)
{
    btn_update3->setText(caption);
}

void UpdaterWindow::setStartEnabled(bool enabled)
{
    btn_next->setEnabled(enabled);
}

void UpdaterWindow::processEvents()
{
    QCoreApplication::processEvents();
}

void UpdaterWindow::closeWindow()
{
    m_closingFromRun = true;
    close();
    m_closingFromRun = false;
}

void UpdaterWindow::showInstalled()
{
    ListView_files->resize(ListView_files->width(), 145);
    lbl_update4->hide();
    Gauge_process->hide();
    lbl_bz3->setEnabled(true);
}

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
    recoverInterruptedInstallation(programDir());
    UpdaterMessageSink messages(nullptr);
    MessageSink *previous = setMessageSink(&messages);
    UpdaterWindow window(UpdateEnvironment::standard(programDir(), buildUpdatePublicKey()));
    messages.setOwner(&window);
    window.show();
    const int code = QApplication::exec();
    setMessageSink(previous);
    return code;
}

} // namespace mirulan::update::ui
