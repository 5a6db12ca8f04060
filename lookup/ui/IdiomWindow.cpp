/*
 * Runs the idiom lookup window: the input and the checked match button go to m_search, whose model
 * feeds the list, and the chosen row's entry goes to the explanation pane. The search button, a
 * preset text and a lookup from the pane all end in searched(), which updates the count and opens
 * a lone hit. The window also keeps a weak link to the advanced search window it opened last; that
 * window is attached to this one, so it is detached on closing, on destruction and before another
 * is opened.
 */
#include "IdiomWindow.h"

#include "AdvancedSearchWindow.h"
#include "Artwork.h"
#include "EntryControls.h"
#include "ExplanationPane.h"
#include "Guard.h"
#include "PaneLogic.h"
#include "ReadAloud.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace mirulan::ui {

using namespace entryLayout;

IdiomWindow::IdiomWindow(QWidget *parent)
    : LookupFrame({QStringLiteral("成语查询"), QStringLiteral("成语查询")}, parent)
{
    setObjectName(QStringLiteral("IdiomWindow"));
    // Has to come first: setUpVoiceAndFont is given readAloudButton and explanationPane, which are
    // null until the controls are built.
    buildControls();

    // At creation: the voice first, without it the window does not open; then
    // the pane font.  The query is not opened.
    m_readAloud = setUpVoiceAndFont(
        this, PaneKind::Idiom, readAloudButton, explanationPane, [this] { return idiomEdit->text(); });
}

IdiomWindow::~IdiomWindow()
{
    // Done while this window's members still exist, as the advanced search was given a pointer to
    // this window.
    letGoOfAdvancedSearch();
    // Destroying the window silences its voice.
    if (m_readAloud)
        m_readAloud->stop();
}

void IdiomWindow::buildControls()
{
    backgroundLabel = background();
    backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));
    setBackground(windowTitle(),
        {
            {kInputCaption, QStringLiteral("输入成语：")},
            {kModeFrame, QStringLiteral("查询方式"), true},
            {kListFrame, QStringLiteral("成语列表"), true},
            {kPaneFrame, QStringLiteral("成语解释"), true},
            {kCountCaption, QStringLiteral("成语数：")},
        });

    QFont controlFont(QStringLiteral("宋体"));
    controlFont.setPixelSize(13);
    setFont(controlFont);

    helpToolButton = helpButton();
    helpToolButton->setObjectName(QStringLiteral("helpToolButton"));
    closeToolButton = closeButton();
    closeToolButton->setObjectName(QStringLiteral("closeToolButton"));
    closeToolButton->setToolTip(QStringLiteral(" 关闭"));

    idiomEdit = new QLineEdit(this);
    idiomEdit->setObjectName(QStringLiteral("idiomEdit"));
    idiomEdit->setGeometry(92, 46, 256, 26);

    search = new QPushButton(QStringLiteral("查词"), this);
    search->setObjectName(QStringLiteral("search"));
    search->setGeometry(358, 46, 72, 26);

    m_matchButtons = addMatchButtons(this, kModeFrame,
        {{{Match::Exact, "exactMatchButton", QStringLiteral("精确查询")},
            {Match::Prefix, "prefixMatchButton", QStringLiteral("首位相符")},
            {Match::Suffix, "suffixMatchButton", QStringLiteral("末尾相符")},
            {Match::Contains, "containsMatchButton", QStringLiteral("模糊查询")}}});
    // m_matchButtons keeps the group for checked(); the public members are further pointers to the
    // same four buttons.
    prefixMatchButton = m_matchButtons.prefix;
    suffixMatchButton = m_matchButtons.suffix;
    exactMatchButton = m_matchButtons.exact;
    containsMatchButton = m_matchButtons.contains;

    idiomList = new QListView(this);
    idiomList->setObjectName(QStringLiteral("idiomList"));
    // The list shows m_search's own model, so a search fills it without the window copying any
    // rows.
    setUpResultList(idiomList, m_search.model(), kListFrame);

    countLabel = new QLabel(this);
    countLabel->setObjectName(QStringLiteral("countLabel"));
    countLabel->setGeometry(90, 470, 120, 24);
    countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    advancedSearchButton = new QPushButton(QStringLiteral("高级搜索"), this);
    advancedSearchButton->setObjectName(QStringLiteral("advancedSearchButton"));
    advancedSearchButton->setToolTip(QStringLiteral("高级搜索"));
    advancedSearchButton->setGeometry(340, 470, 90, 26);

    explanationPane = new ExplanationPane(PaneKind::Idiom, this);
    explanationPane->setObjectName(QStringLiteral("explanationPane"));
    explanationPane->setGeometry(kPaneFrame.adjusted(8, 12, -8, -8));
    const PaneButtons paneButtons = addPaneButtons(this, explanationPane);
    readAloudButton = paneButtons.readAloudButton;
    annotateButton = paneButtons.annotateButton;
    enlargeButton = paneButtons.enlargeButton;
    restoreSizeButton = paneButtons.restoreSizeButton;
    shrinkButton = paneButtons.shrinkButton;

    setTabOrder(idiomEdit, search);
    setTabOrder(search, exactMatchButton);
    setTabOrder(exactMatchButton, idiomList);
    setTabOrder(idiomList, explanationPane);
    idiomEdit->setFocus();

    wireSearchControls(this, {idiomEdit, search, idiomList, explanationPane, prefixMatchButton, exactMatchButton},
        {[this] { onSearchClicked(); }, [this] { onIdiomClicked(); }, [this] { onReadAloudClicked(); },
            [this] { searchFromPane(); }});
    connect(
        advancedSearchButton, &QPushButton::clicked, this, [this] { guarded([this] { onAdvancedSearchClicked(); }); });
}

