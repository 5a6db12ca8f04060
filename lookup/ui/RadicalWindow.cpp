#include "RadicalWindow.h"

#include "Artwork.h"
#include "CurrentWindows.h"
#include "Guard.h"
#include "RadicalList.h"
#include "RadicalListReader.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace mirulan::ui {

namespace {

const QRect kListRect(24, 98, 318, 386);
constexpr int kRadicalPixels = 17;
constexpr int kTextMargin = 4;
const QRect kRightRect(370, 70, 304, 414);

// A grid that reports the user's cell choice: a click on a cell (also the one
// already selected) or a move of the selection by the keyboard.  Fills made
// by the window itself report nothing.
class CellGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    std::function<void(int row, int column)> onChoice;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QTableWidget::mousePressEvent(event);
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index.isValid() && onChoice)
            onChoice(index.row(), index.column());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const QModelIndex before = currentIndex();
        QTableWidget::keyPressEvent(event);
        const QModelIndex after = currentIndex();
        if (after.isValid() && after != before && onChoice)
            onChoice(after.row(), after.column());
    }
};

} // namespace

// Headings red 黑体 on sky blue in the all view, everything else blue 宋体 on
// white; the text at the item's top-left corner.
class RadicalItemDelegate : public QStyledItemDelegate {
public:
    explicit RadicalItemDelegate(RadicalWindow *window) : QStyledItemDelegate(window), m_window(window) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool heading = m_window->m_state.isHeadingShown(index.row());
        QFont font(heading ? QStringLiteral("黑体") : QStringLiteral("宋体"));
        if (heading)
            font.setPointSize(13);
        else
            font.setPixelSize(kRadicalPixels); // 11 points leave 亠 冖 艹 too small to tell apart
        QColor background = heading ? QColor(166, 202, 240) : QColor(Qt::white);
        QColor text = heading ? QColor(Qt::red) : QColor(Qt::blue);
        if (option.state & QStyle::State_Selected) {
            background = option.palette.highlight().color();
            text = option.palette.highlightedText().color();
        }
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setFont(font);
        painter->setPen(text);
        // Clear of the list's border, and centred in the row, so that no glyph is cut.
        painter->drawText(option.rect.adjusted(kTextMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->restore();
        if (heading)
            m_window->headingDrawn();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {m_window->ListBox1->viewport()->width() / 3, m_window->m_itemHeight};
    }

private:
    RadicalWindow *m_window;
};

RadicalWindow::RadicalWindow(QWidget *parent)
    : LookupFrame({QStringLiteral("部首查字"), QString(), {kLookupWidth, kLookupHeight}, true}, parent)
{
    const QFont song(QStringLiteral("宋体"), 10);

    TntImage1 = background();
    TntImage1->setObjectName(QStringLiteral("TntImage1"));
    setBackground(lookupBackground(QStringLiteral("部首查字法"),
        {{QRect(16, 56, 334, 436), QStringLiteral("部首"), true},
            {kRightRect.adjusted(-8, -14, 8, 8), QStringLiteral("汉字"), true}}));
    TntSpeedButton5 = closeButton();
    TntSpeedButton5->setObjectName(QStringLiteral("TntSpeedButton5"));

    TntLabel1 = new QLabel(QStringLiteral("选择部首"), this);
    TntLabel1->setObjectName(QStringLiteral("TntLabel1"));
    TntLabel1->setFont(song);
    TntLabel1->setGeometry(24, 68, 70, 24);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFont(song);
    ComboBox1->addItems(radicallist::choices());
    ComboBox1->setCurrentText(QStringLiteral("所有部首"));
    ComboBox1->setGeometry(96, 68, 140, 24);

    m_radicals = new QStringListModel(this);
    ListBox1 = new QListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(kListRect);
    ListBox1->setModel(m_radicals);
    ListBox1->setItemDelegate(new RadicalItemDelegate(this));
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setFlow(QListView::TopToBottom); // three columns, filled down each
    ListBox1->setWrapping(true);
    ListBox1->setResizeMode(QListView::Adjust);
    ListBox1->setUniformItemSizes(true);
    // A click, or a move of the selection with the keys, chooses the radical.
    connect(ListBox1, &QListView::clicked, this, guardedSlot([this](auto &&...) { ListBox1Click(); }));
    // (The selection, not the current item: focus alone moves the current item.)
    connect(ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guardedSlot([this](auto &&...) { ListBox1Click(); }));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(song);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QPalette white = Label1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Label1->setPalette(white);
    Label1->setGeometry(kRightRect.left(), kRightRect.top(), 90, 26);

    TntListBox2 = new QListWidget(this);
    TntListBox2->setObjectName(QStringLiteral("TntListBox2"));
    TntListBox2->setFont(song);
    TntListBox2->setToolTip(QStringLiteral("选择部首外笔画"));
    TntListBox2->setUniformItemSizes(true);
    TntListBox2->setGridSize(QSize(84, 19));
    TntListBox2->setGeometry(kRightRect.left(), kRightRect.top() + 34, 90, kRightRect.height() - 34);
    connect(TntListBox2, &QListWidget::itemClicked, this, guardedSlot([this](auto &&...) { TntListBox2Click(); }));
    connect(TntListBox2, &QListWidget::itemSelectionChanged, this, guardedSlot([this](auto &&...) { TntListBox2Click(); }));

    auto *grid = new CellGrid(this);
    tntStringGrid1 = grid;
    tntStringGrid1->setObjectName(QStringLiteral("tntStringGrid1"));
    tntStringGrid1->setFont(QFont(QStringLiteral("宋体"), 12));
    tntStringGrid1->setRowCount(radicals::gridRows);
    tntStringGrid1->setColumnCount(9);
    tntStringGrid1->horizontalHeader()->hide();
    tntStringGrid1->verticalHeader()->hide();
    tntStringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    tntStringGrid1->horizontalHeader()->setDefaultSectionSize(31);
    tntStringGrid1->verticalHeader()->setMinimumSectionSize(1);
    tntStringGrid1->verticalHeader()->setDefaultSectionSize(30);
    tntStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tntStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    tntStringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tntStringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tntStringGrid1->setGeometry(kRightRect.left() + 98, kRightRect.top(), kRightRect.width() - 98,
                                11 * 30 + 2 + tntStringGrid1->horizontalScrollBar()->sizeHint().height());
    tntStringGrid1->setCurrentCell(0, 0); // a grid always has a selected cell, the first at start
    grid->onChoice = [this](int row, int column) { guarded([&] { TntStringGrid1SelectCell(row, column); }); };

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, guardedSlot([this](auto &&...) { ComboBox1Change(); }));

