#include "FullTextWindow.h"

#include "Artwork.h"
#include "FullTextEntry.h"
#include "Guard.h"
#include "Messages.h"
#include "WordListDelegate.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace mirulan::ui {

namespace {

// Where the controls lie on the 695 × 504 background.
const QRect kInputCaption(20, 46, 70, 26);
const QRect kOptions(20, 86, 300, 112);
const QRect kNotice(20, 212, 300, 62);
const QRect kPane(20, 288, 300, 204);
const QRect kWords(334, 86, 344, 406);

QFont song(int pixels)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

FullTextWindow::FullTextWindow(QWidget *parent) : LookupFrame({QStringLiteral("全文检索"), QStringLiteral("全文检索")}, parent)
{
    setObjectName(QStringLiteral("FullTextWindow"));
    buildControls();
    connect(&m_scan, &FullTextScan::wordsFound, &m_words, &FoundWordsModel::grown);
    connect(&m_scan, &FullTextScan::wordsFound, this, [this] { showCount(); });
    connect(&m_scan, &FullTextScan::progressed, this, [this](qint64 rows) { jdt->setValue(int(rows)); });
    connect(&m_scan, &FullTextScan::failed, this, [](const QString &message) { reportError(message); });
    connect(&m_scan, &FullTextScan::ended, this, [this](FullTextScan::State state) { scanEnded(state); });
    m_scan.prepare();
}

FullTextWindow::~FullTextWindow() = default;

void FullTextWindow::buildControls()
{
    TntImage1 = background();
    TntImage1->setObjectName(QStringLiteral("TntImage1"));
    setBackground(lookupBackground(windowTitle(), {
                                                      {kInputCaption, QStringLiteral("全文检索")},
                                                      {kOptions, QStringLiteral("选项"), true},
                                                      {kNotice, QStringLiteral("提示"), true},
                                                      {kPane, QStringLiteral("解释"), true},
                                                      {kWords, QStringLiteral("相关词语"), true},
                                                  }));
    tc = closeButton();
    tc->setObjectName(QStringLiteral("tc"));
    SpeedButton2 = helpButton();
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    setFont(song(13));

    TntEdit1 = new QLineEdit(this);
    TntEdit1->setObjectName(QStringLiteral("TntEdit1"));
    TntEdit1->setFrame(false);
    TntEdit1->setFont(song(14));
    TntEdit1->setToolTip(QStringLiteral("请再此输入要查询的关键字"));
    TntEdit1->setGeometry(92, 46, 250, 26);

    search = new QToolButton(this);
    search->setObjectName(QStringLiteral("search"));
    search->setAutoRaise(true);
    search->setIcon(searchIcon());
    search->setIconSize(QSize(22, 22));
    search->setGeometry(350, 44, 32, 30);

    count = new QLabel(this);
    count->setObjectName(QStringLiteral("count"));
    // Right of the search button, clear of it.
    count->setGeometry(QRect(QPoint(search->geometry().right() + 12, 46), QPoint(kWords.right(), 71)));
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    RadioButton1 = new QRadioButton(QStringLiteral("1/3 数据"), this);
    RadioButton1->setToolTip(QStringLiteral("约11万条词语"));
    RadioButton2 = new QRadioButton(QStringLiteral("2/3 数据"), this);
    RadioButton2->setToolTip(QStringLiteral("约23万条词语"));
    RadioButton3 = new QRadioButton(QStringLiteral("全部数据"), this);
    RadioButton3->setToolTip(QStringLiteral("约34万条词语"));
    int y = kOptions.top() + 16;
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3}) {
        r->setGeometry(kOptions.left() + 24, y, 200, 26);
        y += 30;
    }
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton1->setChecked(true); // one group: the window is their parent

    const QRect noticePlace = kNotice.adjusted(10, 18, -10, -12);
    Label1 = new QLabel(QStringLiteral("因加密的原因,全文检索速度较慢,请稍候!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(noticePlace);
    jdt = new QProgressBar(this);
    jdt->setObjectName(QStringLiteral("jdt"));
    jdt->setTextVisible(false);
    jdt->setGeometry(noticePlace.adjusted(0, 4, -64, -4));
    jdt->hide();
    stop = new QToolButton(this);
    stop->setObjectName(QStringLiteral("stop"));
    stop->setAutoRaise(true);
    stop->setText(QStringLiteral("中止"));
    stop->setGeometry(noticePlace.right() - 56, noticePlace.top(), 56, noticePlace.height());
    stop->hide();

    js = new QTextEdit(this);
    js->setObjectName(QStringLiteral("js"));
    js->setReadOnly(true);
    js->setFrameShape(QFrame::NoFrame);
    js->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    js->setFont(song(14));
    js->setGeometry(kPane.adjusted(8, 14, -8, -8));

    xgcy = new QListView(this);
    xgcy->setModel(&m_words);
    xgcy->setItemDelegate(new WordListDelegate(xgcy));
    xgcy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    xgcy->setObjectName(QStringLiteral("xgcy"));
    xgcy->setFrameShape(QFrame::NoFrame);
    xgcy->setFont(song(13));
    xgcy->setGeometry(kWords.adjusted(8, 14, -8, -8));
    // Three columns: items run down a column, then on to the next one.
    xgcy->setFlow(QListView::TopToBottom);
    xgcy->setWrapping(true);
    xgcy->setResizeMode(QListView::Adjust);
    xgcy->setUniformItemSizes(true);
    xgcy->setLayoutMode(QListView::Batched);
    xgcy->setGridSize(QSize((xgcy->width() - 2) / 3, 15 + 2));

    setTabOrder(TntEdit1, search);
    setTabOrder(search, xgcy);
    TntEdit1->setFocus();

    connect(search, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { onSearchClicked(); }));
    connect(TntEdit1, &QLineEdit::returnPressed, this, guardedSlot([this](auto &&...) { onSearchClicked(); }));
    connect(stop, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { stopClick(); }));
    connect(xgcy, &QListView::clicked, this, guardedSlot([this](auto &&...) { xgcyClick(); }));
}