IdiomCondition IdiomWindow::condition() const
{
    // Read from the controls at each call, so it follows what the user has typed or checked since
    // the last search.
    return {idiomEdit->text(), m_matchButtons.checked()};
}

void IdiomWindow::presetAndSearch(const QString &text)
{
    // The text goes into the input first because onSearchClicked reads it from there.
    idiomEdit->setText(text);
    // A database failure is shown and the window opens all the same, rather
    // than staying behind unseen.
    guarded([this] { onSearchClicked(); });
}

void IdiomWindow::onSearchClicked()
{
    m_search.find(idiomEdit->text(), m_matchButtons.checked());
    searched();
}

void IdiomWindow::searchFromPane()
{
    m_search.lookUpFromPane(idiomEdit->text(), m_matchButtons.checked());
    searched();
}

void IdiomWindow::searched()
{
    countLabel->setText(m_search.countText());
    // The one idiom found is shown as a click on it would show it.
    if (m_search.singleHit())
        idiomList->setCurrentIndex(m_search.model()->index(0));
}

void IdiomWindow::onIdiomClicked()
{
    const QModelIndex current = idiomList->currentIndex();
    // A row can be current without being selected, and such a row must not open an entry. An
    // invalid index means that the list has no current row.
    if (!current.isValid() || !idiomList->selectionModel()->isSelected(current))
        return;
    // Fetched before the pane is cleared, so that if the lookup throws, the old entry stays on
    // display.
    const QString text = m_search.entryText(current.data().toString());
    explanationPane->clear();
    explanationPane->showEntry(text);
}

void IdiomWindow::onReadAloudClicked()
{
    m_readAloud->press();
}

void IdiomWindow::onCloseClicked()
{
    m_search.close();
    LookupFrame::onCloseClicked();
}

void IdiomWindow::onAdvancedSearchClicked()
{
    // An earlier advanced search window is only detached here, not closed.
    letGoOfAdvancedSearch();
    windows().open(WindowClass::AdvancedSearch, [this](QWidget *window) {
        // The cast is unchecked and relies on addLookupWindows registering AdvancedSearchWindow
        // under WindowClass::AdvancedSearch.
        auto *advanced = static_cast<AdvancedSearchWindow *>(window);
        m_advanced = advanced;
        advanced->attach(this);
        // With this as the context object the connection ends when the idiom window is destroyed,
        // so a later count cannot reach a label that is gone.
        connect(&advanced->logic(), &AdvancedSearch::listCounted, this,
            [this] { countLabel->setText(m_search.countText()); });
        const QString input = idiomEdit->text();
        // Only the first character is offered: with 一心一意 in the input, that is 一. An empty input
        // has no first character to take.
        if (!input.isEmpty())
            advanced->offerCondition(characterAt(input, 0).toString());
    });
}

void IdiomWindow::letGoOfAdvancedSearch()
{
    // m_advanced is a QPointer and turns null when the advanced window is destroyed, so this test
    // also covers one that has gone by itself.
    if (m_advanced)
        m_advanced->detach();
    m_advanced = nullptr;
}

void IdiomWindow::closeEvent(QCloseEvent *event)
{
    // A run of the advanced search on this window ends before the window goes.
    if (m_advanced) {
        // The pointer is left set, so the destructor calls detach again if the advanced window
        // still exists by then; detach has to bear being called twice.
        m_advanced->detach();
        m_advanced->close();
    }
    event->accept();
}

} // namespace mirulan::ui
