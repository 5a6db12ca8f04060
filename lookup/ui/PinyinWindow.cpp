/*
 * Lets the user pick a character by its pinyin: a tree on the left, the characters of the chosen
 * node on the right. Choosing a node gives m_state the node's level and text, and the list is
 * refilled from m_state.items(); a click turns the row number back into a character through
 * m_state, so the rows must keep the order of items(). The work is split in two: the constructor
 * makes the controls and loads the index, and dress() adds picture, fonts and tree once.
 */
#include "PinyinWindow.h"

#include "Artwork.h"
#include "CurrentWindows.h"
#include "Guard.h"
#include "PinyinTree.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace mirulan::ui {

namespace {

const QRect kTreeRect(24, 70, 230, 414);
const QRect kListRect(282, 70, 392, 414);
// (392 - 4) / 5 is 77 in integers, so five columns take 385 of the list's 392 pixels.
constexpr int kListColumnWidth = (392 - 4) / 5;
constexpr int kListItemHeight = 20;

QIcon nodeIcon()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x3A, 0x78, 0xC2));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 8, 8));
    return QIcon(pixmap);
}

// Counts the parents: 0 for a top-level item, 1 for its child, and so on down.
int levelOf(const QTreeWidgetItem *item)
{
    int level = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

bool isAncestorOrSelf(const QTreeWidgetItem *item, const QTreeWidgetItem *of)
{
    for (const QTreeWidgetItem *p = of; p; p = p->parent())
        if (p == item)
            return true;
    return false;
}

} // namespace

PinyinWindow::PinyinWindow(QWidget *parent) : LookupFrame({QStringLiteral("拼音查字"), QString()}, parent)
{
    backgroundLabel = background();
    backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));
    closeToolButton = closeButton();
    closeToolButton->setObjectName(QStringLiteral("closeToolButton"));

    pinyinTreeView = new QTreeWidget(this);
    pinyinTreeView->setObjectName(QStringLiteral("pinyinTreeView"));
    pinyinTreeView->setGeometry(kTreeRect);
    pinyinTreeView->setHeaderHidden(true);
    // Given, so that the hidden header does not measure the default font
    // (loading the font database) while the window is still unseen.
    pinyinTreeView->header()->setMinimumSectionSize(kTreeRect.width() / 4);
    pinyinTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pinyinTreeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    pinyinTreeView->setAllColumnsShowFocus(true);
    pinyinTreeView->setMouseTracking(true); // hot tracking
    connect(pinyinTreeView, &QTreeWidget::currentItemChanged, this,
        guardedSlot(
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) { onPinyinChosen(current, previous); }));

    characterList = new QListWidget(this);
    characterList->setObjectName(QStringLiteral("characterList"));
    characterList->setGeometry(kListRect);
    // Five columns, filled top to bottom, then the next column.
    characterList->setFlow(QListView::TopToBottom);
    characterList->setWrapping(true);
    characterList->setResizeMode(QListView::Adjust);
    characterList->setUniformItemSizes(true);
    characterList->setGridSize(QSize(kListColumnWidth, kListItemHeight));
    characterList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // itemClicked comes from the mouse, so moving through the list with the arrow keys hands
    // nothing over.
    connect(characterList, &QListWidget::itemClicked, this, guardedSlot([this](auto &&...) { onCharacterClicked(); }));

    guarded([this] { loadIndex(); });
}

void PinyinWindow::showEvent(QShowEvent *event)
{
    LookupFrame::showEvent(event);
    guarded([this] { dress(); });
}

// Done at the first showing: the window is made at start-up, when neither
// its picture, its fonts (setting a font loads it) nor its tree are needed.
void PinyinWindow::dress()
{
    if (m_dressed)
        return;
    // Set before the work: if a step below throws, the next showing does not start again and add
    // the tree twice.
    m_dressed = true;
    setBackground(QStringLiteral("拼音查字法"),
        {{kTreeRect.adjusted(-8, -14, 8, 8), QStringLiteral("拼音"), true},
            {kListRect.adjusted(-8, -14, 8, 8), QStringLiteral("汉字"), true}});
    pinyinTreeView->setFont(QFont(QStringLiteral("宋体"), 10));
    buildTree();
    QFont listFont(QStringLiteral("宋体"));
    listFont.setPixelSize(20);
    characterList->setFont(listFont);
}

void PinyinWindow::loadIndex()
{
    loadPinyinIndex();
}

void PinyinWindow::buildTree()
{
    const QIcon icon = nodeIcon();
    // The lambda has to call itself, which it does through this named std::function, captured by
    // reference; it is used only while this method runs.
    std::function<void(QTreeWidgetItem *, const PinyinNode &)> addChildren
        = [&](QTreeWidgetItem *item, const PinyinNode &node) {
              for (const PinyinNode &child : node.children) {
                  auto *childItem = new QTreeWidgetItem(item, {child.text});
                  childItem->setIcon(0, icon);
                  addChildren(childItem, child);
              }
          };
    // Each letter's branch is complete before it is attached, and all the letters go in with one
    // call, so the view need not follow every single insertion.
    QList<QTreeWidgetItem *> letters;
    for (const PinyinNode &letter : pinyinTree()) {
        auto *item = new QTreeWidgetItem(QStringList{letter.text});
        item->setIcon(0, icon);
        addChildren(item, letter);
        letters.append(item);
    }
    pinyinTreeView->addTopLevelItems(letters);
}

// Moving from a node to its sibling closes the node but not their parent, as the parent is still
// above current. With no previous node the loop does nothing; with no current one the whole old
// path closes.
void PinyinWindow::onPinyinChosen(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // The selected node opens; the nodes the selection left close, except
    // those that still lead to it.
    for (QTreeWidgetItem *p = previous; p; p = p->parent())
        if (!current || !isAncestorOrSelf(p, current))
            p->setExpanded(false);
    // Cleared before the early return, so that no characters stay behind when there is no current
    // node.
    characterList->clear();
    if (!current)
        return;
    current->setExpanded(true);
    m_state.select(levelOf(current), current->text(0));
    const QStringList items = m_state.items();
    characterList->addItems(items);
    fitColumnsToTheLongest(items);
}

// Five columns fit most lists; a longer pinyin (zhuāng) widens every column,
// since an item cut at the column's edge loses its tone mark.
void PinyinWindow::fitColumnsToTheLongest(const QStringList &items)
{
    // Measured with the list's font at this moment; a font set later would need the cells fitted
    // again.
    const QFontMetrics metrics(characterList->font());
    int widest = 0;
    for (const QString &item : items)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    const int margins
        = 2 * characterList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, characterList) + 6;
    // With the widest item at 90 pixels and margins of 12, every cell becomes 102 wide and fewer
    // than five columns fit; with the widest at 60 the sum is 72 and the usual 77 stays.
    const QSize cell(std::max(kListColumnWidth, widest + margins), kListItemHeight);
    characterList->setGridSize(cell);
    for (int i = 0; i < characterList->count(); ++i)
        characterList->item(i)->setSizeHint(cell);
}

void PinyinWindow::onCharacterClicked()
{
    const QString character = m_state.characterAt(characterList->currentRow());
    if (character.isEmpty())
        return;
    handOverCharacter(character);
    close();
}

} // namespace mirulan::ui
