/*
 * Finds a character by its radical in steps. The stroke-group box sets what the radical list
 * shows, choosing a radical fills the column of labels and the character grid, and choosing a
 * label refills the grid alone; a grid cell with a character in it hands that over and closes the
 * window. The content comes from m_state: each handler reports the choice to it first and then
 * redraws from its answers. The radical list is painted by a delegate that reads the window's
 * state and row height and reports back when it has painted a heading.
 */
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
    // The base class handles the press first, so the selection is up to date when onChoice runs.
    // onChoice can close the window, so it comes last. A press beside the cells gives an invalid
    // index and reports nothing.
    void mousePressEvent(QMouseEvent *event) override
    {
        QTableWidget::mousePressEvent(event);
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index.isValid() && onChoice)
            onChoice(index.row(), index.column());
    }
    // The current cell is compared before and after the base class has handled the key, so
    // whichever key moves it counts, and one that does not, such as an arrow at the grid's edge,
    // reports nothing.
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
    explicit RadicalItemDelegate(RadicalWindow *window) : QStyledItemDelegate(window), m_window(window) { }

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
        // The selection colours replace both sets, so a selected heading loses its red on blue.
        if (option.state & QStyle::State_Selected) {
            background = option.palette.highlight().color();
            text = option.palette.highlightedText().color();
        }
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setFont(font);
        painter->setPen(text);
        // Clear of the list's border, and centred in the row, so that no glyph is cut.
        painter->drawText(
            option.rect.adjusted(kTextMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        painter->restore();
        if (heading)
            m_window->headingDrawn();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // A third of the viewport gives the three columns, 100 pixels each at a width of 300. The
        // height is shared by all rows, as the list is set to uniform item sizes.
        return {m_window->radicalList->viewport()->width() / 3, m_window->m_itemHeight};
    }

private:
    RadicalWindow *m_window;
};

RadicalWindow::RadicalWindow(QWidget *parent)
    : LookupFrame({QStringLiteral("部首查字"), QString(), {kLookupWidth, kLookupHeight}, true}, parent)
{
    const QFont song(QStringLiteral("宋体"), 10);

    backgroundLabel = background();
    backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));
    setBackground(QStringLiteral("部首查字法"),
        {{QRect(16, 56, 334, 436), QStringLiteral("部首"), true},
            {kRightRect.adjusted(-8, -14, 8, 8), QStringLiteral("汉字"), true}});
    closeToolButton = closeButton();
    closeToolButton->setObjectName(QStringLiteral("closeToolButton"));

    strokeGroupCaption = new QLabel(QStringLiteral("选择部首"), this);
    strokeGroupCaption->setObjectName(QStringLiteral("strokeGroupCaption"));
    strokeGroupCaption->setFont(song);
    strokeGroupCaption->setGeometry(24, 68, 70, 24);

    strokeGroupChoice = new QComboBox(this);
    strokeGroupChoice->setObjectName(QStringLiteral("strokeGroupChoice"));
    strokeGroupChoice->setFont(song);
    strokeGroupChoice->addItems(radicallist::choices());
    strokeGroupChoice->setCurrentText(QStringLiteral("所有部首"));
    strokeGroupChoice->setGeometry(96, 68, 140, 24);

    m_radicals = new QStringListModel(this);
    radicalList = new QListView(this);
    radicalList->setObjectName(QStringLiteral("radicalList"));
    radicalList->setGeometry(kListRect);
    radicalList->setModel(m_radicals);
    // The view does not take ownership of a delegate; this one is a child of the window and is
    // deleted with it.
    radicalList->setItemDelegate(new RadicalItemDelegate(this));
    radicalList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    radicalList->setFlow(QListView::TopToBottom); // three columns, filled down each
    radicalList->setWrapping(true);
    radicalList->setResizeMode(QListView::Adjust);
    radicalList->setUniformItemSizes(true);
    // A click, or a move of the selection with the keys, chooses the radical.
    connect(radicalList, &QListView::clicked, this, guardedSlot([this](auto &&...) { onRadicalClicked(); }));
    // (The selection, not the current item: focus alone moves the current item.)
    connect(radicalList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        guardedSlot([this](auto &&...) { onRadicalClicked(); }));

    radicalLabel = new QLabel(this);
    radicalLabel->setObjectName(QStringLiteral("radicalLabel"));
    radicalLabel->setFont(song);
    radicalLabel->setAlignment(Qt::AlignCenter);
    radicalLabel->setAutoFillBackground(true);
    QPalette white = radicalLabel->palette();
    white.setColor(QPalette::Window, Qt::white);
    radicalLabel->setPalette(white);
    radicalLabel->setGeometry(kRightRect.left(), kRightRect.top(), 90, 26);

    characterList = new QListWidget(this);
    characterList->setObjectName(QStringLiteral("characterList"));
    characterList->setFont(song);
    characterList->setToolTip(QStringLiteral("选择部首外笔画"));
    characterList->setUniformItemSizes(true);
    characterList->setGridSize(QSize(84, 19));
    characterList->setGeometry(kRightRect.left(), kRightRect.top() + 34, 90, kRightRect.height() - 34);
    // One click can raise both this signal and the next and so call onCharacterClicked twice; the
    // result of m_state.clickLabel decides whether the grid is filled again.
    connect(characterList, &QListWidget::itemClicked, this, guardedSlot([this](auto &&...) { onCharacterClicked(); }));
    connect(characterList, &QListWidget::itemSelectionChanged, this,
        guardedSlot([this](auto &&...) { onCharacterClicked(); }));

    auto *grid = new CellGrid(this);
    characterGrid = grid;
    characterGrid->setObjectName(QStringLiteral("characterGrid"));
    characterGrid->setFont(QFont(QStringLiteral("宋体"), 12));
    characterGrid->setRowCount(radicals::gridRows);
    characterGrid->setColumnCount(9);
    characterGrid->horizontalHeader()->hide();
    characterGrid->verticalHeader()->hide();
    characterGrid->horizontalHeader()->setMinimumSectionSize(1);
    characterGrid->horizontalHeader()->setDefaultSectionSize(31);
    characterGrid->verticalHeader()->setMinimumSectionSize(1);
    characterGrid->verticalHeader()->setDefaultSectionSize(30);
    characterGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    characterGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    characterGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    characterGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Eleven rows of 30 are 330 pixels, plus 2 and the horizontal bar. The vertical bar is off, so
    // the 11 has to agree with radicals::gridRows. The width is 304 - 98 = 206, room for six
    // columns of 31 and part of a seventh; the rest are reached with the bar.
    characterGrid->setGeometry(kRightRect.left() + 98, kRightRect.top(), kRightRect.width() - 98,
        11 * 30 + 2 + characterGrid->horizontalScrollBar()->sizeHint().height());
    characterGrid->setCurrentCell(0, 0); // a grid always has a selected cell, the first at start
    // Called straight from the grid's event handlers and not through a signal, so it is wrapped in
    // guarded here: an exception must not escape into Qt's event loop.
    grid->onChoice = [this](int row, int column) { guarded([&] { onGridCellChosen(row, column); }); };

    // Connected only now, so that addItems and setCurrentText above do not run the handler while
    // the window is still being built.
    connect(strokeGroupChoice, &QComboBox::currentIndexChanged, this,
        guardedSlot([this](auto &&...) { onStrokeGroupChanged(); }));

    // Creation: the window's own copy of the radical list text is taken by its state.
    m_radicals->setStringList(m_state.entries());
}

