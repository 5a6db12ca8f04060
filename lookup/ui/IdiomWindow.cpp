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

IdiomWindow::IdiomWindow(QWidget *parent) : LookupFrame({QStringLiteral("成语查询"), QStringLiteral("成语查询")}, parent)
{
    setObjectName(QStringLiteral("IdiomWindow"));
    buildControls();

    // FormCreate: the voice first, without it the window does not open; then
    // the pane font.  The query is not opened.
    m_readAloud = setUpVoiceAndFont(this, PaneKind::Idiom, ld, cyjs, [this] { return chengyu_edit1->text(); });
}

IdiomWindow::~IdiomWindow()
{
    letGoOfAdvancedSearch();
    // Destroying the window silences its voice.
    if (m_readAloud)
        m_readAloud->stop();
}

void IdiomWindow::buildControls()
{
    Image1 = background();
    Image1->setObjectName(QStringLiteral("Image1"));
    setBackground(lookupBackground(windowTitle(), {
                                                      {kInputCaption, QStringLiteral("输入成语：")},
                                                      {kModeFrame, QStringLiteral("查询方式"), true},
                                                      {kListFrame, QStringLiteral("成语列表"), true},
                                                      {kPaneFrame, QStringLiteral("成语解释"), true},
                                                      {kCountCaption, QStringLiteral("成语数：")},
                                                  }));

    QFont controlFont(QStringLiteral("宋体"));
    controlFont.setPixelSize(13);
    setFont(controlFont);

    SpeedButton1 = helpButton();
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    cy_btn_exit = closeButton();
    cy_btn_exit->setObjectName(QStringLiteral("cy_btn_exit"));
    cy_btn_exit->setToolTip(QStringLiteral(" 关闭"));

    chengyu_edit1 = new QLineEdit(this);
    chengyu_edit1->setObjectName(QStringLiteral("chengyu_edit1"));
    chengyu_edit1->setGeometry(92, 46, 256, 26);

    search = new QPushButton(QStringLiteral("查词"), this);
    search->setObjectName(QStringLiteral("search"));
    search->setGeometry(358, 46, 72, 26);

    m_matchButtons = addMatchButtons(this, kModeFrame,
        {{{Match::Exact, "word_opn_jq", QStringLiteral("精确查询")},
            {Match::Prefix, "word_opn_sw", QStringLiteral("首位相符")},
            {Match::Suffix, "word_opn_mw", QStringLiteral("末尾相符")},
            {Match::Contains, "word_opn_mh", QStringLiteral("模糊查询")}}});
    word_opn_sw = m_matchButtons.prefix;
    word_opn_mw = m_matchButtons.suffix;
    word_opn_jq = m_matchButtons.exact;
    word_opn_mh = m_matchButtons.contains;

    chylist = new QListView(this);
    chylist->setObjectName(QStringLiteral("chylist"));
    setUpResultList(chylist, m_search.model(), kListFrame);

    cy_count = new QLabel(this);
    cy_count->setObjectName(QStringLiteral("cy_count"));
    cy_count->setGeometry(90, 470, 120, 24);
    cy_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    SpeedButton2 = new QPushButton(QStringLiteral("高级搜索"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("高级搜索"));
    SpeedButton2->setGeometry(340, 470, 90, 26);

    cyjs = new ExplanationPane(PaneKind::Idiom, this);
    cyjs->setObjectName(QStringLiteral("cyjs"));
    cyjs->setGeometry(kPaneFrame.adjusted(8, 12, -8, -8));
    const PaneButtons paneButtons = addPaneButtons(this, cyjs);
    ld = paneButtons.ld;
    zhuyin = paneButtons.zhuyin;
    fd = paneButtons.fd;
    hy = paneButtons.hy;
    sx = paneButtons.sx;

    setTabOrder(chengyu_edit1, search);
    setTabOrder(search, word_opn_jq);
    setTabOrder(word_opn_jq, chylist);
    setTabOrder(chylist, cyjs);
    chengyu_edit1->setFocus();

    wireSearchControls(this, {chengyu_edit1, search, chylist, cyjs, word_opn_sw, word_opn_jq},
        {[this] { onSearchClicked(); }, [this] { chylistClick(); }, [this] { onReadAloudClicked(); }, [this] { searchFromPane(); }});
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton2Click(); }); });
}

IdiomCondition IdiomWindow::condition() const
{
    return {chengyu_edit1->text(), m_matchButtons.checked()};
}

void IdiomWindow::presetAndSearch(const QString &text)
{
    chengyu_edit1->setText(text);
    // A database failure is shown and the window opens all the same, rather
    // than staying behind unseen.
    guarded([this] { onSearchClicked(); });
}

void IdiomWindow::onSearchClicked()
{
    m_search.find(chengyu_edit1->text(), m_matchButtons.checked());
    searched();
}

void IdiomWindow::searchFromPane()
{
    m_search.lookUpFromPane(chengyu_edit1->text(), m_matchButtons.checked());
    searched();
}

void IdiomWindow::searched()
{
    cy_count->setText(m_search.countText());
    // The one idiom found is shown as a click on it would show it.
    if (m_search.singleHit())
        chylist->setCurrentIndex(m_search.model()->index(0));
}

void IdiomWindow::chylistClick()
{
    const QModelIndex current = chylist->currentIndex();
    if (!current.isValid() || !chylist->selectionModel()->isSelected(current))
        return;
    const QString text = m_search.entryText(current.data().toString());
    cyjs->clear();
    cyjs->showEntry(text);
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

void IdiomWindow::SpeedButton2Click()
{
    letGoOfAdvancedSearch();
    windows().open(WindowClass::AdvancedSearch, [this](QWidget *window) {
        auto *advanced = static_cast<AdvancedSearchWindow *>(window);
        m_advanced = advanced;
        advanced->attach(this);
        connect(&advanced->logic(), &AdvancedSearch::listCounted, this,
            [this] { cy_count->setText(m_search.countText()); });
        const QString input = chengyu_edit1->text();
        if (!input.isEmpty())
            advanced->offerCondition(characterAt(input, 0).toString());
    });
}

void IdiomWindow::letGoOfAdvancedSearch()
{
    if (m_advanced)
        m_advanced->detach();
    m_advanced = nullptr;
}

void IdiomWindow::closeEvent(QCloseEvent *event)
{
    // A run of the advanced search on this window ends before the window goes.
    if (m_advanced) {
        m_advanced->detach();
        m_advanced->close();
    }
    event->accept();
}

} // namespace mirulan::ui
