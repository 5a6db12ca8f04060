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
        const QColor back = selected                 ? option.palette.color(QPalette::Active, QPalette::Highlight)
                            : appendixRowShaded(row) ? QApplication::palette().color(QPalette::Midlight)
                                                     : QColor(Qt::white);
        painter->fillRect(option.rect, back);
        painter->setPen(selected ? option.palette.color(QPalette::Active, QPalette::HighlightedText)
                                 : QColor(Qt::black));
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }
};

} // namespace

AppendixWindow::AppendixWindow(QWidget *parent) : LookupFrame({QStringLiteral("附录"), QString()}, parent)
{
    setBackground(lookupBackground(QStringLiteral("附录"), {{kListRect.adjusted(-4, -4, 4, 4), QString(), true},
                                                           {kBrowserRect.adjusted(-4, -4, 4, 4), QString(), true}}));
    Image1 = background();
    Image1->setObjectName(QStringLiteral("Image1"));
    SpeedButton1 = closeButton();
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    QPalette white;
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(kListRect);
    QFont song(QStringLiteral("宋体"));
    song.setPixelSize(16);
    ListBox1->setFont(song);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setItemDelegate(new AppendixRowDelegate(ListBox1));
    ListBox1->setPalette(white);
    for (const AppendixEntry &entry : appendixEntries())
        ListBox1->addItem(entry.caption);
    ListBox1->setCurrentRow(-1);
    // A change of the selection (keyboard or mouse press) opens the entry; the
    // click that follows a press on a new row does not open it a second time.
    // The list making its first row current when it takes the focus selects
    // nothing and opens nothing.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, guardedSlot([this] {
                m_rowOpenedByChange = selectedRow();
                ListBox1Click();
            }));
    connect(ListBox1, &QListWidget::itemClicked, this, guardedSlot([this](QListWidgetItem *item) {
                const int row = ListBox1->row(item);
                if (row == m_rowOpenedByChange) {
                    m_rowOpenedByChange = -1;
                    return;
                }
                ListBox1Click();
            }));

    WebBrowser1 = new QWidget(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(kBrowserRect);
    WebBrowser1->setAutoFillBackground(true);
    WebBrowser1->setPalette(white);
    auto *layout = new QVBoxLayout(WebBrowser1);
    layout->setContentsMargins(0, 0, 0, 0);
}

AppendixWindow::~AppendixWindow() = default;

int AppendixWindow::selectedRow() const
{
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}

void AppendixWindow::ListBox1Click()
{
    const int row = selectedRow();
    const std::optional<QUrl> address = appendixAddress(row);
    if (!address)
        return;
    if (!m_browser) {
        m_browser = makeAppendixBrowser(WebBrowser1);
        m_browser->loadFailed = [this](const AppendixLoadFailure &failure) { showLoadFailure(failure); };
        WebBrowser1->layout()->addWidget(m_browser->widget());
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
