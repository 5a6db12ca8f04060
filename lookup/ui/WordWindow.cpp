#include "WordWindow.h"

#include "Artwork.h"
#include "EntryControls.h"
#include "ExplanationPane.h"
#include "Guard.h"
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
    buildControls();

    // FormCreate: the voice first, without it the window does not open; then
    // the pane font.
    m_readAloud = setUpVoiceAndFont(this, PaneKind::Word, ld, word_edit_jieshi, [this] { return word_edit_ci->text(); });
}

WordWindow::~WordWindow() = default;

void WordWindow::buildControls()
{
    Image1 = background();
    Image1->setObjectName(QStringLiteral("Image1"));
    setBackground(lookupBackground(windowTitle(), {
                                                          {kInputCaption, QStringLiteral("输入词语：")},
                                                          {kModeFrame, QStringLiteral("查询方式"), true},
                                                          {kListFrame, QStringLiteral("词语列表"), true},
                                                          {kPaneFrame, QStringLiteral("词语解释"), true},
                                                          {kCountCaption, QStringLiteral("词语数：")},
                                                      }));

    QFont controlFont(QStringLiteral("宋体"));
    controlFont.setPixelSize(13);
    setFont(controlFont);

    SpeedButton2 = helpButton();
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = closeButton();
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));

    word_edit_ci = new QLineEdit(this);
    word_edit_ci->setObjectName(QStringLiteral("word_edit_ci"));
    word_edit_ci->setGeometry(92, 46, 256, 26);
    word_edit_ci->setToolTip(QStringLiteral("请输入要查询的词语"));

    search = new QPushButton(QStringLiteral("查词"), this);
    search->setObjectName(QStringLiteral("search"));
    search->setGeometry(358, 46, 72, 26);

    m_matchButtons = addMatchButtons(this, kModeFrame,
                                     {{{Match::Exact, "word_opn_jq", QStringLiteral("精确")},
                                       {Match::Prefix, "word_opn_sw", QStringLiteral("首位相符")},
                                       {Match::Suffix, "word_opn_mw", QStringLiteral("末尾相符")},
                                       {Match::Contains, "word_opn_mh", QStringLiteral("模糊")}}});
    word_opn_jq = m_matchButtons.exact;
    word_opn_sw = m_matchButtons.prefix;
    word_opn_mw = m_matchButtons.suffix;
    word_opn_mh = m_matchButtons.contains;

    cylist = new QListView(this);
    cylist->setObjectName(QStringLiteral("cylist"));
    setUpResultList(cylist, m_search.model(), kListFrame);

    word_count = new QLabel(this);
    word_count->setObjectName(QStringLiteral("word_count"));
    word_count->setGeometry(90, 470, 120, 24);

    word_edit_jieshi = new ExplanationPane(PaneKind::Word, this);
    word_edit_jieshi->setObjectName(QStringLiteral("word_edit_jieshi"));
    word_edit_jieshi->setGeometry(kPaneFrame.adjusted(8, 12, -8, -8));

    const PaneButtons paneButtons = addPaneButtons(this, word_edit_jieshi);
    ld = paneButtons.ld;
    zhuyin = paneButtons.zhuyin;
    fd = paneButtons.fd;
    hy = paneButtons.hy;
    sx = paneButtons.sx;

    setTabOrder(word_edit_ci, search);
    setTabOrder(search, word_opn_jq);
    setTabOrder(word_opn_jq, cylist);
    setTabOrder(cylist, word_edit_jieshi);
    word_edit_ci->setFocus();

    wireSearchControls(this, {word_edit_ci, search, cylist, word_edit_jieshi, word_opn_sw, word_opn_jq},
        {[this] { onSearchClicked(); }, [this] { cylistClick(); }, [this] { onReadAloudClicked(); }, [this] { searchFromPane(); }});
}

void WordWindow::presetAndSearch(const QString &text)
{
    word_edit_ci->setText(text);
    onSearchClicked();
}

void WordWindow::onSearchClicked()
{
    m_search.find(word_edit_ci->text(), m_matchButtons.checked());
    searched();
}

void WordWindow::searchFromPane()
{
    m_search.lookUpFromPane(word_edit_ci->text(), m_matchButtons.checked());
    searched();
}

void WordWindow::searched()
{
    word_count->setText(m_search.countText());
    // The one word found is shown as a click on it would show it.
    if (m_search.singleHit())
        cylist->setCurrentIndex(m_search.model()->index(0));
}

void WordWindow::cylistClick()
{
    const QModelIndex current = cylist->currentIndex();
    if (!current.isValid() || !cylist->selectionModel()->isSelected(current))
        return;
    const QString word = m_search.model()->words().value(current.row());
    word_edit_jieshi->clear();
    word_edit_jieshi->showEntry(m_search.entryText(word));
}

void WordWindow::onReadAloudClicked()
{
    m_readAloud->press();
}

void WordWindow::onCloseClicked()
{
    m_search.close();
    LookupFrame::onCloseClicked();
}

void WordWindow::closeEvent(QCloseEvent *event)
{
    // Closing hides the window; its speech goes on to its end.
    event->accept();
}

} // namespace mirulan::ui
