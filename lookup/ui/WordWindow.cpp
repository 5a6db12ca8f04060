/*
 * Lays out the word lookup window and passes its input to m_search, whose model the list shows. A
 * search click, a preset text or a lookup from the pane leads to find() or lookUpFromPane() with
 * the text and the checked match mode, and both end in searched(), which updates the count and
 * selects a lone hit. onWordClicked() then turns the selected row's word into entry text for
 * explanationPane. Speech runs through m_readAloud, which the constructor fills after the controls
 * exist.
 */
#include "WordWindow.h"

#include "Artwork.h"
#include "EntryControls.h"
#include "ExplanationPane.h"
#include "Guard.h"
#include "Preferences.h"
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

WordWindow::WordWindow(QWidget *parent) : LookupFrame({QStringLiteral("词语查询"), QStringLiteral("词语查询")}, parent)
{
    setObjectName(QStringLiteral("WordWindow"));
    // Must run first: the voice and font setup below takes readAloudButton and explanationPane,
    // which are null until this has built them.
    buildControls();
    // Read at creation, as the font is: a changed order applies to windows opened after.
    m_search.setCommonestFirst(wordListsCommonestFirst(SettingsFile::program()));

    // At creation: the voice first, without it the window does not open; then
    // the pane font.
    m_readAloud = setUpVoiceAndFont(
        this, PaneKind::Word, readAloudButton, explanationPane, [this] { return wordEdit->text(); });
}

WordWindow::~WordWindow() = default;

void WordWindow::buildControls()
{
    backgroundLabel = background();
    backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));
    setBackground(windowTitle(),
        {
            {kInputCaption, QStringLiteral("输入词语：")},
            {kModeFrame, QStringLiteral("查询方式"), true},
            {kListFrame, QStringLiteral("词语列表"), true},
            {kPaneFrame, QStringLiteral("词语解释"), true},
            {kCountCaption, QStringLiteral("词语数：")},
        });

    // Qt passes a window's font down to children that set none of their own. The size is in
    // pixels, so it keeps to the fixed pixel geometry whatever the screen's DPI.
    QFont controlFont(QStringLiteral("宋体"));
    controlFont.setPixelSize(13);
    setFont(controlFont);

    helpToolButton = helpButton();
    helpToolButton->setObjectName(QStringLiteral("helpToolButton"));
    closeToolButton = closeButton();
    closeToolButton->setObjectName(QStringLiteral("closeToolButton"));

    wordEdit = new QLineEdit(this);
    wordEdit->setObjectName(QStringLiteral("wordEdit"));
    wordEdit->setGeometry(92, 46, 256, 26);
    wordEdit->setToolTip(QStringLiteral("请输入要查询的词语"));

    search = new QPushButton(QStringLiteral("查词"), this);
    search->setObjectName(QStringLiteral("search"));
    search->setGeometry(358, 46, 72, 26);

    m_matchButtons = addMatchButtons(this, kModeFrame,
        {{{Match::Exact, "exactMatchButton", QStringLiteral("精确")},
            {Match::Prefix, "prefixMatchButton", QStringLiteral("首位相符")},
            {Match::Suffix, "suffixMatchButton", QStringLiteral("末尾相符")},
            {Match::Contains, "containsMatchButton", QStringLiteral("模糊")}}});
    exactMatchButton = m_matchButtons.exact;
    prefixMatchButton = m_matchButtons.prefix;
    suffixMatchButton = m_matchButtons.suffix;
    containsMatchButton = m_matchButtons.contains;

    wordList = new QListView(this);
    wordList->setObjectName(QStringLiteral("wordList"));
    setUpResultList(wordList, m_search.model(), kListFrame);

    countLabel = new QLabel(this);
    countLabel->setObjectName(QStringLiteral("countLabel"));
    countLabel->setGeometry(90, 470, 120, 24);

    explanationPane = new ExplanationPane(PaneKind::Word, this);
    explanationPane->setObjectName(QStringLiteral("explanationPane"));
    // Left, right and bottom are inset by 8 and the top by 12, so the pane is 16 narrower and 20
    // shorter than kPaneFrame and leaves its border visible.
    explanationPane->setGeometry(kPaneFrame.adjusted(8, 12, -8, -8));

    const PaneButtons paneButtons = addPaneButtons(this, explanationPane);
    readAloudButton = paneButtons.readAloudButton;
    annotateButton = paneButtons.annotateButton;
    enlargeButton = paneButtons.enlargeButton;
    restoreSizeButton = paneButtons.restoreSizeButton;
    shrinkButton = paneButtons.shrinkButton;

    // Each call places the second widget right after the first, so the chain is built from front
    // to back; changing the order of the calls can break it.
    setTabOrder(wordEdit, search);
    setTabOrder(search, exactMatchButton);
    setTabOrder(exactMatchButton, wordList);
    setTabOrder(wordList, explanationPane);
    wordEdit->setFocus();

    // Comes after the controls are created, since the braces read the member pointers at this
    // point and a widget made later would be passed as null.
    wireSearchControls(this, {wordEdit, search, wordList, explanationPane, prefixMatchButton, exactMatchButton},
        {[this] { onSearchClicked(); }, [this] { onWordClicked(); }, [this] { onReadAloudClicked(); },
            [this] { searchFromPane(); }});
}

void WordWindow::presetAndSearch(const QString &text)
{
    wordEdit->setText(text);
    onSearchClicked();
}

void WordWindow::onSearchClicked()
{
    m_search.find(wordEdit->text(), m_matchButtons.checked());
    searched();
}

void WordWindow::searchFromPane()
{
    m_search.lookUpFromPane(wordEdit->text(), m_matchButtons.checked());
    searched();
}

void WordWindow::searched()
{
    countLabel->setText(m_search.countText());
    // The one word found is shown as a click on it would show it.
    if (m_search.singleHit())
        wordList->setCurrentIndex(m_search.model()->index(0));
}

void WordWindow::onWordClicked()
{
    // A list can have a current row that is not selected, and an empty list has no current row;
    // both leave the pane as it is.
    const QModelIndex current = wordList->currentIndex();
    if (!current.isValid() || !wordList->selectionModel()->isSelected(current))
        return;
    const QString word = m_search.model()->words().value(current.row());
    explanationPane->clear();
    explanationPane->showEntry(m_search.entryText(word));
}

void WordWindow::onReadAloudClicked()
{
    m_readAloud->press();
}

void WordWindow::onCloseClicked()
{
    // The search is closed before the base class handles the close; closeEvent() below does not
    // touch m_search.
    m_search.close();
    LookupFrame::onCloseClicked();
}

void WordWindow::closeEvent(QCloseEvent *event)
{
    // Closing hides the window; its speech goes on to its end.
    event->accept();
}

} // namespace mirulan::ui