    // Creation: the window's own copy of the radical list text is taken by its state.
    m_radicals->setStringList(m_state.entries());
}

void RadicalWindow::ComboBox1Change()
{
    m_state.choose(ComboBox1->currentText());
    m_radicals->setStringList(m_state.entries());
}

void RadicalWindow::headingDrawn()
{
    if (m_itemHeight == 23)
        return;
    m_itemHeight = 23;
    // Relayout after the paint that found the heading.
    QTimer::singleShot(0, ListBox1, [this] { ListBox1->doItemsLayout(); });
}

void RadicalWindow::ListBox1Click()
{
    const QModelIndexList selected = ListBox1->selectionModel()->selectedIndexes();
    if (!m_state.clickRadical(selected.isEmpty() ? -1 : selected.first().row()))
        return;
    Label1->setText(m_state.radicalCaption());
    TntListBox2->clear();
    TntListBox2->addItems(m_state.labels());
    fillGrid();
}

void RadicalWindow::TntListBox2Click()
{
    const QList<QListWidgetItem *> selected = TntListBox2->selectedItems();
    if (!m_state.clickLabel(selected.isEmpty() ? -1 : TntListBox2->row(selected.first())))
        return;
    fillGrid();
}

void RadicalWindow::fillGrid()
{
    const int columns = m_state.gridColumns();
    tntStringGrid1->setColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < radicals::gridRows; ++r) {
            auto *item = new QTableWidgetItem(m_state.gridCell(c, r));
            item->setTextAlignment(Qt::AlignCenter);
            tntStringGrid1->setItem(r, c, item);
        }
    }
}

void RadicalWindow::TntStringGrid1SelectCell(int row, int column)
{
    const QTableWidgetItem *item = tntStringGrid1->item(row, column);
    if (!item || item->text().isEmpty())
        return;
    handOverCharacter(item->text());
    close();
}

} // namespace mirulan::ui