void RadicalWindow::onStrokeGroupChanged()
{
    m_state.choose(strokeGroupChoice->currentText());
    // New strings reset the model, which drops the selection without a selectionChanged signal.
    // The caption, the labels and the grid therefore keep the last radical until another one is
    // chosen.
    m_radicals->setStringList(m_state.entries());
}

void RadicalWindow::headingDrawn()
{
    if (m_itemHeight == 23)
        return;
    // Set before the relayout, which reads it through the delegate's sizeHint. It then stays at
    // 23, so later headings return above. A layout done at once would move the items while they
    // are being painted.
    m_itemHeight = 23;
    // Relayout after the paint that found the heading.
    QTimer::singleShot(0, radicalList, [this] { radicalList->doItemsLayout(); });
}

void RadicalWindow::onRadicalClicked()
{
    const QModelIndexList selected = radicalList->selectionModel()->selectedIndexes();
    // No selection is passed on as -1. On false the caption, the labels and the grid stay as they
    // are.
    if (!m_state.clickRadical(selected.isEmpty() ? -1 : selected.first().row()))
        return;
    radicalLabel->setText(m_state.radicalCaption());
    characterList->clear();
    characterList->addItems(m_state.labels());
    fillGrid();
}

void RadicalWindow::onCharacterClicked()
{
    const QList<QListWidgetItem *> selected = characterList->selectedItems();
    if (!m_state.clickLabel(selected.isEmpty() ? -1 : characterList->row(selected.first())))
        return;
    fillGrid();
}

void RadicalWindow::fillGrid()
{
    const int columns = m_state.gridColumns();
    characterGrid->setColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < radicals::gridRows; ++r) {
            // Every cell gets a new item, empty ones included, so nothing of the previous fill
            // remains. gridCell takes the column first but setItem the row first; setItem takes
            // ownership and deletes the item it replaces.
            auto *item = new QTableWidgetItem(m_state.gridCell(c, r));
            item->setTextAlignment(Qt::AlignCenter);
            characterGrid->setItem(r, c, item);
        }
    }
}

void RadicalWindow::onGridCellChosen(int row, int column)
{
    // Before the first fill a cell has no item, and after it some items can be empty. Both are
    // ignored, so the keys can cross such cells without closing the window.
    const QTableWidgetItem *item = characterGrid->item(row, column);
    if (!item || item->text().isEmpty())
        return;
    handOverCharacter(item->text());
    close();
}

} // namespace mirulan::ui
