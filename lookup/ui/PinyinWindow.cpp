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
    TntImage1 = background();
    TntImage1->setObjectName(QStringLiteral("TntImage1"));
    TntSpeedButton1 = closeButton();
    TntSpeedButton1->setObjectName(QStringLiteral("TntSpeedButton1"));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(kTreeRect);
    TreeView1->setHeaderHidden(true);
    // Given, so that the hidden header does not measure the default font
    // (loading the font database) while the window is still unseen.
    TreeView1->header()->setMinimumSectionSize(kTreeRect.width() / 4);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setAllColumnsShowFocus(true);
    TreeView1->setMouseTracking(true); // hot tracking
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            guardedSlot([this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                TreeView1Change(current, previous);
            }));

    TntListBox2 = new QListWidget(this);
    TntListBox2->setObjectName(QStringLiteral("TntListBox2"));
    TntListBox2->setGeometry(kListRect);
    // Five columns, filled top to bottom, then the next column.
    TntListBox2->setFlow(QListView::TopToBottom);
    TntListBox2->setWrapping(true);
    TntListBox2->setResizeMode(QListView::Adjust);
    TntListBox2->setUniformItemSizes(true);
    TntListBox2->setGridSize(QSize(kListColumnWidth, kListItemHeight));
    TntListBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(TntListBox2, &QListWidget::itemClicked, this, guardedSlot([this](auto &&...) { TntListBox2Click(); }));

    guarded([this] { FormCreate(); });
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
    m_dressed = true;
    setBackground(lookupBackground(QStringLiteral("拼音查字法"),
        {{kTreeRect.adjusted(-8, -14, 8, 8), QStringLiteral("拼音"), true},
            {kListRect.adjusted(-8, -14, 8, 8), QStringLiteral("汉字"), true}}));
    TreeView1->setFont(QFont(QStringLiteral("宋体"), 10));
    buildTree();
    QFont listFont(QStringLiteral("宋体"));
    listFont.setPixelSize(20);
    TntListBox2->setFont(listFont);
}

void PinyinWindow::FormCreate()
{
    loadPinyinIndex();
}

void PinyinWindow::buildTree()
{
    const QIcon icon = nodeIcon();
    std::function<void(QTreeWidgetItem *, const PinyinNode &)> addChildren = [&](QTreeWidgetItem *item,
                                                                                 const PinyinNode &node) {
        for (const PinyinNode &child : node.children) {
            auto *childItem = new QTreeWidgetItem(item, {child.text});
            childItem->setIcon(0, icon);
            addChildren(childItem, child);
        }
    };
    QList<QTreeWidgetItem *> letters;
    for (const PinyinNode &letter : pinyinTree()) {
        auto *item = new QTreeWidgetItem(QStringList{letter.text});
        item->setIcon(0, icon);
        addChildren(item, letter);
        letters.append(item);
    }
    TreeView1->addTopLevelItems(letters);
}

void PinyinWindow::TreeView1Change(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // The selected node opens; the nodes the selection left close, except
    // those that still lead to it.
    for (QTreeWidgetItem *p = previous; p; p = p->parent())
        if (!current || !isAncestorOrSelf(p, current))
            p->setExpanded(false);
    TntListBox2->clear();
    if (!current)
        return;
    current->setExpanded(true);
    m_state.select(levelOf(current), current->text(0));
    const QStringList items = m_state.items();
    TntListBox2->addItems(items);
    fitColumnsToTheLongest(items);
}

// Five columns fit most lists; a longer pinyin (zhuāng) widens every column,
// since an item cut at the column's edge loses its tone mark.
void PinyinWindow::fitColumnsToTheLongest(const QStringList &items)
{
    const QFontMetrics metrics(TntListBox2->font());
    int widest = 0;
    for (const QString &item : items)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    const int margins = 2 * TntListBox2->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TntListBox2) + 6;
    const QSize cell(std::max(kListColumnWidth, widest + margins), kListItemHeight);
    TntListBox2->setGridSize(cell);
    for (int i = 0; i < TntListBox2->count(); ++i)
        TntListBox2->item(i)->setSizeHint(cell);
}

void PinyinWindow::TntListBox2Click()
{
    const QString character = m_state.characterAt(TntListBox2->currentRow());
    if (character.isEmpty())
        return;
    handOverCharacter(character);
    close();
}

} // namespace mirulan::ui