// Shares of the table as it is, counted once: 全部数据 is every row, however
// many the dictionary has grown to.
qint64 FullTextWindow::rowLimit()
{
    if (m_tableRows < 0)
        m_tableRows = explanationRowCount();
    return rowShare(m_tableRows, RadioButton3->isChecked() ? 3 : RadioButton2->isChecked() ? 2 : 1);
}

void FullTextWindow::showScanning(bool scanning)
{
    Label1->setVisible(!scanning);
    jdt->setVisible(scanning);
    stop->setVisible(scanning);
}

// The scan keeps the text it started with: it takes a few tens of
// milliseconds, too short for an edit to be meant for its remaining rows.
void FullTextWindow::onSearchClicked()
{
    const QString needle = TntEdit1->text();
    if (needle.isEmpty()) {
        showHint(QStringLiteral("请输入要查询的内容!"));
        return;
    }
    const qint64 limit = rowLimit();
    jdt->setRange(0, int(limit));
    jdt->setValue(0);
    showScanning(true);
    // The entry shown belongs to the list that goes.
    js->clear();
    m_scan.start(needle, limit);
    m_words.restarted();
    showCount();
}

void FullTextWindow::showCount()
{
    count->setText(QStringLiteral("词语数：") + QString::number(m_scan.words().size()));
}

void FullTextWindow::stopClick()
{
    m_scan.stop();
}

void FullTextWindow::scanEnded(FullTextScan::State state)
{
    // Stopped or at its limit: the notice again.  Out of rows: the bar and
    // "中止" stay until the next search stops early.
    if (state == FullTextScan::State::Idle)
        showScanning(false);
}

void FullTextWindow::xgcyClick()
{
    const QModelIndex item = xgcy->currentIndex();
    if (!item.isValid() || !xgcy->selectionModel()->isSelected(item))
        return;
    js->clear();
    js->setPlainText(fullTextExplanation(item.data().toString()));
    const qsizetype at = firstOccurrence(js->toPlainText(), TntEdit1->text());
    if (at < 0)
        return;
    js->setFocus();
    QTextCursor cursor(js->document());
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + TntEdit1->text().size()), QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    cursor.mergeCharFormat(red);
    cursor.setPosition(int(at));
    js->setTextCursor(cursor);
}

void FullTextWindow::onCloseClicked()
{
    m_scan.stop();
    LookupFrame::onCloseClicked();
}

void FullTextWindow::closeEvent(QCloseEvent *event)
{
    // However the window closes, its scan ends before the window goes.
    m_scan.stop();
    event->accept();
}

} // namespace mirulan::ui
