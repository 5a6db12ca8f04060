/*
 * Runs a keyword search over a chosen share of the table and shows the words as they are found.
 * The scan's signals drive the display: found words refresh the list and the counter, progress
 * moves the bar, and the end decides whether the notice returns. The words live in m_scan, and
 * m_words only presents them to the list view. A click on a word fetches its explanation and marks
 * the first occurrence of the input text in red. Closing stops the scan by either path.
 */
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

// Sized in pixels, not points, because the controls sit at fixed pixel places: the text keeps its
// proportion to them at any screen resolution setting.
QFont song(int pixels)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

FullTextWindow::FullTextWindow(QWidget *parent)
    : LookupFrame({QStringLiteral("全文检索"), QStringLiteral("全文检索")}, parent)
{
    setObjectName(QStringLiteral("FullTextWindow"));
    // The handlers connected below use the progress bar, the counter and the notice, so the
    // controls must exist first. prepare() comes last, when each signal has its receiver.
    buildControls();
    connect(&m_scan, &FullTextScan::wordsFound, &m_words, &FoundWordsModel::grown);
    connect(&m_scan, &FullTextScan::wordsFound, this, [this] { showCount(); });
    connect(&m_scan, &FullTextScan::progressed, this, [this](qint64 rows) { progressBar->setValue(int(rows)); });
    connect(&m_scan, &FullTextScan::failed, this, [](const QString &message) { reportError(message); });
    connect(&m_scan, &FullTextScan::ended, this, [this](FullTextScan::State state) { scanEnded(state); });
    m_scan.prepare();
}

// Members are destroyed in reverse order of declaration, so m_words, which points at the words in
// m_scan, goes before m_scan. The child widgets go later still, in the QWidget base; a Qt item
// view copes with a model destroyed before it.
FullTextWindow::~FullTextWindow() = default;

void FullTextWindow::buildControls()
{
    backgroundLabel = background();
    backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));
    setBackground(windowTitle(),
        {
            {kInputCaption, QStringLiteral("全文检索")},
            {kOptions, QStringLiteral("选项"), true},
            {kNotice, QStringLiteral("提示"), true},
            {kPane, QStringLiteral("解释"), true},
            {kWords, QStringLiteral("相关词语"), true},
        });
    closeToolButton = closeButton();
    closeToolButton->setObjectName(QStringLiteral("closeToolButton"));
    helpToolButton = helpButton();
    helpToolButton->setObjectName(QStringLiteral("helpToolButton"));
    setFont(song(13));

    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setFrame(false);
    searchEdit->setFont(song(14));
    searchEdit->setToolTip(QStringLiteral("请再此输入要查询的关键字"));
    searchEdit->setGeometry(92, 46, 250, 26);

    search = new QToolButton(this);
    search->setObjectName(QStringLiteral("search"));
    search->setAutoRaise(true);
    search->setIcon(searchIcon());
    search->setIconSize(QSize(22, 22));
    search->setGeometry(350, 44, 32, 30);

    // The label starts at x 393 (350 + 32 - 1 + 12) and ends at 677, the right edge of the word
    // frame. Its text is aligned right, so a growing number extends to the left.
    count = new QLabel(this);
    count->setObjectName(QStringLiteral("count"));
    // Right of the search button, clear of it.
    count->setGeometry(QRect(QPoint(search->geometry().right() + 12, 46), QPoint(kWords.right(), 71)));
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    firstThirdButton = new QRadioButton(QStringLiteral("1/3 数据"), this);
    firstThirdButton->setToolTip(QStringLiteral("约11万条词语"));
    twoThirdsButton = new QRadioButton(QStringLiteral("2/3 数据"), this);
    twoThirdsButton->setToolTip(QStringLiteral("约23万条词语"));
    allDataButton = new QRadioButton(QStringLiteral("全部数据"), this);
    allDataButton->setToolTip(QStringLiteral("约34万条词语"));
    // The three buttons sit at y 102, 132 and 162; the last ends at 188, inside the frame that
    // reaches down to 198.
    int y = kOptions.top() + 16;
    for (QRadioButton *r : {firstThirdButton, twoThirdsButton, allDataButton}) {
        r->setGeometry(kOptions.left() + 24, y, 200, 26);
        y += 30;
    }
    firstThirdButton->setObjectName(QStringLiteral("firstThirdButton"));
    twoThirdsButton->setObjectName(QStringLiteral("twoThirdsButton"));
    allDataButton->setObjectName(QStringLiteral("allDataButton"));
    firstThirdButton->setChecked(true); // one group: the window is their parent

    // Notice and scan controls share this place, 280 wide from x 30, and showScanning shows one or
    // the other. The bar takes 216 of it, up to x 245, and the stop button starts at 253, so the
    // two do not touch.
    const QRect noticePlace = kNotice.adjusted(10, 18, -10, -12);
    noticeLabel = new QLabel(QStringLiteral("因加密的原因,全文检索速度较慢,请稍候!"), this);
    noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    noticeLabel->setWordWrap(true);
    noticeLabel->setGeometry(noticePlace);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setTextVisible(false);
    progressBar->setGeometry(noticePlace.adjusted(0, 4, -64, -4));
    progressBar->hide();
    stop = new QToolButton(this);
    stop->setObjectName(QStringLiteral("stop"));
    stop->setAutoRaise(true);
    stop->setText(QStringLiteral("中止"));
    stop->setGeometry(noticePlace.right() - 56, noticePlace.top(), 56, noticePlace.height());
    stop->hide();

    explanationView = new QTextEdit(this);
    explanationView->setObjectName(QStringLiteral("explanationView"));
    explanationView->setReadOnly(true);
    explanationView->setFrameShape(QFrame::NoFrame);
    explanationView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    explanationView->setFont(song(14));
    explanationView->setGeometry(kPane.adjusted(8, 14, -8, -8));

    wordList = new QListView(this);
    wordList->setModel(&m_words);
    wordList->setItemDelegate(new WordListDelegate(wordList));
    wordList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wordList->setObjectName(QStringLiteral("wordList"));
    wordList->setFrameShape(QFrame::NoFrame);
    wordList->setFont(song(13));
    wordList->setGeometry(kWords.adjusted(8, 14, -8, -8));
    // Three columns: items run down a column, then on to the next one.
    wordList->setFlow(QListView::TopToBottom);
    wordList->setWrapping(true);
    wordList->setResizeMode(QListView::Adjust);
    wordList->setUniformItemSizes(true);
    wordList->setLayoutMode(QListView::Batched);
    // Needs the geometry set above: the list is 328 wide, so (328 - 2) / 3 gives columns of 108
    // and three of them take 324.
    wordList->setGridSize(QSize((wordList->width() - 2) / 3, 15 + 2));

    setTabOrder(searchEdit, search);
    setTabOrder(search, wordList);
    searchEdit->setFocus();

    // The generic parameter pack lets the same kind of lambda accept whatever the signal sends: a
    // bool, nothing or a model index.
    connect(search, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { onSearchClicked(); }));
    connect(searchEdit, &QLineEdit::returnPressed, this, guardedSlot([this](auto &&...) { onSearchClicked(); }));
    connect(stop, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { onStopClicked(); }));
    connect(wordList, &QListView::clicked, this, guardedSlot([this](auto &&...) { onWordClicked(); }));
}

