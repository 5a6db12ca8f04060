#include "AppendixWindow.h"

#include "AppendixBrowser.h"
#include "AppendixEntries.h"
#include "Artwork.h"
#include "Guard.h"
#include "OtherLog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirulan::ui {

namespace {

constexpr int kRowHeight = 20;
const QRect kListRect(16, 56, 150, 19 * kRowHeight + 4);
const QRect kBrowserRect(180, 56, 499, 436);

// Rows alternate white and the light 3-D colour (the midlight role, as Qt
// maps the system colours); the text sits black at the row's top-left
// corner.  The selected row is highlighted, so that the list shows which page
// is open.
class AppendixRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        // The active colours even when the focus is in the page beside the list.
        const QColor back = selected ? option.palette.color(QPalette::Active, QPalette::Highlight)
            : appendixRowShaded(row) ? QApplication::palette().color(QPalette::Midlight)
                                     : QColor(Qt::white);
        painter->fillRect(option.rect, back);
        painter->setPen(
            selected ? option.palette.color(QPalette::Active, QPalette::HighlightedText) : QColor(Qt::black));
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }
};

} // namespace

// Its pixels stay while hidden: the page's own process draws into its
// native window, and keeps its page for the next opening.
AppendixWindow::AppendixWindow(QWidget *parent)
    : LookupFrame({QStringLiteral("附录"), QString(), {kLookupWidth, kLookupHeight}, false, false}, parent)
{
    setBackground(lookupBackground(QStringLiteral("附录"),
        {{kListRect.adjusted(-4, -4, 4, 4), QString(), true}, {kBrowserRect.adjusted(-4, -4, 4, 4), QString(), true}}));
    backgroundLabel = background();
    backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));
    closeToolButton = closeButton();
    closeToolButton->setObjectName(QStringLiteral("closeToolButton"));
    QPalette white;
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);

    entryList = new QListWidget(this);
    entryList->setObjectName(QStringLiteral("entryList"));
    entryList->setGeometry(kListRect);
    QFont song(QStringLiteral("宋体"));
    song.setPixelSize(16);
    entryList->setFont(song);
    entryList->setUniformItemSizes(true);
    entryList->setItemDelegate(new AppendixRowDelegate(entryList));
    entryList->setPalette(white);
    for (const AppendixEntry &entry : appendixEntries())
        entryList->addItem(entry.caption);
    entryList->setCurrentRow(-1);
    // A change of the selection (keyboard or mouse press) opens the entry; the
    // click that follows a press on a new row does not open it a second time.
    // The list making its first row current when it takes the focus selects
    // nothing and opens nothing.
    connect(entryList, &QListWidget::itemSelectionChanged, this, guardedSlot([this] {
        m_rowOpenedByChange = selectedRow();
        onEntryClicked();
    }));
    connect(entryList, &QListWidget::itemClicked, this, guardedSlot([this](QListWidgetItem *item) {
        const int row = entryList->row(item);
        if (row == m_rowOpenedByChange) {
            m_rowOpenedByChange = -1;
            return;
        }
        onEntryClicked();
    }));

    browserArea = new QWidget(this);
    browserArea->setObjectName(QStringLiteral("browserArea"));
    browserArea->setGeometry(kBrowserRect);
    browserArea->setAutoFillBackground(true);
    browserArea->setPalette(white);
    auto *layout = new QVBoxLayout(browserArea);
    layout->setContentsMargins(0, 0, 0, 0);
}

AppendixWindow::~AppendixWindow() = default;

int AppendixWindow::selectedRow() const
{
    const QList<QListWidgetItem *> selected = entryList->selectedItems();
    return selected.isEmpty() ? -1 : entryList->row(selected.first());
}

void AppendixWindow::onEntryClicked()
{
    const int row = selectedRow();
    const std::optional<QUrl> address = appendixAddress(row);
    if (!address)
        return;
    if (!m_browser) {
        m_browser = makeAppendixBrowser(browserArea);
        m_browser->loadFailed = [this](const AppendixLoadFailure &failure) { showLoadFailure(failure); };
        browserArea->layout()->addWidget(m_browser->widget());
        m_browser->widget()->show();
    }
    m_openedEntry = appendixEntries().at(row).caption;
    m_browser->open(*address);
}

void AppendixWindow::showLoadFailure(const AppendixLoadFailure &failure)
{
    qCWarning(lcOther).noquote() << QStringLiteral("appendix entry %1 could not load %2 - %3 (code %4)")
                                        .arg(m_openedEntry, failure.address.toDisplayString(), failure.engineText)
                                        .arg(failure.code);
    m_browser->showHtml(appendixFailurePage(m_openedEntry, failure));
}

void AppendixWindow::hideEvent(QHideEvent *event)
{
    // A hidden window keeps its list but not its page.
    m_browser.reset();
    LookupFrame::hideEvent(event);
}

} // namespace mirulan::ui