// Shares of the table as it is, counted once: 全部数据 is every row, however
// many the dictionary has grown to.
qint64 FullTextWindow::rowLimit()
{
    // Only a negative value means not counted, so an empty table, with 0 rows, is not counted
    // again. If counting throws, the field keeps -1 and the next search tries again.
    if (m_tableRows < 0)
        m_tableRows = explanationRowCount();
    // The last argument is the number of thirds. The first button is not asked: one third is what
    // remains when neither of the others is checked.
    return rowShare(m_tableRows, allDataButton->isChecked() ? 3 : twoThirdsButton->isChecked() ? 2 : 1);
}

void FullTextWindow::showScanning(bool scanning)
{
    noticeLabel->setVisible(!scanning);
    progressBar->setVisible(scanning);
    stop->setVisible(scanning);
}

// The scan keeps the text it started with: it takes a few tens of
// milliseconds, too short for an edit to be meant for its remaining rows.
void FullTextWindow::onSearchClicked()
{
    const QString needle = searchEdit->text();
    if (needle.isEmpty()) {
        showHint(QStringLiteral("请输入要查询的内容!"));
        return;
    }
    // Worked out before any control changes, so a failure while counting leaves the display and
    // the previous results as they were.
    const qint64 limit = rowLimit();
    // The bar counts rows, matching the values that progressed delivers. A limit of 0 would give
    // the range 0 to 0, which Qt draws as a busy indicator.
    progressBar->setRange(0, int(limit));
    progressBar->setValue(0);
    showScanning(true);
    // The entry shown belongs to the list that goes.
    explanationView->clear();
    // The scan starts before the model is told, because the model and the counter both read the
    // scan's own word list.
    m_scan.start(needle, limit);
    m_words.restarted();
    showCount();
}

void FullTextWindow::showCount()
{
    count->setText(QStringLiteral("词语数：") + QString::number(m_scan.words().size()));
}

void FullTextWindow::onStopClicked()
{
    // The controls are not touched here; the notice comes back through scanEnded once the scan
    // reports that it is idle.
    m_scan.stop();
}

void FullTextWindow::scanEnded(FullTextScan::State state)
{
    // Stopped or at its limit: the notice again.  Out of rows: the bar and
    // "中止" stay until the next search stops early.
    if (state == FullTextScan::State::Idle)
        showScanning(false);
}

void FullTextWindow::onWordClicked()
{
    const QModelIndex item = wordList->currentIndex();
    // A click with Ctrl held can deselect an item that stays current; the explanation shown is
    // then left alone.
    if (!item.isValid() || !wordList->selectionModel()->isSelected(item))
        return;
    explanationView->clear();
    explanationView->setPlainText(fullTextExplanation(item.data().toString()));
    // Searched in the document's plain text and not in the fetched string, because the cursor
    // counts positions in the document, where a line break may take fewer characters. The input is
    // read afresh; if its text does not occur, the explanation stays unmarked.
    const qsizetype at = firstOccurrence(explanationView->toPlainText(), searchEdit->text());
    if (at < 0)
        return;
    explanationView->setFocus();
    QTextCursor cursor(explanationView->document());
    cursor.setPosition(int(at));
    // Keeping the anchor selects the match: for a text of 2 characters found at 5, the selection
    // runs from 5 to 7. Merging then changes only the colour and keeps the font.
    cursor.setPosition(int(at + searchEdit->text().size()), QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    cursor.mergeCharFormat(red);
    // Moving without the anchor drops the selection, which would otherwise cover the red; setting
    // this cursor also scrolls the match into view.
    cursor.setPosition(int(at));
    explanationView->setTextCursor(cursor);
}

void FullTextWindow::onCloseClicked()
{
    // Stopped before the base class handles the click, so this does not depend on whether that
    // leads to a close event. If it does, stop() runs a second time.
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
